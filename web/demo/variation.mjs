// The moves of a game as a tree. From each position the first child is the
// move the line goes on with, the others are side lines a person tried
// instead; from the root, first children all the way are the main line, the
// game played against the engine. A node is { move, position, key, ply,
// parent, children }: move the record of the move that led to it (null at
// the root), position its chessops position, key its repetition key, ply
// the number of moves from the start.
import { pgn as chessPgn } from 'chessops';

export function rootNode(position, key) {
  return { move: null, position, key, ply: 0, parent: null, children: [] };
}

// The child of node after move (a record with lan), made when new: a move
// tried again from the same position is the child it already has.
export function addMove(node, move, position, key) {
  const known = node.children.find((child) => child.move.lan === move.lan);
  if (known) return known;
  const child = { move, position, key, ply: node.ply + 1, parent: node, children: [] };
  node.children.push(child);
  return child;
}

// The nodes from the root along first children: the root and then one a move.
export function mainLine(root) {
  const line = [root];
  while (line.at(-1).children.length) line.push(line.at(-1).children[0]);
  return line;
}

// The nodes from the root to node, both included.
export function pathTo(node) {
  const path = [];
  for (let at = node; at; at = at.parent) path.push(at);
  return path.reverse();
}

// The first move of the innermost side line that holds node; null on the main line.
export function lineStart(node) {
  for (let at = node; at.parent; at = at.parent) if (at.parent.children[0] !== at) return at;
  return null;
}

export function onMainLine(node) {
  return lineStart(node) === null;
}

// The deepest node of the main line on the way to node: node itself on the
// main line, else the position its side line leaves the main line from.
export function mainLineNode(node) {
  let last = node;
  for (let at = node; at.parent; at = at.parent) if (at.parent.children[0] !== at) last = at.parent;
  return last;
}

// Deletes the side line that holds node, from its first move: the position
// it left from, to show instead; null for a node of the main line, which stays.
export function deleteLine(node) {
  const start = lineStart(node);
  if (!start) return null;
  start.parent.children.splice(start.parent.children.indexOf(start), 1);
  return start.parent;
}

// Takes back the main line's last move with the side lines tried instead of
// it, which could otherwise only be read as the main line going on: the new
// last node, or null when the main line has no move.
export function takeBack(root) {
  const last = mainLine(root).at(-1);
  if (!last.parent) return null;
  last.parent.children = [];
  return last.parent;
}

// A node's place in its tree, the index of each child on the way down
// ("0.0.1"; "" for the root), and the node at such a place, or null.
export function nodeId(node) {
  return pathTo(node).slice(1).map((at) => at.parent.children.indexOf(at)).join('.');
}

export function findNode(root, id) {
  let node = root;
  for (const index of id === '' ? [] : id.split('.')) {
    node = node.children[Number(index)];
    if (!node) return null;
  }
  return node;
}

// The UCI position command of node: start ('startpos' or 'fen ...') and the
// moves that lead to it, so that the engine sees repetitions.
export function positionCommand(start, node) {
  const moves = pathTo(node).slice(1).map((at) => at.move.lan);
  return `position ${start}${moves.length ? ' moves ' + moves.join(' ') : ''}`;
}

// Copies the tree's moves under a chessops PGN node, side lines as its later
// children, so that makePgn writes them in parentheses.
export function addPgnMoves(pgnNode, node) {
  for (const child of node.children) {
    const pgnChild = new chessPgn.ChildNode({ san: child.move.san });
    pgnNode.children.push(pgnChild);
    addPgnMoves(pgnChild, child);
  }
}
