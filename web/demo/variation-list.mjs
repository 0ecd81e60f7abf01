// The side lines in the move list: after a move of the game, the lines tried
// instead of it, each in parentheses, with the lines tried inside them nested
// in theirs; a button per move, the move whose position the board shows
// marked as current.
import { moveName } from './move-list.mjs';
import { nodeId } from './variation.mjs';

// The list items of the side lines tried instead of the main line's node.
export function sideLineItems(node, shown) {
  return node.parent.children.slice(1).map((start) => {
    const item = document.createElement('li');
    item.className = 'line';
    item.append(...lineParts(start, shown));
    return item;
  });
}

// The buttons of the line from start on, in parentheses, with the lines
// tried instead of each of its later moves after that move.
function lineParts(start, shown) {
  const parts = ['('];
  let numbered = true; // a line's first move and a move after a nested line carry their number
  for (let node = start; node; node = node.children[0]) {
    parts.push(moveButton(node, shown, numbered));
    numbered = false;
    if (node === start) continue;
    for (const other of node.parent.children.slice(1)) {
      parts.push(' ', ...lineParts(other, shown));
      numbered = true;
    }
  }
  parts.push(')');
  return parts;
}

function moveButton(node, shown, numbered) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = numbered || node.move.color === 'w' ? moveName(node.move) : node.move.san;
  button.dataset.node = nodeId(node);
  button.setAttribute('aria-label', `${moveName(node.move)}, side line`);
  if (node === shown) button.setAttribute('aria-current', 'step');
  return button;
}
