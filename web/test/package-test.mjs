// The installed package where a page meets it, in Debian's chromium and
// firefox-esr, served with the cross-origin isolation headers and without:
//
// - the engine starts, finds a move, and quit resolves with QUIT_STATUS, as
//   exited does;
// - a file of the package that cannot be loaded (missing, or not
//   WebAssembly) makes startEngine reject with an Error that names it and
//   the cause, one case of the table each; a .wasm whose download stalls
//   makes it reject by its timeout, or by its signal;
// - a fault in the running engine rejects exited and the pending quit, and
//   terminate rejects them with an AbortError;
// - the opening book: the cases of book-cases.mjs, each in a page of its own;
// - a page bundled by esbuild, which leaves the worker behind, plays a move
//   with startEngine({ baseUrl }), and without it is told that worker.mjs
//   was not found. Screenshots of those pages go to the output folder.
//
// Usage: node package-test.mjs PACKAGE_FOLDER SCRATCH_FOLDER OUTPUT_FOLDER
// (the package installed in SCRATCH_FOLDER/node_modules, where the bundle
// is built).
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { Serve } from '../demo/serve.mjs';
import { BOOK_CASES, BOOK_VARIANTS, OPENING_LINES, Opening_Fault } from './book-cases.mjs';
import { BROWSERS, Launch } from './browsers.mjs';
import { Not_Wasm, Variant as Package_Variant, Without } from './variants.mjs';

const [packageFolder, scratch, output] = process.argv.slice(2);
const here = fileURLToPath(new URL('.', import.meta.url));
mkdirSync(output, { recursive: true });

const variants = join(scratch, 'variants');
const Variant = (name, change) => Package_Variant(packageFolder, variants, name, change);

// The worker's output throws once the engine has answered uci: a fault in
// the middle of the running engine, as a broken host would give.
function Faulty_Output(folder) {
  const file = join(folder, 'worker.mjs');
  const source = readFileSync(file, 'utf8');
  const start = 'function Output(bytes) {';
  if (!source.includes(start)) throw new Error('worker.mjs has no Output to break');
  writeFileSync(file, source.replace(start, `${start}\n  if (new TextDecoder().decode(bytes).includes('uciok')) throw new Error('a broken host');`));
}

// The build that a page of each kind loads; each case changes a file of it
// and names the words that the rejection's message must hold.
const BUILD = { true: 'quarn-web', false: 'quarn-web-async' };
const START_FAILURES = [
  { name: 'missing .wasm', change: (b) => Without(`${b}.wasm`), words: (b) => [`${b}.wasm`, '404'] },
  { name: '.wasm that is not WebAssembly', change: (b) => Not_Wasm(`${b}.wasm`), words: (b) => [`${b}.wasm`, 'CompileError'] },
  { name: 'missing module', change: (b) => Without(`${b}.mjs`), words: (b) => [`${b}.mjs`] },
  { name: 'missing worker', change: () => Without('worker.mjs'), words: () => ['worker.mjs', '404'] },
];

function Check(condition, what) {
  if (!condition) throw new Error(what);
}

// Runs in the page: a search, then quit; or how startEngine failed.
async function Play() {
  const { startEngine, QUIT_STATUS } = await import('/engine/quarn.mjs');
  const engine = await startEngine();
  const bestmove = new Promise((resolve) => engine.onLine((line) => line.startsWith('bestmove') && resolve(line)));
  engine.send('uci');
  engine.send('position startpos moves e2e4');
  engine.send('go depth 6');
  const line = await bestmove;
  const status = await engine.quit();
  return { line, status, exited: await engine.exited, QUIT_STATUS };
}

async function Start_Failure(options = {}) {
  const { startEngine } = await import('/engine/quarn.mjs');
  const controller = new AbortController();
  if (options.abortAfter) setTimeout(() => controller.abort(new Error('the page left')), options.abortAfter);
  return startEngine({ ...options, signal: controller.signal })
    .then((engine) => (engine.terminate(), 'it started'), (error) => `${error.name}: ${error.message}`);
}

// A .wasm whose download never ends: the start is given up by its timeout,
// or by its signal, each with its Error by name.
const STALLS = [
  { name: 'timeout', options: { timeout: 2000 }, expected: 'TimeoutError: quarn: the engine did not load within 2 s' },
  { name: 'signal', options: { abortAfter: 1000 }, expected: 'AbortError: quarn: loading the engine was aborted (the page left)' },
];

// Runs in the page: how the pending quit of a faulty engine ends, and how
// terminate ends another's.
async function Ends() {
  const { startEngine } = await import('/engine/quarn.mjs');
  const Outcome = (promise) => promise.then((status) => `status ${status}`, (error) => `${error.name}: ${error.message}`);
  const faulty = await startEngine();
  faulty.send('uci');
  const fault = await Outcome(faulty.quit());
  const engine = await startEngine();
  engine.send('uci');
  engine.send('go infinite');
  const quitting = Outcome(engine.quit());
  engine.terminate();
  return { fault, terminated: await quitting, exited: await Outcome(engine.exited) };
}

// Runs in the page: the engine started with a case's book, given its lines;
// every line it writes until bestmove.
async function Opening({ book, lines }) {
  const { startEngine } = await import('/engine/quarn.mjs');
  const engine = await startEngine(book === undefined ? {} : { book });
  const written = [];
  const done = new Promise((resolve) => engine.onLine((line) => (written.push(line), line.startsWith('bestmove') && resolve())));
  for (const line of lines) engine.send(line);
  await done;
  engine.terminate();
  return written;
}

// Each call of a page function may hang only on a fault of the package: a
// bound that no busy machine reaches.
async function Evaluate(page, run, argument) {
  let timer;
  const bound = new Promise((resolve) => (timer = setTimeout(() => resolve('no answer within 60 s'), 60000)));
  try {
    return await Promise.race([page.evaluate(run, argument), bound]);
  } finally {
    clearTimeout(timer);
  }
}

async function On_Page(browser, folder, isolated, run, argument, stall = undefined) {
  const server = await Serve(folder, 0, isolated, stall);
  const page = await browser.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/blank.html`);
    Check((await page.evaluate(() => crossOriginIsolated)) === isolated, `crossOriginIsolated is not ${isolated}`);
    return await Evaluate(page, run, argument);
  } finally {
    await page.close();
    server.close();
  }
}

async function Interface_Tests(browser, isolated) {
  const played = await On_Page(browser, packageFolder, isolated, Play);
  Check(/^bestmove [a-h][1-8][a-h][1-8]/.test(played.line), `the search ended with ${JSON.stringify(played)}`);
  Check(played.status === played.QUIT_STATUS && played.exited === 1 && played.QUIT_STATUS === 1,
    `quit and exited resolved ${played.status} and ${played.exited}, QUIT_STATUS is ${played.QUIT_STATUS}`);
  const build = BUILD[isolated];
  for (const failure of START_FAILURES) {
    const folder = Variant(failure.name, failure.change(build));
    const message = await On_Page(browser, folder, isolated, Start_Failure);
    const missing = failure.words(build).filter((word) => !message.includes(word));
    Check(message.startsWith('Error: quarn: ') && missing.length === 0, `${failure.name}: startEngine gave "${message}"`);
  }
  for (const { name, options, expected } of STALLS) {
    const message = await On_Page(browser, packageFolder, isolated, Start_Failure, options, (path) => path.endsWith('.wasm'));
    Check(message === expected, `a stalled .wasm given up by the ${name}: startEngine gave "${message}"`);
  }
  const ends = await On_Page(browser, Variant('faulty', Faulty_Output), isolated, Ends);
  Check(ends.fault.includes('stopped on a fault') && ends.fault.includes('a broken host'), `the faulty engine's quit: ${ends.fault}`);
  Check(ends.terminated.startsWith('AbortError') && ends.exited.startsWith('AbortError'),
    `after terminate, quit gave "${ends.terminated}" and exited "${ends.exited}"`);
  return `bestmove ${played.line.split(' ')[1]}, quit ${played.status}; ${START_FAILURES.length} start failures; ${STALLS.length} stalled starts given up; ${ends.fault}`;
}

// In a page the engine finds its book at /book.bin; startEngine's book is a
// URL relative to the page, here of a file in the package's folder.
const bookFolders = Object.fromEntries(Object.entries(BOOK_VARIANTS).map(([name, change]) => [name, Variant(name, change)]));
async function Book_Tests(browser, isolated) {
  const faults = [], moves = [];
  for (const test of BOOK_CASES) {
    const book = typeof test.book === 'string' ? `engine/${test.book}` : test.book;
    const lines = await On_Page(browser, bookFolders[test.folder] ?? packageFolder, isolated, Opening,
      { book, lines: OPENING_LINES(test.setup) });
    const fault = Array.isArray(lines) ? Opening_Fault(test, lines, packageFolder, '/book.bin') : lines;
    if (fault) faults.push(`${test.name}: ${fault}`);
    else moves.push(`${test.name}: ${lines.at(-1).split(' ')[1]}`);
  }
  Check(faults.length === 0, faults.join('; '));
  return moves.join('; ');
}

// The page of bundle/ built by esbuild into a folder served as /engine/,
// with the package's worker and builds in its engine/ folder.
async function Bundle(format) {
  const site = join(scratch, `esbuild-${format}`);
  rmSync(site, { recursive: true, force: true });
  mkdirSync(join(site, 'engine'), { recursive: true });
  cpSync(join(here, 'bundle'), join(scratch, 'bundle'), { recursive: true });
  await esbuild.build({
    entryPoints: [join(scratch, 'bundle/page.mjs')], bundle: true, format, outfile: join(site, 'page.js'), logLevel: 'error',
  });
  cpSync(join(here, 'bundle/index.html'), join(site, 'index.html'));
  for (const file of ['worker.mjs', 'quarn-web.mjs', 'quarn-web.wasm', 'quarn-web-async.mjs', 'quarn-web-async.wasm', 'book.bin']) {
    cpSync(join(packageFolder, file), join(site, 'engine', file));
  }
  return site;
}

async function Bundle_Tests(browser, name, sites) {
  const results = [];
  for (const [format, base, isolated, expected] of [['esm', 'engine/', true, 'bestmove'], ['esm', 'engine/', false, 'bestmove'],
    ['iife', 'engine/', false, 'bestmove'], ['esm', '', false, 'worker.mjs: HTTP 404']]) {
    const server = await Serve(sites[format], 0, isolated);
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 640, height: 200 });
      await page.goto(`http://127.0.0.1:${server.address().port}/engine/index.html?base=${base}`);
      await page.waitForSelector('#result[data-done]', { timeout: 60000 });
      const text = await page.$eval('#result', (e) => e.textContent);
      const shot = `esbuild-${format}-${base ? 'base-url' : 'no-base-url'}-${isolated ? 'isolated' : 'not-isolated'}-${name}.png`;
      await page.screenshot({ path: join(output, shot) });
      Check(text.includes(expected), `esbuild ${format}, baseUrl "${base}": the page says "${text}"`);
      results.push(`${format}${base ? ' with baseUrl' : ' without'}${isolated ? ', isolated' : ''}: ${text}`);
    } finally {
      await page.close();
      server.close();
    }
  }
  return results.join('; ');
}

const sites = { esm: await Bundle('esm'), iife: await Bundle('iife') };
let failed = false;
for (const name of BROWSERS) {
  const { browser, close } = await Launch(name);
  try {
    for (const isolated of [true, false]) {
      const kind = `${name}, ${isolated ? 'isolated' : 'not isolated'}`;
      for (const [part, test] of [['package', Interface_Tests], ['opening book', Book_Tests]]) {
        try {
          console.log(`PASS ${part} in ${kind}: ${await test(browser, isolated)}`);
        } catch (error) {
          console.log(`FAIL ${part} in ${kind}: ${error.message}`);
          failed = true;
        }
      }
    }
    try {
      console.log(`PASS esbuild bundle in ${name}: ${await Bundle_Tests(browser, name, sites)}`);
    } catch (error) {
      console.log(`FAIL esbuild bundle in ${name}: ${error.message}`);
      failed = true;
    }
  } finally {
    await close();
  }
}
rmSync(variants, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
