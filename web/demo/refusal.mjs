// The words for an engine's answer that is no move in the game: "0000"
// (it found none) or a move that is not legal there. The game cannot go on
// from it, so the words give the ways on.

export function refusalText(move, canUndo) {
  const what = !move || move === '0000' ? 'found no move to play in this position (it answered 0000)'
    : `answered ${move}, which is not a legal move here`;
  return `Quarn ${what}. ${canUndo ? 'Undo your move or start a New game.' : 'Start a New game.'}`;
}
