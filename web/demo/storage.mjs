// The page's kept record in the browser's storage: the game on the page with
// its settings and clocks, and the finished games, as one versioned JSON
// record under one key. A record that does not read (corrupt, of another
// version, from a newer page) is as none, and a storage that throws (private
// mode, quota) keeps nothing: the page works on without it either way.
import { Clock, parseTimeControl } from './clock.mjs';
import { Game } from './game.mjs';
import { readItem, writeItem } from './local-store.mjs';

export const KEPT_KEY = 'quarn-demo-kept';
export const KEPT_VERSION = 1;
// How many finished games the list keeps, the newest first.
export const FINISHED_LIMIT = 50;

const UCI = /^[a-h][1-8][a-h][1-8][qrbn]?$/;
const SCORES = ['1-0', '0-1', '1/2-1/2'];

const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);
const isText = (value) => typeof value === 'string';

// True for a game as Game.record writes it, with the names and date the kept
// layer adds: { startFen, chess960, moves, ending, white, black, date }.
export function isGameRecord(game) {
  return isObject(game) && isText(game.startFen) && typeof game.chess960 === 'boolean'
    && Array.isArray(game.moves) && game.moves.every((move) => isText(move) && UCI.test(move))
    && (game.ending === null || (isObject(game.ending) && isText(game.ending.text) && SCORES.includes(game.ending.score)))
    && isText(game.white) && isText(game.black) && isText(game.date);
}

// A game with its players' names and date ({ game, white, black, date }) as
// data, and back; null for a record whose moves do not play out.
export function gameRecord({ game, white, black, date }) {
  return { ...game.record, white, black, date };
}

export function keptGame(record) {
  const game = Game.fromRecord(record);
  return game && { game, white: record.white, black: record.black, date: record.date };
}

// True for a clock as clockSnapshot writes it.
function isClockSnapshot(clock) {
  return isObject(clock) && parseTimeControl(clock.control) !== null && ['w', 'b'].includes(clock.turn)
    && Number.isFinite(clock.left?.w) && Number.isFinite(clock.left?.b) && typeof clock.stopped === 'boolean'
    && Number.isFinite(clock.savedAt);
}

// The record read from text, or null for one that does not read as this
// page's: every field is checked, so that the page may trust what it gets.
export function parseKept(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(value) || value.version !== KEPT_VERSION) return null;
  const { current, settings, finished } = value;
  if (current !== null && !(isObject(current) && isGameRecord(current.game) && Number.isFinite(current.started)
    && (current.clock === null || isClockSnapshot(current.clock)) && typeof current.viewing === 'boolean'
    && (current.chess960Number === null || Number.isInteger(current.chess960Number)))) return null;
  if (!isObject(settings) || !Object.values(settings).every(isText)) return null;
  if (!Array.isArray(finished) || !finished.every((entry) => isObject(entry) && isText(entry.id) && SCORES.includes(entry.result) && isGameRecord(entry.game))) return null;
  return value;
}

// The kept record in storage (localStorage or a stand-in), or null.
export function readKept(storage) {
  return parseKept(readItem(storage, KEPT_KEY));
}

// True when the record in storage is a newer page's, which this page leaves
// as it is rather than writing its own over it.
export function newerKept(storage) {
  try {
    return JSON.parse(readItem(storage, KEPT_KEY))?.version > KEPT_VERSION;
  } catch {
    return false;
  }
}

// Writes the record; false when the storage would not take it.
export function writeKept(storage, record) {
  return writeItem(storage, KEPT_KEY, JSON.stringify({ ...record, version: KEPT_VERSION }));
}

// A running clock as data: both sides' time at the save, whose clock runs,
// and the wall-clock time of the save (performance.now() starts again with
// the page; Date.now() does not).
export function clockSnapshot(clock, now, wallNow) {
  const left = { w: clock.remaining('w', now), b: clock.remaining('b', now) };
  return { control: clock.control.name, turn: clock.turn, left, stopped: clock.stopped, savedAt: wallNow };
}

// The Clock of a snapshot at now: a clock that ran at the save has gone on
// running while the page was closed, as a clock on a table does when its
// player walks away, so that a reload never buys time.
export function restoreClock(snapshot, now, wallNow) {
  const clock = new Clock(parseTimeControl(snapshot.control), snapshot.turn, now);
  clock.left = { ...snapshot.left };
  if (snapshot.stopped) clock.stopped = true;
  else clock.left[snapshot.turn] -= Math.max(0, wallNow - snapshot.savedAt);
  return clock;
}

// The finished list with entry ({ id, result, game }) first, in place of an earlier
// entry of the same game (one taken back and ended again), at most limit long.
export function addFinished(finished, entry, limit = FINISHED_LIMIT) {
  return [entry, ...finished.filter(({ id }) => id !== entry.id)].slice(0, limit);
}
