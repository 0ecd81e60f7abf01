// The demo page's clocks in real browsers, driven by puppeteer-core, with
// and without the cross-origin isolation headers, at 1280x800, 390x844 and
// 844x390: a 3+2 game whose go commands carry both clocks with the
// increment, a flag fall (a 3-second clock from the page's ?clock=3s+0, the
// person never moving) as a loss and as a draw when the other side has no
// mating material, a resignation, and draw offers the engine accepts when
// it is lost (at once, or after its search when it has no score yet) and
// declines when it is winning. Screenshots go to the output folder.
// Usage: node clock-browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default;
// SIZE=desktop, phone or landscape runs that size alone)
import { mkdirSync } from 'node:fs';
import { Chess } from 'chess.js';
import { runPageTest } from './page-runs.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
mkdirSync(output, { recursive: true });
// Waits are for the engine's moves and the 3-second flag, never measured.
const WAIT = { timeout: 60000 };

// The engine, Black to move, is lost (a lone king against king and queen) or
// winning (a queen up): it accepts a draw in the first and declines in the second.
const ENGINE_LOST = 'k7/8/8/8/8/8/8/KQ6 b - - 0 1';
// The same with White to move: the engine has no score yet when offered a draw.
const ENGINE_LOST_UNSEEN = 'k7/8/8/8/8/8/8/KQ6 w - - 0 1';
const ENGINE_WINNING = 'kq6/8/8/8/8/8/8/K7 b - - 0 1';
// White, to move, has a queen; Black a lone king, so White's flag fall is a draw.
const BLACK_CANNOT_MATE = '4k3/8/8/8/8/8/8/Q3K3 w - - 0 1';

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const clockMs = (page, side) => page.$eval(`#clocks [data-side="${side}"]`, (e) => Number(e.dataset.milliseconds));
const pageMoves = (page) => page.$eval('#moves', (e) => (e.dataset.uci || '').split(' ').filter(Boolean));

async function waitStatus(page, wanted, what) {
  await page.waitForFunction((t) => document.querySelector('#status').textContent === t, WAIT, wanted)
    .catch(async () => { throw new Error(`${what}: the status says "${await text(page, '#status')}", not "${wanted}"`); });
}

async function waitMoves(page, count, what) {
  await page.waitForFunction((n) => (document.querySelector('#moves').dataset.uci || '').split(' ').filter(Boolean).length === n, WAIT, count)
    .catch(async () => { throw new Error(`${what}: the game has the moves "${(await pageMoves(page)).join(' ')}", not ${count}`); });
}

// A new game with the clock chosen, from fen or the start position.
async function newGame(page, clock, fen = null) {
  await page.select('#time-control', clock);
  if (fen === null) return page.click('#new-game');
  await page.$eval('#fen', (e, value) => (e.value = value), fen);
  await page.click('#fen-form button[type=submit]');
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (e) => (e.value = ''));
  await page.type('#move-input', move);
  await page.keyboard.press('Enter');
}

// The engine's go command with the clocks: { wtime, btime, winc, binc }.
async function goClocks(page) {
  const go = await page.$eval('#clocks', (e) => e.dataset.go ?? '');
  const match = /^go wtime (\d+) btime (\d+) winc (\d+) binc (\d+)$/.exec(go);
  check(match, `the engine's go command is "${go}"`);
  const [wtime, btime, winc, binc] = match.slice(1).map(Number);
  return { wtime, btime, winc, binc };
}

// A 3+2 game: the clocks shown, White's running, the engine's go with both
// clocks and the increments, and its time off its clock with the increment on.
async function timedGame(page, shot) {
  await page.select('#side', 'w');
  await page.select('#strength', 'Beginner');
  check(await page.$eval('#clocks', (e) => e.hidden), 'an untimed game shows clocks');
  await newGame(page, '3+2');
  check(!(await page.$eval('#clocks', (e) => e.hidden)), 'a 3+2 game shows no clocks');
  check((await text(page, '#clocks [data-side="b"] .time')) === '03:00', `Black's clock shows ${await text(page, '#clocks [data-side="b"] .time')}`);
  check(await page.$eval('#clocks [data-side="w"]', (e) => e.classList.contains('running')), "White's clock does not run at the start");
  await typeMove(page, 'e4');
  await waitMoves(page, 2, '1.e4 and the reply in a 3+2 game');
  let go = await goClocks(page);
  check(go.winc === 2000 && go.binc === 2000, `the increments went as ${go.winc} and ${go.binc}`);
  // White's move took well under the 2 s it got back; Black's clock had just started.
  check(go.wtime > 180000 && go.wtime <= 182000 && go.btime <= 180000 && go.btime > 179000, `the first go has wtime ${go.wtime} and btime ${go.btime}`);
  const black = await clockMs(page, 'b');
  check(black <= 182000 && black > 120000, `after its move the engine's clock has ${black} ms`);
  const game = new Chess();
  for (const move of await pageMoves(page)) game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  await typeMove(page, game.moves()[0]);
  await waitMoves(page, 4, 'a second move and its reply');
  go = await goClocks(page);
  check(Math.abs(go.btime - black) < 50, `the second go has btime ${go.btime}, the clock showed ${black}`);
  check(await page.$eval('#clocks [data-side="w"]', (e) => e.classList.contains('running')), "White's clock does not run on White's move");
  check(await page.$eval('#undo', (e) => e.disabled), 'Undo is offered in a timed game');
  await shot(page, 'clock-1-running');
  return `go wtime ${go.wtime} btime ${go.btime} winc ${go.winc} binc ${go.binc}`;
}

// White never moves on a 3-second clock: a loss, and a draw when Black has only its king.
async function flagFalls(page, shot) {
  await page.select('#side', 'w');
  await newGame(page, '3s+0');
  await waitStatus(page, 'White lost on time: Black wins.', 'the flag at the start');
  check((await text(page, '#clocks [data-side="w"] .time')) === '00:00.0', `the fallen clock shows ${await text(page, '#clocks [data-side="w"] .time')}`);
  check((await text(page, '#moves')).includes('0-1'), 'the move list has no 0-1');
  check(await page.$eval('#resign', (e) => e.disabled), 'Resign is offered after the flag fall');
  await shot(page, 'clock-2-flag');
  await newGame(page, '3s+0', BLACK_CANNOT_MATE);
  await waitStatus(page, 'Draw: White ran out of time, but Black has no material to mate.', 'the flag against a lone king');
  check((await text(page, '#moves')).includes('1/2-1/2'), 'the move list has no 1/2-1/2');
}

async function resignation(page, shot) {
  await page.select('#side', 'b');
  await page.select('#strength', 'Beginner');
  await newGame(page, '1+0');
  await waitMoves(page, 1, "the engine's first move as White");
  await page.click('#resign');
  await waitStatus(page, 'Black resigned: White wins.', 'the resignation');
  await page.click('#copy-pgn');
  const pgn = await page.$eval('#copy-text', (e) => e.value);
  check(pgn.includes('[Result "1-0"]') && pgn.trimEnd().endsWith('1-0'), `the PGN after the resignation: ${pgn}`);
  await shot(page, 'clock-3-resigned');
}

// The engine at full strength answers a draw offer after its move by its score.
async function drawOffers(page, shot) {
  await page.select('#side', 'w');
  await page.select('#strength', 'full');
  await newGame(page, '1+0', ENGINE_WINNING);
  await waitMoves(page, 1, "the engine's move a queen up");
  await page.click('#offer-draw');
  const declined = await text(page, '#game-notice');
  check(/^Quarn declined your draw offer: it plays on \((-\d+\.\d\d|#-\d+) from White's side\)\.$/.test(declined), `the answer a queen up: "${declined}"`);
  check((await text(page, '#status')).startsWith('Quarn played'), `after the refusal the status says "${await text(page, '#status')}"`);
  await shot(page, 'clock-4-declined');
  await newGame(page, '1+0', ENGINE_LOST);
  await waitMoves(page, 1, "the engine's move with a lone king");
  await page.click('#offer-draw');
  await waitStatus(page, 'Draw agreed: Quarn accepted your offer.', 'the offer to a lone king');
  check(await page.$eval('#clocks [data-side="w"]', (e) => !e.classList.contains('running')), 'the clock runs after the draw');
  await shot(page, 'clock-5-accepted');
  // Offered before the engine has searched: it answers at the end of its search, and does not move.
  await newGame(page, '1+0', ENGINE_LOST_UNSEEN);
  await page.click('#offer-draw');
  const waiting = await text(page, '#game-notice');
  check(waiting === 'You offered a draw: Quarn answers once it has weighed the position.', `the offer before a search: "${waiting}"`);
  await typeMove(page, 'Qb2');
  await waitStatus(page, 'Draw agreed: Quarn accepted your offer.', 'the offer answered after a search');
  check((await pageMoves(page)).length === 1, `the engine moved after accepting: ${(await pageMoves(page)).join(' ')}`);
  return declined;
}

const passed = await runPageTest({
  what: 'clocks', engineFolder, output, browsers, path: '/?clock=3s+0',
  test: async (page, shot) => {
    const go = await timedGame(page, shot);
    await flagFalls(page, shot);
    await resignation(page, shot);
    const declined = await drawOffers(page, shot);
    return `${go}; ${declined}`;
  },
});
process.exit(passed ? 0 : 1);
