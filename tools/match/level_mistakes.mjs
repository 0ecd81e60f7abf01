#!/usr/bin/env node
// How often each strength level blunders, by the full-strength engine's own
// judgement: on every position of a fixed set, each level (with a fixed
// seed) chooses its move under a game's clock; the full-strength engine
// then searches the position to a fixed depth, once freely and once with
// searchmoves limited to the level's move, and the difference of the two
// scores is what the move lost. Prints per level the share of moves that
// lose 100, 300 and 900 centipawns or more, and the mean loss.
//
// Usage: node tools/match/level_mistakes.mjs [--engine PATH] [--positions FILE]
//          [--depth D] [--levels 500,800,...] [--seed S]
//   defaults: build/engine64, tests/data/level_positions.epd (FEN lines),
//   depth 8, levels 500,800,1100,1400,1700 and full strength, seed 1.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Engine } from './engine.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '..', '..');
const MATE = 100000;  // a mate counts as this many centipawns
const LOSSES = [100, 300, 900];
const SEARCH_MS = 60000;

const settings = { engine: join(top, 'build/engine64'), positions: join(top, 'tests/data/level_positions.epd'),
  depth: 8, levels: [500, 800, 1100, 1400, 1700, 0], seed: 1 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const [word, value] = [argv[i], argv[i + 1]];
  if (value === undefined) throw new Error(`${word} needs a value`);
  if (word === '--engine') settings.engine = value;
  else if (word === '--positions') settings.positions = value;
  else if (word === '--depth') settings.depth = Number(value);
  else if (word === '--levels') settings.levels = value.split(',').map(Number);
  else if (word === '--seed') settings.seed = Number(value);
  else throw new Error(`unknown option ${word}`);
}
const fens = readFileSync(settings.positions, 'utf8').split('\n').map((line) => line.trim())
  .filter((line) => line && !line.startsWith('#'));

const quiet = () => {};
async function started(options) {
  const engine = new Engine({ cmd: settings.engine, args: [], options }, 'engine', quiet);
  await engine.start();
  return engine;
}

// The score of the side to move after a fixed-depth search, in centipawns.
async function judged(engine, fen, restriction) {
  engine.send(`position fen ${fen}`);
  let score = null;
  engine.send(`go depth ${settings.depth}${restriction}`);
  await engine.waitFor('bestmove', SEARCH_MS, (line) => {
    const match = / score (cp|mate) (-?\d+)/.exec(line);
    if (match && line.startsWith('info  nps')) {
      const value = Number(match[2]);
      score = match[1] === 'cp' ? value : value > 0 ? MATE - value : -MATE - value;
    }
  });
  return score;
}

const judge = await started([]);
console.log(`${fens.length} positions, judged at depth ${settings.depth}, seed ${settings.seed}`);
console.log('level  moves  >=100  >=300  >=900  mean loss');
for (const elo of settings.levels) {
  const options = elo ? [['UCI_LimitStrength', 'true'], ['UCI_Elo', String(elo)]] : [];
  const player = await started([...options, ['Level Seed', String(settings.seed)]]);
  player.send('ucinewgame');
  const losses = [];
  for (const fen of fens) {
    player.send(`position fen ${fen}`);
    const search = player.go('go wtime 60000 btime 60000 winc 600 binc 600', false);
    const { move } = await player.bestmove(search, SEARCH_MS);
    judge.send('ucinewgame');
    const best = await judged(judge, fen, '');
    const played = await judged(judge, fen, ` searchmoves ${move}`);
    losses.push(Math.max(0, best - played));
  }
  await player.quit();
  const share = (limit) => `${((100 * losses.filter((loss) => loss >= limit).length) / losses.length).toFixed(1)}%`;
  const mean = losses.reduce((sum, loss) => sum + Math.min(loss, 2000), 0) / losses.length;
  console.log([String(elo || 'full').padEnd(5), String(losses.length).padStart(5),
    ...LOSSES.map((limit) => share(limit).padStart(6)), mean.toFixed(0).padStart(10)].join('  '));
}
await judge.quit();
