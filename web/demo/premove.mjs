// A premove: the move a person makes on the board while the engine thinks,
// squares only, as the board takes it before the engine's move is known.
// Once that move is in, the premove is played if it is legal then, a pawn
// reaching the last rank becoming a queen, and dropped otherwise.
import { legalMove, promotes } from './rules.mjs';

// The move { from, to, promotion } to play for the premove [from, to] in
// position, or null when it is not legal there.
export function premoveToPlay(position, [from, to]) {
  const move = { from, to, promotion: promotes(position, { from, to }) ? 'q' : undefined };
  return legalMove(position, move) ? move : null;
}
