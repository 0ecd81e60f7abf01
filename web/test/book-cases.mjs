// The opening book as the package's users meet it, the same cases in Node
// (node-test.mjs) and in the browsers (package-test.mjs): the engine's first
// move from the start position, at a level with a fixed seed and at full
// strength, from the package's book, from a book of one move that no search
// plays (in the package's place, or named by startEngine's book), with no
// book, and with the package's book missing or not a book.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { One_Move_Book, Start_Moves } from './book.mjs';
import { Not_Wasm, Without } from './variants.mjs';

// Copies of the package: its book replaced by one of h2h4, with a book of
// a2a4 beside it; its book missing; its book not a book.
export const BOOK_VARIANTS = {
  'one-move book': (copy) => {
    writeFileSync(join(copy, 'book.bin'), One_Move_Book('h2h4'));
    writeFileSync(join(copy, 'a2a4.bin'), One_Move_Book('a2a4'));
  },
  'no book': Without('book.bin'),
  'not a book': Not_Wasm('book.bin'),
};

const LEVEL = ['setoption name UCI_LimitStrength value true', 'setoption name UCI_Elo value 1850', 'setoption name Level Seed value 7'];
const SKILL = ['setoption name Skill Level value 2', 'setoption name Level Seed value 3'];

// Each case: the package or a variant, startEngine's book (undefined for its
// default, or a file of the folder), the setoption lines, and what the
// first move must be: one of the package's book, exactly one move, or not one.
export const BOOK_CASES = [
  { name: 'a rating', folder: null, setup: LEVEL, expect: { book: true } },
  { name: 'a Skill Level', folder: null, setup: SKILL, expect: { book: true } },
  { name: 'a rating, the book in the package\'s place', folder: 'one-move book', setup: LEVEL, expect: { move: 'h2h4' } },
  { name: 'full strength', folder: 'one-move book', setup: [], expect: { not: 'h2h4' } },
  { name: 'OwnBook at full strength', folder: 'one-move book', setup: ['setoption name OwnBook value true'], expect: { move: 'h2h4' } },
  { name: 'a rating, book: false', folder: 'one-move book', book: false, setup: LEVEL, expect: { not: 'h2h4' } },
  { name: 'a rating, a book named by startEngine', folder: 'one-move book', book: 'a2a4.bin', setup: LEVEL, expect: { move: 'a2a4' } },
  { name: 'a rating, the book missing', folder: 'no book', setup: LEVEL, expect: { said: true } },
  { name: 'a rating, a book that is not one', folder: 'not a book', setup: LEVEL, expect: { said: true } },
];

// The lines a search of the start position needs after startEngine.
export const OPENING_LINES = (setup) => ['uci', ...setup, 'ucinewgame', 'position startpos', 'go depth 6'];

// What is wrong with the engine's lines in a case, or null. bookFile is the
// path the engine was given.
export function Opening_Fault(test, lines, packageFolder, bookFile) {
  const move = lines.find((line) => line.startsWith('bestmove'))?.split(' ')[1];
  if (!/^[a-h][1-8][a-h][1-8]$/.test(move ?? '')) return `no move: ${lines.slice(-3).join(' | ')}`;
  const { expect } = test;
  if (expect.book) {
    const moves = Start_Moves(readFileSync(join(packageFolder, 'book.bin')));
    if (!moves.includes(move)) return `${move} is none of the book's ${moves.join(' ')}`;
  }
  if (expect.move && move !== expect.move) return `${move}, not the book's ${expect.move}`;
  if (expect.not && move === expect.not) return `${move}, from a book it should not use`;
  const said = lines.some((line) => line.startsWith('info string') && line.includes(bookFile));
  if (expect.said && !said) return `${move}, and no info string names ${bookFile}`;
  return null;
}
