// The demo page in real browsers, driven by puppeteer-core as a person uses
// it, served with the cross-origin isolation headers and without, from the
// engine's package folder:
// - at 1280x800 and at 390x844: games as White and as Black by clicks and
//   by a typed move, undo, a change of level, the engine's opening at a
//   level from the package's book, an under-promotion and a game
//   to mate from FENs, a FEN that is refused, a move of the list clicked and
//   that position analysed with 3 lines, then Stop; a Chess960 game by its
//   number with the king dragged onto its rook, and one from a FEN where the
//   engine castles, with their PGN tags; every engine move checked against
//   chess.js (chessops in Chess960) and the board against the moves;
// - at 390x844 first: the board fits the width and a move is played by touch;
// - with the engine's .wasm files missing: a readable error, and Try again
//   starts the engine once they are back; an engine that stops on a fault
//   in a game: the error, and Try again goes on with the game.
// Screenshots of each step go to the output folder.
// Usage: node browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default)
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Chess } from 'chess.js';
import { Chess as Position, fen as chessFen, makeSquare, parseUci } from 'chessops';
import { Start_Moves } from '../test/book.mjs';
import { runPageParts } from './page-runs.mjs';
import { Serve } from './serve.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
const bookMoves = Start_Moves(readFileSync(join(engineFolder, 'book.bin')));
mkdirSync(output, { recursive: true });
// Waits are for the engine's moves and searches, never measured: long
// enough for a busy machine.
const WAIT = { timeout: 60000 };

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// The pieces on chessground's board, as chess.js names them: "e4" -> "wp".
async function boardPieces(page) {
  return page.$$eval('cg-board piece', (pieces) =>
    Object.fromEntries(pieces.filter((p) => !p.classList.contains('ghost'))
      .map((p) => [p.cgKey, (p.classList.contains('white') ? 'w' : 'b') + { pawn: 'p', knight: 'n', bishop: 'b', rook: 'r', queen: 'q', king: 'k' }[p.classList[1]]])));
}

// Checks that the board shows pieces ({ e4: 'wp' }) once it has stopped moving them.
async function expectPieces(page, expected, what, fen) {
  await page.waitForFunction(() => !document.querySelector('cg-board piece.anim, cg-board piece.fading'), WAIT);
  const shown = await boardPieces(page);
  const text = (pieces) => JSON.stringify(Object.entries(pieces).sort());
  check(text(shown) === text(expected), `${what}: the board shows ${text(shown)}, not ${fen}`);
}

async function expectBoard(page, chess, what) {
  const expected = {};
  for (const row of chess.board()) for (const p of row) if (p) expected[p.square] = p.color + p.type;
  await expectPieces(page, expected, what, chess.fen());
}

// Resolves once the page has drawn a frame, in which chessground looks at
// what the pointer did.
function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The middle of a square on the page, on a board of either orientation.
async function squareCentre(page, square) {
  // In view, and a frame later, so that chessground has seen the scroll.
  await page.$eval('#board', (e) => e.scrollIntoView({ block: 'nearest' }));
  await nextFrame(page);
  const box = await (await page.$('cg-board')).boundingBox();
  const black = await page.$eval('#board', (e) => e.classList.contains('orientation-black'));
  let file = square.charCodeAt(0) - 97, rank = Number(square[1]) - 1;
  if (black) [file, rank] = [7 - file, 7 - rank];
  return { x: box.x + (file + 0.5) * box.width / 8, y: box.y + (7.5 - rank) * box.height / 8 };
}

// Clicks (or taps) the middle of a square.
async function clickSquare(page, square, touch = false) {
  const { x, y } = await squareCentre(page, square);
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// Drags the piece on from to the square to, by mouse or by touch, a frame
// for each step: chessground starts a drag only once a frame has seen the
// pointer move.
async function dragPiece(page, from, to, touch = false) {
  const start = await squareCentre(page, from);
  const end = await squareCentre(page, to);
  const steps = [0.25, 0.5, 0.75, 1].map((t) => [start.x + t * (end.x - start.x), start.y + t * (end.y - start.y)]);
  let finger = null;
  if (touch) finger = await page.touchscreen.touchStart(start.x, start.y);
  else {
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
  }
  for (const [x, y] of steps) {
    await (touch ? finger.move(x, y) : page.mouse.move(x, y));
    await nextFrame(page);
  }
  await (touch ? finger.end() : page.mouse.up());
}

async function moveOnBoard(page, move, touch = false) {
  await clickSquare(page, move.slice(0, 2), touch);
  await clickSquare(page, move.slice(2, 4), touch);
}

async function pageMoves(page) {
  const text = await page.$eval('#moves', (e) => e.dataset.uci || '');
  return text ? text.split(' ') : [];
}

// Waits until the game has count moves.
async function waitMoves(page, count, what) {
  await page.waitForFunction((n) => (document.querySelector('#moves').dataset.uci || '').split(' ').filter(Boolean).length === n, WAIT, count)
    .catch(async () => {
      throw new Error(`${what}: after ${WAIT.timeout / 1000} s the game has the moves "${(await pageMoves(page)).join(' ')}", not ${count}`);
    });
}

// Waits until the game has count moves, then replays them with chess.js
// from fen (which throws on an illegal move) and checks the board.
async function expectGame(page, fen, count, what) {
  await waitMoves(page, count, what);
  const chess = new Chess(fen);
  const moves = await pageMoves(page);
  for (const move of moves) {
    try {
      chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    } catch {
      throw new Error(`${what}: ${move} is not legal after ${moves.slice(0, moves.indexOf(move)).join(' ')}`);
    }
  }
  await expectBoard(page, chess, what);
  return { chess, moves };
}

async function status(page) {
  return page.$eval('#status', (e) => e.textContent);
}

async function newGameFromFen(page, fen) {
  await page.$eval('#fen', (e, value) => (e.value = value), fen);
  await page.click('#fen-form button[type=submit]');
}

async function waitReady(page) {
  await page.waitForSelector('#engine[data-uciok-milliseconds]', WAIT);
  return page.$eval('#engine', (e) => ({ ms: Number(e.dataset.uciokMilliseconds), text: e.textContent }));
}

// Opens the page and collects what it reports as wrong.
// A page of its own context, as a first visit: nothing kept by an earlier page.
async function openPage(browser, port, viewport) {
  const page = await (await browser.createBrowserContext()).newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  page.on('response', (response) => response.status() >= 400 && problems.push(response.status() + ' ' + response.url()));
  await page.setViewport(viewport);
  await page.goto(`http://127.0.0.1:${port}/`);
  return { page, problems };
}

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const PROMOTION = '4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1';
// Kb6 leaves Black one move, Kb8, and Rh8 mates.
const MATE_IN_TWO = 'k7/8/2K5/8/8/8/8/7R w - - 0 1';

// Chess960 746 (RKNNBBQR): once its knights are out, White's king on b1
// castles by taking its rook on a1 and stands on c1, the rook on d1.
const CHESS960_NUMBER = 746;
const CHESS960_START = 'rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w HAha - 0 1';
// Black's one mate: castling queenside, king to c8 and rook to d8.
const CASTLING_MATE = 'rk6/8/8/8/8/8/2P1P3/2RKR3 b a - 0 1';

// Waits until a Chess960 game has count moves, replays them from fen with
// chessops (castling as the king taking its rook) and checks the board.
async function expectChess960(page, fen, count, what) {
  await waitMoves(page, count, what);
  const position = Position.fromSetup(chessFen.parseFen(fen).unwrap()).unwrap();
  const moves = await pageMoves(page);
  for (const [index, text] of moves.entries()) {
    const move = parseUci(text);
    check(position.dests(move.from).has(move.to), `${what}: ${text} is not legal after ${moves.slice(0, index).join(' ')}`);
    position.play(move);
  }
  const expected = {};
  for (const square of position.board.occupied) {
    const piece = position.board.get(square);
    expected[makeSquare(square)] = piece.color[0] + (piece.role === 'knight' ? 'n' : piece.role[0]);
  }
  await expectPieces(page, expected, what, chessFen.makeFen(position.toSetup()));
  return moves;
}

async function pgnText(page) {
  await page.click('#copy-pgn');
  return page.$eval('#copy-text', (e) => e.value);
}

// A Chess960 game by its number: two knight moves, then the king dragged
// onto its rook; then one from a FEN where the engine mates by castling.
// Each shows king and rook where castling puts them and says so in its PGN.
async function chess960Games(page, shot, size, touch) {
  await page.select('#side', 'w');
  await page.select('#strength', 'Beginner');
  await page.$eval('#chess960-number', (e, value) => (e.value = value), String(CHESS960_NUMBER));
  await page.click('#chess960-form button[type=submit]');
  await expectChess960(page, CHESS960_START, 0, `Chess960 ${CHESS960_NUMBER}`);
  const shown = await page.$eval('#variant', (e) => (e.hidden ? '' : e.textContent));
  check(shown === `Chess960, start position ${CHESS960_NUMBER}`, `the game is "${shown}"`);
  check((await page.$eval('#fen', (e) => e.value)) === CHESS960_START, 'the FEN field does not show the Chess960 start');
  await moveOnBoard(page, 'd1e3', touch);
  await expectChess960(page, CHESS960_START, 2, 'Ne3 and the reply');
  await moveOnBoard(page, 'c1b3', touch);
  await expectChess960(page, CHESS960_START, 4, 'Nb3 and the reply');
  await dragPiece(page, 'b1', 'a1', touch);
  const moves = await expectChess960(page, CHESS960_START, 6, 'the king dragged onto its rook, and the reply');
  check(moves[4] === 'b1a1', `the castling went to the engine as ${moves[4]}`);
  const pieces = await boardPieces(page);
  check(pieces.c1 === 'wk' && pieces.d1 === 'wr' && !pieces.a1 && !pieces.b1, `after O-O-O the board shows ${JSON.stringify(pieces)}`);
  check((await page.$eval('#moves', (e) => e.textContent)).includes('O-O-O'), 'the list does not say O-O-O');
  await shot(page, `${size}-7-chess960-castled`);
  let pgn = await pgnText(page);
  for (const part of ['[Variant "Chess960"]', '[SetUp "1"]', `[FEN "${CHESS960_START}"]`, ' 3. O-O-O ']) check(pgn.includes(part), `the PGN has no ${part}: ${pgn}`);

  // The engine castles as the king taking its rook; the page shows king and rook on their squares.
  await page.select('#strength', 'full');
  await newGameFromFen(page, CASTLING_MATE);
  await expectChess960(page, CASTLING_MATE, 1, 'the engine mating by castling');
  check((await pageMoves(page))[0] === 'b8a8', `the engine played ${(await pageMoves(page))[0]}`);
  const mated = await boardPieces(page);
  check(mated.c8 === 'bk' && mated.d8 === 'br' && !mated.a8 && !mated.b8, `after the engine's O-O-O the board shows ${JSON.stringify(mated)}`);
  check((await status(page)) === 'Checkmate: Black wins.', `at the mate the status says "${await status(page)}"`);
  pgn = await pgnText(page);
  for (const part of ['[Variant "Chess960"]', '[SetUp "1"]', `[FEN "${CASTLING_MATE}"]`, '1... O-O-O# 0-1']) check(pgn.includes(part), `the PGN has no ${part}: ${pgn}`);
  await shot(page, `${size}-8-chess960-mate`);

  // A standard game again.
  await page.click('#new-game');
  await expectGame(page, START, 0, 'a standard game after Chess960');
  check(await page.$eval('#variant', (e) => e.hidden), 'a standard game says it is Chess960');
}

// The games and the analysis, on a page whose engine is ready, at the start
// position; the screenshots' names begin with size. Returns the lines of the analysis.
async function playThrough(page, shot, size) {
  // As White at the lowest level: a move by clicks, one typed, undo by key.
  await page.select('#strength', 'Beginner');
  await moveOnBoard(page, 'e2e4');
  let game = await expectGame(page, START, 2, '1.e4 and the reply');
  check(game.moves[0] === 'e2e4', `the first move is ${game.moves[0]}`);
  check((await status(page)).startsWith('Quarn played 1... '), `the status says "${await status(page)}"`);
  const typed = game.chess.moves()[0];
  await page.type('#move-input', typed);
  await page.keyboard.press('Enter');
  game = await expectGame(page, START, 4, `the typed move ${typed} and the reply`);
  await page.click('h1');
  await page.keyboard.press('u');
  game = await expectGame(page, START, 2, 'undo');

  // A rating at the lowest end of the engine's range, from its options.
  await page.select('#strength', 'rating');
  await page.focus('#elo');
  await page.keyboard.press('Home');
  const range = await page.$eval('#elo', (e) => ({ min: Number(e.min), max: Number(e.max), value: e.value }));
  const shownRating = await page.$eval('#elo-value', (e) => e.value);
  check(range.min > 0 && range.max > range.min && Number(range.value) === range.min && shownRating === String(range.min),
    `the rating slider is ${JSON.stringify(range)} and shows ${shownRating}`);
  await moveOnBoard(page, game.chess.moves({ verbose: true })[0].lan);
  game = await expectGame(page, START, 4, 'a move at the lowest rating');
  await shot(page, `${size}-2-white`);

  // As Black: the board turns, the engine opens from its book, a reply by clicks.
  await page.select('#strength', 'Beginner');
  await page.select('#side', 'b');
  await page.click('#new-game');
  game = await expectGame(page, START, 1, 'the engine opening as White');
  check(bookMoves.includes(game.moves[0]), `the engine opened ${game.moves[0]}, none of its book's ${bookMoves.join(' ')}`);
  check(await page.$eval('#board', (e) => e.classList.contains('orientation-black')), 'the board does not show Black at the bottom');
  await moveOnBoard(page, game.chess.moves({ verbose: true })[0].lan);
  game = await expectGame(page, START, 3, 'a move as Black and the reply');
  await shot(page, `${size}-3-black`);

  // A move of the list shows its position; that position analysed with 3 lines, then Stop.
  await page.click('#moves button[data-ply="1"]');
  check((await status(page)).startsWith('Showing the position after 1. '), `the status says "${await status(page)}"`);
  const first = new Chess(START);
  first.move(game.moves[0]);
  await expectBoard(page, first, 'the position after the first move');
  await page.select('#multipv', '3');
  await page.click('#analyse');
  // A depth's three lines arrive one by one: read them once all three are of one depth.
  await page.waitForFunction(() => {
    const depths = [...document.querySelectorAll('#lines li')].map((li) => Number(li.dataset.depth));
    return depths.length === 3 && depths[0] >= 6 && depths.every((depth) => depth === depths[0]);
  }, WAIT);
  const lines = await page.$$eval('#lines li', (items) => items.map((li) => ({ uci: li.dataset.uci.split(' '), text: [...li.children].map((part) => part.textContent).join(' ') })));
  for (const line of lines) {
    const chess = new Chess(first.fen());
    for (const move of line.uci) chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  }
  check(new Set(lines.map((line) => line.uci[0])).size === 3, `the 3 lines do not start with 3 moves: ${lines.map((l) => l.text).join(' | ')}`);
  check(!(await page.$eval('#eval-bar', (e) => e.getAttribute('aria-valuetext'))).startsWith('no'), 'the evaluation bar shows nothing');
  await shot(page, `${size}-4-analysis`);
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#analysis-status').textContent.startsWith('Stopped at depth'), WAIT);
  check((await page.$$('#lines li')).length === 3, 'the lines went away after Stop');
  await page.keyboard.press('End');
  check((await status(page)).startsWith('Quarn played'), `after End the status says "${await status(page)}"`);

  // Under-promotion from a FEN: the choice, a knight, the SAN.
  await page.select('#side', 'w');
  await newGameFromFen(page, 'not a position');
  check((await page.$eval('#fen-error', (e) => e.textContent)).startsWith('That is not a valid FEN'), 'a bad FEN gave no error');
  await newGameFromFen(page, PROMOTION);
  await moveOnBoard(page, 'b7b8');
  await page.waitForSelector('#promotion[open]', WAIT);
  await shot(page, `${size}-5-promotion`);
  await page.click('#promotion button[value="n"]');
  game = await expectGame(page, PROMOTION, 2, 'b8=N and the reply');
  check(game.moves[0] === 'b7b8n', `the promotion was ${game.moves[0]}`);
  check((await page.$eval('#moves', (e) => e.textContent)).includes('b8=N'), 'the list does not say b8=N');

  // A game to mate from a FEN, its result, the PGN; analysis has nothing to do.
  await newGameFromFen(page, MATE_IN_TWO);
  await moveOnBoard(page, 'c6b6');
  await expectGame(page, MATE_IN_TWO, 2, '1.Kb6 Kb8');
  await moveOnBoard(page, 'h1h8');
  await expectGame(page, MATE_IN_TWO, 3, '2.Rh8#');
  check((await status(page)) === 'Checkmate: White wins.', `at the mate the status says "${await status(page)}"`);
  await page.click('#copy-pgn');
  const pgn = await page.$eval('#copy-text', (e) => e.value);
  for (const part of ['[Result "1-0"]', `[FEN "${MATE_IN_TWO}"]`, '2. Rh8# 1-0']) check(pgn.includes(part), `the PGN has no ${part}: ${pgn}`);
  await page.click('#analyse');
  check((await page.$eval('#analysis-status', (e) => e.textContent)).startsWith('The game is over'), 'analysis at the mate');
  await page.click('#analyse');
  await shot(page, `${size}-6-mate`);
  return lines;
}

async function desktop(browser, port, isolated, shot) {
  const { page, problems } = await openPage(browser, port, { width: 1280, height: 800 });
  try {
    const started = await waitReady(page);
    check((await page.evaluate(() => crossOriginIsolated)) === isolated, `crossOriginIsolated is not ${isolated}`);
    check(started.text.includes(isolated ? 'shared ring' : 'Asyncify'), `the engine line says "${started.text}"`);
    await shot(page, 'desktop-1-start');
    const lines = await playThrough(page, shot, 'desktop');
    await chess960Games(page, shot, 'desktop', false);

    // The package's interface in the page: quit ends the engine with status 1.
    const exit = await page.evaluate(async () => {
      const engine = await (await import('/engine/quarn.mjs')).startEngine();
      engine.send('uci');
      return engine.quit();
    });
    check(exit === 1, `quit ended the engine with ${exit}`);
    check(problems.length === 0, `the page reported: ${problems.join('; ')}`);
    return `ready ${started.ms} ms after the engine's start; ${lines.length} lines: ${lines[0].text}`;
  } finally {
    await page.browserContext().close();
  }
}

async function phone(browser, port, name, shot) {
  // Touch where puppeteer gives it (chromium), clicks elsewhere.
  const touch = name === 'chromium';
  const { page, problems } = await openPage(browser, port, { width: 390, height: 844, ...(touch && { isMobile: true, hasTouch: true }) });
  try {
    await waitReady(page);
    const box = await (await page.$('#board')).boundingBox();
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    check(box.x >= 0 && box.x + box.width <= 390 && box.width >= 300 && width <= 390, `the board is ${JSON.stringify(box)} in a page ${width} px wide`);
    const font = await page.$eval('#status', (e) => parseFloat(getComputedStyle(e).fontSize));
    check(font >= 14, `the status text is ${font} px`);
    await page.select('#strength', 'Beginner');
    await moveOnBoard(page, 'd2d4', touch);
    await expectGame(page, START, 2, `1.d4 by ${touch ? 'touch' : 'clicks'} and the reply`);
    await shot(page, 'phone-1-reply');
    await page.click('#new-game');
    await expectGame(page, START, 0, 'a new game');
    await playThrough(page, (page, step) => shot(page, step, true), 'phone');
    await chess960Games(page, (page, step) => shot(page, step, true), 'phone', touch);
    check(problems.length === 0, `the page reported: ${problems.join('; ')}`);
    return `board ${Math.round(box.width)} px wide; ${touch ? 'touch' : 'clicks'}`;
  } finally {
    await page.browserContext().close();
  }
}

// The page on a copy of the engine's folder without its .wasm files: the
// error; then the files back and Try again. Where the package tells the
// page that its engine has ended (engine.exited), an engine that stops on a
// fault in the middle of a game: the error, and Try again goes on with the game.
async function engineErrors(browser, isolated, shot) {
  const folder = mkdtempSync(join(tmpdir(), 'quarn-missing-'));
  cpSync(engineFolder, folder, { recursive: true });
  const wasm = readdirSync(engineFolder).filter((file) => file.startsWith('quarn-web') && file.endsWith('.wasm'));
  for (const file of wasm) rmSync(join(folder, file));
  const server = await Serve(folder, 0, isolated);
  const page = await (await browser.createBrowserContext()).newPage();
  // The page's workers, for the fault below.
  await page.evaluateOnNewDocument(() => {
    const Original = Worker;
    window.Worker = class extends Original {
      constructor(...what) {
        super(...what);
        (window.pageWorkers ??= []).push(this);
      }
    };
  });
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const errorText = async () => {
    await page.waitForSelector('#engine-error:not([hidden])', { timeout: 90000 });
    return page.$eval('#engine-error-text', (e) => e.textContent);
  };
  try {
    const missing = await errorText();
    check(/^The engine .*, then try again\./.test(missing), `the error says "${missing}"`);
    await clickSquare(page, 'e2');
    check((await page.$$('cg-board square.move-dest')).length === 0, 'the board offers moves without an engine');
    await shot(page, 'missing-1-error');
    for (const file of wasm) copyFileSync(join(engineFolder, file), join(folder, file));
    await page.click('#retry');
    await waitReady(page);
    check(await page.$eval('#engine-error', (e) => e.hidden), 'the error stays after Try again');
    await shot(page, 'missing-2-again');
    await page.select('#strength', 'Beginner');
    await moveOnBoard(page, 'e2e4');
    await expectGame(page, START, 2, '1.e4 before the fault');
    await page.evaluate(() => window.pageWorkers.at(-1).dispatchEvent(new ErrorEvent('error', { message: 'a fault made by the test' })));
    const stopped = await errorText();
    check(stopped.startsWith('The engine stopped') && stopped.includes('a fault made by the test'), `after the fault the error says "${stopped}"`);
    await shot(page, 'stopped-1-error');
    await page.click('#retry');
    await waitReady(page);
    const game = await expectGame(page, START, 2, 'the game after Try again');
    await moveOnBoard(page, game.chess.moves({ verbose: true })[0].lan);
    await expectGame(page, START, 4, 'a move after Try again');
    await shot(page, 'stopped-2-again');
    return `"${missing}"; "${stopped}"`;
  } finally {
    await page.browserContext().close();
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

const passed = await runPageParts({
  browsers, engineFolder, output,
  parts: ({ browser, name, isolated, port, shot }) => [['1280x800', () => desktop(browser, port, isolated, shot)],
    ['390x844', () => phone(browser, port, name, shot)],
    ['engine errors', () => engineErrors(browser, isolated, shot)]],
});
process.exit(passed ? 0 : 1);
