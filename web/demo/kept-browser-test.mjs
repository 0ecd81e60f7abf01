// The games kept by the demo page in real browsers, driven by puppeteer-core,
// with and without the cross-origin isolation headers, at 1280x800, 390x844
// and 844x390: a timed game with its settings reloaded (the moves, the
// settings, the board's side and both clocks back, the one that ran having
// run on), resigned and found in the finished list, across a reload, and
// opened from it; its PGN downloaded, opened again pasted and as a file
// (the same moves and tags), a bad PGN told in words; the share link opened
// in a new page; a storage corrupt, a newer page's or throwing, and the page
// plays on. Screenshots go to the output folder.
// Usage: node kept-browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default;
// SIZE=desktop, phone or landscape runs that size alone)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { runPageTest } from './page-runs.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
mkdirSync(output, { recursive: true });
// Waits are for the engine's start and moves, never measured.
const WAIT = { timeout: 60000 };
// The settings chosen before the game, by the ids of their fields.
const SETTINGS = { side: 'w', strength: 'Beginner', 'time-control': '3+2', movetime: '2000', multipv: '2' };

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const value = (page, selector) => page.$eval(selector, (e) => e.value);
const clockMs = (page, side) => page.$eval(`#clocks [data-side="${side}"]`, (e) => Number(e.dataset.milliseconds));
const pageMoves = (page) => page.$eval('#moves', (e) => e.dataset.uci || '');
const orientation = (page) => page.$eval('#board', (e) => (e.querySelector('.orientation-black') || e.closest('.orientation-black') ? 'black' : 'white'));

async function waitMoves(page, wanted, what) {
  const test = typeof wanted === 'number' ? (uci, n) => uci.split(' ').filter(Boolean).length === n : (uci, moves) => uci === moves;
  await page.waitForFunction(`(${test})(document.querySelector('#moves').dataset.uci || '', ${JSON.stringify(wanted)})`, WAIT)
    .catch(async () => { throw new Error(`${what}: the game has the moves "${await pageMoves(page)}", not ${wanted}`); });
}

async function ready(page) {
  await page.waitForSelector('#engine[data-uciok-milliseconds]', WAIT);
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (e) => (e.value = ''));
  await page.type('#move-input', move);
  await page.keyboard.press('Enter');
}

// The text of the PGN the page downloads: its link's click is caught and its Blob read.
async function downloadedPgn(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      HTMLAnchorElement.prototype.click = click;
      fetch(this.href).then((answer) => answer.text()).then((pgn) => resolve({ name: this.download, pgn }));
    };
    document.querySelector('#download-pgn').click();
  }));
}

// The PGN of the game on the page, as Copy PGN gives it.
// Pressed as a script would: on a desktop the panel's sticky top may cover
// the button where a click at its middle would land.
async function copiedPgn(page) {
  await page.$eval('#copy-pgn', (e) => e.click());
  return value(page, '#copy-text');
}

// A 3+2 game with settings of its own, a move each, the board turned: the
// page left for another and opened again AWAY_MS later has the same moves,
// settings and side of the board, Black's stopped clock as it was and
// White's, which ran on meanwhile, lower by at least that time.
const AWAY_MS = 1500;
async function reloaded(page, shot) {
  for (const [id, chosen] of Object.entries(SETTINGS)) await page.select(`#${id}`, chosen);
  await page.click('#new-game');
  await typeMove(page, 'e4');
  await waitMoves(page, 2, '1.e4 and the reply');
  await page.click('#flip');
  const before = { moves: await pageMoves(page), w: await clockMs(page, 'w'), b: await clockMs(page, 'b') };
  const address = page.url();
  await page.goto(new URL('blank.html', address).href);
  await new Promise((resolve) => setTimeout(resolve, AWAY_MS));
  await page.goto(address);
  await ready(page);
  await waitMoves(page, before.moves, 'the game after the reload');
  for (const [id, chosen] of Object.entries(SETTINGS)) check((await value(page, `#${id}`)) === chosen, `after the reload #${id} is ${await value(page, `#${id}`)}, not ${chosen}`);
  check((await orientation(page)) === 'black', 'the board turned to Black came back turned to White');
  const after = { w: await clockMs(page, 'w'), b: await clockMs(page, 'b') };
  check(after.b === before.b, `Black's stopped clock had ${before.b} ms and came back with ${after.b}`);
  check(after.w <= before.w - AWAY_MS && after.w > before.w - 60000, `White's running clock had ${before.w} ms and came back ${AWAY_MS} ms later with ${after.w}`);
  check(await page.$eval('#clocks [data-side="w"]', (e) => e.classList.contains('running')), "White's clock does not run after the reload");
  check((await text(page, '#status')).endsWith('Your move: you play White.'), `after the reload the status says "${await text(page, '#status')}"`);
  await shot(page, 'kept-1-reloaded');
  return before.moves;
}

// Resigned, the game is in the finished list, there after a reload too, and
// opens from it to look at once another game has begun.
async function finished(page, shot, moves) {
  await page.click('#resign');
  const entry = await page.waitForSelector('#finished li', WAIT);
  const words = await entry.$eval('.what', (e) => e.textContent);
  check(/^\d{4}\.\d\d\.\d\d · You – Quarn \(Beginner.*\) · 0-1 · 1 move$/.test(words), `the finished game is listed as "${words}"`);
  await page.reload();
  await ready(page);
  check((await page.$$('#finished li')).length === 1, 'the finished list after a reload does not hold the one game');
  await shot(page, 'kept-2-list', '#games');
  await page.select('#time-control', '');
  await page.click('#new-game');
  await page.click('#finished li button');
  await waitMoves(page, moves, 'the finished game opened');
  const status = await text(page, '#status');
  check(/^You – Quarn \(Beginner.*\), \d{4}\.\d\d\.\d\d: White resigned: Black wins\.$/.test(status), `the game opened says "${status}"`);
  check(await page.$eval('#resign', (e) => e.disabled), 'Resign is offered in a game opened to look at');
  await page.click('#previous');
  check((await page.$eval('#moves [aria-current]', (e) => e.dataset.ply)) === '1', 'the step back in the opened game');
  await shot(page, 'kept-3-opened');
}

// The PGN downloaded opens again, pasted and as a file, with the same moves
// and tags; a PGN with an illegal move is told in words and changes nothing.
async function pgnRoundTrip(page, moves, file) {
  const { name, pgn } = await downloadedPgn(page);
  check(/^quarn-\d{4}-\d\d-\d\d-you-quarn-beginner.*\.pgn$/.test(name), `the download is called ${name}`);
  check(pgn.includes('[White "You"]') && pgn.includes('[Result "0-1"]') && pgn.endsWith(' 0-1\n'), `the PGN downloaded: ${pgn}`);
  await page.click('#new-game');
  await page.$eval('#import-pgn', (e, text) => (e.value = text), pgn);
  await page.click('#import-form button[type=submit]');
  await waitMoves(page, moves, 'the PGN pasted');
  check((await copiedPgn(page)) === pgn.trimEnd(), `the PGN pasted gives back ${await value(page, '#copy-text')}`);
  await page.click('#new-game');
  writeFileSync(file, pgn);
  const input = await page.$('#import-file');
  await input.uploadFile(file);
  await waitMoves(page, moves, 'the PGN file opened');
  check((await copiedPgn(page)) === pgn.trimEnd(), `the PGN file gives back ${await value(page, '#copy-text')}`);
  await page.$eval('#import-pgn', (e) => (e.value = '1. e4 e5 2. Ke3 *'));
  await page.click('#import-form button[type=submit]');
  const error = await text(page, '#import-error');
  check(error === 'Move 2. Ke3 is not legal there.', `the bad PGN is told as "${error}"`);
  check((await pageMoves(page)) === moves, 'the bad PGN changed the game');
}

// The share link of the game opens it in another browser's page (a context of
// its own), which drops it from its address.
async function shareLink(browser, page, viewport, moves, shot) {
  await page.click('#copy-link');
  const link = await value(page, '#copy-text');
  check(/\/#moves=[a-h1-8+]+&result=0-1&white=You&black=Quarn/.test(link), `the share link is ${link}`);
  const context = await browser.createBrowserContext();
  const other = await context.newPage();
  try {
    await other.setViewport(viewport);
    await other.goto(link);
    await waitMoves(other, moves, 'the share link opened');
    check((await text(other, '#status')).endsWith('Black won the game.'), `the link's game says "${await text(other, '#status')}"`);
    check(!(await other.evaluate(() => location.hash)), 'the address keeps the link after it opened');
    await shot(other, 'kept-4-link');
  } finally {
    await context.close();
  }
}

// A storage that holds a record of no use (corrupt, or a newer page's, which
// stays as it was), or that throws at every call as in a private window: the
// page starts a game of its own and plays it, reporting nothing.
async function badStorage(browser, url) {
  const cases = {
    corrupt: () => localStorage.setItem('quarn-demo-kept', '{"version": 1, "current": {'),
    newer: () => localStorage.setItem('quarn-demo-kept', '{"version": 99}'),
    throwing: () => {
      for (const name of ['getItem', 'setItem']) Storage.prototype[name] = () => { throw new DOMException('refused', 'SecurityError'); };
    },
  };
  for (const [what, setUp] of Object.entries(cases)) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      // The storage is set up on the blank page of the same origin, or broken before the page's scripts run.
      await page.goto(url + 'blank.html');
      if (what === 'throwing') await page.evaluateOnNewDocument(setUp);
      else await page.evaluate(setUp);
      await page.goto(url);
      await ready(page);
      await typeMove(page, 'e4');
      await waitMoves(page, 2, `1.e4 and its reply with a ${what} storage`);
      check(problems.length === 0, `with a ${what} storage the page reported: ${problems.join('; ')}`);
      if (what === 'newer') check((await page.evaluate(() => localStorage.getItem('quarn-demo-kept'))) === '{"version": 99}', "the newer page's record was written over");
    } finally {
      await context.close();
    }
  }
}

const passed = await runPageTest({
  what: 'kept games', engineFolder, output, browsers,
  test: async (page, shot, size, { browser, viewport, url, run }) => {
    const moves = await reloaded(page, shot);
    await finished(page, shot, moves);
    await pgnRoundTrip(page, moves, join(output, `${run}-kept.pgn`));
    await shareLink(browser, page, viewport, moves, shot);
    if (size === 'desktop') await badStorage(browser, url);
    return moves;
  },
});
process.exit(passed ? 0 : 1);
