// The page's play: a game between the person and the engine, and the
// analysis of the position the board shows. After every change the page
// is drawn again and schedule() decides what the one engine does: its move
// in the game when it is its turn, else a hint or a review asked for
// (review-run.mjs), else the analysis when it is on, else nothing. The
// engine plays on the main line only: a move from an earlier position, or
// in a side line, is a side line the person tries.
import { AnalysisLines, scoreText, whiteScore } from './analysis-lines.mjs';
import { renderBar, renderLines } from './analysis-view.mjs';
import { Board } from './board.mjs';
import { chess960Fen } from './chess960-start.mjs';
import { Clock, flagResult, parseTimeControl } from './clock.mjs';
import { renderClocks } from './clock-view.mjs';
import { acceptsDraw } from './draw-offer.mjs';
import { checkFen, Game } from './game.mjs';
import { moveName, renderMoves } from './move-list.mjs';
import { OpeningLine } from './openings.mjs';
import { premoveToPlay } from './premove.mjs';
import { refusalText } from './refusal.mjs';
import { moveSound, Sounds } from './sound.mjs';
import { Review } from './review-run.mjs';
import { parseInfo } from './uci-lines.mjs';
import { findNode, pathTo } from './variation.mjs';

const $ = (id) => document.getElementById(id);
const SIDES = { w: 'White', b: 'Black' };
const OTHER = { w: 'b', b: 'w' };
// How often the running clock is drawn and looked at for a flag fall.
const TICK_MS = 100;

export class Play {
  constructor(session, strength) {
    this.session = session;
    this.strength = strength;
    this.game = new Game();
    this.side = 'w';
    this.chess960Number = null; // the start position's number in a game of Chess960 begun by number
    this.version = 0; // counts the changes of the game, so that a search knows it is out of date
    this.analysing = false;
    this.analysisRuns = 0;
    this.analysis = null; // the AnalysisLines on show
    this.running = null; // the key of the search the page waits for
    this.finished = null; // the key of the last search that ran to its bestmove unasked
    this.board = new Board($('board'), $('promotion'), (move) => this.playerMoved(move), () => this.refresh());
    this.clock = null; // the game's Clock, null in an untimed game
    this.engineScore = null; // the engine's latest score in the game, from its side
    this.drawOffered = false; // the person's offer, until the engine has a score to answer it by
    this.notice = ''; // the engine's answer to an offer, until the next move
    this.opening = new OpeningLine($('opening'));
    this.sounds = new Sounds($('mute'));
    this.viewing = null; // the words on a game put on the page to look at, in which no one moves
    this.started = Date.now(); // when the game began: its date, and its name among the kept games
    this.changed = () => {}; // called after every change drawn, to keep the game
    this.review = new Review(this);
    setInterval(() => this.tick(), TICK_MS);
  }

  // ---- What the person does ----

  // A move at the end of the game is the person's move in it; from any
  // other position it is a side line, whichever side it is for.
  playerMoved(move) {
    this.tick();
    if (move && !this.game.atEnd) this.game.playFromShown(move);
    else if (move && this.playerToMove && this.game.play(move)) this.moved();
    this.refresh();
  }

  // A move typed in SAN or coordinates; null once played, else why not.
  typedMove(text) {
    this.tick();
    const inGame = this.game.atEnd;
    if (inGame && !this.playerToMove) return 'It is not your move.';
    if (!this.game.playFromShown(text.trim())) return `"${text.trim()}" is not a legal move here.`;
    if (inGame) this.moved();
    this.refresh();
    return null;
  }

  // Takes back moves until it is the person's move again: one while the
  // engine thinks, the engine's reply and the person's move otherwise.
  undo() {
    if (this.clock || this.viewing || !this.game.undo()) return;
    if (this.game.turn !== this.side) this.game.undo();
    this.version++;
    this.refresh();
  }

  // A new game from fen, or from the start position; chess960 makes it a
  // game of Chess960 whatever its castling rights, number is its start
  // position's number.
  newGame(fen = undefined, chess960 = false, number = null, control = parseTimeControl($('time-control').value)) {
    this.game.start(fen, chess960);
    this.chess960Number = number;
    this.board.cancelPremove();
    this.clock = control && new Clock(control, this.game.turn, performance.now());
    Object.assign(this, { engineScore: null, drawOffered: false, notice: '', viewing: null, started: Date.now() });
    this.review.newGame();
    this.session.newGame();
    this.version++;
    this.refresh();
  }

  // Puts game on the page: the one kept from an earlier visit, with its
  // clock, or one to look at (viewing: its words), in which no one moves.
  load(game, { clock = null, viewing = null, chess960Number = null, started = Date.now() } = {}) {
    Object.assign(this, { game, clock, viewing, chess960Number, started, engineScore: null, drawOffered: false, notice: '' });
    this.review.newGame();
    this.session.newGame();
    this.version++;
    this.refresh();
  }

  // A new game of Chess960 from its start position number (0 to 959), or
  // from one drawn at random for null.
  newChess960(number) {
    const chosen = number ?? Math.floor(Math.random() * 960);
    this.newGame(chess960Fen(chosen), true, chosen);
  }

  // A new game from a FEN typed by the person; an error in words or null.
  newGameFromFen(text) {
    const { fen, error } = checkFen(text);
    if (error) return error;
    this.newGame(fen);
    return null;
  }

  setSide(side) {
    this.side = side;
    if ((this.board.orientation === 'white') !== (side === 'w')) this.board.flip();
    this.refresh();
  }

  flip() {
    this.board.flip();
    this.refresh();
  }

  show(ply) {
    this.game.show(ply);
    this.refresh();
  }

  // Steps back (-1) or on (+1) along the line shown, a side line or the game.
  step(delta) {
    this.game.step(delta);
    this.refresh();
  }

  // Shows the node of a side line with the id the move list gives it.
  showLine(id) {
    const node = findNode(this.game.root, id);
    if (node) this.game.showNode(node);
    this.refresh();
  }

  // Deletes the side line shown; the board shows where it began.
  deleteLine() {
    this.game.deleteLine();
    this.refresh();
  }

  // A new game from the same start, clock and level, the person taking the
  // other side.
  rematch() {
    const { startFen, chess960 } = this.game;
    $('side').value = OTHER[this.side];
    this.setSide(OTHER[this.side]);
    this.newGame(startFen, chess960, this.chess960Number, this.clock?.control ?? null);
  }

  resign() {
    if (this.game.result || this.viewing) return;
    this.end({ text: `${SIDES[this.side]} resigned: ${SIDES[OTHER[this.side]]} wins.`, score: this.side === 'w' ? '0-1' : '1-0' });
  }

  // The person offers a draw: the engine answers by its latest score, at
  // once when it has one, else when its search ends.
  offerDraw() {
    if (this.game.result || this.viewing) return;
    this.drawOffered = true;
    this.answerDrawOffer();
    this.refresh();
  }

  toggleAnalysis() {
    this.analysing = !this.analysing;
    if (this.analysing) this.analysisRuns++;
    this.refresh();
  }

  get playerToMove() {
    return this.session.state === 'ready' && !this.viewing && this.game.atEnd && !this.game.result && this.game.turn === this.side;
  }

  get engineToMove() {
    return !this.viewing && !this.game.result && this.game.turn !== this.side;
  }

  // ---- The game's progress ----

  // A move was played at the end of the game: the mover's clock stops and
  // gets its increment.
  moved() {
    this.version++;
    this.notice = '';
    this.clock?.press(performance.now());
    this.sounds.play(moveSound(this.game.moves.at(-1), this.game.result));
  }

  // Ends the game with result, the clocks stopped.
  end(result) {
    this.game.end(result);
    this.sounds.play('end');
    this.version++;
    this.refresh();
  }

  // Draws the running clock and ends the game when a flag falls; called
  // before a move is played too, so that a move made after the flag fell,
  // between two ticks, does not save the game with its increment.
  tick() {
    if (!this.clock || this.clock.stopped) return;
    const flagged = this.clock.flagged(performance.now());
    if (flagged) this.end(flagResult(flagged, this.game.positionAt(this.game.length)));
    else this.drawClocks();
  }

  drawClocks() {
    renderClocks($('clocks'), this.clock, performance.now(), { [this.side]: 'You', [OTHER[this.side]]: 'Quarn' });
  }

  answerDrawOffer() {
    if (!this.drawOffered || !this.engineScore || this.game.result) return;
    this.drawOffered = false;
    if (acceptsDraw(this.engineScore, this.strength.share)) {
      return this.end({ text: 'Draw agreed: Quarn accepted your offer.', score: '1/2-1/2' });
    }
    const engineSide = OTHER[this.side];
    const score = scoreText(whiteScore(this.engineScore, engineSide === 'w' ? 'white' : 'black'));
    this.notice = `Quarn declined your draw offer: it plays on (${score} from White's side).`;
  }

  // ---- The engine's work ----

  // A new engine (started again after a failure) has no search of the page's.
  // The clocks wait while there is no engine, as neither side can move.
  engineChanged() {
    this.running = this.finished = null;
    if (this.session.state !== 'ready') this.clock?.stop(performance.now());
    else if (!this.game.result) this.clock?.resume(performance.now());
    this.refresh();
  }

  // The search the engine should run now, or null: its move in the game when
  // it is its turn, else the analysis of the position shown when it is on.
  wanted() {
    if (this.engineToMove) {
      return {
        key: `move ${this.version}`,
        options: { ...this.strength.options, MultiPV: 1, UCI_Chess960: this.game.chess960 },
        position: this.game.positionCommand(this.game.length),
        go: this.clock ? this.clock.goCommand(performance.now()) : `go movetime ${$('movetime').value}`,
      };
    }
    const review = this.review.wanted();
    if (review) return review;
    const node = this.game.shownNode;
    if (!this.analysing || this.game.nodeResult(node)) return null;
    const count = Number($('multipv').value);
    const position = this.game.nodeCommand(node);
    return {
      key: `analysis ${this.analysisRuns} ${this.version} ${position} ${count}`,
      options: { MultiPV: count, UCI_Chess960: this.game.chess960 },
      position,
      go: 'go infinite',
      lines: () => new AnalysisLines(this.game.nodeFen(node), count),
    };
  }

  // Starts the search wanted now, once: a search that ended by itself (an
  // analysis that found a mate) is not started again for the same position.
  schedule() {
    if (this.session.state !== 'ready') return;
    const want = this.wanted();
    if (want?.key === this.running || want?.key === this.finished) return;
    if (this.running?.startsWith('analysis') && this.analysis) this.analysis.stopped = true;
    this.running = null;
    if (!want) {
      this.session.stop();
      return this.drawAnalysis();
    }
    this.running = want.key;
    // The go command of the engine's move with the clocks, for tests that read the page.
    if (this.clock && !want.lines && !want.done) $('clocks').dataset.go = want.go;
    // The engine's score in its move's search, for a draw offer.
    let onInfo = (line) => {
      const info = parseInfo(line);
      if (info?.multipv === 1 && this.running === want.key) this.engineScore = info.score;
    };
    if (want.lines) {
      const analysis = (this.analysis = want.lines());
      onInfo = (line) => {
        const info = parseInfo(line);
        if (info && analysis.take(info) && analysis === this.analysis) this.drawAnalysis();
      };
    }
    this.session.search({ ...want, onInfo: want.onInfo ?? onInfo }).then((move) => {
      if (this.running !== want.key) return;
      this.running = null;
      this.finished = want.key;
      if (want.done) want.done(move);
      else if (!want.lines) {
        this.tick();
        this.answerDrawOffer();
        if (!this.game.result) this.engineMoved(move);
      }
      this.refresh();
    });
    this.refresh(false);
  }

  // The engine's move, played at the end of the game; the board stays on the
  // position the person is looking at. An answer that is no move here
  // (0000, or a move that is not legal) is kept to be told until the game
  // changes. The person's premove follows at once when it is legal then.
  engineMoved(move) {
    const shown = this.game.atEnd ? null : this.game.shownNode;
    const premove = this.board.premove;
    if (!move || !this.game.play(move)) {
      this.refused = { move, version: this.version };
      return;
    }
    if (shown !== null) this.game.showNode(shown);
    this.moved();
    this.engineMovedAt = this.game.length;
    const reply = premove && shown === null && !this.game.result && premoveToPlay(this.game.positionAt(this.game.length), premove);
    this.board.cancelPremove();
    if (reply && this.game.play(reply)) this.moved();
  }

  // ---- Drawing ----

  // Draws the page again, then lets schedule() act on the change.
  refresh(schedule = true) {
    const game = this.game;
    if (game.result) this.clock?.stop(performance.now());
    const node = game.shownNode;
    this.board.show(node.position, node.move, this.boardColour(), game.atEnd && this.engineToMove && this.session.state === 'ready');
    renderMoves($('moves'), game, (ply) => this.show(ply), (id) => this.showLine(id));
    this.opening.show(pathTo(node).map((step) => step.position));
    this.review.update();
    $('status').textContent = this.statusText();
    $('undo').disabled = game.length === 0 || this.clock !== null || Boolean(this.viewing);
    $('resign').disabled = $('offer-draw').disabled = Boolean(game.result || this.viewing);
    $('rematch').hidden = !game.result || Boolean(this.viewing);
    $('delete-line').hidden = game.onMainLine;
    $('movetime').disabled = this.clock !== null;
    $('game-notice').textContent = this.drawOffered ? 'You offered a draw: Quarn answers once it has weighed the position.' : this.notice;
    this.drawClocks();
    $('first').disabled = $('previous').disabled = node === game.root;
    $('next').disabled = node.children.length === 0;
    $('last').disabled = game.atEnd;
    $('analyse').textContent = this.analysing ? 'Stop' : 'Analyse';
    $('analyse').setAttribute('aria-pressed', String(this.analysing));
    if (document.activeElement !== $('fen')) $('fen').value = game.nodeFen(node);
    $('variant').hidden = !game.chess960;
    $('variant').textContent = this.chess960Number === null ? 'Chess960' : `Chess960, start position ${this.chess960Number}`;
    this.drawAnalysis();
    this.changed();
    if (schedule) this.schedule();
  }

  // The colour whose pieces the board lets the person move: theirs at the
  // end of the game (to premove them while the engine thinks), the side to
  // move anywhere else, for a side line; none where the game is over.
  boardColour() {
    const game = this.game;
    if (game.atEnd) return game.result || this.session.state !== 'ready' ? null : this.side;
    return game.nodeResult(game.shownNode) ? null : game.shownNode.position.turn[0];
  }

  drawAnalysis() {
    const shownFen = this.game.nodeFen(this.game.shownNode);
    const analysis = this.analysis?.fen === shownFen ? this.analysis : null;
    renderBar($('eval-bar'), analysis?.best, this.board.orientation);
    renderLines($('lines'), analysis);
    this.board.setAutoShapes(this.review.arrows(analysis));
    $('analysis-status').textContent = this.analysisText(analysis);
  }

  statusText() {
    const game = this.game;
    if (this.session.state === 'failed') return 'The engine is not running.';
    if (!game.atEnd) {
      const { move } = game.shownNode;
      const where = move ? `the position after ${moveName(move)}` : 'the start position';
      if (!game.onMainLine) return `Showing ${where} in a side line. Press End to return to the game.`;
      return `Showing ${where}. Press End or click the last move to return to the game.`;
    }
    if (this.viewing) return `${this.viewing} ${game.result?.text ?? 'The game goes on from here.'}`;
    if (game.result) return game.result.text;
    if (this.session.state === 'starting') return 'The engine is starting.';
    if (this.refused?.version === this.version) return refusalText(this.refused.move, game.length > 0);
    const premove = this.board.premove;
    if (this.engineToMove && premove) return `Quarn is thinking (${this.strength.description}). Your premove ${premove.join('–')} follows its move if it is legal then.`;
    if (this.engineToMove) return `Quarn is thinking (${this.strength.description}).`;
    const last = game.moves.at(-1);
    const played = last && this.engineMovedAt === game.length ? `Quarn played ${moveName(last)}. ` : '';
    return `${played}Your move: you play ${SIDES[this.side]}.`;
  }

  analysisText(analysis) {
    if (!this.analysing) {
      if (analysis?.stopped) return `Stopped at depth ${analysis.best?.depth ?? 0}.`;
      return "Press Analyse to see the engine's best lines in the position on the board.";
    }
    if (this.game.nodeResult(this.game.shownNode)) return 'The game is over in this position: nothing to analyse.';
    if (this.engineToMove && this.game.atEnd) return 'The analysis waits while Quarn plays its move.';
    if (this.review.busy) return 'The analysis waits for the review.';
    if (this.finished?.startsWith('analysis') && this.finished === this.wanted()?.key) return 'The search is complete.';
    return analysis?.best ? `Analysing: depth ${analysis.best.depth}.` : 'Analysing…';
  }
}
