// The demo page in Debian's chromium, driven by puppeteer-core, once served
// with the cross-origin isolation headers and once without: the engine
// starts, 1.e4 is played on the board, the engine's reply must be legal and
// on the board, an analysis is started and stopped, and an engine of the
// page's own ends on quit. Screenshots of each step go to the output folder.
// Usage: node browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Chess } from 'chess.js';
import puppeteer from 'puppeteer-core';
import { Browser_Arguments, Browser_Path } from './browser.mjs';
import { Serve } from './serve.mjs';

const [engineFolder, output] = process.argv.slice(2);
mkdirSync(output, { recursive: true });

function Check(condition, what) {
  if (!condition) throw new Error(what);
}

// The pieces on chessground's board, as chess.js names them: "e4" -> "wp".
async function Board_Pieces(page) {
  return page.$$eval('cg-board piece', (pieces) =>
    Object.fromEntries(pieces.filter((p) => !p.classList.contains('ghost'))
      .map((p) => [p.cgKey, (p.classList.contains('white') ? 'w' : 'b') + { pawn: 'p', knight: 'n', bishop: 'b', rook: 'r', queen: 'q', king: 'k' }[p.classList[1]]])));
}

async function Click_Square(page, square) {
  const box = await (await page.$('cg-board')).boundingBox();
  const file = square.charCodeAt(0) - 97, rank = Number(square[1]) - 1;
  await page.mouse.click(box.x + (file + 0.5) * box.width / 8, box.y + (7.5 - rank) * box.height / 8);
}

async function Run(browser, isolated) {
  const name = isolated ? 'isolated' : 'not-isolated';
  const server = await Serve(engineFolder, 0, isolated);
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  page.on('requestfailed', (request) => problems.push('failed: ' + request.url()));
  page.on('response', (response) => response.status() >= 400 && problems.push(response.status() + ' ' + response.url()));
  try {
    await page.setViewport({ width: 960, height: 560 });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('#engine[data-uciok-milliseconds]', { timeout: 20000 });
    const started = await page.$eval('#engine', (e) => ({ ms: Number(e.dataset.uciokMilliseconds), text: e.textContent }));
    Check((await page.evaluate(() => crossOriginIsolated)) === isolated, `${name}: crossOriginIsolated is not ${isolated}`);
    Check(started.text.includes(isolated ? 'shared ring' : 'Asyncify'), `${name}: engine says "${started.text}"`);
    await page.screenshot({ path: join(output, `${name}-1-start.png`) });

    await Click_Square(page, 'e2');
    await Click_Square(page, 'e4');
    await page.waitForFunction(() => document.querySelector('#moves').dataset.uci.split(' ').length === 2, { timeout: 20000 });
    const moves = (await page.$eval('#moves', (e) => e.dataset.uci)).split(' ');
    Check(moves[0] === 'e2e4', `${name}: the first move is ${moves[0]}`);
    const game = new Chess();
    for (const move of moves) game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    const expected = {};
    for (const row of game.board()) for (const p of row) if (p) expected[p.square] = p.color + p.type;
    Check(JSON.stringify(Object.entries(await Board_Pieces(page)).sort()) === JSON.stringify(Object.entries(expected).sort()),
      `${name}: the board does not show 1.e4 ${moves[1]}`);
    await page.screenshot({ path: join(output, `${name}-2-reply.png`) });

    await page.click('#analyse');
    await page.waitForFunction(() => Number(document.querySelector('#depth').textContent) >= 10, { timeout: 30000 });
    const analysis = await page.$eval('#analysis', (e) => e.innerText.replace(/\s+/g, ' '));
    await page.screenshot({ path: join(output, `${name}-3-analysis.png`) });
    await page.click('#analyse');
    await page.waitForSelector('#analysis[data-stop-milliseconds]', { timeout: 5000 });
    const stop = await page.$eval('#analysis', (e) => Number(e.dataset.stopMilliseconds));
    Check((await page.$eval('#analyse', (e) => e.textContent)) === 'Analyse', `${name}: the analysis did not end`);
    await page.screenshot({ path: join(output, `${name}-4-stopped.png`) });
    // The package's interface in the page: quit ends the engine with status 1.
    const status = await page.evaluate(async () => {
      const engine = await (await import('/engine/quarn.mjs')).startEngine();
      engine.send('uci');
      return engine.quit();
    });
    Check(status === 1, `${name}: quit ended the engine with ${status}`);
    Check(problems.length === 0, `${name}: the page reported: ${problems.join('; ')}`);
    console.log(`PASS ${name}: uciok at ${started.ms} ms; 1.e4 ${moves[1]}; ${analysis}; bestmove ${stop} ms after stop`);
  } finally {
    await page.close();
    server.close();
  }
}

const profile = mkdtempSync(join(tmpdir(), 'quarn-chromium-'));
const browser = await puppeteer.launch({
  executablePath: Browser_Path(),
  headless: true,
  args: Browser_Arguments(profile),
});
let failed = false;
try {
  for (const isolated of [true, false]) {
    try {
      await Run(browser, isolated);
    } catch (error) {
      console.log('FAIL', error.message);
      failed = true;
    }
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
