// The board: chessground shows a position and lets the player move the
// pieces of one colour, by mouse or touch, the king castling onto its rook
// or onto the square it goes to; a pawn that reaches the last rank asks
// which piece it becomes. While the other side is to move the player's
// pieces may make a premove, which the board shows until it is taken.
import { Chessground } from 'chessground';
import { boardDests, positionFen, promotes } from './rules.mjs';

const COLOURS = { w: 'white', b: 'black' };

// Asks for the piece a pawn of colour ('white' or 'black') becomes, in the dialog;
// resolves with 'q', 'r', 'b' or 'n', or null when the player cancels.
function choosePromotion(dialog, colour) {
  for (const piece of dialog.querySelectorAll('piece')) {
    piece.classList.remove('white', 'black');
    piece.classList.add(colour);
  }
  return new Promise((resolve) => {
    dialog.onclose = () => resolve(dialog.returnValue || null);
    dialog.returnValue = '';
    dialog.showModal();
  });
}

export class Board {
  // onMove({ from, to, promotion }) gets each move the player makes, and null
  // for a promotion called off, after which the position is to be shown again;
  // onPremove() is called when a premove is made or called off.
  constructor(element, dialog, onMove, onPremove) {
    this.dialog = dialog;
    this.onMove = onMove;
    this.position = null;
    this.ground = Chessground(element, {
      orientation: 'white',
      movable: { free: false, showDests: true, events: { after: (from, to) => this.moved(from, to) } },
      premovable: { enabled: false, events: { set: onPremove, unset: onPremove } },
      highlight: { lastMove: true, check: true },
    });
  }

  // Shows a chessops position; the player may move the pieces of colour
  // ('w', 'b' or null for none) when that side is to move, or premove them
  // while the other side is when premove is true.
  show(position, lastMove, colour, premove = false) {
    this.position = position;
    const movable = colour !== null && position.turn === COLOURS[colour] && !position.isEnd();
    const premovable = colour !== null && premove && position.turn !== COLOURS[colour];
    if (!premovable) this.cancelPremove();
    this.ground.set({
      fen: positionFen(position, false),
      turnColor: position.turn,
      lastMove: lastMove ? [lastMove.from, lastMove.to] : undefined,
      check: position.isCheck(),
      movable: { color: movable || premovable ? COLOURS[colour] : undefined, dests: movable ? boardDests(position) : new Map() },
      premovable: { enabled: premovable },
    });
  }

  // The premove made, as [from, to], or null.
  get premove() {
    return this.ground.state.premovable.current ?? null;
  }

  cancelPremove() {
    if (this.premove) this.ground.cancelPremove();
  }

  flip() {
    this.ground.toggleOrientation();
  }

  // Arrows on the board ({ orig, dest, brush }), drawn over the position
  // until the next call; a person's own arrows stay apart from them.
  setAutoShapes(shapes) {
    this.ground.setAutoShapes(shapes);
  }

  get orientation() {
    return this.ground.state.orientation;
  }

  async moved(from, to) {
    const promotion = promotes(this.position, { from, to }) ? await choosePromotion(this.dialog, this.position.turn) : undefined;
    this.onMove(promotion === null ? null : { from, to, promotion });
  }
}
