#!/usr/bin/env node
// A benchmark, not a test: the figures of web/README.md, measured in the
// build so that they cannot go stale. For a page served with the
// cross-origin isolation headers and for one without, in Debian's chromium
// and firefox-esr:
//
// - the files that the page downloads to start the engine, as the server
//   saw the requests, with their bytes, gzip -9 and brotli -q 11 sizes;
// - the time from startEngine() to uciok, over STARTS fresh engines;
// - the time from stop to bestmove over STOPS go infinite searches of the
//   start position, each stopped 20-400 ms in (the moments spread evenly
//   over that range, the same for every run).
//
// It prints a markdown block with the machine, the date and the load
// average during the run (other work on the machine shows in the times),
// and --note's text, say what else ran; with --readme it puts the block in
// web/README.md between its figures markers instead. Run by hand after
// make wasm and `npm ci` in web/test:
//   node tools/web_figures.mjs [--starts N] [--stops N] [--note TEXT] [--readme]
import { readFileSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { Serve } from '../web/demo/serve.mjs';
import { BROWSERS, Launch } from '../web/test/browsers.mjs';

const top = fileURLToPath(new URL('..', import.meta.url));
const packageFolder = join(top, 'build-wasm/package');
const { values } = parseArgs({
  options: {
    starts: { type: 'string', default: '10' }, stops: { type: 'string', default: '50' },
    note: { type: 'string' }, readme: { type: 'boolean' },
  },
});
const starts = Number(values.starts), stops = Number(values.stops);

// Runs in the page, from its source: the delays of each start to uciok and
// of each stop to bestmove, in ms.
async function Measure(starts, stops) {
  const { startEngine } = await import('/engine/quarn.mjs');
  const Next = (engine, test) => new Promise((resolve) => {
    const remove = engine.onLine((line) => test(line) && (remove(), resolve(line)));
  });
  const start = [];
  let engine = null;
  for (let i = 0; i < starts; i++) {
    engine?.terminate();
    const begun = performance.now();
    engine = await startEngine();
    const uciok = Next(engine, (line) => line === 'uciok');
    engine.send('uci');
    await uciok;
    start.push(performance.now() - begun);
  }
  const stop = [];
  for (let i = 0; i < stops; i++) {
    engine.send('position startpos');
    const ready = Next(engine, (line) => line === 'readyok');
    engine.send('isready');
    await ready;
    let ended = false;
    const bestmove = Next(engine, (line) => line.startsWith('bestmove')).then(() => (ended = true));
    engine.send('go infinite');
    await new Promise((resolve) => setTimeout(resolve, 20 + ((i * 380) / Math.max(1, stops - 1))));
    if (ended) continue;  // a search that ended by itself gives no figure
    const stopped = performance.now();
    engine.send('stop');
    await bestmove;
    stop.push(performance.now() - stopped);
  }
  engine.terminate();
  return { start, stop };
}

// The package's files that a page of that kind asks for, and the delays.
async function Run(browser, isolated) {
  const server = await Serve(packageFolder, 0, isolated);
  const files = new Set();
  server.on('request', (request) => request.url.startsWith('/engine/') && files.add(request.url.slice('/engine/'.length)));
  const page = await browser.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/blank.html`);
    const result = await page.evaluate(Measure, starts, stops);
    return { ...result, files: [...files].sort() };
  } finally {
    await page.close();
    server.close();
  }
}

// Nearest-rank percentile of sorted samples.
const Percentile = (sorted, p) => sorted[Math.max(0, Math.ceil((p / 100) * sorted.length) - 1)];
const Ms = (value) => `${Math.round(value)}`;
const Number_Text = (value) => value.toLocaleString('en-US');

function Sizes(files) {
  const total = { bytes: 0, gzip: 0, brotli: 0 };
  for (const file of files) {
    const bytes = readFileSync(join(packageFolder, file));
    total.bytes += bytes.length;
    total.gzip += gzipSync(bytes, { level: 9 }).length;
    total.brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return total;
}

const load = [loadavg()[0]];
const kinds = { true: 'isolated', false: 'not isolated' };
const results = [];
for (const name of BROWSERS) {
  const { browser, close } = await Launch(name);
  try {
    for (const isolated of [true, false]) results.push({ name, isolated, ...(await Run(browser, isolated)) });
  } finally {
    await close();
  }
}
load.push(loadavg()[0]);

const date = new Date().toISOString().slice(0, 10);
const machine = cpus()[0].model.replace(/\s+/g, ' ').trim();
const lines = [
  `Measured by \`node tools/web_figures.mjs\` on ${date}, ${machine}, load average ${load.map((l) => l.toFixed(1)).join(' and ')}`
    + ` at the start and the end of the run${values.note ? `; ${values.note}` : ''}.`,
  '',
  '| Page | Files it downloads | Bytes | gzip -9 | brotli -q 11 |',
  '|---|---|---|---|---|',
];
for (const isolated of [true, false]) {
  // The files are the same in every browser; the first one's are shown.
  const files = results.find((r) => r.isolated === isolated).files;
  const size = Sizes(files);
  lines.push(`| ${kinds[isolated]} | ${files.map((f) => `\`${f}\``).join(', ')} | ${Number_Text(size.bytes)} |` +
    ` ${Number_Text(size.gzip)} | ${Number_Text(size.brotli)} |`);
}
lines.push('', `| Browser, page | \`startEngine()\` to \`uciok\`, median / max of ${starts} | \`stop\` to \`bestmove\`, median / p95 / max |`,
  '|---|---|---|');
for (const r of results) {
  const start = [...r.start].sort((a, b) => a - b), stop = [...r.stop].sort((a, b) => a - b);
  lines.push(`| ${r.name}, ${kinds[r.isolated]} | ${Ms(Percentile(start, 50))} / ${Ms(start.at(-1))} ms |` +
    ` ${Ms(Percentile(stop, 50))} / ${Ms(Percentile(stop, 95))} / ${Ms(stop.at(-1))} ms of ${stop.length} |`);
}
const block = lines.join('\n');

if (values.readme) {
  const readme = join(top, 'web/README.md');
  const text = readFileSync(readme, 'utf8');
  const begin = '<!-- web_figures begin -->\n', end = '<!-- web_figures end -->';
  const from = text.indexOf(begin), to = text.indexOf(end);
  if (from < 0 || to < from) throw new Error(`web/README.md has no ${begin.trim()} ... ${end} markers`);
  writeFileSync(readme, text.slice(0, from + begin.length) + block + '\n' + text.slice(to));
  console.log(`web/README.md: figures of ${date} written`);
} else {
  console.log(block);
}
