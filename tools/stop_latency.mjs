#!/usr/bin/env node
// A benchmark, not a test: how soon UCI engines answer while they search,
// several engines in one run on one machine, each from the same seeded
// sequence of positions, delays and commands so that runs and engines compare.
//
// Each mode starts the engine afresh (uci, isready) and plays ROUNDS rounds:
//   infinite   position (startpos or one of four middlegames), go infinite, a
//              delay of 20-400 ms, then stop (four rounds in five) timed to
//              bestmove, or isready timed to readyok, followed by an untimed
//              stop and its bestmove;
//   timed      the same with go wtime 60000 btime 60000, a search of the kind a
//              game asks for, which ends by itself only after the delays;
//   ponderhit  setoption name Ponder value true, then go ponder with 30 ms on
//              the mover's clock and 5000 ms on the other's, no increments, a
//              delay of 50-400 ms, then ponderhit timed to bestmove; with 30 ms
//              left the engine should answer at once, and the answers that
//              took longer than 30 ms are counted;
//   quit       QUITS times a fresh engine, go infinite, a delay of 20-400 ms,
//              then quit timed to the exit of the process;
//   saving     what pondering saves: on each of the first ROUNDS positions of
//              tests/data/bench.epd, after ucinewgame, go wtime 60000 btime
//              60000 winc 600 binc 600 timed to bestmove, then the same as go
//              ponder, ponderhit after 0 to 1.5 times that time, timed to
//              bestmove; the rounds in which the ponder hit took longer than
//              the go from scratch are counted (each round is written to
//              standard error as it ends).
// Times run from the moment the line has been written to the pipe to the
// arrival of the answer line, by process.hrtime. A search that ended before
// its command was sent is left out and counted as "early".
//
// Usage: node tools/stop_latency.mjs [--rounds N] [--quits N] [--seed S]
//          [--engines a,b,c] [--modes infinite,timed,ponderhit,quit,saving]
//   --rounds  rounds of each of infinite, timed and ponderhit (default 100)
//   --quits   quit tries (default 20)
//   --seed    seed of the positions, delays and commands (default 1)
//   --engines engine programs, comma-separated (default build/engine64,
//             build/engine32 and /usr/games/stockfish; the default build/
//             paths are taken from the top of the repository, given paths
//             from the current folder); a missing program is skipped
//   --modes   which modes to run (default all five)
// Prints per engine, mode and command: count, median, 95th percentile
// (nearest rank) and maximum in milliseconds, as a table, then one line per
// row beginning with "stop_latency" to quote in the README. The full run
// takes a few minutes for three engines; build ours first with make all,
// and get stockfish with apt-get install stockfish. Other load on the machine
// shows in the figures: run it on a quiet machine. Uses Node's standard
// library only.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { seededRandom } from './match/random.mjs';

const top = fileURLToPath(new URL('..', import.meta.url));
const MODES = ['infinite', 'timed', 'ponderhit', 'quit', 'saving'];

const { values: options } = parseArgs({
  options: {
    rounds: { type: 'string', default: '100' },
    quits: { type: 'string', default: '20' },
    seed: { type: 'string', default: '1' },
    engines: { type: 'string' },
    modes: { type: 'string', default: MODES.join(',') },
  },
});
const rounds = Whole_Number(options.rounds, '--rounds');
const quits = Whole_Number(options.quits, '--quits');
const seed = Whole_Number(options.seed, '--seed');
const modes = options.modes.split(',').filter(Boolean);
for (const mode of modes) if (!MODES.includes(mode)) Fail(`unknown mode ${mode}; modes: ${MODES.join(',')}`);
const engines = options.engines
  ? options.engines.split(',').filter(Boolean).map((path) => resolve(path))
  : [join(top, 'build/engine64'), join(top, 'build/engine32'), '/usr/games/stockfish'];

// Longest wait for any answer; past it the mode is given up for that engine.
// A go of the saving mode may take up to 30 budgets of 0.45 s.
const ANSWER_TIMEOUT_MS = 20000;
// A share of the rounds of infinite and timed sends isready instead of stop.
const ISREADY_SHARE = 0.2;
const PONDER_CLOCK_MS = 30;
const SAVING_GO = 'wtime 60000 btime 60000 winc 600 binc 600';
const SAVING_POSITIONS = readFileSync(join(top, 'tests/data/bench.epd'), 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => 'fen ' + line.split(';')[0].trim() + ' 0 1');

// The start position and four middlegames; the last has black to move.
const POSITIONS = [
  'startpos',
  'fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9',
  'fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1',
  'fen r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1',
  'fen 2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1',
];

function Fail(message) {
  console.error(`stop_latency: ${message}`);
  process.exit(2);
}

function Whole_Number(text, name) {
  if (!/^\d+$/.test(text)) Fail(`${name} needs a whole number, not ${text}`);
  return Number(text);
}

const Now = () => process.hrtime.bigint();
const Milliseconds = (from, to) => Number(to - from) / 1e6;


// One engine process: lines out, and the arrival time of each line in,
// stamped when its chunk arrives, before any line of it is looked at.
class Engine {
  constructor(path) {
    this.child = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.name = basename(path);
    this.bestmoves = 0;
    this.waiters = [];
    this.text = '';
    this.exit = new Promise((resolve) => {
      this.child.on('exit', () => {
        const at = Now();
        this.gone = true;
        for (const waiter of this.waiters) waiter.reject(new Error('the engine exited'));
        this.waiters = [];
        resolve(at);
      });
    });
    this.child.on('error', (error) => Fail(`cannot start ${path}: ${error.message}`));
    // Writing to an engine that has just quit fails with EPIPE; that is no error here.
    this.child.stdin.on('error', () => {});
    this.child.stdout.setEncoding('latin1');
    this.child.stdout.on('data', (chunk) => {
      const at = Now();
      this.text += chunk;
      for (let end; (end = this.text.indexOf('\n')) >= 0; this.text = this.text.slice(end + 1))
        this.Line(this.text.slice(0, end).replace(/\r$/, ''), at);
    });
  }

  Line(line, at) {
    if (line.startsWith('id name ')) this.name = line.slice(8);
    if (line.startsWith('bestmove')) this.bestmoves++;
    const matched = this.waiters.filter((waiter) => waiter.test(line));
    this.waiters = this.waiters.filter((waiter) => !matched.includes(waiter));
    for (const waiter of matched) waiter.resolve(at);
  }

  // Writes one line; gives the time once it is in the pipe.
  Send(line) {
    this.child.stdin.write(line + '\n');
    return Now();
  }

  // The arrival time of the next line that passes test.
  Next(test) {
    if (this.gone) return Promise.reject(new Error('the engine exited'));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((waiter) => waiter !== entry);
        reject(new Error(`no answer within ${ANSWER_TIMEOUT_MS} ms`));
      }, ANSWER_TIMEOUT_MS);
      const entry = {
        test,
        resolve: (at) => (clearTimeout(timer), resolve(at)),
        reject: (error) => (clearTimeout(timer), reject(error)),
      };
      this.waiters.push(entry);
    });
  }

  // The bestmove that ends the search begun when the count was count; at
  // once when it has come already.
  Bestmove_After(count) {
    return this.bestmoves > count ? Promise.resolve(null) : this.Next((line) => line.startsWith('bestmove'));
  }

  async Ask(line, answer) {
    const reply = this.Next((text) => text === answer);
    this.Send(line);
    return reply;
  }

  async Start() {
    await this.Ask('uci', 'uciok');
    await this.Ask('isready', 'readyok');
  }

  // quit, and a kill when the engine has not gone within the timeout.
  async End() {
    if (this.gone) return;
    this.Send('quit');
    const timer = setTimeout(() => this.child.kill('SIGKILL'), ANSWER_TIMEOUT_MS);
    await this.exit;
    clearTimeout(timer);
  }
}

function Between(random, low, high) {
  return low + random() * (high - low);
}

// The random draws of one round, always all of them in the same order, so
// that every engine meets the same sequence whatever happens in a round.
function Draw_Round(random, low, high) {
  const position = POSITIONS[Math.floor(random() * POSITIONS.length)];
  const delay = Between(random, low, high);
  const command = random() < ISREADY_SHARE ? 'isready' : 'stop';
  return { position, delay, command };
}

// One round of infinite or timed: the command's latency in ms, or null when
// the search had ended before the command.
async function Search_Round(engine, round, go) {
  engine.Send('position ' + round.position);
  await engine.Ask('isready', 'readyok');
  const count = engine.bestmoves;
  engine.Send(go);
  await sleep(round.delay);
  if (engine.bestmoves > count) return null;
  let latency;
  if (round.command === 'stop') {
    const reply = engine.Bestmove_After(count);
    const sent = engine.Send('stop');
    latency = Milliseconds(sent, await reply);
  } else {
    const reply = engine.Next((line) => line === 'readyok');
    const sent = engine.Send('isready');
    latency = Milliseconds(sent, await reply);
    // A stop after a search that has just ended is ignored; then the bestmove is there already.
    const bestmove = engine.Bestmove_After(count);
    if (engine.bestmoves === count) engine.Send('stop');
    await bestmove;
  }
  return latency;
}

async function Ponder_Round(engine, round) {
  engine.Send('position ' + round.position);
  await engine.Ask('isready', 'readyok');
  const white = round.position === 'startpos' || round.position.split(' ')[2] === 'w';
  const [wtime, btime] = white ? [PONDER_CLOCK_MS, 5000] : [5000, PONDER_CLOCK_MS];
  const count = engine.bestmoves;
  engine.Send(`go ponder wtime ${wtime} btime ${btime} winc 0 binc 0`);
  await sleep(round.delay);
  if (engine.bestmoves > count) return null;
  const reply = engine.Bestmove_After(count);
  const sent = engine.Send('ponderhit');
  return Milliseconds(sent, await reply);
}

// One round of saving: the go from scratch, then the same go pondered for a
// share of its time; both times in ms, from go and from ponderhit, or null
// when the ponder search answered before ponderhit.
async function Saving_Round(engine, position, share) {
  const Start = async (go) => {
    engine.Send('ucinewgame');
    engine.Send('position ' + position);
    await engine.Ask('isready', 'readyok');
    const count = engine.bestmoves;
    return { count, sent: engine.Send(go) };
  };
  const plain = await Start('go ' + SAVING_GO);
  const scratch = Milliseconds(plain.sent, await engine.Bestmove_After(plain.count));
  const pondered = await Start('go ponder ' + SAVING_GO);
  await sleep(share * scratch);
  if (engine.bestmoves > pondered.count) return null;
  const reply = engine.Bestmove_After(pondered.count);
  return { scratch, hit: Milliseconds(engine.Send('ponderhit'), await reply) };
}

async function Quit_Try(path, round) {
  const engine = new Engine(path);
  try {
    await engine.Start();
    engine.Send('position ' + round.position);
    engine.Send('go infinite');
    await sleep(round.delay);
    if (engine.gone) throw new Error('the engine exited before quit');
    const sent = engine.Send('quit');
    const timer = setTimeout(() => engine.child.kill('SIGKILL'), ANSWER_TIMEOUT_MS);
    const exited = await engine.exit;
    clearTimeout(timer);
    return Milliseconds(sent, exited);
  } finally {
    if (!engine.gone) engine.child.kill('SIGKILL');
  }
}

// One mode for one engine: the latencies per command, the early rounds, and
// the error that ended the mode, if one did.
async function Run_Mode(path, mode) {
  const random = seededRandom(seed * 4 + MODES.indexOf(mode));
  const samples = {};
  const result = { samples, early: 0, error: null, name: basename(path) };
  const Add = (command, latency) => (samples[command] ??= []).push(latency);
  if (mode === 'quit') {
    try {
      for (let i = 0; i < quits; i++) Add('quit', await Quit_Try(path, Draw_Round(random, 20, 400)));
    } catch (error) {
      result.error = error.message;
    }
    return result;
  }
  const engine = new Engine(path);
  try {
    await engine.Start();
    result.name = engine.name;
    if (mode === 'ponderhit' || mode === 'saving') {
      engine.Send('setoption name Ponder value true');
      await engine.Ask('isready', 'readyok');
    }
    if (mode === 'saving') {
      result.longer = 0;
      for (const position of SAVING_POSITIONS.slice(0, rounds)) {
        const times = await Saving_Round(engine, position, Between(random, 0, 1.5));
        if (times === null) {
          result.early++;
          continue;
        }
        Add('go', times.scratch);
        Add('ponderhit', times.hit);
        if (times.hit > times.scratch) result.longer++;
        console.error(`${position}: go ${times.scratch.toFixed(0)} ms, ponderhit ${times.hit.toFixed(0)} ms`);
      }
      return result;
    }
    for (let i = 0; i < rounds; i++) {
      let command, latency;
      if (mode === 'ponderhit') {
        const round = Draw_Round(random, 50, 400);
        command = 'ponderhit';
        latency = await Ponder_Round(engine, round);
      } else {
        const round = Draw_Round(random, 20, 400);
        command = round.command;
        latency = await Search_Round(engine, round, mode === 'infinite' ? 'go infinite' : 'go wtime 60000 btime 60000');
      }
      if (latency === null) result.early++;
      else Add(command, latency);
    }
  } catch (error) {
    result.error = error.message;
  } finally {
    await engine.End();
  }
  return result;
}

// Median (the mean of the middle two for an even count), 95th percentile by
// nearest rank, and maximum.
function Summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const n = sorted.length;
  const median = n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  return { count: n, median, p95: sorted[Math.ceil(0.95 * n) - 1], max: sorted[n - 1] };
}

const rows = [];
const notes = [];
console.error(`rounds ${rounds}, quits ${quits}, seed ${seed}, modes ${modes.join(',')}`);
for (const path of engines) {
  if (!existsSync(path)) {
    notes.push(`${path}: not found, skipped`);
    continue;
  }
  let name = basename(path);
  for (const mode of modes) {
    console.error(`${path}: ${mode} ...`);
    const result = await Run_Mode(path, mode);
    if (mode !== 'quit') name = result.name;
    const label = basename(path);
    if (result.early) notes.push(`${label} ${mode}: ${result.early} searches ended before the command, left out`);
    if (result.error) notes.push(`${label} ${mode}: stopped early: ${result.error}`);
    const commands = { ponderhit: ['ponderhit'], quit: ['quit'], saving: ['go', 'ponderhit'] }[mode] ?? ['stop', 'isready'];
    for (const command of commands) {
      const samples = result.samples[command];
      if (!samples) continue;
      const row = { engine: label, name, mode, command, ...Summary(samples) };
      if (mode === 'ponderhit') row.late = samples.filter((ms) => ms > PONDER_CLOCK_MS).length;
      if (mode === 'saving' && command === 'ponderhit') row.longer = result.longer;
      rows.push(row);
    }
  }
}

const columns = [
  ['engine', (r) => r.engine],
  ['mode', (r) => r.mode],
  ['command', (r) => r.command],
  ['count', (r) => String(r.count)],
  ['median ms', (r) => r.median.toFixed(2)],
  ['p95 ms', (r) => r.p95.toFixed(2)],
  ['max ms', (r) => r.max.toFixed(2)],
  [`> ${PONDER_CLOCK_MS} ms`, (r) => (r.late === undefined ? '' : String(r.late))],
  ['longer than go', (r) => (r.longer === undefined ? '' : String(r.longer))],
];
const cells = [columns.map(([title]) => title), ...rows.map((row) => columns.map(([, cell]) => cell(row)))];
const widths = columns.map((_, i) => Math.max(...cells.map((line) => line[i].length)));
console.log(`UCI answer latency, rounds ${rounds}, quits ${quits}, seed ${seed}`);
for (const line of cells)
  console.log(line.map((cell, i) => (i < 3 ? cell.padEnd(widths[i]) : cell.padStart(widths[i]))).join('  ').trimEnd());
for (const note of notes) console.log(`note: ${note}`);
console.log('');
for (const r of rows)
  console.log(`stop_latency engine=${r.engine} name="${r.name}" mode=${r.mode} command=${r.command} count=${r.count}` +
    ` median_ms=${r.median.toFixed(2)} p95_ms=${r.p95.toFixed(2)} max_ms=${r.max.toFixed(2)}` +
    (r.late === undefined ? '' : ` over_${PONDER_CLOCK_MS}ms=${r.late}`) +
    (r.longer === undefined ? '' : ` longer_than_go=${r.longer}`) + ` seed=${seed}`);
