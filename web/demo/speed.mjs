// A benchmark, not a test: the positions of tests/data/bench.epd searched
// over UCI to one depth, each after ucinewgame, by the native engine, the
// Node program and the engine in chromium with and without cross-origin
// isolation, in one run; then how soon bestmove follows stop in a long
// go infinite (the longest of five), and how soon uciok follows the start.
// Usage: node speed.mjs [DEPTH]   (after make all wasm; DEPTH 11 by default)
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
const fens = readFileSync(join(top, 'tests/data/bench.epd'), 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split(';')[0].trim() + ' 0 1');

// The whole run for one engine, in the page or here: uciok's delay, the
// bench's nodes and milliseconds, and stop's delay. Start_Engine gives an
// object with send(line) and onLine(listener), as the package's interface does.
async function Measure(engine, depth, fens) {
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
  // The longest of five stops, after 3 s, 1 s, 0.6 s, 0.3 s and 0.1 s of go infinite.
  let stop = 0;
  for (const wait of [3000, 1000, 600, 300, 100]) {
    engine.send('position startpos');
    reply = Until((line) => line.startsWith('bestmove'));
    engine.send('go infinite');
    await new Promise((resolve) => setTimeout(resolve, wait));
    const stopped = performance.now();
    engine.send('stop');
    await reply;
    stop = Math.max(stop, performance.now() - stopped);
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
  const result = await page.evaluate(async (source, depth, fens) => {
    const { startEngine } = await import('/engine/quarn.mjs');
    const Measure = eval('(' + source + ')');
    const engine = await startEngine();
    const result = await Measure(engine, depth, fens);
    engine.terminate();
    return result;
  }, Measure.toString(), depth, fens);
  await page.close();
  server.close();
  return result;
}

const results = {};
for (const [name, command, args] of [['native engine64', join(top, 'build/engine64'), []],
  ['Node', process.execPath, [join(top, 'build-wasm/engine.js')]]]) {
  const engine = Child_Engine(command, args);
  results[name] = await Measure(engine, depth, fens);
  engine.end();
}
const profile = mkdtempSync(join(tmpdir(), 'quarn-chromium-'));
const browser = await puppeteer.launch({ executablePath: Browser_Path(), headless: true, args: Browser_Arguments(profile) });
results['page, isolated (ring)'] = await In_Page(browser, true);
results['page, not isolated (Asyncify)'] = await In_Page(browser, false);
await browser.close();
rmSync(profile, { recursive: true, force: true });

const native = results['native engine64'];
console.log(`bench positions over UCI, go depth ${depth}`);
for (const [name, r] of Object.entries(results)) {
  const nps = (r.nodes / r.milliseconds) * 1000;
  console.log(`${name.padEnd(32)} nodes ${r.nodes}  ${(r.milliseconds / 1000).toFixed(2)} s  ${Math.round(nps)} nps` +
    `  ${(nps / ((native.nodes / native.milliseconds) * 1000)).toFixed(2)}x native` +
    `  uciok ${r.uciok.toFixed(0)} ms  stop at most ${r.stop.toFixed(1)} ms`);
}
