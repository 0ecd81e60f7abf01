// A benchmark, not a test: the positions of tests/data/bench.epd searched
// over UCI to one depth, each after ucinewgame, by the native engine, the
// Node program and the engine in chromium with and without cross-origin
// isolation, in one run; then how soon bestmove follows stop over STOPS
// go infinite searches, on the start position and four middlegames in turn,
// each stopped at a random moment 20-400 ms in (count, median, 95th
// percentile by nearest rank and maximum; the moments come from a fixed seed,
// the same for every engine and run), and how soon uciok follows the start.
// Usage: node speed.mjs [DEPTH] [STOPS]   (after make all wasm; DEPTH 11 and
// STOPS 100 by default)
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { Browser_Arguments, Browser_Path } from './browser.mjs';
import { Serve } from './serve.mjs';

const top = fileURLToPath(new URL('../..', import.meta.url));
const depth = Number(process.argv[2] || 11);
const stops = Number(process.argv[3] || 100);
const fens = readFileSync(join(top, 'tests/data/bench.epd'), 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split(';')[0].trim() + ' 0 1');

// The whole run for one engine, in the page or here: uciok's delay, the
// bench's nodes and milliseconds, and stop's delays. Start_Engine gives an
// object with send(line) and onLine(listener), as the package's interface does.
// It runs in the page from its source, so it needs nothing from outside.
async function Measure(engine, depth, fens, stops) {
  const started = performance.now();
  let waiting = null;
  engine.onLine((line) => waiting && waiting(line));
  const Until = (test) => new Promise((resolve) => (waiting = (line) => test(line) && resolve(line)));
  const Last_Nodes = (info) => Number(info.match(/ nodes (\d+)/)[1]);

  let reply = Until((line) => line === 'uciok');
  engine.send('uci');
  await reply;
  const uciok = performance.now() - started;
  let nodes = 0, milliseconds = 0;
  for (const fen of fens) {
    engine.send('ucinewgame');
    engine.send('position fen ' + fen);
    let last = '';
    reply = Until((line) => ((last = line.includes(' nodes ') ? line : last), line.startsWith('bestmove')));
    const go = performance.now();
    engine.send('go depth ' + depth);
    await reply;
    milliseconds += performance.now() - go;
    nodes += Last_Nodes(last);
  }
  // The start position and middlegames without a near mate, in turn.
  const stopPositions = ['startpos',
    'fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9',
    'fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1',
    'fen r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1',
    'fen 2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1'];
  // Stops at random moments, 20-400 ms into go infinite, from mulberry32 with a fixed seed.
  let state = 1;
  const Random = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), state | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  // A search that ends by itself (a mate found) before its stop gives no figure.
  const stop = [];
  for (let i = 0; i < stops; i++) {
    engine.send('position ' + stopPositions[i % stopPositions.length]);
    reply = Until((line) => line === 'readyok');
    engine.send('isready');
    await reply;
    let ended = false;
    reply = Until((line) => line.startsWith('bestmove')).then(() => (ended = true));
    engine.send('go infinite');
    await new Promise((resolve) => setTimeout(resolve, 20 + Random() * 380));
    if (ended) continue;
    const stopped = performance.now();
    engine.send('stop');
    await reply;
    stop.push(performance.now() - stopped);
  }
  return { uciok, nodes, milliseconds, stop };
}

function Child_Engine(command, args) {
  const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'] });
  let text = '';
  const listeners = [];
  child.stdout.on('data', (bytes) => {
    text += bytes;
    for (let end; (end = text.indexOf('\n')) >= 0; text = text.slice(end + 1))
      for (const listener of listeners) listener(text.slice(0, end));
  });
  return { send: (line) => child.stdin.write(line + '\n'), onLine: (l) => listeners.push(l), end: () => child.kill() };
}

async function In_Page(browser, isolated) {
  const server = await Serve(join(top, 'build-wasm/package'), 0, isolated);
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/blank.html`);
  const result = await page.evaluate(async (source, depth, fens, stops) => {
    const { startEngine } = await import('/engine/quarn.mjs');
    const Measure = eval('(' + source + ')');
    const engine = await startEngine();
    const result = await Measure(engine, depth, fens, stops);
    engine.terminate();
    return result;
  }, Measure.toString(), depth, fens, stops);
  await page.close();
  server.close();
  return result;
}

const results = {};
for (const [name, command, args] of [['native engine64', join(top, 'build/engine64'), []],
  ['Node', process.execPath, [join(top, 'build-wasm/engine.js')]]]) {
  const engine = Child_Engine(command, args);
  results[name] = await Measure(engine, depth, fens, stops);
  engine.end();
}
const profile = mkdtempSync(join(tmpdir(), 'quarn-chromium-'));
const browser = await puppeteer.launch({ executablePath: Browser_Path(), headless: true, args: Browser_Arguments(profile) });
results['page, isolated (ring)'] = await In_Page(browser, true);
results['page, not isolated (Asyncify)'] = await In_Page(browser, false);
await browser.close();
rmSync(profile, { recursive: true, force: true });

// Count, median (the mean of the middle two for an even count), 95th
// percentile by nearest rank and maximum, in ms with two decimals.
function Summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const n = sorted.length;
  if (!n) return 'no stops';
  const median = n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  return `${n} stops, median ${median.toFixed(2)}, p95 ${sorted[Math.ceil(0.95 * n) - 1].toFixed(2)},` +
    ` max ${sorted[n - 1].toFixed(2)} ms`;
}

const native = results['native engine64'];
console.log(`bench positions over UCI, go depth ${depth}`);
for (const [name, r] of Object.entries(results)) {
  const nps = (r.nodes / r.milliseconds) * 1000;
  console.log(`${name.padEnd(32)} nodes ${r.nodes}  ${(r.milliseconds / 1000).toFixed(2)} s  ${Math.round(nps)} nps` +
    `  ${(nps / ((native.nodes / native.milliseconds) * 1000)).toFixed(2)}x native  uciok ${r.uciok.toFixed(0)} ms`);
}
console.log(`stop to bestmove, go infinite stopped 20-400 ms in`);
for (const [name, r] of Object.entries(results)) console.log(`${name.padEnd(32)} ${Summary(r.stop)}`);
