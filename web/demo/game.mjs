// The game on the page: its start position, its moves, the move the board
// shows, and how it ended. chess.js keeps the rules; this keeps the game.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';
import { uciMove } from './uci-lines.mjs';

// How a game over position ended, in words and as a PGN result; null while it goes on.
export function gameResult(chess) {
  if (chess.isCheckmate()) {
    const white = chess.turn() === 'b';
    return { text: `Checkmate: ${white ? 'White' : 'Black'} wins.`, score: white ? '1-0' : '0-1' };
  }
  const draws = [
    [chess.isStalemate(), 'Draw by stalemate.'],
    [chess.isInsufficientMaterial(), 'Draw: neither side has the material to mate.'],
    [chess.isThreefoldRepetition(), 'Draw by threefold repetition.'],
    [chess.isDrawByFiftyMoves(), 'Draw by the 50-move rule.'],
  ];
  const draw = draws.find(([happened]) => happened);
  return draw ? { text: draw[1], score: '1/2-1/2' } : null;
}

// A FEN checked by chess.js: { fen } or { error } in words a person can read.
export function checkFen(text) {
  const fen = text.trim().replace(/\s+/g, ' ');
  if (fen === '') return { error: 'Enter a position in FEN, for example ' + DEFAULT_POSITION };
  const { ok, error } = validateFen(fen);
  if (!ok) return { error: 'That is not a valid FEN: ' + error.replace(/^Invalid FEN: /, '') + '.' };
  return { fen };
}

export class Game {
  constructor() {
    this.start();
  }

  // A new game from fen, which checkFen has passed, or from the start position.
  start(fen = DEFAULT_POSITION) {
    this.startFen = fen;
    this.chess = new Chess(fen);
    this.shown = 0;
  }

  get moves() {
    return this.chess.history({ verbose: true });
  }

  get length() {
    return this.chess.history().length;
  }

  // True when the board shows the game's last position, where moves are made.
  get atEnd() {
    return this.shown === this.length;
  }

  get result() {
    return gameResult(this.chess);
  }

  get turn() {
    return this.chess.turn();
  }

  // Plays a move ({ from, to, promotion }, SAN or coordinates) at the end; the
  // chess.js move, or null for a move that is not legal there.
  play(move) {
    let made = null;
    try {
      made = this.chess.move(typeof move === 'string' && /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(move) ? uciMove(move) : move);
    } catch {
      return null;
    }
    this.shown = this.length;
    return made;
  }

  // Takes back the last move; false when there is none.
  undo() {
    const undone = this.chess.undo() !== null;
    this.shown = this.length;
    return undone;
  }

  show(ply) {
    this.shown = Math.max(0, Math.min(this.length, ply));
  }

  // The position after the first ply moves, as a chess.js game of its own.
  positionAt(ply) {
    const chess = new Chess(this.startFen);
    for (const move of this.moves.slice(0, ply)) chess.move(move.san);
    return chess;
  }

  // The UCI position command of the position after ply moves, with the moves
  // that lead to it so that the engine sees repetitions.
  positionCommand(ply) {
    const moves = this.moves.slice(0, ply).map((move) => move.lan);
    const start = this.startFen === DEFAULT_POSITION ? 'startpos' : 'fen ' + this.startFen;
    return `position ${start}${moves.length ? ' moves ' + moves.join(' ') : ''}`;
  }

  // The game in PGN, with the players' names and its result so far.
  pgn(white, black) {
    const result = this.result;
    this.chess.setHeader('White', white);
    this.chess.setHeader('Black', black);
    this.chess.setHeader('Date', new Date().toISOString().slice(0, 10).replaceAll('-', '.'));
    this.chess.setHeader('Result', result ? result.score : '*');
    return this.chess.pgn();
  }
}
