#!/usr/bin/env node
// How long the strength levels take over their moves, beside stockfish's
// levels: our levels with Level Pace on, as a person would play them. Each
// level plays games against stockfish at full strength on a clock, and one
// more game on go movetime. Prints per level the time per move (wall
// clock, go to bestmove) by move number, the book moves apart (a move with
// no info line before its bestmove, as our engine plays from its book, or
// with an "info string" naming the book), the clock left at the end and the
// time forfeits; and what go movetime took.
//
// Usage: node tools/match/level_pace.mjs [flags]   (cd tools/match && npm ci first)
//   --levels LIST          our levels, UCI_Elo or full (default 500,725,950,1175,1400,1550,1700,1850,full)
//   --sf-levels LIST       stockfish's (default 1350,1400,1550,1700,1850,full)
//   --games N              games per level on the clock, the colours alternating (default 4)
//   --tc BASE+INC          the clock of both sides (default 10+0.1)
//   --movetime MS          the level's go movetime in the other games (default 1000)
//   --movetime-games N     games per level on go movetime (default 1)
//   --movetime-moves N     the level's moves in each (default 20)
//   --engine PATH --stockfish PATH --option NAME=VALUE --concurrency N --level-seed N --out FILE
//                          (see tools/match/README.md)
import { COMMON_FLAGS, parseFlags } from './cli.mjs';
import { playGame } from './game.mjs';
import { players, seedLevel, stockfishPlayer } from './players.mjs';
import { EngineSlots, runPool } from './pool.mjs';
import { mean, percentile, shown } from './stats.mjs';
import { markdownTable, report, reportHeading } from './table.mjs';

const USAGE = 'Usage: node tools/match/level_pace.mjs [--levels LIST] [--sf-levels LIST] [--games N] [--tc BASE+INC] ' +
  '[--movetime MS] [--movetime-games N] [--movetime-moves N] [--engine PATH] [--stockfish PATH] ' +
  '[--option NAME=VALUE]... [--concurrency N] [--level-seed N] [--out FILE]';
const settings = parseFlags('level_pace', USAGE, {
  ...COMMON_FLAGS,
  levels: ['list', ['500', '725', '950', '1175', '1400', '1550', '1700', '1850', 'full']],
  'sf-levels': ['list', ['1350', '1400', '1550', '1700', '1850', 'full']],
  games: ['count', 4],
  tc: ['clock', '10+0.1'],
  movetime: ['count', 1000],
  'movetime-games': ['count', 1],
  'movetime-moves': ['count', 20],
});

const GRACE_MS = 5000;
// The move numbers the times are gathered by: [first, last].
const BUCKETS = [[1, 10], [11, 40], [41, Infinity]];
const bucketName = ([first, last]) => (last === Infinity ? `moves ${first}+` : `moves ${first}-${last}`);

const measured = players(settings, { pace: true });
const opponent = { ...stockfishPlayer(settings, 'full').config, name: 'opponent' };
const onMovetime = new Map(measured.map((player) =>
  [player, { ...player.config, name: `${player.name} movetime`, movetime: settings.movetime }]));
const results = new Map(measured.map((player) => [player, {
  book: [], buckets: BUCKETS.map(() => []), left: [], forfeits: 0, opponentForfeits: 0, movetime: [],
}]));
const jobs = measured.flatMap((player) => [
  ...Array.from({ length: settings.games }, (_, game) => ({ player, movetime: false, side: game % 2 ? 'b' : 'w' })),
  ...Array.from({ length: settings.movetimeGames }, (_, game) => ({ player, movetime: true, side: game % 2 ? 'b' : 'w' })),
]);
jobs.forEach((job, index) => { job.index = index; });

const slots = new EngineSlots();
await runPool(jobs, settings.concurrency, async ({ player, movetime, side, index }, slot) => {
  const engine = await slots.engine(slot, 'player', movetime ? onMovetime.get(player) : player.config);
  const other = await slots.engine(slot, 'opponent', opponent);
  await seedLevel(player, engine, settings.levelSeed, index);
  const game = await playGame({
    engines: side === 'w' ? { w: engine, b: other } : { w: other, b: engine },
    opening: { name: 'start', moves: '' }, tc: settings.tc, grace: GRACE_MS, note: () => {},
    plies: movetime ? 2 * settings.movetimeMoves : undefined,
  });
  const times = results.get(player);
  const own = game.turns.filter((turn) => turn.side === side);
  if (movetime) {
    times.movetime.push(...own.map((turn) => turn.ms));
    return;
  }
  own.forEach((turn, i) => {
    if (!turn.infoLines || turn.strings.some((line) => /book/i.test(line))) times.book.push(turn.ms);
    else times.buckets[BUCKETS.findIndex(([first, last]) => i + 1 >= first && i + 1 <= last)].push(turn.ms);
  });
  times.left.push(game.clocks[side]);
  if (game.fault === 'time') {
    if (game.faultySide === side) times.forfeits++;
    else times.opponentForfeits++;
  }
}, 'level_pace');
await slots.quitAll();

// n moves: median / 90th percentile / max, in ms.
const spread = (ms) => (ms.length
  ? `${ms.length}: ${[50, 90, 100].map((p) => shown(percentile(ms, p))).join(' / ')}` : '-');
const seconds = (ms) => shown(ms === null ? null : ms / 1000, 1);
const clockTable = markdownTable(
  ['player', 'games', 'book moves', ...BUCKETS.map(bucketName), 'clock left at the end (s): mean / min', 'time forfeits'],
  measured.map((player) => {
    const times = results.get(player);
    return [player.name, String(times.left.length), spread(times.book), ...times.buckets.map(spread),
      `${seconds(mean(times.left))} / ${seconds(times.left.length ? Math.min(...times.left) : null)}`,
      `${times.forfeits}${times.opponentForfeits ? ` (stockfish ${times.opponentForfeits})` : ''}`];
  }));
const movetimeTable = markdownTable(['player', 'moves', 'median (ms)', '90th percentile', 'max', 'min'],
  measured.map((player) => {
    const ms = results.get(player).movetime;
    return [player.name, String(ms.length), ...[50, 90, 100, 0].map((p) => shown(percentile(ms, p)))];
  }));
report([
  reportHeading("The levels' pace", 'level_pace'),
  '',
  `Our engine with Level Pace true and ` +
    `${settings.levelSeed ? `Level Seed ${settings.levelSeed} + the game's number` : 'Level Seed from the clock'}; ` +
    'the opponent stockfish at full strength, from the start position. Times are wall-clock milliseconds from ' +
    'go to bestmove.',
  '',
  `## On the clock: ${settings.games} games per level at ${settings.tc.text}`,
  '',
  'Each cell of moves: count: median / 90th percentile / max (ms), by the level\'s move number; a book move ' +
    '(no info line before its bestmove, or an info string naming the book) counts apart.',
  '',
  clockTable,
  '',
  `## On go movetime ${settings.movetime}: ${settings.movetimeGames} game(s) per level, ` +
    `${settings.movetimeMoves} moves each, stockfish on ${settings.tc.text}`,
  '',
  movetimeTable,
].join('\n'), settings.out);
