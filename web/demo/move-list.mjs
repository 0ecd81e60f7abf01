// The list of the game's moves: a button per move, numbered as in a score
// sheet, the move whose position the board shows marked as current, the side
// lines tried instead of a move after it (variation-list.mjs).
import { sideLineItems } from './variation-list.mjs';

// "12. Nf3" or "12... Nc6", as a move is named in the list and in the status.
export function moveName(move) {
  return `${move.number}${move.color === 'w' ? '.' : '...'} ${move.san}`;
}

// Fills list with the game's moves; a click on one calls onShow(ply), on a
// move of a side line onShowLine(its node id).
export function renderMoves(list, game, onShow, onShowLine) {
  list.onclick = (event) => {
    const button = event.target.closest('button[data-ply]');
    if (button) onShow(Number(button.dataset.ply));
    const lineButton = event.target.closest('button[data-node]');
    if (lineButton) onShowLine(lineButton.dataset.node);
  };
  const items = [];
  const nodes = game.mainLine;
  game.moves.forEach((move, index) => {
    if (move.color === 'w' || items.length === 0 || items.at(-1).className === 'line') {
      const item = document.createElement('li');
      const number = document.createElement('span');
      number.className = 'number';
      number.textContent = moveName(move).split(' ')[0];
      number.setAttribute('aria-hidden', 'true');
      item.append(number);
      items.push(item);
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = move.san;
    button.dataset.ply = String(index + 1);
    button.setAttribute('aria-label', moveName(move));
    if (game.shownNode === nodes[index + 1]) button.setAttribute('aria-current', 'step');
    items[items.length - 1].append(button);
    items.push(...sideLineItems(nodes[index + 1], game.shownNode));
  });
  const result = game.result;
  if (result) {
    const item = document.createElement('li');
    item.className = 'result';
    item.textContent = result.score;
    items.push(item);
  }
  list.replaceChildren(...items);
  // The moves in coordinates, for tests and tools that read the page.
  list.dataset.uci = game.moves.map((move) => move.lan).join(' ');
  scrollToCurrent(list);
}

// Scrolls the list, and only the list, to its current move: the page stays
// where the person has it, the board's top rank in view.
function scrollToCurrent(list) {
  const current = list.querySelector('[aria-current]');
  if (!current) return;
  const box = current.getBoundingClientRect();
  const frame = list.getBoundingClientRect();
  if (box.top < frame.top) list.scrollTop -= frame.top - box.top;
  else if (box.bottom > frame.bottom) list.scrollTop += box.bottom - frame.bottom;
}
