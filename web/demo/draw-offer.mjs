// The engine's answer to a draw offer: it takes the draw when its own side
// stands no better than a margin, by its latest score. Full strength wants
// at most a quarter of a pawn; the weakest level, as a weaker player does,
// takes a draw even when a pawn and a half up.
const FULL_STRENGTH_MARGIN = 25; // centipawns
const WEAKEST_MARGIN = 150;

// The margin in centipawns at a strength, 0 (the weakest level) to 1 (full).
export function drawMargin(strength) {
  return Math.round(WEAKEST_MARGIN + (FULL_STRENGTH_MARGIN - WEAKEST_MARGIN) * strength);
}

// True when the engine accepts: score ({ unit: 'cp' | 'mate', value }) is
// from the engine's side; a mate it gives is never given up, one it faces
// always taken.
export function acceptsDraw(score, strength) {
  if (score.unit === 'mate') return score.value < 0;
  return score.value <= drawMargin(strength);
}
