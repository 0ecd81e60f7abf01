// Polyglot opening books, read for the moves of a position: the file is a
// list of 16-byte big-endian entries sorted by key,
//
//   key (8 bytes) | move (2) | weight (2) | learn (4)
//
// with the move packed as bits  14-12 promotion (0 none, 1 N, 2 B, 3 R, 4 Q)
//                               11-9 from rank  8-6 from file
//                                5-3 to rank    2-0 to file
// and castling written as the king taking its own rook.
import { readFileSync } from 'node:fs';

// The keys of the positions the level tools look up. Computing a key needs
// the format's table of 781 random numbers; three positions do not. The
// start position's and 1.e4's are the format's published examples. 1.d4's
// was read off the books: the one key whose entries are Black's first moves
// led by Nf6 and d5 and whose position after ...d5 (its key changed by d7d5
// as the published 1.e4 and 1.e4 d5 keys show the change) holds 2.c4 and
// 2.Nf3 and not 2.d4; the key of 1.d4 d5 2.e4 it then gives is 1.e4 d5
// 2.d4's by transposition, and both Debian books hold ...dxe4 there.
export const BOOK_KEYS = {
  start: 0x463b96181691fc9cn,
  e4: 0x823c9b50fd114196n,
  d4: 0x830eb9b20758d1den,
};

const ENTRY = 16;
const PROMOTIONS = ['', 'n', 'b', 'r', 'q'];
const square = (file, rank) => `${'abcdefgh'[file]}${rank + 1}`;

export function readBook(file) {
  const book = readFileSync(file);
  if (book.length % ENTRY) throw new Error(`${file} is not a Polyglot book: ${book.length} bytes`);
  return book;
}

// The book's entries of key as { move, weight }, move in coordinate
// notation as the book writes it, heaviest first.
export function bookEntries(book, key) {
  let low = 0;
  let high = book.length / ENTRY;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (book.readBigUInt64BE(middle * ENTRY) < key) low = middle + 1;
    else high = middle;
  }
  const entries = [];
  for (let at = low * ENTRY; at < book.length && book.readBigUInt64BE(at) === key; at += ENTRY) {
    const move = book.readUInt16BE(at + 8);
    entries.push({
      move: square((move >> 6) & 7, (move >> 9) & 7) + square(move & 7, (move >> 3) & 7) + PROMOTIONS[(move >> 12) & 7],
      weight: book.readUInt16BE(at + 10),
    });
  }
  return entries.sort((a, b) => b.weight - a.weight);
}

// The book's moves in the position of chess (chess.js), as chess.js moves
// with their share of the weights (0 to 1); the book's castling (the king
// taking its rook) becomes the king's move; a move not legal there is left
// out.
export function bookMoves(book, key, chess) {
  const entries = bookEntries(book, key);
  const total = entries.reduce((sum, entry) => sum + entry.weight, 0);
  const legalMoves = chess.moves({ verbose: true });
  const moves = [];
  for (const { move, weight } of entries) {
    const [from, to] = [move.slice(0, 2), move.slice(2, 4)];
    const castles = chess.get(from)?.type === 'k' && chess.get(to)?.type === 'r' && chess.get(to).color === chess.turn();
    const target = castles ? `${to[0] > from[0] ? 'g' : 'c'}${to[1]}` : to;
    const legal = legalMoves.find((m) => m.from === from && m.to === target &&
      (m.promotion ?? '') === move.slice(4));
    if (legal) moves.push({ move: legal, share: total ? weight / total : 0 });
  }
  return moves;
}
