#!/usr/bin/env node
// How engines answer go mate N on the mate puzzles of Debian's pychess
// (mates in 2, 3 and 4 from played games): each engine gets the puzzle's
// FEN and go mate N, from a cleared table, and stockfish at full strength
// judges the move it plays by go mate N restricted to that move: a mate in
// N or fewer, a longer mate, or no mate (none found in the judge's time).
// Prints per engine and file the counts and the time taken, and lists the
// puzzles that an engine did not solve.
//
// Usage: node tools/match/mate_puzzles.mjs [flags]   (cd tools/match && npm ci first)
//   --engines LIST      NAME=PATH, comma-separated (default ours=build/engine64,sf=/usr/games/stockfish)
//   --puzzles DIR       the folder of mate_in_2.pgn, mate_in_3.pgn, mate_in_4.pgn
//                       (default /usr/share/pychess/learn/puzzles, from the package pychess)
//   --judge-ms MS       how long stockfish may look for the mate of a move (default 60000)
//   --longest MS        a search still running after MS is stopped and counted as stopped (default 60000)
//   --stockfish PATH --concurrency N --out FILE   (see tools/match/README.md)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import { COMMON_FLAGS, parseFlags } from './cli.mjs';
import { STOCKFISH_OPTIONS } from './players.mjs';
import { EngineSlots, runPool } from './pool.mjs';
import { percentile } from './stats.mjs';
import { markdownTable, report, reportHeading } from './table.mjs';

const USAGE = 'Usage: node tools/match/mate_puzzles.mjs [--engines NAME=PATH,...] [--puzzles DIR] ' +
  '[--judge-ms MS] [--longest MS] [--stockfish PATH] [--concurrency N] [--out FILE]';
const top = fileURLToPath(new URL('../..', import.meta.url));
const settings = parseFlags('mate_puzzles', USAGE, {
  ...COMMON_FLAGS,
  engines: ['list', [`ours=${join(top, 'build/engine64')}`, 'sf=/usr/games/stockfish']],
  puzzles: ['text', '/usr/share/pychess/learn/puzzles'],
  'judge-ms': ['count', 60000],
  longest: ['count', 60000],
});
const FILES = ['mate_in_2.pgn', 'mate_in_3.pgn', 'mate_in_4.pgn'];
const GRACE_MS = 10000;

const engines = settings.engines.map((word) => {
  const at = word.indexOf('=');
  if (at < 1) {
    console.error(`mate_puzzles: --engines takes NAME=PATH, not ${word}`);
    process.exit(2);
  }
  const [name, cmd] = [word.slice(0, at), word.slice(at + 1)];
  const options = cmd.includes('stockfish') ? STOCKFISH_OPTIONS : [];
  return { name, config: { name, cmd, args: [], options, ponder: false } };
});
const judgeConfig = { name: 'judge', cmd: settings.stockfish, args: [], options: STOCKFISH_OPTIONS, ponder: false };

// The puzzles of a file: each game's FEN (its move number 0 made 1, which
// chess.js requires) and the N of its "mate in N".
function puzzlesOf(file) {
  const text = readFileSync(join(settings.puzzles, file), 'utf8');
  const fallback = Number(/mate_in_(\d+)/.exec(file)[1]);
  return text.split(/^\[Event /m).slice(1).flatMap((game) => {
    const fen = /^\[FEN "([^"]+)"\]/m.exec(game)?.[1].replace(/ 0$/, ' 1');
    const moves = Number(/^\[Termination "mate in (\d+)"\]/m.exec(game)?.[1] ?? fallback);
    return fen ? [{ file, fen, moves }] : [];
  });
}
const puzzles = FILES.flatMap(puzzlesOf);

// go mate N on the puzzle: the move, the milliseconds to bestmove, and
// whether it had to be stopped.
async function answer(engine, puzzle) {
  await engine.newGame();
  engine.send(`position fen ${puzzle.fen}`);
  const search = engine.go(`go mate ${puzzle.moves}`, false);
  let timer;
  const stopped = await Promise.race([search.done.then(() => false),
    new Promise((resolve) => { timer = setTimeout(resolve, settings.longest, true); })]);
  clearTimeout(timer);
  if (stopped) engine.stop(search);
  const { move, at, failure } = await engine.bestmove(search, GRACE_MS);
  return { move: failure ? null : move, ms: failure ? null : at - search.startedAt, stopped };
}

// The moves in which the move played mates, by stockfish's go mate N
// searching that move alone: its last mate score, when it finds one within
// the judge's time; null when it finds none (or the move is not legal).
const judged = new Map();
async function mateDistance(judge, puzzle, move) {
  const key = `${puzzle.fen} ${move}`;
  if (judged.has(key)) return judged.get(key);
  const chess = new Chess(puzzle.fen);
  let distance = null;
  try {
    chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  } catch {
    judged.set(key, null);
    return null;
  }
  if (chess.isCheckmate()) {
    distance = 1;
  } else if (!chess.isGameOver()) {
    await judge.newGame();
    judge.send(`position fen ${puzzle.fen}`);
    judge.send(`go mate ${puzzle.moves} searchmoves ${move}`);
    const read = (line) => {
      const score = / score (cp|mate) (-?\d+)/.exec(line);
      if (score && !/ (lower|upper)bound/.test(line)) distance = score[1] === 'mate' && Number(score[2]) > 0 ? Number(score[2]) : null;
    };
    if (!(await judge.waitFor('bestmove', settings.judgeMs, read))) {
      judge.send('stop');
      if (!(await judge.waitFor('bestmove', GRACE_MS, read))) throw new Error(`the judge did not answer on ${key}`);
    }
  }
  judged.set(key, distance);
  return distance;
}

const results = new Map(engines.map((engine) => [engine.name, []]));
const slots = new EngineSlots();
const jobs = engines.flatMap((engine) => puzzles.map((puzzle) => ({ engine, puzzle })));
await runPool(jobs, settings.concurrency, async ({ engine, puzzle }, slot) => {
  const played = await answer(await slots.engine(slot, engine.name, engine.config), puzzle);
  const distance = played.move ? await mateDistance(await slots.engine(slot, 'judge', judgeConfig), puzzle, played.move) : null;
  results.get(engine.name).push({ puzzle, ...played, distance });
}, 'mate_puzzles');
await slots.quitAll();

const kinds = {
  'within N': (r) => r.distance !== null && r.distance <= r.puzzle.moves,
  'longer mate': (r) => r.distance !== null && r.distance > r.puzzle.moves,
  'no mate': (r) => r.move !== null && r.distance === null,
  'no answer': (r) => r.move === null,
};
const rows = [];
for (const engine of engines) {
  for (const file of [...FILES, 'all']) {
    const mine = results.get(engine.name).filter((r) => file === 'all' || r.puzzle.file === file);
    const times = mine.filter((r) => r.ms !== null).map((r) => r.ms).sort((a, b) => a - b);
    rows.push([engine.name, file, String(mine.length), ...Object.values(kinds).map((kind) => String(mine.filter(kind).length)),
      String(mine.filter((r) => r.stopped).length), String(Math.round(percentile(times, 50) ?? 0)),
      String(Math.round(times.at(-1) ?? 0))]);
  }
}
const unsolved = engines.flatMap((engine) => results.get(engine.name).filter((r) => !kinds['within N'](r)).map((r) =>
  `- ${engine.name}: \`${r.puzzle.fen}\`, mate in ${r.puzzle.moves}: ${r.move ?? 'no answer'}` +
  `${r.distance ? `, a mate in ${r.distance}` : r.move ? ', no mate' : ''}${r.stopped ? ' (stopped)' : ''}`));
report([
  reportHeading('go mate N on the mate puzzles', 'mate_puzzles'),
  '',
  `${puzzles.length} puzzles of ${settings.puzzles} (${FILES.join(', ')}); each engine gets \`position fen\` and ` +
    `\`go mate N\` after \`ucinewgame\`, stopped after ${settings.longest} ms if still running; stockfish ` +
    `(${settings.stockfish}) judges the move played with \`go mate N searchmoves MOVE\`, stopped after ` +
    `${settings.judgeMs} ms (no mate found by then: no mate). Engines: ` +
    `${engines.map((engine) => `${engine.name} \`${engine.config.cmd}\``).join(', ')}.`,
  '',
  markdownTable(['engine', 'file', 'puzzles', ...Object.keys(kinds), 'stopped', 'median ms', 'longest ms'], rows),
  '',
  unsolved.length ? `Not solved within N:\n\n${unsolved.join('\n')}` : 'Every puzzle solved within N.',
].join('\n'), settings.out);
