// The demo page's looks in real browsers, driven by puppeteer-core, with and
// without the cross-origin isolation headers, at 1280x800, 390x844 and
// 844x390: the opening named after a few moves and after a transposition;
// no sound before the person's first key, then the sound of the engine's
// move and of the person's moves, a capture, a check, a mate and a
// resignation, none when muted and the mute kept after a reload; the
// coordinates' size, place and
// contrast on both colours of square; the light and the dark theme's colours
// as the system asks, with readable text in both. The person plays both
// sides by changing "You play" before the engine answers. Screenshots in both
// themes go to the output folder.
// Usage: node looks-browser-test.mjs ENGINE_FOLDER OUTPUT_FOLDER [chromium] [firefox]   (both by default;
// SIZE=desktop, phone or landscape runs that size alone)
import { mkdirSync } from 'node:fs';
import { runPageTest } from './page-runs.mjs';

const [engineFolder, output, ...chosen] = process.argv.slice(2);
const browsers = chosen.length ? chosen : ['chromium', 'firefox'];
mkdirSync(output, { recursive: true });
// Waits are for the engine's start and its move, never measured.
const WAIT = { timeout: 60000 };
// The page's background in each theme, as theme.css sets it.
const BACKGROUND = { light: 'rgb(244, 241, 234)', dark: 'rgb(28, 27, 25)' };
// chessground's brown board: its light squares, and the dark ones as its
// picture draws them, the light colour under black at 20 %.
const SQUARES = [[240, 217, 181], [192, 174, 145]];

function check(condition, what) {
  if (!condition) throw new Error(what);
}

const pageMoves = (page) => page.$eval('#moves', (e) => (e.dataset.uci || '').split(' ').filter(Boolean));
const sounds = (page) => page.$eval('#mute', (e) => ({ last: e.dataset.lastSound ?? null, played: Number(e.dataset.played ?? 0) }));

// WCAG's contrast ratio of two [r, g, b] colours.
function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, bl] = rgb.map((c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

async function waitMoves(page, count, what) {
  await page.waitForFunction((n) => (document.querySelector('#moves').dataset.uci || '').split(' ').filter(Boolean).length === n, WAIT, count)
    .catch(async () => { throw new Error(`${what}: the game has the moves "${(await pageMoves(page)).join(' ')}", not ${count}`); });
}

async function typeMove(page, move) {
  await page.$eval('#move-input', (e) => (e.value = ''));
  await page.type('#move-input', move);
  await page.keyboard.press('Enter');
}

async function newGameFromFen(page, fen) {
  await page.$eval('#fen', (e, value) => (e.value = value), fen);
  await page.click('#fen-form button[type=submit]');
}

// Plays moves (SAN) for both sides, from the side to move: "You play" turns
// to the mover before each, which stops the engine's search for it.
async function playBoth(page, moves) {
  for (const move of moves.split(' ')) {
    const turn = (await page.$eval('#fen', (e) => e.value)).split(' ')[1];
    await page.select('#side', turn);
    const before = (await pageMoves(page)).length;
    await typeMove(page, move);
    await waitMoves(page, before + 1, move);
  }
}

// The sound a move asks for from its SAN and the status after it.
function soundOf(san, status) {
  if (/[#]|Checkmate|Draw/.test(san + status)) return 'end';
  return san.includes('+') ? 'check' : san.includes('x') ? 'capture' : 'move';
}

// The text and background colours of the page's parts in the theme shown,
// the hidden ones shown for the look (the error box, the clocks, a line of
// analysis), with the background each stands on.
function colours() {
  const rgb = (text) => text.match(/[\d.]+/g).map(Number);
  const ground = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const colour = rgb(getComputedStyle(e).backgroundColor);
      if (colour.length < 4 || colour[3] > 0) return colour.slice(0, 3);
    }
    return [255, 255, 255];
  };
  const $ = (id) => document.getElementById(id);
  $('engine-error').hidden = false;
  $('engine-error-text').textContent = 'The engine stopped.';
  $('clocks').hidden = false;
  const line = document.createElement('li');
  line.innerHTML = '<span class="score">+0.30</span><span class="depth">d12</span><span class="san">e4 e5</span>';
  $('lines').append(line);
  const selectors = ['#status', '#new-game', '#mute', '#side', '#fen', '#opening', '#engine', '#moves .number', '#moves button',
    '#moves button[aria-current]', '#analysis-status', '#lines .score', '#lines .depth', '#engine-error-text', '#retry',
    '#settings > label', '.clock .who', '.clock .time', '#analysis h2'];
  const found = selectors.map((selector) => [selector, document.querySelector(selector)]).filter(([, e]) => e && e.textContent !== '');
  const result = found.map(([selector, e]) => ({ selector, text: rgb(getComputedStyle(e).color).slice(0, 3), ground: ground(e) }));
  const body = getComputedStyle(document.body).backgroundColor;
  $('engine-error').hidden = true;
  $('clocks').hidden = true;
  line.remove();
  return { body, parts: result };
}

// The theme's background, and text that reads on its ground (4.5:1).
async function checkTheme(page, theme) {
  const { body, parts } = await page.evaluate(colours);
  check(body === BACKGROUND[theme], `the ${theme} theme's page is ${body}, not ${BACKGROUND[theme]}`);
  check(parts.length >= 15, `only ${parts.map((p) => p.selector).join(' ')} found`);
  for (const { selector, text, ground } of parts) {
    const ratio = contrast(text, ground);
    check(ratio >= 4.5, `${theme}: ${selector} is rgb(${text}) on rgb(${ground}), contrast ${ratio.toFixed(2)}`);
  }
}

// The coordinates: 11 px or more, above the pieces, each inside its own
// square at its edge (the ranks at the left, the files at the bottom), and
// dark enough against both colours of square.
async function checkCoordinates(page) {
  const found = await page.evaluate(() => {
    const board = document.querySelector('#board cg-board').getBoundingClientRect();
    const black = document.querySelector('#board coords.ranks').classList.contains('black');
    const size = board.width / 8;
    const coords = [...document.querySelectorAll('#board coords coord')].map((e) => {
      // The glyphs' box: the element spans the whole row or column.
      const range = document.createRange();
      range.selectNodeContents(e);
      const box = range.getBoundingClientRect();
      const style = getComputedStyle(e);
      const rank = /\d/.test(e.textContent);
      const index = rank ? Number(e.textContent) - 1 : e.textContent.toLowerCase().charCodeAt(0) - 97;
      const column = rank ? 0 : black ? 7 - index : index;
      const row = rank ? (black ? index : 7 - index) : 7;
      const square = { left: board.left + column * size, top: board.top + row * size };
      // The box has the font's descent below the letters' ink: 2 px of grace.
      const inside = box.left >= square.left && box.right <= square.left + size && box.top >= square.top && box.bottom <= square.top + size + 2;
      return { text: e.textContent, font: parseFloat(style.fontSize), colour: style.color.match(/\d+/g).slice(0, 3).map(Number), inside };
    });
    const z = (selector) => Number(getComputedStyle(document.querySelector(selector)).zIndex) || 0;
    return { coords, coordsZ: z('#board coords'), pieceZ: z('cg-board piece') };
  });
  check(found.coords.length === 16, `${found.coords.length} coordinates`);
  check(found.coordsZ > found.pieceZ, `the coordinates at z-index ${found.coordsZ}, the pieces at ${found.pieceZ}`);
  for (const { text, font, colour, inside } of found.coords) {
    check(font >= 11, `the coordinate ${text} is ${font} px`);
    check(inside, `the coordinate ${text} is not inside its square`);
    for (const square of SQUARES) check(contrast(colour, square) >= 4.5, `the coordinate ${text} rgb(${colour}) on rgb(${square})`);
  }
  return found.coords[0].font;
}

// The opening's line after the moves played for both sides.
async function checkOpening(page, moves, wanted) {
  await page.select('#side', 'w');
  await page.click('#new-game');
  await playBoth(page, moves);
  await page.waitForFunction((t) => document.querySelector('#opening').textContent === t, WAIT, wanted)
    .catch(async () => { throw new Error(`after ${moves} the opening is "${await page.$eval('#opening', (e) => e.textContent)}", not "${wanted}"`); });
}

// The person's move from fen sounds as wanted, or not at all when muted.
async function checkSound(page, fen, move, wanted) {
  await page.select('#side', fen.split(' ')[1]);
  await newGameFromFen(page, fen);
  const before = await sounds(page);
  await typeMove(page, move);
  await waitMoves(page, 1, `${move} from ${fen}`);
  const after = await sounds(page);
  if (wanted === null) check(after.played === before.played, `a muted ${move} played ${after.last}`);
  else check(after.played === before.played + 1 && after.last === wanted, `${move} from ${fen} played ${after.last} (${after.played - before.played} sounds), not ${wanted}`);
}

// Sounds: none for the engine's first move before any key; then the
// person's move, the engine's answer, a capture, a check, a mate and a
// resignation; none
// when muted, and the mute kept over a reload.
async function checkSounds(page) {
  await page.select('#movetime', '500');
  await page.select('#side', 'b');
  await waitMoves(page, 1, "the engine's first move");
  check((await sounds(page)).played === 0, 'a sound before the person touched the page');
  await typeMove(page, 'Nf6');
  await waitMoves(page, 3, "the engine's second move");
  const san = await page.$eval('#moves button[data-ply="3"]', (e) => e.textContent);
  const engine = await sounds(page);
  const wanted = soundOf(san, await page.$eval('#status', (e) => e.textContent));
  check(engine.played === 2 && engine.last === wanted, `Nf6 and the engine's ${san} played ${engine.played} sounds, the last ${engine.last}, not ${wanted}`);
  await page.select('#movetime', '10000');
  await checkSound(page, '4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1', 'exd5', 'capture');
  await checkSound(page, '4k3/8/8/8/8/8/8/R3K3 w - - 0 1', 'Ra8+', 'check');
  await checkSound(page, '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1', 'Ra8#', 'end');
  await newGameFromFen(page, '4k3/8/8/8/8/8/8/R3K3 w - - 0 1');
  const before = await sounds(page);
  await page.click('#resign');
  const resigned = await sounds(page);
  check(resigned.played === before.played + 1 && resigned.last === 'end', `a resignation played ${resigned.last}`);
  await page.click('#mute');
  await checkSound(page, '4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1', 'exd5', null);
  await page.reload();
  await page.waitForSelector('#engine[data-uciok-milliseconds]', WAIT);
  check(await page.$eval('#mute', (e) => e.getAttribute('aria-pressed')) === 'true', 'the mute was lost in the reload');
  await checkSound(page, '4k3/8/8/8/8/8/8/R3K3 w - - 0 1', 'Ra8+', null);
}

// The system's theme as the browser tells the page: firefox by a setting
// at its start (0 dark, 1 light), chromium by emulation on each page.
const FIREFOX_THEME = { light: 1, dark: 0 };
async function useTheme(page, name, theme) {
  if (name === 'chromium') await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: theme }]);
}

// In the light theme, all of it; in the dark one, its colours, the
// coordinates and an opening named.
async function runChecks(page, theme, shot) {
  await page.waitForSelector('#engine[data-uciok-milliseconds]', WAIT);
  const font = await checkCoordinates(page);
  if (theme === 'light') {
    await checkSounds(page);
    await checkOpening(page, 'e4 c5', 'B20: Sicilian Defense');
    // The Nimzo-Indian by the English Opening's move order.
    await checkOpening(page, 'c4 e6 Nc3 Nf6 d4 Bb4', 'E20: Nimzo-Indian Defense');
  } else {
    await checkOpening(page, 'd4 Nf6 c4 e6 Nc3 Bb4', 'E20: Nimzo-Indian Defense');
    await checkCoordinates(page);
  }
  await checkTheme(page, theme);
  await shot(theme);
  return `coordinates ${font} px`;
}

let passed = true;
for (const theme of ['light', 'dark']) {
  passed = await runPageTest({
    what: `looks ${theme}`, engineFolder, output, browsers,
    firefoxPrefs: { 'layout.css.prefers-color-scheme.content-override': FIREFOX_THEME[theme] },
    prepare: (page, name) => useTheme(page, name, theme),
    test: (page, shot) => runChecks(page, theme, async (step) => {
      // The pieces at rest (a move's slide is no look of the page), the opening in view.
      await page.waitForFunction(() => !document.querySelector('#board piece.anim'), WAIT);
      await shot(page, `looks-${step}`, '#opening');
    }),
  }) && passed;
}
process.exit(passed ? 0 : 1);
