// Side lines, premoves and the rematch of the demo page in real browsers,
// driven by puppeteer-core, with and without the cross-origin isolation
// headers, at 1280x800, 390x844 and 844x390: a move played from an earlier
// position of a game starts a side line, shown in the move list and on the
// board while the game and the engine's moves stay as they were, stepped
// through, written in the PGN, analysed and deleted; a premove made while
// the engine thinks and played after its move with the clock pressed, one
// that the engine's move makes illegal dropped, one called off by a click
// on an empty square; a rematch after a resignation, from the same start and
// clock with the colours swapped. Screenshots go to the output folder.
// Usage: node lines-browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default;
// SIZE=desktop, phone or landscape runs that size alone)
import { mkdirSync } from 'node:fs';
import { Chess } from 'chess.js';
import { runPageTest } from './page-runs.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
mkdirSync(output, { recursive: true });
// Waits are for the engine's moves and searches, never measured.
const WAIT = { timeout: 60000 };

// After 1. e4, the engine (Black) to move: 2. Nf3 stays legal whatever it plays.
const AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
// White's queen hangs on d5: the engine takes it, and a premove of the queen is dropped.
const QUEEN_HANGS = 'rnbqkbnr/pppp1ppp/4p3/3Q4/8/8/PPPP1PPP/RNB1KBNR b KQkq - 0 2';

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const value = (page, selector) => page.$eval(selector, (e) => e.value);
const pageMoves = (page) => page.$eval('#moves', (e) => (e.dataset.uci || '').split(' ').filter(Boolean));
const current = (page) => page.$eval('#moves [aria-current]', (e) => e.textContent);
const premoveSquares = (page) => page.$$eval('cg-board square.current-premove', (squares) => squares.length);

async function waitMoves(page, count, what) {
  await page.waitForFunction((n) => (document.querySelector('#moves').dataset.uci || '').split(' ').filter(Boolean).length === n, WAIT, count)
    .catch(async () => { throw new Error(`${what}: the game has the moves "${(await pageMoves(page)).join(' ')}", not ${count}`); });
}

async function waitStatus(page, start, what) {
  await page.waitForFunction((t) => document.querySelector('#status').textContent.startsWith(t), WAIT, start)
    .catch(async () => { throw new Error(`${what}: the status says "${await text(page, '#status')}"`); });
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (e) => (e.value = ''));
  await page.type('#move-input', move);
  await page.keyboard.press('Enter');
}

// Clicks the middle of a square of the board, of either orientation.
async function clickSquare(page, square) {
  await page.$eval('#board', (e) => e.scrollIntoView({ block: 'nearest' }));
  const box = await (await page.$('cg-board')).boundingBox();
  const black = await page.$eval('#board', (e) => e.classList.contains('orientation-black'));
  const [file, rank] = [square.charCodeAt(0) - 97, Number(square[1]) - 1].map((n) => (black ? 7 - n : n));
  await page.mouse.click(box.x + (file + 0.5) * box.width / 8, box.y + (7.5 - rank) * box.height / 8);
}

// The piece on a square of the board, as "wp", or null.
const pieceOn = (page, square) => page.$$eval('cg-board piece', (pieces, key) => {
  const piece = pieces.find((p) => p.cgKey === key && !p.classList.contains('ghost'));
  return piece ? (piece.classList.contains('white') ? 'w' : 'b') + { pawn: 'p', knight: 'n', bishop: 'b', rook: 'r', queen: 'q', king: 'k' }[piece.classList[1]] : null;
}, square);

// Holds the engine's bestmove lines back from the page while
// window.holdBestmove is set, so that a premove is made while the engine
// thinks however slow the machine; releaseBestmoves() gives them to it.
function holdBestmoves(page) {
  return page.evaluateOnNewDocument(() => {
    const Original = Worker;
    const held = (window.heldBestmoves = []);
    window.Worker = class extends Original {
      set onmessage(handler) {
        super.onmessage = (event) => (window.holdBestmove && typeof event.data === 'string' && event.data.startsWith('bestmove') ? held.push(() => handler(event)) : handler(event));
      }
      get onmessage() {
        return super.onmessage;
      }
    };
  });
}

const releaseBestmoves = (page) => page.evaluate(() => {
  window.holdBestmove = false;
  for (const give of window.heldBestmoves.splice(0)) give();
});

async function newGameFromFen(page, fen) {
  await page.$eval('#fen', (e, text) => (e.value = text), fen);
  await page.click('#fen-form button[type=submit]');
}

// Two moves of a game, then a side line from the position after 1. e4 with
// a move of each side: the game and the engine's moves stay as they were.
async function sideLines(page, shot) {
  await page.select('#side', 'w');
  await page.select('#time-control', '');
  await page.click('#new-game');
  await typeMove(page, 'e4');
  await waitMoves(page, 2, '1. e4 and the reply');
  const game = new Chess();
  for (const move of await pageMoves(page)) game.move(move);
  await typeMove(page, game.moves()[0]);
  await waitMoves(page, 4, 'a second move and its reply');
  const played = await pageMoves(page);
  await page.click('#moves button[data-ply="1"]');
  // Black's move on the board, another than the engine's.
  const [from, to] = ['c7c5', 'd7d5', 'g8f6'].find((move) => move !== played[1]).match(/../g);
  await clickSquare(page, from);
  await clickSquare(page, to);
  await page.waitForSelector('#moves .line button[aria-current]', WAIT);
  const tried = new Chess();
  tried.move('e4');
  const first = tried.move({ from, to });
  check((await current(page)) === `1... ${first.san}`, `the side line's move shown is "${await current(page)}"`);
  check((await pieceOn(page, to)) === 'b' + first.piece && (await pieceOn(page, from)) === null, `the board does not show ${first.san}`);
  await typeMove(page, 'Nc3');
  tried.move('Nc3');
  const line = `( 1... ${first.san} 2. Nc3 )`;
  const listed = await page.$$eval('#moves .line button', (buttons) => buttons.map((b) => b.textContent).join(' '));
  check(listed === `1... ${first.san} 2. Nc3`, `the move list's side line is "${listed}"`);
  check((await value(page, '#fen')) === tried.fen(), `the FEN field shows ${await value(page, '#fen')}, not ${tried.fen()}`);
  check((await text(page, '#status')) === 'Showing the position after 2. Nc3 in a side line. Press End to return to the game.', `the status says "${await text(page, '#status')}"`);
  await page.$eval('#move-input', (e) => e.blur());
  await page.keyboard.press('ArrowLeft');
  check((await current(page)) === `1... ${first.san}`, `← in the side line shows "${await current(page)}"`);
  await page.keyboard.press('ArrowRight');
  check((await current(page)) === '2. Nc3', `→ in the side line shows "${await current(page)}"`);
  check((await pageMoves(page)).join(' ') === played.join(' '), `the game's moves became ${(await pageMoves(page)).join(' ')}`);
  await shot(page, 'lines-1-side-line', '#moves');
  await page.click('#copy-pgn');
  const pgn = await value(page, '#copy-text');
  const main = new Chess();
  const sans = played.map((move) => main.move(move).san);
  check(pgn.includes(`1. ${sans[0]} ${sans[1]} ${line} 2. ${sans[2]} ${sans[3]} *`), `the PGN's moves: ${pgn.split('\n\n')[1]}`);

  // The side line's position analysed: the lines are moves from it.
  await page.select('#multipv', '1');
  await page.click('#analyse');
  await page.waitForFunction(() => Number(document.querySelector('#lines li')?.dataset.depth) >= 6, WAIT);
  const uci = await page.$eval('#lines li', (e) => e.dataset.uci.split(' '));
  const analysed = new Chess(tried.fen());
  for (const move of uci) check(analysed.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] }), `the line ${uci.join(' ')} in the side line`);
  await shot(page, 'lines-2-analysis');
  await page.click('#analyse');
  await page.click('#delete-line');
  check(!(await page.$('#moves .line')) && (await current(page)) === sans[0], `after the deletion the list shows "${await current(page)}"`);
  check((await pageMoves(page)).join(' ') === played.join(' '), `the deletion changed the game to ${(await pageMoves(page)).join(' ')}`);
  await page.keyboard.press('End');
  await waitStatus(page, 'Quarn played', 'back at the end');
  return `${sans.join(' ')} ${line}, analysed ${uci[0]}`;
}

// A new game from fen where the engine moves first, its move held back, and
// a premove made while it thinks.
async function premove(page, fen, move) {
  await page.evaluate(() => (window.holdBestmove = true));
  await newGameFromFen(page, fen);
  await waitStatus(page, 'Quarn is thinking', 'the engine to move');
  await clickSquare(page, move.slice(0, 2));
  await clickSquare(page, move.slice(2, 4));
  await page.waitForFunction((t) => document.querySelector('#status').textContent.includes(t), WAIT, `Your premove ${move.slice(0, 2)}–${move.slice(2, 4)}`)
    .catch(async () => { throw new Error(`the premove made: the status says "${await text(page, '#status')}"`); });
  check((await premoveSquares(page)) === 2, 'the premove is not highlighted');
}

async function premoves(page, shot) {
  await page.select('#time-control', '');
  // Called off by a click on an empty square, then dropped when the engine takes the queen.
  await premove(page, QUEEN_HANGS, 'd5f7');
  await clickSquare(page, 'a5');
  await page.waitForFunction(() => !document.querySelector('#status').textContent.includes('premove'), WAIT);
  check((await premoveSquares(page)) === 0, 'the premove is still shown after a click on an empty square');
  await clickSquare(page, 'd5');
  await clickSquare(page, 'f7');
  await page.waitForFunction(() => document.querySelector('#status').textContent.includes('premove'), WAIT);
  await shot(page, 'lines-3-premove');
  await releaseBestmoves(page);
  await waitMoves(page, 1, 'the engine takes the queen');
  await waitStatus(page, 'Quarn played 2... exd5. Your move', 'the premove dropped');
  check((await premoveSquares(page)) === 0 && (await pageMoves(page)).length === 1, 'the premove was not dropped');
  // Played at once in a timed game, the clock pressed.
  await page.select('#time-control', '1+0');
  await premove(page, AFTER_E4, 'g1f3');
  await releaseBestmoves(page);
  await waitMoves(page, 2, 'the engine\'s move and the premove');
  check((await pageMoves(page))[1] === 'g1f3', `the premove did not follow: ${(await pageMoves(page)).join(' ')}`);
  check(await page.$eval('#clocks [data-side="b"]', (e) => e.classList.contains('running')), "the engine's clock does not run after the premove");
  const white = await page.$eval('#clocks [data-side="w"]', (e) => Number(e.dataset.milliseconds));
  check(white > 59000, `the premove took ${60000 - white} ms of White's clock`);
  await shot(page, 'lines-4-premoved');
  return `${60000 - white} ms on the clock for the premove`;
}

// Resigns the timed game, then a rematch as Black from the same start and clock.
async function rematch(page, shot) {
  check(await page.$eval('#rematch', (e) => e.hidden), 'Rematch is offered before the game ends');
  await page.click('#resign');
  await waitStatus(page, 'White resigned: Black wins.', 'the resignation');
  check(!(await page.$eval('#rematch', (e) => e.hidden)), 'Rematch is not offered after the resignation');
  await shot(page, 'lines-5-resigned');
  await page.select('#time-control', '');
  await page.click('#rematch');
  await waitStatus(page, 'Your move: you play Black.', 'the rematch');
  check((await value(page, '#side')) === 'b', 'the rematch did not swap the colours');
  check(await page.$eval('#board', (e) => e.classList.contains('orientation-black')), 'the board does not show Black at the bottom');
  check((await value(page, '#fen')) === AFTER_E4 && (await pageMoves(page)).length === 0, `the rematch starts from ${await value(page, '#fen')}`);
  check((await text(page, '#clocks [data-side="w"] .time')) === '01:00', `the rematch's clock shows ${await text(page, '#clocks [data-side="w"] .time')}`);
  await typeMove(page, 'e5');
  await waitMoves(page, 2, 'a move as Black in the rematch');
  await shot(page, 'lines-6-rematch');
}

// A screenshot once the board has stopped moving, with the part of a panel
// that scrolls in view that the step is about: the status, or the move list.
async function settledShot(page, shot, step, view) {
  await page.waitForFunction(() => !document.querySelector('cg-board piece.anim, cg-board piece.fading'), WAIT);
  await page.$eval(view, (e) => e.scrollIntoView({ block: 'nearest' }));
  await shot(page, step);
}

const passed = await runPageTest({
  what: 'side lines', engineFolder, output, browsers, wholePage: ['phone', 'landscape'], prepare: holdBestmoves,
  test: async (page, shot) => {
    const settled = (page, step, view = '#status') => settledShot(page, shot, step, view);
    await page.select('#strength', 'full');
    await page.select('#movetime', '500');
    const lines = await sideLines(page, settled);
    const premoved = await premoves(page, settled);
    await rematch(page, settled);
    return `${lines}; ${premoved}`;
  },
});
process.exit(passed ? 0 : 1);
