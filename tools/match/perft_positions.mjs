// Chess960 positions for the perft check, reached by seeded random play
// from random start positions and kept only while some castling right still
// stands: a quarter each where the side to move can castle now, where a
// right of its stands with the path nearly clear but castling is not legal
// yet (a piece in the way, a check, an attacked square), where a side still
// has both rights, and where a king or rook has moved and taken some rights
// away.
import { chess960Fen } from '../../web/demo/chess960-start.mjs';
import { legalMoves, positionOf, shredderFen } from './chess960.mjs';
import { seededRandom } from './random.mjs';
import { parseUci } from 'chessops/util';

export const KINDS = {
  castle: 'the side to move can castle',
  nearly: 'a right of the side to move stands, castling not yet legal',
  both: 'a side holds both rights',
  moved: 'a king or rook moved and rights went, some stand',
};

const MAX_PLIES = 30;
const TRIES = 200000;

// The side to move's castling moves: the king taking its own rook.
const castlingMoves = (pos, moves) => moves.filter((text) => {
  const move = parseUci(text);
  return pos.board.king.has(move.from) && pos.board.rook.has(move.to) && pos.board[pos.turn].has(move.to);
});

// Whether a right of the side to move stands with at most one piece on the
// squares that castling needs empty.
function nearlyClear(pos) {
  return ['a', 'h'].some((side) => {
    const rook = pos.castles.rook[pos.turn][side];
    return rook !== undefined && pos.castles.path[pos.turn][side].intersect(pos.board.occupied).size() <= 1;
  });
}

function rightsOf(pos, color) {
  return ['a', 'h'].filter((side) => pos.castles.rook[color][side] !== undefined).length;
}

// The kinds the position is, in the order of KINDS.
function kindsOf(pos, moves, kingOrRookMoved) {
  const rights = rightsOf(pos, 'white') + rightsOf(pos, 'black');
  if (rights === 0 || moves.length === 0) return [];
  const castles = castlingMoves(pos, moves).length > 0;
  return [
    castles && 'castle',
    !castles && nearlyClear(pos) && 'nearly',
    (rightsOf(pos, 'white') === 2 || rightsOf(pos, 'black') === 2) && 'both',
    kingOrRookMoved && 'moved',
  ].filter(Boolean);
}

// A random legal move, king and rook moves and castling less likely than
// the others so that rights stand longer while the pieces between leave.
function randomMove(pos, moves, random) {
  const weight = (text) => {
    const from = parseUci(text).from;
    if (pos.board.king.has(from)) return castlingMoves(pos, [text]).length ? 0.3 : 0.15;
    return pos.board.rook.has(from) ? 0.3 : 1;
  };
  const weights = moves.map(weight);
  let pick = random() * weights.reduce((total, w) => total + w, 0);
  for (let i = 0; i < moves.length; i++) {
    pick -= weights[i];
    if (pick < 0) return moves[i];
  }
  return moves.at(-1);
}

// count positions (a quarter of each kind, the rest to the first kinds),
// the same for the same seed: { kind, start, plies, fen } with Shredder-FEN
// castling rights.
export function randomPositions(count, seed) {
  const random = seededRandom(seed);
  const kinds = Object.keys(KINDS);
  const quota = Object.fromEntries(kinds.map((kind, i) => [kind, Math.floor(count / kinds.length) + (i < count % kinds.length)]));
  const seen = new Set();
  const positions = [];
  for (let tries = 0; positions.length < count && tries < TRIES; tries++) {
    const start = Math.floor(random() * 960);
    const plies = 2 + Math.floor(random() * (MAX_PLIES - 1));
    const pos = positionOf(chess960Fen(start));
    let kingOrRookMoved = false;
    let moves = legalMoves(pos);
    for (let ply = 0; ply < plies && moves.length; ply++) {
      const text = randomMove(pos, moves, random);
      const move = parseUci(text);
      const before = rightsOf(pos, pos.turn);
      const mover = pos.board.king.has(move.from) || pos.board.rook.has(move.from);
      const castles = castlingMoves(pos, [text]).length > 0;
      pos.play(move);
      if (mover && !castles && rightsOf(pos, pos.turn === 'white' ? 'black' : 'white') < before) kingOrRookMoved = true;
      moves = legalMoves(pos);
    }
    const kind = kindsOf(pos, moves, kingOrRookMoved).find((k) => quota[k] > 0);
    const fen = shredderFen(pos);
    if (!kind || seen.has(fen)) continue;
    quota[kind]--;
    seen.add(fen);
    positions.push({ kind, start, plies, fen });
  }
  return positions;
}
