// The demo page: a person plays and analyses against the engine. This file
// joins the parts to the page's controls; play.mjs keeps the game and the
// analysis, engine-session.mjs the engine.
import { fillTimeControls } from './clock-view.mjs';
import { EngineSession } from './engine-session.mjs';
import { Keeper } from './kept.mjs';
import { bindKeys } from './keys.mjs';
import { writePgn } from './pgn-io.mjs';
import { Play } from './play.mjs';
import { Strength } from './strength.mjs';

const $ = (id) => document.getElementById(id);

fillTimeControls($('time-control'), location.href);
const strength = new Strength($('strength'), $('elo-row'), $('elo'), $('elo-value'));
let play = null;
let keeper = null;
let shownState = null;

// The engine's state on the page: the error with its Try again button, or
// how soon it was ready and which input path it got.
function engineChanged() {
  const { state, error } = session;
  $('engine-error').hidden = state !== 'failed';
  $('engine-error-text').textContent = error ?? '';
  $('retry').disabled = state === 'starting';
  if (state === 'ready') {
    const path = session.isolated ? 'shared ring (cross-origin isolated)' : 'Asyncify (not isolated)';
    $('engine').textContent = `Engine: ready in ${session.readyMilliseconds} ms from its start, input by ${path}`;
    $('engine').dataset.uciokMilliseconds = String(session.readyMilliseconds);
    strength.fill(session.options);
    keeper?.strengthFilled(strength);
  } else {
    $('engine').textContent = state === 'failed' ? 'Engine: not running' : 'Engine: starting';
    delete $('engine').dataset.uciokMilliseconds;
  }
  if (state !== shownState && play) play.engineChanged();
  shownState = state;
}

const session = new EngineSession(engineChanged);
play = new Play(session, strength);

// Copies text to the clipboard, and shows it below the buttons either way,
// to read or to copy by hand where the browser does not let the page copy.
async function copy(what, text) {
  const shown = $('copy-text');
  shown.value = text;
  shown.hidden = false;
  try {
    await navigator.clipboard.writeText(text);
    $('copy-status').textContent = `${what} copied.`;
  } catch {
    shown.select();
    $('copy-status').textContent = `The browser did not let the page copy: the ${what} is below.`;
  }
}

// A new game has nothing copied yet.
function clearCopy() {
  $('copy-text').value = '';
  $('copy-text').hidden = true;
  $('copy-status').textContent = '';
}

function players() {
  const engine = `Quarn (${strength.description})`;
  return play.side === 'w' ? ['You', engine] : [engine, 'You'];
}

$('retry').onclick = () => session.start();
$('new-game').onclick = () => (clearCopy(), play.newGame());
$('undo').onclick = () => play.undo();
$('resign').onclick = () => play.resign();
$('offer-draw').onclick = () => play.offerDraw();
$('rematch').onclick = () => (clearCopy(), play.rematch());
$('flip').onclick = () => play.flip();
$('side').onchange = () => play.setSide($('side').value);
$('strength').onchange = $('elo').oninput = () => {
  strength.update();
  play.refresh();
};
$('multipv').onchange = () => play.refresh();
$('analyse').onclick = () => play.toggleAnalysis();
$('hint').onclick = () => play.review.askHint();
$('review-start').onclick = () => play.review.start();
$('review-cancel').onclick = () => play.review.cancel();
$('review-depth').onchange = () => play.refresh();
$('first').onclick = () => play.show(0);
$('previous').onclick = () => play.step(-1);
$('next').onclick = () => play.step(1);
$('delete-line').onclick = () => play.deleteLine();
$('last').onclick = () => play.show(play.game.length);
$('copy-fen').onclick = () => copy('FEN', $('fen').value);
$('copy-pgn').onclick = () => copy('PGN', writePgn(keeper.current));

$('move-form').onsubmit = (event) => {
  event.preventDefault();
  const input = $('move-input');
  const refused = play.typedMove(input.value);
  if (refused) $('status').textContent = `${refused} ${play.statusText()}`;
  else input.value = '';
};

// A Chess960 game from the number given, or from a number drawn when the
// field is empty; the field's own range check refuses other numbers.
$('chess960-form').onsubmit = (event) => {
  event.preventDefault();
  const text = $('chess960-number').value;
  clearCopy();
  play.newChess960(text === '' ? null : Number(text));
};

$('fen-form').onsubmit = (event) => {
  event.preventDefault();
  const error = play.newGameFromFen($('fen').value);
  $('fen-error').textContent = error ?? '';
  if (error) return;
  clearCopy();
  $('fen').blur();
};

bindKeys({
  ArrowLeft: () => $('previous').click(),
  ArrowRight: () => $('next').click(),
  Home: () => $('first').click(),
  End: () => $('last').click(),
  f: () => play.flip(),
  u: () => play.undo(),
  a: () => play.toggleAnalysis(),
});

keeper = new Keeper(play, { players, copy });
keeper.restore();
play.refresh();
session.start();
