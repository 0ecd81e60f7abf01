// The game on the page, standard chess or Chess960: its start position, its
// moves, the move the board shows, how it ended, and its PGN. rules.mjs
// keeps the rules; this keeps the game.
import { fen as chessFen, pgn as chessPgn } from 'chessops';
import { engineMove, INITIAL_FEN, legalMove, makeSan, needsChess960, parseSan, positionFen, readFen } from './rules.mjs';
import { uciMove } from './uci-lines.mjs';

const COLOURS = { white: 'w', black: 'b' };

// How the game ended after its positions (the first its start), in words and
// as a PGN result; null while it goes on.
function gameResult(positions, keys) {
  const position = positions.at(-1);
  if (position.isCheckmate()) {
    const white = position.turn === 'black';
    return { text: `Checkmate: ${white ? 'White' : 'Black'} wins.`, score: white ? '1-0' : '0-1' };
  }
  const draws = [
    [position.isStalemate(), 'Draw by stalemate.'],
    [position.isInsufficientMaterial(), 'Draw: neither side has the material to mate.'],
    [keys.filter((key) => key === keys.at(-1)).length >= 3, 'Draw by threefold repetition.'],
    [position.halfmoves >= 100, 'Draw by the 50-move rule.'],
  ];
  const draw = draws.find(([happened]) => happened);
  return draw ? { text: draw[1], score: '1/2-1/2' } : null;
}

// A position as repetitions compare it: the pieces, the side to move, the
// castling rights and a capture en passant that can be made.
function repetitionKey(position) {
  return chessFen.makeFen(position.toSetup(), { epd: true });
}

// A FEN checked: { fen } or { error } in words a person can read.
export function checkFen(text) {
  const fen = text.trim().replace(/\s+/g, ' ');
  if (fen === '') return { error: 'Enter a position in FEN, for example ' + INITIAL_FEN };
  const { error } = readFen(fen);
  if (error) return { error: `That is not a valid FEN: ${error}.` };
  return { fen };
}

export class Game {
  constructor() {
    this.start();
  }

  // A new game from fen, which checkFen has passed, or from the start
  // position; a game of Chess960 when asked, or when the castling rights of
  // fen need it.
  start(fen = INITIAL_FEN, chess960 = false) {
    const { position } = readFen(fen);
    this.chess960 = chess960 || needsChess960(position);
    this.startFen = positionFen(position, this.chess960);
    this.positions = [position];
    this.keys = [repetitionKey(position)];
    this.moves = [];
    this.shown = 0;
    this.ending = null; // a result that the moves do not give: resignation, time, agreement
  }

  get length() {
    return this.moves.length;
  }

  // True when the board shows the game's last position, where moves are made.
  get atEnd() {
    return this.shown === this.length;
  }

  get result() {
    return this.resultAt(this.length);
  }

  // The game's result as it stood after the first ply moves.
  resultAt(ply) {
    if (ply === this.length && this.ending) return this.ending;
    return gameResult(this.positions.slice(0, ply + 1), this.keys.slice(0, ply + 1));
  }

  // The side to move at the end: 'w' or 'b'.
  get turn() {
    return COLOURS[this.positions.at(-1).turn];
  }

  // Plays a move ({ from, to, promotion }, SAN or coordinates) at the end: a
  // record { from, to, san, lan, color, number }, where lan is the move as
  // the engine writes it and from and to the squares the king or the piece
  // went between; null for a move that is not legal there.
  play(move) {
    const position = this.positions.at(-1);
    const text = typeof move === 'string' ? move : null;
    const made = text === null ? legalMove(position, move)
      : /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(text) ? legalMove(position, uciMove(text)) : parseSan(position, text);
    if (!made) return null;
    const after = position.clone();
    after.play(made);
    const moved = engineMove(position, made, false);
    const record = {
      from: moved.slice(0, 2), to: moved.slice(2, 4), san: makeSan(position, made),
      lan: engineMove(position, made, this.chess960), color: COLOURS[position.turn], number: position.fullmoves,
    };
    this.positions.push(after);
    this.keys.push(repetitionKey(after));
    this.moves.push(record);
    this.shown = this.length;
    return record;
  }

  // Ends the game with result ({ text, score }) where it stands, unless it has ended.
  end(result) {
    if (!this.result) this.ending = result;
  }

  // Takes back the last move, and an end by resignation, time or agreement;
  // false when there is no move.
  undo() {
    if (this.length === 0) return false;
    this.ending = null;
    this.positions.pop();
    this.keys.pop();
    this.moves.pop();
    this.shown = this.length;
    return true;
  }

  show(ply) {
    this.shown = Math.max(0, Math.min(this.length, ply));
  }

  // The game as data to keep or share: its start, its moves as the engine
  // writes them, and an end that its moves do not give.
  get record() {
    return { startFen: this.startFen, chess960: this.chess960, moves: this.moves.map((move) => move.lan), ending: this.ending };
  }

  // The game of a record; null when its FEN or one of its moves is not legal.
  static fromRecord({ startFen, chess960, moves, ending }) {
    if (checkFen(startFen).error) return null;
    const game = new Game();
    game.start(startFen, chess960);
    if (!moves.every((move) => game.play(move))) return null;
    if (ending) game.end(ending);
    return game;
  }

  // The chessops position after the first ply moves, not to be changed.
  positionAt(ply) {
    return this.positions[ply];
  }

  // Its FEN, with the rooks' files for castling in Chess960.
  fenAt(ply) {
    return positionFen(this.positions[ply], this.chess960);
  }

  // The UCI position command of the position after ply moves, with the moves
  // that lead to it so that the engine sees repetitions.
  positionCommand(ply) {
    const moves = this.moves.slice(0, ply).map((move) => move.lan);
    const start = !this.chess960 && this.startFen === INITIAL_FEN ? 'startpos' : 'fen ' + this.startFen;
    return `position ${start}${moves.length ? ' moves ' + moves.join(' ') : ''}`;
  }

  // The game in PGN, with the players' names, its date (today unless given)
  // and its result so far; a game
  // of Chess960 or from another position says so in its tags.
  pgn(white, black, date = new Date().toISOString().slice(0, 10).replaceAll('-', '.')) {
    const headers = chessPgn.defaultHeaders();
    headers.set('Date', date);
    headers.set('White', white);
    headers.set('Black', black);
    headers.set('Result', this.result?.score ?? '*');
    if (this.chess960) headers.set('Variant', 'Chess960');
    if (this.chess960 || this.startFen !== INITIAL_FEN) {
      headers.set('SetUp', '1');
      headers.set('FEN', this.startFen);
    }
    const game = chessPgn.defaultGame(() => headers);
    let node = game.moves;
    for (const { san } of this.moves) {
      const child = new chessPgn.ChildNode({ san });
      node.children.push(child);
      node = child;
    }
    return chessPgn.makePgn(game).trimEnd();
  }
}
