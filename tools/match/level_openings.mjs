#!/usr/bin/env node
// How the strength levels open, beside stockfish's levels and beside people.
// Each level plays fresh games (ucinewgame before each; our Level Seed from
// the clock unless --level-seed) in three settings: as White from the start,
// as Black after 1.e4 and as Black after 1.d4, for the first moves of each
// side against a partner. Prints the first moves each level chose beside
// the Debian books' moves in the same positions with their weights (how
// often people played them), and the shares of a few kinds of move among
// the level's moves.
//
// Usage: node tools/match/level_openings.mjs [flags]   (cd tools/match && npm ci first)
//   --levels LIST           our levels, UCI_Elo or full (default 500,725,950,1175,1400,1550,1700,1850,full)
//   --sf-levels LIST        stockfish's, with UCI_LimitStrength; it has none below 1350
//                           (default 1350,1400,1550,1700,1850,full)
//   --games N               games per level and setting (default 50)
//   --moves N               moves of each side played (default 10)
//   --tc BASE+INC           the level's clock, sent as go wtime/btime (default 60+0.6)
//   --partner sf|self       stockfish at full strength on go movetime, or the level itself (default sf)
//   --partner-movetime MS   the stockfish partner's movetime (default 50)
//   --book FILE             a Polyglot book to compare with; repeatable
//                           (default /usr/share/games/gnuchess/book.bin and /usr/share/pychess/pychess_book.bin)
//   --engine PATH --stockfish PATH --option NAME=VALUE --concurrency N --level-seed N --out FILE
//                           (see tools/match/README.md)
import { existsSync } from 'node:fs';
import { basename, dirname } from 'node:path';
import { Chess } from 'chess.js';
import { COMMON_FLAGS, parseFlags } from './cli.mjs';
import { playGame } from './game.mjs';
import { players, seedLevel, stockfishPlayer } from './players.mjs';
import { BOOK_KEYS, bookMoves, readBook } from './polyglot.mjs';
import { EngineSlots, runPool } from './pool.mjs';
import { percent } from './stats.mjs';
import { markdownTable, report, reportHeading } from './table.mjs';

const USAGE = 'Usage: node tools/match/level_openings.mjs [--levels LIST] [--sf-levels LIST] [--games N] [--moves N] ' +
  '[--tc BASE+INC] [--partner sf|self] [--partner-movetime MS] [--book FILE]... [--engine PATH] [--stockfish PATH] ' +
  '[--option NAME=VALUE]... [--concurrency N] [--level-seed N] [--out FILE]';
const settings = parseFlags('level_openings', USAGE, {
  ...COMMON_FLAGS,
  levels: ['list', ['500', '725', '950', '1175', '1400', '1550', '1700', '1850', 'full']],
  'sf-levels': ['list', ['1350', '1400', '1550', '1700', '1850', 'full']],
  games: ['count', 50],
  moves: ['count', 10],
  tc: ['clock', '60+0.6'],
  partner: ['text', 'sf'],
  'partner-movetime': ['count', 50],
  book: ['repeated', ['/usr/share/games/gnuchess/book.bin', '/usr/share/pychess/pychess_book.bin']],
});
if (!['sf', 'self'].includes(settings.partner)) {
  console.error(`level_openings: --partner is sf or self, not ${settings.partner}`);
  process.exit(2);
}

const GRACE_MS = 5000;
const SETTINGS = [
  { name: 'White from the start', moves: '', side: 'w', key: BOOK_KEYS.start },
  { name: 'Black after 1.e4', moves: 'e2e4', side: 'b', key: BOOK_KEYS.e4 },
  { name: 'Black after 1.d4', moves: 'd2d4', side: 'b', key: BOOK_KEYS.d4 },
];
// The kinds of move counted, on chess.js moves; castling is a king's move.
const KINDS = [
  ['rook', (move) => move.piece === 'r'],
  ['rook pawn', (move) => move.piece === 'p' && 'ah'.includes(move.from[0])],
  ['knight to the rim', (move) => move.piece === 'n' && 'ah'.includes(move.to[0])],
  ['c/d/e pawn', (move) => move.piece === 'p' && 'cde'.includes(move.from[0])],
];

const measured = players(settings);
const sfPartner = { ...stockfishPlayer(settings, 'full').config, name: 'partner', movetime: settings.partnerMovetime };
const partners = new Map(measured.map((player) =>
  [player, settings.partner === 'sf' ? sfPartner : { ...player.config, name: `${player.name} partner` }]));
const counts = new Map(measured.map((player) => [player, {
  first: SETTINGS.map(() => new Map()), moves: 0, kinds: KINDS.map(() => 0), ended: new Map(),
}]));

const jobs = measured.flatMap((player) => SETTINGS.flatMap((setting) =>
  Array.from({ length: settings.games }, () => ({ player, setting }))));
jobs.forEach((job, index) => { job.index = index; });

const slots = new EngineSlots();
await runPool(jobs, settings.concurrency, async ({ player, setting, index }, slot) => {
  const engine = await slots.engine(slot, 'player', player.config);
  const partner = await slots.engine(slot, 'partner', partners.get(player));
  await seedLevel(player, engine, settings.levelSeed, index);
  if (settings.partner === 'self') await seedLevel(player, partner, settings.levelSeed, jobs.length + index);
  const game = await playGame({
    engines: setting.side === 'w' ? { w: engine, b: partner } : { w: partner, b: engine },
    opening: { name: setting.name, moves: setting.moves }, tc: settings.tc, grace: GRACE_MS, note: () => {},
    plies: 2 * settings.moves,
  });
  const tally = counts.get(player);
  const own = game.turns.filter((turn) => turn.side === setting.side).map((turn) => turn.move);
  if (own.length) {
    const first = tally.first[SETTINGS.indexOf(setting)];
    first.set(own[0].san, (first.get(own[0].san) ?? 0) + 1);
  }
  tally.moves += own.length;
  KINDS.forEach(([, is], kind) => { tally.kinds[kind] += own.filter(is).length; });
  if (game.result !== '*') tally.ended.set(game.reason, (tally.ended.get(game.reason) ?? 0) + 1);
}, 'level_openings');
await slots.quitAll();

// The Debian books' moves in the three positions, with their shares.
const books = settings.book.filter((file) => {
  if (!existsSync(file)) console.error(`warning: no book ${file}`);
  return existsSync(file);
}).map((file) => ({
    name: `book ${basename(dirname(file))}/${basename(file)}`,
    moves: SETTINGS.map((setting) => {
      const chess = new Chess();
      if (setting.moves) chess.move(setting.moves);
      return bookMoves(readBook(file), setting.key, chess);
    }),
  }));

const byCount = ([a, m], [b, n]) => n - m || a.localeCompare(b);
const firstCell = (first) => [...first].sort(byCount).map(([san, n]) => `${san} ${n}`).join(', ') || '-';
// A book's moves of at least half a percent, the rest summed.
const bookCell = (moves) => {
  const shown = moves.filter(({ share }) => share >= 0.005);
  const rest = 1 - shown.reduce((sum, { share }) => sum + share, 0);
  return [...shown.map(({ move, share }) => `${move.san} ${percent(share, 1)}`),
    ...(rest > 1e-9 ? [`others ${percent(rest, 1)}`] : [])].join(', ') || '-';
};
const firstTable = markdownTable(['player', ...SETTINGS.map((setting) => setting.name)], [
  ...measured.map((player) => [player.name, ...counts.get(player).first.map(firstCell)]),
  ...books.map((book) => [book.name, ...book.moves.map(bookCell)]),
]);
const kindRows = measured.map((player) => {
  const tally = counts.get(player);
  return [player.name, String(tally.moves), ...tally.kinds.map((n) => percent(n, tally.moves))];
});
// People: each book's first move in the three positions, weighted, the
// three settings counting alike.
const bookKindRows = books.map((book) => [`${book.name}, first move`, 'weights',
  ...KINDS.map(([, is]) => percent(book.moves.reduce((sum, moves) =>
    sum + moves.filter(({ move }) => is(move)).reduce((part, { share }) => part + share, 0), 0), SETTINGS.length))]);
const kindTable = markdownTable(['player', 'moves', ...KINDS.map(([name]) => name)], [...kindRows, ...bookKindRows]);

const ended = measured.flatMap((player) => [...counts.get(player).ended]
  .map(([reason, n]) => `${player.name} ${n} ${reason}`));
const partnerText = settings.partner === 'sf'
  ? `stockfish at full strength on go movetime ${settings.partnerMovetime}` : 'the same level';
report([
  reportHeading("The levels' openings", 'level_openings'),
  '',
  `${settings.games} games per level and setting, the level on ${settings.tc.text} (go wtime/btime), ` +
    `the partner ${partnerText}, ${settings.moves} moves of each side; our engine with Level Pace false and ` +
    `${settings.levelSeed ? `Level Seed ${settings.levelSeed} + the game's number` : 'Level Seed from the clock'}.` +
    (ended.length ? ` Games ended before that: ${ended.join(', ')}.` : ''),
  '',
  "## The first move: the level's, counted, and the books' weights",
  '',
  firstTable,
  '',
  `## Kinds of move among the level's first ${settings.moves} moves`,
  '',
  'The books give people\'s first move only (their weights in the three positions, each position counting ' +
    'alike); stockfish at full strength (sf full) is the reference over the whole opening.',
  '',
  kindTable,
].join('\n'), settings.out);
