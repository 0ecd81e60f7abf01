// The games kept in the browser, under node's test runner: games of each
// kind through their PGN and through the share link and back, PGN text as
// people write it (comments, NAGs, side lines, a bad move), the kept record
// refused when it is not this page's, and the clocks across a reload.
// Usage: node --test web/demo/kept.test.mjs   (after npm ci in web/demo)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chess960Fen } from './chess960-start.mjs';
import { Clock, parseTimeControl } from './clock.mjs';
import { Game } from './game.mjs';
import { pgnFileName, readPgn, readShareHash, shareHash, writePgn } from './pgn-io.mjs';
import {
  addFinished, clockSnapshot, gameRecord, KEPT_KEY, KEPT_VERSION, keptGame, newerKept, parseKept, readKept, restoreClock, writeKept,
} from './storage.mjs';

const GAMES = [
  { name: 'standard, castling both ways', moves: ['e4', 'e5', 'Nf3', 'Nc6', 'Bc4', 'Bc5', 'O-O', 'd6', 'd3', 'Bg4', 'Nc3', 'Qd7', 'Be3', 'O-O-O'] },
  { name: 'standard, mated', moves: ['f3', 'e5', 'g4', 'Qh4#'] },
  { name: 'standard, resigned', moves: ['d4', 'd5'], ending: { text: 'White resigned: Black wins.', score: '0-1' } },
  { name: 'from a FEN, promotion to a knight', fen: '4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1', moves: ['b8=N', 'h5'] },
  { name: 'from a FEN, Black to move', fen: 'r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 20', moves: ['O-O-O', 'O-O'], ending: { text: 'Draw agreed: Quarn accepted your offer.', score: '1/2-1/2' } },
  // 746 is RKNNBBQR: the king on b1 castles queenside onto its rook on a1.
  { name: 'Chess960 746, castling', fen: chess960Fen(746), chess960: true, moves: ['Nc3', 'Nc6', 'Nd3', 'Nd6', 'O-O-O'] },
  { name: 'Chess960 518, the standard start', fen: chess960Fen(518), chess960: true, moves: ['e4'] },
];

function played({ fen, chess960 = false, moves, ending }) {
  const game = new Game();
  game.start(fen, chess960);
  for (const move of moves) assert.ok(game.play(move), move);
  if (ending) game.end(ending);
  return { game, white: 'You', black: 'Quarn (Club, about 1310)', date: '2027.01.03' };
}

test('games of each kind through their PGN and back: the same moves, start, end and tags', () => {
  for (const kind of GAMES) {
    const kept = played(kind);
    const text = writePgn(kept);
    const read = readPgn(text);
    assert.equal(read.error, undefined, kind.name);
    const { startFen, chess960, moves } = kept.game.record;
    assert.deepEqual([read.game.startFen, read.game.chess960, read.game.record.moves], [startFen, chess960, moves], kind.name);
    assert.equal(read.game.result?.score, kept.game.result?.score, kind.name);
    assert.equal(writePgn(read), text, kind.name);
  }
  const chess960 = writePgn(played(GAMES[5]));
  assert.match(chess960, /\[Variant "Chess960"\]\n\[SetUp "1"\]\n\[FEN "rknnbbqr\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/RKNNBBQR w HAha - 0 1"\]/);
  assert.match(chess960, /3\. O-O-O \*$/);
  assert.equal(readPgn(chess960).game.record.moves.at(-1), 'b1a1');
});

test('games of each kind through the share link and back, names and date with them', () => {
  for (const kind of GAMES) {
    const kept = played(kind);
    const hash = shareHash(kept);
    assert.match(hash, /^#moves=[a-h1-8qrbn+]*&/, kind.name);
    const read = readShareHash(hash);
    const { startFen, chess960, moves } = kept.game.record;
    assert.deepEqual([read.game.startFen, read.game.chess960, read.game.record.moves], [startFen, chess960, moves], kind.name);
    assert.equal(read.game.result?.score, kept.game.result?.score, kind.name);
    assert.deepEqual([read.white, read.black, read.date], [kept.white, kept.black, kept.date], kind.name);
  }
  assert.equal(readShareHash(''), null);
  assert.equal(readShareHash('#other=1'), null);
  const bare = readShareHash('#moves=e2e4&result=1-0');
  assert.deepEqual([bare.white, bare.black, bare.date, bare.game.result.score], ['?', '?', '????.??.??', '1-0']);
  for (const bad of ['#moves=e2e5', '#moves=e2e4+e2e4', '#moves=e2e4&fen=8%2F8+w+-+-+0+1', '#moves=O-O']) {
    assert.match(readShareHash(bad).error, /^The link's game does not play out/, bad);
  }
});

test('PGN as people write it: the first game, its main line, errors naming the move', () => {
  const cases = [
    { text: '1. e4 {best by test} e5 $1 2. Nf3!? (2. f4 exf4 (2... d5) 3. Nf3) Nc6 3. Bb5 a6 *', moves: ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1b5', 'a7a6'] },
    { text: '[White "Ann"]\n[Black "Ben"]\n[Result "1-0"]\n\n1. d4 d5 2. c4 1-0\n\n[White "Next"]\n\n1. e4 *', moves: ['d2d4', 'd7d5', 'c2c4'], white: 'Ann', score: '1-0' },
    { text: '[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/4K2R w K - 0 1"]\n\n1. O-O Kd7 *', moves: ['e1g1', 'e8d7'] },
    { text: '[Variant "Chess960"]\n[FEN "rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w KQkq - 0 1"]\n\n1. Nc3 Nc6 2. Nd3 Nd6 3. O-O-O *', moves: ['d1c3', 'd8c6', 'c1d3', 'c8d6', 'b1a1'] },
    { text: '1. e4 e5 2. Ke3 Nc6 *', error: 'Move 2. Ke3 is not legal there.' },
    { text: '1. e4 e5 2. Nf3 Nf6 3. Bc4 Bxe4 *', error: 'Move 3... Bxe4 is not legal there.' },
    { text: '[FEN "8/8/8/8/8/8/8/8 w - - 0 1"]\n\n*', error: /^The game's FEN tag: That is not a valid FEN: / },
    { text: '[Variant "Atomic"]\n\n1. e4 *', error: 'The page plays standard chess and Chess960, not Atomic.' },
    { text: '   \n', error: 'There is no game in that text.' },
  ];
  for (const { text, moves, white, score, error } of cases) {
    const read = readPgn(text);
    if (error) {
      assert.equal(read.game, undefined, text);
      if (typeof error === 'string') assert.equal(read.error, error, text);
      else assert.match(read.error, error, text);
      continue;
    }
    assert.equal(read.error, undefined, text);
    assert.deepEqual(read.game.record.moves, moves, text);
    if (white) assert.equal(read.white, white, text);
    assert.equal(read.game.result?.score, score, text);
  }
  // The Chess960 FEN with KQkq for its outermost rooks is read as the rooks' files.
  const chess960 = readPgn(cases[3].text).game;
  assert.deepEqual([chess960.chess960, chess960.startFen], [true, chess960Fen(746)]);
  assert.equal(pgnFileName({ white: 'You', black: 'Quarn (Club, about 1310)', date: '2027.01.03' }), 'quarn-2027-01-03-you-quarn-club-about-1310.pgn');
});

// A storage in memory, as localStorage behaves, or one that throws on every call.
function memoryStorage(items = {}) {
  return { items, getItem: (key) => items[key] ?? null, setItem: (key, value) => (items[key] = String(value)) };
}
const THROWING = { getItem: () => { throw new Error('SecurityError'); }, setItem: () => { throw new Error('QuotaExceededError'); } };

test('the kept record: written and read back, refused when it is not this page\'s, a storage that throws', () => {
  const kept = played(GAMES[2]);
  const clock = clockSnapshot(new Clock(parseTimeControl('3+2'), 'w', 0), 500, 1e12);
  const record = {
    current: { started: 1e12, game: gameRecord(kept), viewing: false, clock, chess960Number: null },
    settings: { side: 'b', strength: 'Club', elo: '1500', timeControl: '3+2', movetime: '1000', multipv: '3', orientation: 'black' },
    finished: [{ id: '1', result: '0-1', game: gameRecord(kept) }],
  };
  const storage = memoryStorage();
  assert.equal(writeKept(storage, record), true);
  const read = readKept(storage);
  assert.deepEqual(read, { ...record, version: KEPT_VERSION });
  assert.deepEqual(keptGame(read.current.game).game.record, kept.game.record);
  const good = JSON.parse(storage.items[KEPT_KEY]);
  const change = (edit) => JSON.stringify(edit(structuredClone(good)));
  const refused = {
    'not JSON': '{"version": 1, "current"',
    'nothing kept': null,
    'an array': '[]',
    'an older version': change((r) => ((r.version = 0), r)),
    'a newer version': change((r) => ((r.version = KEPT_VERSION + 1), r)),
    'a move in SAN': change((r) => ((r.current.game.moves[0] = 'd4'), r)),
    'an ending with no score': change((r) => ((r.current.game.ending = { text: 'over' }), r)),
    'a clock of no control': change((r) => ((r.current.clock.control = 'soon'), r)),
    'a clock with no time': change((r) => ((r.current.clock.left.w = null), r)),
    'a setting not text': change((r) => ((r.settings.side = 1), r)),
    'a finished game with no result': change((r) => (delete r.finished[0].result, r)),
  };
  for (const [what, text] of Object.entries(refused)) {
    assert.equal(parseKept(text), null, what);
    assert.equal(readKept(memoryStorage({ [KEPT_KEY]: text })), null, what);
  }
  // A record whose moves do not play is read, and its game is none.
  assert.equal(keptGame(JSON.parse(change((r) => ((r.current.game.moves = ['e2e5']), r))).current.game), null);
  assert.equal(newerKept(memoryStorage({ [KEPT_KEY]: refused['a newer version'] })), true);
  assert.equal(newerKept(memoryStorage({ [KEPT_KEY]: refused['not JSON'] })), false);
  assert.equal(newerKept(storage), false);
  assert.equal(readKept(THROWING), null);
  assert.equal(writeKept(THROWING, record), false);
  assert.equal(newerKept(THROWING), false);
});

test('the clocks across a reload: the running one has run on by the wall clock, a stopped one waits', () => {
  const clock = new Clock(parseTimeControl('3+2'), 'w', 1000);
  clock.press(6000); // White's move took 5 s and gained 2
  const saved = clockSnapshot(clock, 8000, 1e12); // Black has thought 2 s at the save
  assert.deepEqual(saved, { control: '3+2', turn: 'b', left: { w: 177000, b: 178000 }, stopped: false, savedAt: 1e12 });
  const back = restoreClock(JSON.parse(JSON.stringify(saved)), 50, 1e12 + 30000); // the page was closed 30 s
  assert.deepEqual([back.remaining('w', 50), back.remaining('b', 50), back.remaining('b', 1050)], [177000, 148000, 147000]);
  assert.equal(back.goCommand(50), 'go wtime 177000 btime 148000 winc 2000 binc 2000');
  assert.equal(restoreClock(saved, 0, 1e12 + 200000).flagged(0), 'b', 'the flag fell while the page was closed');
  assert.equal(restoreClock(saved, 0, 1e12 - 5000).remaining('b', 0), 178000, 'a wall clock set back gives no time');
  clock.stop(9000);
  const stopped = restoreClock(clockSnapshot(clock, 9000, 1e12), 0, 1e12 + 30000);
  assert.deepEqual([stopped.stopped, stopped.remaining('b', 99999)], [true, 177000]);
});

test('the finished list: the newest first, a game ended again in its own place, at most its length', () => {
  let list = [];
  for (let n = 1; n <= 5; n++) list = addFinished(list, { id: String(n), result: '1-0' }, 3);
  assert.deepEqual(list.map(({ id }) => id), ['5', '4', '3']);
  list = addFinished(list, { id: '4', result: '0-1' }, 3);
  assert.deepEqual(list.map(({ id, result }) => id + result), ['40-1', '51-0', '31-0']);
});
