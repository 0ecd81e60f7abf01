// The demo page never leaves a person stuck, in real browsers driven by
// puppeteer-core:
// - at 390x844, 844x390 and 1280x800: no evaluation shown before there is a
//   score; coordinates large enough to read and above the pieces; a game of
//   ten moves in which neither the page nor its panel scrolls, only the move
//   list, which keeps the last move in view; the board, the status and three
//   analysis lines in one screen; the copy box empty after New game;
// - castling rights without their rook cut to what the board has, and the
//   game going on; positions the engine would not take refused in words;
// - an engine answer that is no move (0000, a move of the wrong side) told
//   in words, with Undo and New game going on from it;
// - a .wasm whose download stalls, and one that is not found: the error box
//   saying which, and Try again starting the engine.
// Each with and without the cross-origin isolation headers, every page in a
// context of its own; screenshots of each size go to the output folder.
// Usage: node dead-end-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default)
import { cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Chess } from 'chess.js';
import { runPageParts } from './page-runs.mjs';
import { Serve } from './serve.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
mkdirSync(output, { recursive: true });
// Waits for the engine's moves and searches, never measured.
const WAIT = { timeout: 60000 };
const SIZES = [{ width: 390, height: 844, phone: true }, { width: 844, height: 390, phone: true }, { width: 1280, height: 800 }];

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const status = (page) => page.$eval('#status', (e) => e.textContent);
const moves = async (page) => (await page.$eval('#moves', (e) => e.dataset.uci || '')).split(' ').filter(Boolean);
// Buttons and forms used as a script would, so that no focus scrolls the page.
const press = (page, selector) => page.$eval(selector, (e) => e.click());

async function waitMoves(page, count, what) {
  await page.waitForFunction((n) => (document.querySelector('#moves').dataset.uci || '').split(' ').filter(Boolean).length === n, WAIT, count)
    .catch(async () => {
      throw new Error(`${what}: the game has the moves "${(await moves(page)).join(' ')}", not ${count}; the status says "${await status(page)}"`);
    });
}

async function waitStatus(page, words, what) {
  await page.waitForFunction((w) => w.every((word) => document.querySelector('#status').textContent.includes(word)), WAIT, words)
    .catch(async () => {
      throw new Error(`${what}: the status says "${await status(page)}", not ${words.join(' … ')}`);
    });
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (e, value) => (e.value = value), move);
  await page.$eval('#move-form', (e) => e.requestSubmit());
}

async function newGameFromFen(page, fen) {
  await page.$eval('#fen', (e, value) => (e.value = value), fen);
  await page.$eval('#fen-form', (e) => e.requestSubmit());
}

// A page of its own context, as a first visit: nothing kept by an earlier page.
async function openPage(browser, port, size, path = '/') {
  const page = await (await browser.createBrowserContext()).newPage();
  const touch = size.phone && browserName === 'chromium';
  await page.setViewport({ width: size.width, height: size.height, ...(touch && { isMobile: true, hasTouch: true }) });
  // The engine's answers, replaced by window.bestmoveAnswer when the test sets it.
  await page.evaluateOnNewDocument(() => {
    const Original = Worker;
    window.Worker = class extends Original {
      set onmessage(handler) {
        super.onmessage = (event) => handler(window.bestmoveAnswer && typeof event.data === 'string' && event.data.startsWith('bestmove')
          ? { data: `bestmove ${window.bestmoveAnswer}` } : event);
      }
      get onmessage() {
        return super.onmessage;
      }
    };
  });
  await page.goto(`http://127.0.0.1:${port}${path}`);
  return page;
}

const waitReady = (page) => page.waitForSelector('#engine[data-uciok-milliseconds]', WAIT);

// Where the page and its panel are scrolled: both stay at 0 while a game is played.
const scrolled = (page) => page.evaluate(() => [window.scrollY, document.querySelector('#panel').scrollTop]);

// The boxes that must be on the screen without scrolling, and those that are not.
async function offScreen(page, selectors, size) {
  const boxes = await page.$$eval(selectors.join(','), (elements) => elements.map((e) => {
    const box = e.getBoundingClientRect();
    return { name: e.id || e.tagName, top: box.top, left: box.left, bottom: box.bottom, right: box.right };
  }));
  return boxes.filter((b) => b.top < -0.5 || b.left < -0.5 || b.bottom > size.height + 0.5 || b.right > size.width + 0.5)
    .map((b) => `${b.name} at ${Math.round(b.left)},${Math.round(b.top)} to ${Math.round(b.right)},${Math.round(b.bottom)}`);
}

// The page at one size: the bar, the coordinates, a game, the analysis, the copy box.
async function layout(browser, port, size, shot) {
  const page = await openPage(browser, port, size);
  const name = `${size.width}x${size.height}`;
  // Every fault of the size is told, not only the first.
  const faults = [];
  const check = (condition, what) => condition || faults.push(what);
  try {
    await waitReady(page);
    const bar = await page.$eval('#eval-bar', (e) => ({ shown: getComputedStyle(e.firstElementChild).display !== 'none', now: e.getAttribute('aria-valuenow') }));
    check(!bar.shown && bar.now === null, `before any analysis the bar shows a score: ${JSON.stringify(bar)}`);
    const coords = await page.$eval('#board coords.files', (e) => ({ font: parseFloat(getComputedStyle(e).fontSize), z: Number(getComputedStyle(e).zIndex) || 0 }));
    const pieceZ = await page.$eval('cg-board piece', (e) => Number(getComputedStyle(e).zIndex) || 0);
    check(coords.font >= 11 && coords.z > pieceZ, `the file letters are ${coords.font} px at z-index ${coords.z}, the pieces at ${pieceZ}`);

    // Ten moves each at the lowest level (fewer when the engine's play ends
    // the game first): the page and the panel never scroll, the list keeps
    // the last move in view.
    await page.select('#strength', 'Beginner');
    await page.select('#movetime', '500');
    const chess = new Chess();
    for (let number = 1; number <= 10 && !chess.isGameOver(); number++) {
      const move = chess.moves({ verbose: true }).find((m) => !m.captured && m.piece !== 'k') ?? chess.moves({ verbose: true })[0];
      chess.move(move);
      await typeMove(page, move.lan);
      await waitMoves(page, chess.history().length + 1, `move ${number}`);
      const reply = (await moves(page)).at(-1);
      chess.move({ from: reply.slice(0, 2), to: reply.slice(2, 4), promotion: reply[4] });
      const [pageY, panelY] = await scrolled(page);
      check(pageY === 0 && panelY === 0, `after move ${number} the page is scrolled by ${pageY} px and the panel by ${panelY} px`);
      await page.evaluate(() => (window.scrollTo(0, 0), (document.querySelector('#panel').scrollTop = 0)));
      const seen = await page.$eval('#moves', (list) => {
        const box = list.querySelector('[aria-current]').getBoundingClientRect(), frame = list.getBoundingClientRect();
        return box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5;
      });
      check(seen, `after move ${number} the last move is out of the list's view`);
    }
    const list = await page.$eval('#moves', (e) => ({ top: e.scrollTop, overflows: e.scrollHeight > e.clientHeight }));
    check(!list.overflows || list.top > 0, 'the move list did not scroll to its last moves');
    await shot(page, `${name}-1-moves`);

    // Three lines beside the board and the status, all on the screen (as
    // many as there are moves, in a position of fewer; a search that ends by
    // itself, on a mate, stops short of depth 6).
    await page.select('#multipv', '3');
    await press(page, '#analyse');
    const count = Math.min(3, chess.moves().length);
    await page.waitForFunction((n) => [...document.querySelectorAll('#lines li')]
      .filter((li) => Number(li.dataset.depth) >= 6 || document.querySelector('#analysis-status').textContent.includes('complete')).length === n, WAIT, count);
    const outside = await offScreen(page, ['#board', '#status', '#lines li'], size);
    const [pageY, panelY] = await scrolled(page);
    check(outside.length === 0 && pageY === 0 && panelY === 0, `off the screen: ${outside.join('; ') || 'nothing'}; scrolled ${pageY}, ${panelY}`);
    check(count === 0 || await page.$eval('#eval-bar', (e) => !e.classList.contains('empty')), 'the bar shows no score while analysing');
    await shot(page, `${name}-2-analysis`);
    await press(page, '#analyse');

    // The copy box empties with a new game.
    await press(page, '#copy-pgn');
    check(await page.$eval('#copy-text', (e) => !e.hidden && e.value.includes('1. ')), 'Copy PGN shows no PGN');
    await press(page, '#new-game');
    await waitMoves(page, 0, 'a new game');
    const copied = await page.$eval('#copy-text', (e) => (e.hidden ? '' : e.value));
    check(copied === '', `after New game the copy box shows "${copied}"`);
    if (faults.length) throw new Error(faults.join('; '));
    return `${chess.history().length} plies unscrolled; board, status and ${count} lines in view`;
  } finally {
    await page.browserContext().close();
  }
}

// Castling rights as the FEN gives them but no rook for one: the right is
// cut, the board does not offer it, and the engine answers.
const ROOKLESS_RIGHTS = '4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1';
// Positions that the engine does not take, each refused in words.
const REFUSED = [
  ['the side not to move in check', '4k3/8/8/8/8/8/8/4R1K1 w - - 0 1'],
  ['kings side by side', '8/8/8/3kK3/8/8/8/8 w - - 0 1'],
  ['two white kings', '4k3/8/8/8/8/8/8/K3K3 w - - 0 1'],
  ['no black king', '8/8/8/8/8/8/8/4K3 w - - 0 1'],
  ['a pawn on the last rank', '3Pk3/8/8/8/8/8/8/4K3 w - - 0 1'],
];

async function deadEnds(browser, port, shot) {
  const page = await openPage(browser, port, SIZES[2]);
  try {
    await waitReady(page);
    await page.select('#strength', 'Beginner');
    await page.select('#movetime', '500');
    await newGameFromFen(page, ROOKLESS_RIGHTS);
    const fen = await page.$eval('#fen', (e) => e.value);
    check(fen === '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1', `the game from ${ROOKLESS_RIGHTS} has the FEN ${fen}`);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const box = await (await page.$('cg-board')).boundingBox();
    await page.mouse.click(box.x + 4.5 * box.width / 8, box.y + 7.5 * box.height / 8);
    await shot(page, 'castling-1-king');
    const dests = await page.$$eval('cg-board square.move-dest', (squares) => squares.map((s) => s.cgKey).sort());
    check(!dests.includes('g1') && dests.includes('c1'), `the king on e1 is offered "${dests.join(' ')}"; the status says "${await status(page)}"`);
    await typeMove(page, 'a1a2');
    await waitMoves(page, 2, 'a rook move and the reply');
    const chess = new Chess(fen);
    for (const move of await moves(page)) chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    await waitStatus(page, ['Quarn played'], 'the reply');

    for (const [what, refused] of REFUSED) {
      await newGameFromFen(page, refused);
      const error = await page.$eval('#fen-error', (e) => e.textContent);
      check(error.startsWith('That is not a valid FEN: '), `${what} (${refused}): the page says "${error}"`);
    }
    check((await moves(page)).length === 2, 'a refused FEN changed the game');

    // Answers that are no move: told in words, and Undo and New game go on.
    await page.evaluate(() => (window.bestmoveAnswer = '0000'));
    await press(page, '#new-game');
    await typeMove(page, 'e2e4');
    await waitStatus(page, ['found no move', 'Undo'], 'the engine answering 0000');
    await shot(page, 'answer-1-0000');
    await press(page, '#undo');
    await waitMoves(page, 0, 'Undo after 0000');
    await waitStatus(page, ['Your move'], 'Undo after 0000');
    await page.evaluate(() => (window.bestmoveAnswer = 'e2e4'));
    await typeMove(page, 'd2d4');
    await waitStatus(page, ['answered e2e4', 'not a legal move', 'New game'], 'the engine answering a move of the wrong side');
    await shot(page, 'answer-2-wrong-side');
    await page.evaluate(() => (window.bestmoveAnswer = null));
    await press(page, '#new-game');
    await typeMove(page, 'e2e4');
    await waitMoves(page, 2, 'a new game after the answers');
    return `${ROOKLESS_RIGHTS} played as ${fen}; ${REFUSED.length} positions refused; 0000 and a wrong side's move told`;
  } finally {
    await page.browserContext().close();
  }
}

// The engine's .wasm answered but never finished, then not found: the error
// box says which, and Try again starts the engine once the files are back.
async function loading(browser, isolated, shot) {
  const folder = mkdtempSync(join(tmpdir(), 'quarn-loading-'));
  cpSync(engineFolder, folder, { recursive: true });
  let stalling = true;
  const server = await Serve(folder, 0, isolated, (path) => stalling && path.endsWith('.wasm'));
  const page = await openPage(browser, server.address().port, SIZES[2], '/?load-timeout=3');
  const errorText = async () => {
    await page.waitForSelector('#engine-error:not([hidden])', WAIT);
    return page.$eval('#engine-error-text', (e) => e.textContent);
  };
  try {
    const stalled = await errorText();
    check(/^The engine did not load within 3 seconds\. .*, then try again\./.test(stalled), `a stalled .wasm: the error says "${stalled}"`);
    await shot(page, 'loading-1-stalled');
    stalling = false;
    for (const file of ['quarn-web.wasm', 'quarn-web-async.wasm']) rmSync(join(folder, file));
    await press(page, '#retry');
    const missing = await errorText();
    check(/not found.*, then try again\./.test(missing) && !missing.includes('connection'), `a missing .wasm: the error says "${missing}"`);
    await shot(page, 'loading-2-not-found');
    cpSync(engineFolder, folder, { recursive: true });
    await press(page, '#retry');
    await waitReady(page);
    return `"${stalled}"; "${missing}"`;
  } finally {
    await page.browserContext().close();
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

let browserName;
const passed = await runPageParts({
  browsers, engineFolder, output,
  runName: (name, isolated) => `${name}${isolated ? '' : '-not-isolated'}`, shotName: (run, step) => `${run}-dead-ends-${step}`,
  parts: ({ browser, name, isolated, port, shot }) => {
    browserName = name;
    return [...SIZES.map((size) => [`${size.width}x${size.height}`, () => layout(browser, port, size, shot)]),
      ['dead ends', () => deadEnds(browser, port, shot)], ['loading', () => loading(browser, isolated, shot)]];
  },
});
process.exit(passed ? 0 : 1);
