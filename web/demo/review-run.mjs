// The engine's review of the game and its hints, as play.mjs asks the one
// engine for them: a review weighs every position of the game, one search
// after another at the depth chosen, when the person asks (once the game
// has ended, or on their move); a hint is a short search of the person's
// position. Both belong to the game as it stood: a move, an undo or a new
// game drops them.
import { scoreText, whiteScore } from './analysis-lines.mjs';
import { arrowShapes, reviewGame, whiteChance } from './review.mjs';
import { renderReview } from './review-view.mjs';
import { parseInfo } from './uci-lines.mjs';

const $ = (id) => document.getElementById(id);
// A hint is quick, a moment's wait at most, yet sees the simple tactics.
const HINT_GO = 'go depth 10';

export class Review {
  constructor(play) {
    this.play = play;
    this.run = null; // { id, version, depth, positions: [{ turn, chance, best, words }], running }
    this.runs = 0;
    this.hint = null; // { version, move } of the hint asked for
    this.hints = 0; // hints shown in this game
  }

  // ---- What the person does ----

  // The review in view, where the panel or the page has to scroll to it.
  start() {
    this.begin();
    this.play.refresh();
    $('review').scrollIntoView({ block: 'nearest' });
  }

  cancel() {
    if (!this.current?.running) return;
    this.current.running = false;
    this.play.refresh();
  }

  askHint() {
    const play = this.play;
    if (!play.playerToMove || this.hint?.version === play.version) return;
    this.hint = { version: play.version, move: null };
    play.refresh();
  }

  newGame() {
    this.hint = null;
    this.hints = 0;
  }

  // ---- The engine's work ----

  // The review of the game as it stands, or null.
  get current() {
    return this.run?.version === this.play.version ? this.run : null;
  }

  get busy() {
    return Boolean(this.current?.running);
  }

  // A new review at the depth chosen, or the one called off going on from
  // where it stopped. A position where the game is over needs no engine:
  // mate is a loss for the side to move, the draws are even.
  begin() {
    const { game, version } = this.play;
    const depth = Number($('review-depth').value);
    if (this.run?.version === version && this.run.depth === depth) {
      this.run.running = this.run.positions.some((position) => position.chance === undefined);
      return;
    }
    const positions = game.positions.map((position, ply) => {
      const over = ply === game.length && game.ending ? null : game.resultAt(ply);
      if (!over) return { turn: position.turn, chance: undefined, best: null };
      const mated = position.isCheckmate();
      const score = mated ? { unit: 'mate', value: 0 } : { unit: 'cp', value: 0 };
      return { turn: position.turn, chance: whiteChance({ turn: position.turn, score }), best: null, words: mated ? 'checkmate' : 'a draw' };
    });
    this.run = { id: ++this.runs, version, depth, positions, running: true };
    this.run.running = positions.some((position) => position.chance === undefined);
  }

  // The search wanted now (a hint first, as the person waits for it), or
  // null; play.mjs runs it between the engine's moves and the analysis.
  wanted() {
    const play = this.play;
    if (this.hint?.version === play.version && !this.hint.move && play.playerToMove) {
      const hint = this.hint;
      return this.search(`hint ${play.version}`, play.game.length, HINT_GO, ({ best }) => {
        hint.move = best;
        if (best) this.hints++;
      });
    }
    const run = this.current;
    if (!run?.running) return null;
    const ply = run.positions.findIndex((position) => position.chance === undefined);
    return this.search(`review ${run.id} ${ply}`, ply, `go depth ${run.depth}`, ({ score, best }) => {
      const position = run.positions[ply];
      const white = whiteScore(score, position.turn);
      Object.assign(position, { chance: whiteChance({ turn: position.turn, score }), best, words: scoreText(white) });
      run.running = run.positions.some((other) => other.chance === undefined);
    });
  }

  // A search of the position after ply moves at full strength; take gets
  // the last score of its first line (from the side to move) and its best
  // move, null for none.
  search(key, ply, go, take) {
    const game = this.play.game;
    let last = null;
    return {
      key,
      options: { ...this.play.strength.choices.get('full').options, MultiPV: 1, UCI_Chess960: game.chess960 },
      position: game.positionCommand(ply),
      go,
      onInfo: (line) => {
        const info = parseInfo(line);
        if (info?.multipv === 1) last = info;
      },
      done: (move) => take({ score: last?.score ?? { unit: 'cp', value: 0 }, best: move && move !== '0000' ? move : null }),
    };
  }

  // ---- Drawing ----

  // The board's arrows: the analysis's best move (analysis is the one on
  // show), the better move when the move shown is marked, the hint.
  arrows(analysis) {
    const { game, version } = this.play;
    const move = this.reviewed()?.moves[game.shown - 1];
    return arrowShapes({
      analysis: analysis?.best?.uci[0] ?? null,
      better: move?.mark ? move.best : null,
      hint: this.hint?.version === version && game.atEnd ? this.hint.move : null,
    });
  }

  reviewed() {
    const run = this.current;
    return run && reviewGame(run.positions, this.play.game.moves);
  }

  // Draws the review, the marks in the move list and the two buttons.
  update() {
    const play = this.play;
    renderReview({
      game: play.game,
      side: play.side,
      run: this.current,
      reviewed: this.reviewed(),
      depth: Number($('review-depth').value),
      canStart: play.session.state === 'ready' && play.game.length > 0 && !(play.engineToMove && !play.game.result),
      hints: this.hints,
      canHint: play.playerToMove && this.hint?.version !== play.version,
      hint: this.hint?.version === play.version ? this.hint : null,
      onShow: (ply) => play.show(ply),
    });
  }
}
