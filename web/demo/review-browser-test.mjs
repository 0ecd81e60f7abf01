// The demo page's game review and hints in real browsers, driven by
// puppeteer-core, with and without the cross-origin isolation headers, at
// 1280x800, 390x844 and 844x390: a hint before the person's first move (an
// arrow on the board, counted), a queen given away (1. Qh6?? gxh6 where
// 1. Qd8# mates), a quiet move, a resignation, then Review at depth 6 to
// the end of its progress bar; then one graph point
// per position, the blunder marked in the list and on the graph, both
// sides' accuracy and the hint counted, the better move's arrow with the
// marked move shown, and a click on the graph showing its ply.
// Screenshots go to the output folder.
// Usage: node review-browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default;
// SIZE=desktop, phone or landscape runs that size alone)
import { mkdirSync } from 'node:fs';
import { runPageTest } from './page-runs.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
mkdirSync(output, { recursive: true });
// Waits are for the engine's moves and searches, never measured.
const WAIT = { timeout: 60000 };

// White, a queen up, mates by 1. Qd8#; 1. Qh6?? gives the queen to gxh6.
const QUEEN_HANGS = '6k1/5ppp/8/8/8/8/3Q1PPP/6K1 w - - 0 1';
// The arrows' colours, as chessground draws its brushes.
const GREEN = '#15781B';
const YELLOW = '#e68f00';

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const pageMoves = (page) => page.$eval('#moves', (e) => (e.dataset.uci || '').split(' ').filter(Boolean));
// The colours of the arrows chessground draws over the board.
const arrows = (page) => page.$$eval('#board svg.cg-shapes line', (lines) => lines.map((line) => line.getAttribute('stroke')));

async function waitMoves(page, count, what) {
  await page.waitForFunction((n) => (document.querySelector('#moves').dataset.uci || '').split(' ').filter(Boolean).length === n, WAIT, count)
    .catch(async () => { throw new Error(`${what}: the game has the moves "${(await pageMoves(page)).join(' ')}", not ${count}`); });
}

async function waitArrow(page, colour, what) {
  await page.waitForFunction((c) => [...document.querySelectorAll('#board svg.cg-shapes line')].some((line) => line.getAttribute('stroke') === c), WAIT, colour)
    .catch(async () => { throw new Error(`${what}: the board's arrows are [${(await arrows(page)).join(', ')}], none ${colour}`); });
}

// Chessground draws a change of its arrows at the next animation frame.
async function waitNoArrows(page, what) {
  await page.waitForFunction(() => !document.querySelector('#board svg.cg-shapes line'), WAIT)
    .catch(async () => { throw new Error(`${what}: the board has the arrows [${(await arrows(page)).join(', ')}]`); });
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (e) => (e.value = ''));
  await page.type('#move-input', move);
  await page.keyboard.press('Enter');
}

// The hint: a search of the person's position, its arrow, and its count.
async function hint(page, shot) {
  await page.select('#side', 'w');
  await page.select('#strength', 'full');
  await page.select('#movetime', '500');
  await page.$eval('#fen', (e, value) => (e.value = value), QUEEN_HANGS);
  await page.click('#fen-form button[type=submit]');
  await page.waitForFunction(() => !document.querySelector('#hint').disabled, WAIT);
  await page.click('#hint');
  await page.waitForFunction(() => document.querySelector('#hint-text').textContent.startsWith('Hint:'), WAIT);
  const said = await text(page, '#hint-text');
  check(said === 'Hint: 1. Qd8# (the yellow arrow).', `the hint says "${said}"`);
  await waitArrow(page, YELLOW, 'the hint');
  check(await page.$eval('#hint', (e) => e.disabled), 'a second hint is offered for the same position');
  check((await text(page, '#review-accuracy')) === 'Hints: 1.', `the hints counted: "${await text(page, '#review-accuracy')}"`);
  await shot(page, 'review-1-hint', '#top');
}

// The game: the queen given away, a quiet move, a resignation; its review
// runs to its end.
async function reviewedGame(page) {
  await typeMove(page, 'Qh6');
  await waitMoves(page, 2, '1. Qh6 and the reply');
  const moves = await pageMoves(page);
  check(moves.join(' ') === 'd2h6 g7h6', `the engine did not take the queen: ${moves.join(' ')}`);
  await waitNoArrows(page, "after the hint's move");
  await typeMove(page, 'h3');
  await waitMoves(page, 4, '2. h3 and the reply');
  await page.select('#review-depth', '6');
  check(!(await page.$eval('#review-start', (e) => e.disabled)), 'Review is not offered on the move');
  await page.click('#resign');
  await page.click('#review-start');
  await page.waitForFunction(() => {
    const progress = document.querySelector('#review-progress');
    return !progress.hidden && progress.max === 5 && progress.value === 5;
  }, WAIT).catch(async () => { throw new Error(`the review's progress did not reach 5 of 5: "${await text(page, '#review-status')}"`); });
  const status = await text(page, '#review-status');
  check(/^Reviewed at depth 6: 1 blunder, /.test(status), `after the review the status says "${status}"`);
  check(await page.$eval('#review-cancel', (e) => e.hidden), 'Cancel is offered after the review');
  return status;
}

// The review's findings: the graph, the mark, the accuracy, the arrow of
// the better move, and the graph's clicks.
async function findings(page, shot) {
  const points = await page.$$eval('#review-graph circle.point', (circles) => circles.map((c) => Number(c.dataset.ply)));
  check(points.join(' ') === '0 1 2 3 4', `the graph's points are for the plies ${points.join(' ')}`);
  check(await page.$('#review-graph circle.point.blunder[data-ply="1"]'), 'the graph does not mark 1. Qh6 as a blunder');
  const marked = await page.$eval('#moves button[data-ply="1"]', (e) => [e.dataset.mark, e.textContent, e.title]);
  check(marked[0] === 'blunder' && marked[1] === 'Qh6??' && await page.$('#moves button[data-ply="1"] .mark.blunder'), `the list shows 1. Qh6 as "${marked[1]}", marked ${marked[0]}`);
  check(marked[2].endsWith('Better was 1. Qd8#.'), `the mark's title: "${marked[2]}"`);
  const accuracy = await text(page, '#review-accuracy');
  check(/^Accuracy: White \(you\) \d+%, Black \d+%\. Hints: 1\.$/.test(accuracy), `the accuracy line: "${accuracy}"`);
  await waitNoArrows(page, 'at the end of the game');
  await page.$eval('#moves button[data-ply="1"]', (e) => e.click());
  await waitArrow(page, GREEN, 'the better move than 1. Qh6');
  const words = await text(page, '#review-move');
  check(words.startsWith("1. Qh6?? is a blunder: it gave away ") && words.endsWith('Better was 1. Qd8# (the green arrow).'), `the move shown in words: "${words}"`);
  await shot(page, 'review-2-graph');
  // A click on the graph shows its ply: 2. h3, the fourth point.
  const point = await page.$('#review-graph circle.point[data-ply="3"]');
  await point.click();
  await page.waitForFunction(() => document.querySelector('#moves [aria-current]')?.dataset.ply === '3', WAIT)
    .catch(async () => { throw new Error(`the graph's click shows "${await text(page, '#status')}"`); });
  await waitNoArrows(page, 'after 2. h3, which is not marked');
  await shot(page, 'review-3-clicked');
  return accuracy;
}

const passed = await runPageTest({
  what: 'review', engineFolder, output, browsers, wholePage: ['phone'],
  test: async (page, shot) => {
    // The part of the panel in question (#top or #review) in view with the
    // board: the whole page on a phone upright, where the page scrolls.
    const view = (page, step, part = '#review') => shot(page, step, part);
    await hint(page, view);
    const status = await reviewedGame(page);
    const accuracy = await findings(page, view);
    return `${status} ${accuracy}`;
  },
});
process.exit(passed ? 0 : 1);
