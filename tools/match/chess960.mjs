// A Chess960 game for the runner: chessops for the rules, behind the few
// methods of chess.js that game.mjs and pgn.mjs call, so that one game loop
// plays both. Moves are read and written as the UCI_Chess960 engines write
// them, castling as the king taking its own rook (e1h1, b8a8).
import { Chess } from 'chessops/chess';
import { makeFen, parseFen } from 'chessops/fen';
import { ChildNode, Node, makePgn } from 'chessops/pgn';
import { makeSan } from 'chessops/san';
import { SquareSet } from 'chessops/squareSet';
import { makeUci, parseUci } from 'chessops/util';

// The position of a FEN (Shredder-FEN or X-FEN castling), or a thrown error.
export function positionOf(fen) {
  return parseFen(fen).chain((setup) => Chess.fromSetup(setup)).unwrap();
}

// The position's FEN with the castling rights as the rooks' files,
// White's first, each side's from the h-file down: HAha.
export function shredderFen(pos) {
  const fields = makeFen(pos.toSetup()).split(' ');
  const rights = ['white', 'black'].map((color) => {
    const files = [...pos.castles.castlingRights.intersect(SquareSet.backrank(color)).reversed()]
      .map((square) => 'abcdefgh'[square % 8]);
    return color === 'white' ? files.join('').toUpperCase() : files.join('');
  }).join('');
  fields[2] = rights || '-';
  return fields.join(' ');
}

// The legal moves of the position in UCI_Chess960 text.
export function legalMoves(pos) {
  const moves = [];
  for (const [from, dests] of pos.allDests()) {
    for (const to of dests) {
      const lastRank = pos.board.pawn.has(from) && SquareSet.backranks().has(to);
      for (const promotion of lastRank ? ['queen', 'rook', 'bishop', 'knight'] : [undefined]) {
        moves.push(makeUci({ from, to, promotion }));
      }
    }
  }
  return moves;
}

// What repeats for the threefold rule: board, side, castling rights and an
// en-passant square only when the capture is legal.
const repetitionKey = (pos) => makeFen(pos.toSetup(), { epd: true });

export class Chess960Game {
  constructor(fen) {
    this.startFen = fen;
    this.pos = positionOf(fen);
    this.history = []; // { pos, key, san } before each move
    this.headers = new Map();
    this.comment = null;
  }

  turn() {
    return this.pos.turn[0];
  }

  // chess.js's move({ from, to, promotion }): the move as { lan, san }, or
  // a thrown error when it is not legal. chessops's isLegal also takes the
  // king's two squares for castling (e1g1); in Chess960 text that is no
  // move, so the destination must be one of the piece's own.
  move({ from, to, promotion }) {
    const lan = `${from}${to}${promotion ?? ''}`;
    const move = parseUci(lan);
    if (!move || !this.pos.isLegal(move) || !this.pos.dests(move.from).has(move.to)) throw new Error(`illegal move ${lan}`);
    const san = makeSan(this.pos, move);
    this.history.push({ pos: this.pos.clone(), key: repetitionKey(this.pos), san });
    this.pos.play(move);
    return { lan, san };
  }

  undo() {
    this.pos = this.history.pop().pos;
  }

  moves() {
    return legalMoves(this.pos);
  }

  isCheckmate() {
    return this.pos.isCheckmate();
  }

  isStalemate() {
    return this.pos.isStalemate();
  }

  isInsufficientMaterial() {
    return this.pos.isInsufficientMaterial();
  }

  isThreefoldRepetition() {
    const key = repetitionKey(this.pos);
    return this.history.filter((entry) => entry.key === key).length >= 2;
  }

  isDrawByFiftyMoves() {
    return this.pos.halfmoves >= 100;
  }

  fen() {
    return shredderFen(this.pos);
  }

  setHeader(key, value) {
    this.headers.set(key, value);
  }

  // The comment after the last move, as chess.js's setComment.
  setComment(text) {
    this.comment = text;
  }

  // The game as PGN: the headers set, then the variant and the start.
  pgn() {
    const headers = new Map([...this.headers, ['Variant', 'Chess960'], ['SetUp', '1'], ['FEN', this.startFen]]);
    const game = { headers, moves: new Node(), comments: [] };
    let node = game.moves;
    for (const { san } of this.history) {
      const child = new ChildNode({ san });
      node.children.push(child);
      node = child;
    }
    if (this.comment !== null) {
      if (node === game.moves) game.comments.push(this.comment);
      else node.data.comments = [this.comment];
    }
    return makePgn(game).trimEnd();
  }
}
