// The review on the page: its progress, the evaluation graph (White's
// winning chances per position, a point per ply, the marked moves in their
// colours), each side's accuracy and the hints used, the move shown in
// words, the marks in the move list, and the hint button.
import { sanLine } from './analysis-lines.mjs';
import { moveName } from './move-list.mjs';
import { graphPoints, MARKS, plyX } from './review.mjs';

const $ = (id) => document.getElementById(id);
const SVG = 'http://www.w3.org/2000/svg';
// The graph's box, which the page scales to the panel's width, and the
// chart inside it, whose edge points need the margin around it.
const BOX = { width: 400, height: 100 };
const MARGIN = 6;
const WIDTH = BOX.width - 2 * MARGIN;
const HEIGHT = BOX.height - 2 * MARGIN;
const SIDES = { w: 'White', b: 'Black' };

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  return element;
}

const percent = (value) => `${Math.round(value)}%`;
const capital = (text) => text[0].toUpperCase() + text.slice(1);

// The better move in SAN, numbered, from the position before the move at ply.
function betterSan(game, move) {
  return sanLine(game.fenAt(move.ply - 1), [move.best]).san;
}

// What the graph's point of ply says: the move, its mark and the score after it.
function pointTitle(game, run, reviewed, ply) {
  const words = run.positions[ply].words;
  if (ply === 0) return `Start: ${words}`;
  const move = reviewed.moves[ply - 1];
  const mark = move?.mark ? `${move.mark.symbol}, ${move.mark.name}` : '';
  return `${moveName(game.moves[ply - 1])}${mark}: ${words}`;
}

function drawGraph(svg, { game, run, reviewed, onShow }) {
  svg.toggleAttribute('hidden', !run);
  if (!run) return svg.replaceChildren();
  const points = graphPoints(run.positions.map((position) => position.chance), WIDTH, HEIGHT);
  const curve = points.map(({ x, y }) => `${x.toFixed(1)},${y.toFixed(1)}`).join(' ');
  const children = [svgElement('rect', { class: 'black-side', width: WIDTH, height: HEIGHT })];
  if (points.length) {
    const first = points[0].x.toFixed(1);
    const last = points.at(-1).x.toFixed(1);
    children.push(svgElement('polygon', { class: 'white-side', points: `${first},${HEIGHT} ${curve} ${last},${HEIGHT}` }));
    children.push(svgElement('polyline', { class: 'curve', points: curve }));
  }
  children.push(svgElement('line', { class: 'middle', x1: 0, y1: HEIGHT / 2, x2: WIDTH, y2: HEIGHT / 2 }));
  children.push(svgElement('rect', { class: 'frame', width: WIDTH, height: HEIGHT }));
  const lastPly = run.positions.length - 1;
  const shownX = plyX(game.shown, lastPly, WIDTH);
  children.push(svgElement('line', { class: 'shown', x1: shownX, y1: 0, x2: shownX, y2: HEIGHT }));
  for (const { ply, x, y } of points) {
    const mark = ply > 0 ? reviewed.moves[ply - 1]?.mark : null;
    const point = svgElement('circle', { class: `point${mark ? ` ${mark.name}` : ''}`, cx: x.toFixed(1), cy: y.toFixed(1), r: mark ? 5 : 2.5, 'data-ply': ply });
    point.append(svgElement('title', {}));
    point.firstChild.textContent = pointTitle(game, run, reviewed, ply);
    children.push(point);
  }
  const chart = svgElement('g', { transform: `translate(${MARGIN} ${MARGIN})` });
  chart.append(...children);
  svg.replaceChildren(chart);
  // A click anywhere shows the nearest ply's position, so that a finger
  // need not hit a small point.
  svg.onclick = (event) => {
    const where = new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
    const x = Math.min(WIDTH, Math.max(0, where.x - MARGIN));
    onShow(lastPly > 0 ? Math.round((x * lastPly) / WIDTH) : 0);
  };
}

// The marks after the moves' SAN in the list, with their names for the
// pointer and for screen readers.
function markMoves(list, game, reviewed) {
  for (const move of reviewed?.moves ?? []) {
    if (!move?.mark) continue;
    const button = list.querySelector(`button[data-ply="${move.ply}"]`);
    if (!button) continue;
    const symbol = document.createElement('span');
    symbol.className = `mark ${move.mark.name}`;
    symbol.textContent = move.mark.symbol;
    button.append(symbol);
    button.dataset.mark = move.mark.name;
    button.title = `${capital(move.mark.name)}: ${percent(move.loss)} of ${SIDES[move.mover]}'s winning chances given away. Better was ${betterSan(game, move)}.`;
    button.setAttribute('aria-label', `${moveName(game.moves[move.ply - 1])}, ${move.mark.name}`);
  }
}

function countText(moves, mark) {
  const count = moves.filter((move) => move?.mark === mark).length;
  const plural = mark.name === 'inaccuracy' ? 'inaccuracies' : `${mark.name}s`;
  return `${count === 0 ? 'no' : count} ${count === 1 ? mark.name : plural}`;
}

function statusText({ run, reviewed, depth }) {
  if (!run) return `Press Review for the engine to weigh every position of the game at depth ${depth} and mark the moves that gave chances away.`;
  const total = run.positions.length;
  const done = run.positions.filter((position) => position.chance !== undefined).length;
  if (run.running) return `Reviewing at depth ${run.depth}: position ${Math.min(done + 1, total)} of ${total}.`;
  if (done < total) return `Review stopped at position ${done + 1} of ${total}: press Review to go on from there.`;
  return `Reviewed at depth ${run.depth}: ${MARKS.map((mark) => countText(reviewed.moves, mark)).join(', ')}.`;
}

function accuracyText({ run, reviewed, side, hints }) {
  const hintText = `Hints: ${hints}.`;
  if (!run || run.running || run.positions.some((position) => position.chance === undefined)) return hints ? hintText : '';
  const accuracy = ['w', 'b'].map((colour) => {
    const value = reviewed.accuracy[colour];
    return `${SIDES[colour]}${colour === side ? ' (you)' : ''} ${value === null ? '–' : percent(value)}`;
  });
  return `Accuracy: ${accuracy.join(', ')}. ${hintText}`;
}

// The move on the board in words: its mark and the better move, or the score.
function shownText({ game, run, reviewed }) {
  if (!run || game.shown === 0) return '';
  const position = run.positions[game.shown];
  const name = moveName(game.moves[game.shown - 1]);
  const move = reviewed.moves[game.shown - 1];
  if (move?.mark) {
    return `${name}${move.mark.symbol} is ${move.mark.name === 'inaccuracy' ? 'an' : 'a'} ${move.mark.name}: it gave away ${percent(move.loss)} of ${SIDES[move.mover]}'s winning chances. Better was ${betterSan(game, move)} (the green arrow).`;
  }
  if (position.chance === undefined) return '';
  return `After ${name}: ${position.words}, White's winning chances ${percent(position.chance)}.`;
}

function hintText(game, hint) {
  if (!hint) return '';
  if (!hint.move) return 'Looking for a hint…';
  return `Hint: ${sanLine(game.fenAt(game.length), [hint.move]).san} (the yellow arrow).`;
}

export function renderReview(state) {
  const { game, run, depth, canStart } = state;
  const complete = run && run.positions.every((position) => position.chance !== undefined);
  $('review-start').disabled = !canStart || Boolean(run?.running) || Boolean(complete && run.depth === depth);
  $('review-cancel').hidden = !run?.running;
  const progress = $('review-progress');
  progress.hidden = !run;
  if (run) {
    progress.max = run.positions.length;
    progress.value = run.positions.filter((position) => position.chance !== undefined).length;
  }
  $('review-status').textContent = statusText(state);
  drawGraph($('review-graph'), state);
  $('review-accuracy').textContent = accuracyText(state);
  $('review-move').textContent = shownText(state);
  markMoves($('moves'), game, state.reviewed);
  $('hint').disabled = !state.canHint;
  $('hint-text').textContent = hintText(game, state.hint);
}
