// The board: chessground shows a chess.js position and lets the player move
// the pieces of one colour, by mouse or touch; a pawn that reaches the last
// rank asks which piece it becomes.
import { Chessground } from 'chessground';

const COLOURS = { w: 'white', b: 'black' };

// The legal moves of a chess.js position as chessground wants them: from -> [to].
function destinations(chess) {
  const dests = new Map();
  for (const move of chess.moves({ verbose: true })) {
    if (!dests.has(move.from)) dests.set(move.from, []);
    dests.get(move.from).push(move.to);
  }
  return dests;
}

// Asks for the piece a pawn of colour ('w' or 'b') becomes, in the dialog;
// resolves with 'q', 'r', 'b' or 'n', or null when the player cancels.
function choosePromotion(dialog, colour) {
  for (const piece of dialog.querySelectorAll('piece')) {
    piece.classList.remove('white', 'black');
    piece.classList.add(COLOURS[colour]);
  }
  return new Promise((resolve) => {
    dialog.onclose = () => resolve(dialog.returnValue || null);
    dialog.returnValue = '';
    dialog.showModal();
  });
}

export class Board {
  // onMove({ from, to, promotion }) gets each move the player makes, and null
  // for a promotion called off, after which the position is to be shown again.
  constructor(element, dialog, onMove) {
    this.dialog = dialog;
    this.onMove = onMove;
    this.chess = null;
    this.ground = Chessground(element, {
      orientation: 'white',
      movable: { free: false, showDests: true, events: { after: (from, to) => this.moved(from, to) } },
      premovable: { enabled: false },
      highlight: { lastMove: true, check: true },
    });
  }

  // Shows a chess.js position; the player may move the pieces of colour
  // ('w', 'b' or null for none) when that side is to move.
  show(chess, lastMove, colour) {
    this.chess = chess;
    const movable = colour !== null && chess.turn() === colour && !chess.isGameOver();
    this.ground.set({
      fen: chess.fen(),
      turnColor: COLOURS[chess.turn()],
      lastMove: lastMove ? [lastMove.from, lastMove.to] : undefined,
      check: chess.inCheck(),
      movable: { color: movable ? COLOURS[colour] : undefined, dests: movable ? destinations(chess) : new Map() },
    });
  }

  flip() {
    this.ground.toggleOrientation();
  }

  get orientation() {
    return this.ground.state.orientation;
  }

  async moved(from, to) {
    const promotes = this.chess.moves({ verbose: true }).some((move) => move.from === from && move.to === to && move.promotion);
    const promotion = promotes ? await choosePromotion(this.dialog, this.chess.turn()) : undefined;
    this.onMove(promotes && !promotion ? null : { from, to, promotion });
  }
}
