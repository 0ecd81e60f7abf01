// Polyglot opening books for the tests: the moves that a book holds for the
// start position, and a book of one move there. An entry is 16 bytes,
// big-endian: the position's key (8), the move (2), its weight (2) and a
// learning field (4); the move's bits from the lowest are the to file, to
// rank, from file and from rank, three each.
const START_KEY = 0x463b96181691fc9cn;

const Square = (bits) => 'abcdefgh'[bits & 7] + (((bits >> 3) & 7) + 1);

// The start position's moves of the book's bytes, in coordinates.
export function Start_Moves(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const moves = [];
  for (let offset = 0; offset + 16 <= bytes.length; offset += 16) {
    if (view.getBigUint64(offset) !== START_KEY) continue;
    const move = view.getUint16(offset + 8);
    moves.push(Square(move >> 6) + Square(move));
  }
  return moves;
}

// A book whose one entry is move (as e2e4) from the start position.
export function One_Move_Book(move) {
  const bits = (square) => (square.charCodeAt(0) - 97) | ((Number(square[1]) - 1) << 3);
  const bytes = new Uint8Array(16);
  const view = new DataView(bytes.buffer);
  view.setBigUint64(0, START_KEY);
  view.setUint16(8, (bits(move.slice(0, 2)) << 6) | bits(move.slice(2, 4)));
  view.setUint16(10, 1);
  return bytes;
}
