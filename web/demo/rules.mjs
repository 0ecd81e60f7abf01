// The rules of chess for the page, on chessops, one code path for standard
// chess and Chess960: a position from a FEN and its FEN again, the moves the
// board offers, a move from the board or the engine checked, and a move in
// the engine's coordinates. Inside, castling is the king taking its own rook,
// as chessops keeps it; a game of standard chess writes it to the engine as
// the king's move (e1g1), a Chess960 game as the king taking its rook (e1h1).
import { Chess, charToRole, fen as chessFen, kingCastlesTo, makeSquare, makeUci, parseSquare, san as chessSan, squareFile, squareRank } from 'chessops';

export const INITIAL_FEN = chessFen.INITIAL_FEN;

// What is wrong with a FEN, in words, by chessops' error names.
const FEN_ERRORS = {
  ERR_FEN: 'it does not have the fields of a FEN',
  ERR_BOARD: 'the pieces must be 8 ranks of 8 squares, separated by "/"',
  ERR_TURN: 'the side to move must be w or b',
  ERR_CASTLING: 'the castling rights are not valid',
  ERR_EP_SQUARE: 'the en passant square is not valid',
  ERR_HALFMOVES: 'the half move counter must be a number of 0 or more',
  ERR_FULLMOVES: 'the move number must be a number of 1 or more',
  ERR_EMPTY: 'the board is empty',
  ERR_KINGS: 'each side must have one king',
  ERR_OPPOSITE_CHECK: 'the side that is not to move is in check',
  ERR_PAWNS_ON_BACKRANK: 'a pawn stands on the first or the last rank',
};

// A position from a FEN, whose castling field may name the rooks' files
// (Shredder-FEN, HAha) or use KQkq for the outermost rooks (X-FEN):
// { position } or { error } in words.
export function readFen(text) {
  const position = chessFen.parseFen(text).chain((setup) => Chess.fromSetup(setup));
  return position.isOk ? { position: position.value } : { error: FEN_ERRORS[position.error.message] ?? position.error.message };
}

// The castling field with the rooks' files, White's first, from the h side.
function shredderCastling(position) {
  const rooks = [...position.castles.castlingRights].reverse();
  const files = (rank) => rooks.filter((square) => squareRank(square) === rank).map((square) => 'abcdefgh'[squareFile(square)]);
  return files(0).join('').toUpperCase() + files(7).join('') || '-';
}

// The position's FEN: KQkq in standard chess, the rooks' files in Chess960.
export function positionFen(position, chess960) {
  const fields = chessFen.makeFen(position.toSetup()).split(' ');
  if (chess960) fields[2] = shredderCastling(position);
  return fields.join(' ');
}

// True when a castling right of the position needs Chess960's rules: its
// king is not on the e file or its rook not in a corner.
export function needsChess960(position) {
  return [...position.castles.castlingRights].some((rook) => {
    const king = position.board.kingOf(squareRank(rook) === 0 ? 'white' : 'black');
    return squareFile(king) !== 4 || (squareFile(rook) !== 0 && squareFile(rook) !== 7);
  });
}

// The squares where the king, put down, castles: the square castling takes
// it to, where that is empty and no ordinary king move (two files or more
// away): square -> the castling rook's square. Elsewhere the king castles by
// taking its rook.
function castlingDrops(position, ctx) {
  const drops = new Map();
  if (ctx.king === undefined) return drops;
  const dests = position.dests(ctx.king, ctx);
  for (const side of ['a', 'h']) {
    const rook = position.castles.rook[position.turn][side];
    const to = kingCastlesTo(position.turn, side);
    if (rook !== undefined && dests.has(rook) && Math.abs(squareFile(to) - squareFile(ctx.king)) >= 2 && !position.board.occupied.has(to)) {
      drops.set(to, rook);
    }
  }
  return drops;
}

// The moves the board offers, as chessground wants them: from -> [to], the
// king's castling both onto its rook and onto the square it goes to.
export function boardDests(position) {
  const ctx = position.ctx();
  const drops = [...castlingDrops(position, ctx).keys()];
  const dests = new Map();
  for (const [from, squares] of position.allDests(ctx)) {
    const to = [...squares, ...(from === ctx.king ? drops : [])].map(makeSquare);
    if (to.length) dests.set(makeSquare(from), to);
  }
  return dests;
}

// True when the pawn of the move { from, to } reaches the last rank.
export function promotes(position, { from, to }) {
  const rank = squareRank(parseSquare(to));
  return position.board.pawn.has(parseSquare(from)) && (rank === 0 || rank === 7);
}

// The legal chessops move of { from, to, promotion } (squares as "e2", the
// promotion as "q"), castling either way; null for a move that is not legal.
export function legalMove(position, { from, to, promotion }) {
  const move = { from: parseSquare(from), to: parseSquare(to), promotion: promotion ? charToRole(promotion) : undefined };
  if (move.from === undefined || move.to === undefined || (promotion && !move.promotion)) return null;
  if (!position.board.king.has(move.from)) return position.isLegal(move) ? move : null;
  // isLegal would take any move of the king by two files as castling.
  const ctx = position.ctx();
  move.to = castlingDrops(position, ctx).get(move.to) ?? move.to;
  return !promotion && position.dests(move.from, ctx).has(move.to) ? move : null;
}

// True for a castling move: the king taking its own rook.
export function isCastling(position, move) {
  return position.board.king.has(move.from) && position.board[position.turn].has(move.to);
}

// The move in the engine's coordinates: castling as the king's move in
// standard chess (e1g1), as the king taking its rook in Chess960 (e1h1).
export function engineMove(position, move, chess960) {
  if (!isCastling(position, move) || chess960) return makeUci(move);
  return makeUci({ from: move.from, to: kingCastlesTo(position.turn, move.to > move.from ? 'h' : 'a') });
}

export const makeSan = chessSan.makeSan;
export const parseSan = chessSan.parseSan;
