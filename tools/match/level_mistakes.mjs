#!/usr/bin/env node
// How often each strength level blunders in a balanced position, beside
// stockfish's levels, by a judge: stockfish at full strength or our
// full-strength engine, searching to a fixed depth. The judge first scores
// every position of a fixed set; the balanced ones (the score within ±150
// centipawns) are kept. On each of those every level chooses its move under
// a game's clock, and the judge searches the position again with searchmoves
// limited to that move: what the move lost is the judge's best score less
// that one (nothing when the level played the judge's own move). Prints per
// level the share of moves that lose 100, 300 and 900 centipawns or more,
// and the mean loss.
//
// Usage: node tools/match/level_mistakes.mjs [flags]   (cd tools/match && npm ci first)
//   --positions FILE   FEN lines, # for comments; repeatable (default tests/data/level_positions.epd
//                      and tests/data/level_positions_balanced.epd)
//   --judge sf|ours    stockfish or our engine at full strength (default sf)
//   --depth D          the judge's depth (default 12)
//   --balance CP       the positions kept: the judge's score within ±CP (default 150)
//   --tc BASE+INC      the level's clock for its move, go wtime/btime (default 60+0.6)
//   --levels LIST      our levels, UCI_Elo or full (default 500,725,950,1175,1400,1550,1700,1850,full)
//   --sf-levels LIST   stockfish's (default 1350,1400,1550,1700,1850)
//   --level-seed N     our levels' Level Seed is N + the position's number, the same choices
//                      every run; 0 takes it from the clock (default 1)
//   --engine PATH --stockfish PATH --option NAME=VALUE --concurrency N --out FILE
//                      (see tools/match/README.md)
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { COMMON_FLAGS, parseFlags } from './cli.mjs';
import { oursPlayer, players, seedLevel, stockfishPlayer } from './players.mjs';
import { EngineSlots, runPool } from './pool.mjs';
import { mean, percent, shown } from './stats.mjs';
import { markdownTable, report, reportHeading } from './table.mjs';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const USAGE = 'Usage: node tools/match/level_mistakes.mjs [--positions FILE] [--judge sf|ours] [--depth D] ' +
  '[--balance CP] [--tc BASE+INC] [--levels LIST] [--sf-levels LIST] [--level-seed N] [--engine PATH] ' +
  '[--stockfish PATH] [--option NAME=VALUE]... [--concurrency N] [--out FILE]';
const settings = parseFlags('level_mistakes', USAGE, {
  ...COMMON_FLAGS,
  positions: ['repeated', ['level_positions.epd', 'level_positions_balanced.epd'].map((file) => join(top, 'tests/data', file))],
  judge: ['text', 'sf'],
  depth: ['count', 12],
  balance: ['whole', 150],
  tc: ['clock', '60+0.6'],
  levels: ['list', ['500', '725', '950', '1175', '1400', '1550', '1700', '1850', 'full']],
  'sf-levels': ['list', ['1350', '1400', '1550', '1700', '1850']],
  'level-seed': ['whole', 1],
});
if (!['sf', 'ours'].includes(settings.judge)) {
  console.error(`level_mistakes: --judge is sf or ours, not ${settings.judge}`);
  process.exit(2);
}

const MATE = 100000; // a mate counts as this many centipawns
const LOSSES = [100, 300, 900];
const MEAN_CAP = 2000; // a larger loss counts as this much in the mean
const SEARCH_MS = 120000;
const GRACE_MS = 5000;

const fens = settings.positions.flatMap((file) => readFileSync(file, 'utf8').split('\n').map((line) => line.trim())
  .filter((line) => line && !line.startsWith('#')));
// Our engine as the judge leaves its book alone: a book move has no score.
const judgeConfig = settings.judge === 'sf'
  ? { ...stockfishPlayer(settings, 'full').config, name: 'judge' }
  : { ...oursPlayer(settings, 'full').config, name: 'judge' };
if (settings.judge === 'ours') judgeConfig.options = [...judgeConfig.options, ['OwnBook', 'false']];
const judgeText = `${settings.judge === 'sf' ? 'stockfish' : 'our engine'} at full strength to depth ${settings.depth}`;

// The judge's score of the position for the side to move, from its last
// exact line of the first analysis line, and its bestmove, searched from a
// cleared table.
async function judged(engine, fen, restriction = '') {
  await engine.newGame();
  engine.send(`position fen ${fen}`);
  engine.send(`go depth ${settings.depth}${restriction}`);
  let score = null;
  const line = await engine.waitFor('bestmove', SEARCH_MS, (info) => {
    const match = / score (cp|mate) (-?\d+)/.exec(info);
    const line1 = !/ multipv /.test(info) || / multipv 1 /.test(info);
    if (!match || !line1 || / (lower|upper)bound/.test(info)) return;
    const value = Number(match[2]);
    score = match[1] === 'cp' ? value : value > 0 ? MATE - value : -MATE - value;
  });
  if (!line || score === null) throw new Error(`the judge gave no score for ${fen}${restriction}`);
  return { score, move: line.trim().split(/\s+/)[1] };
}

const slots = new EngineSlots();
const positions = fens.map((fen, number) => ({ fen, number }));
await runPool(positions, settings.concurrency, async (position, slot) => {
  position.best = await judged(await slots.engine(slot, 'judge', judgeConfig), position.fen);
}, 'level_mistakes, judging the positions');
const balanced = positions.filter((position) => Math.abs(position.best.score) <= settings.balance);

const measured = players(settings);
const losses = new Map(measured.map((player) => [player, []]));
const failures = new Map(measured.map((player) => [player, 0]));
const jobs = measured.flatMap((player) => balanced.map((position) => ({ player, position })));
const clock = settings.tc;
await runPool(jobs, settings.concurrency, async ({ player, position }, slot) => {
  const engine = await slots.engine(slot, 'player', player.config);
  await seedLevel(player, engine, settings.levelSeed, position.number);
  await engine.newGame();
  engine.send(`position fen ${position.fen}`);
  const search = engine.go(`go wtime ${clock.base} btime ${clock.base} winc ${clock.inc} binc ${clock.inc}`, false);
  const { move, failure } = await engine.bestmove(search, clock.base + GRACE_MS);
  if (failure) {
    failures.set(player, failures.get(player) + 1);
    return;
  }
  const { best } = position;
  const played = move === best.move ? best
    : await judged(await slots.engine(slot, 'judge', judgeConfig), position.fen, ` searchmoves ${move}`);
  losses.get(player).push(Math.max(0, best.score - played.score));
}, 'level_mistakes, the levels\' moves');
await slots.quitAll();

const table = markdownTable(['player', 'moves', ...LOSSES.map((limit) => `${limit} or more`), 'mean loss (cp)'],
  measured.map((player) => {
    const lost = losses.get(player);
    return [player.name, String(lost.length), ...LOSSES.map((limit) => percent(lost.filter((x) => x >= limit).length, lost.length)),
      shown(mean(lost.map((x) => Math.min(x, MEAN_CAP))))];
  }));
const failed = measured.filter((player) => failures.get(player)).map((player) => `${player.name} ${failures.get(player)}`);
report([
  reportHeading("The levels' mistakes", 'level_mistakes'),
  '',
  `${fens.length} positions of ${settings.positions.map((file) => file.replace(`${top}/`, '')).join(' and ')}, ` +
    `${balanced.length} of them balanced ` +
    `(the judge's score within ±${settings.balance} cp); the judge ${judgeText}; each level's move on ` +
    `${clock.text} (go wtime/btime), our engine with Level Pace false and ` +
    `${settings.levelSeed ? `Level Seed ${settings.levelSeed} + the position's number` : 'Level Seed from the clock'}. ` +
    `A mate counts as ${MATE} cp, and a loss above ${MEAN_CAP} cp as ${MEAN_CAP} in the mean.` +
    (failed.length ? ` No move (crash or hang): ${failed.join(', ')}.` : ''),
  '',
  table,
].join('\n'), settings.out);
