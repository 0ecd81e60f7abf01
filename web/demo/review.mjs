// The game review's reckoning, without the page: each position's winning
// chances from the engine's score, what each move cost the side that made
// it, the marks for the costly ones, each side's accuracy, the points of the
// evaluation graph and the arrows on the board.

// A centipawn score as winning chances, on the logistic curve commonly used
// for it: 59% a pawn up, 68% two pawns up, 96.5% a queen up. Chances, unlike
// centipawns, weigh a pawn given away at +9 as the little it changes and
// one given away at 0.00 as the real harm it does.
const WIN_SLOPE = 0.00368208;

// The chances a move must give away to be marked, in per cent of the
// mover's winning chances, the worst mark first. A tenth of the game's
// outcome is a slip a player can afford now and then, a fifth turns an
// edge into equality, three tenths a win into a loss or a draw.
export const MARKS = [
  { name: 'blunder', loss: 30, symbol: '??' },
  { name: 'mistake', loss: 20, symbol: '?' },
  { name: 'inaccuracy', loss: 10, symbol: '?!' },
];

// A move's accuracy from the chances it lost, on a falling exponential: 100
// for none, 64 for a loss of 10, 40 for 20, 25 for 30, 0 from 80 on. It
// falls fastest for the first points lost, so that a side's mean tells a
// game of small slips from a clean one, and a single blunder does not sink
// the rest.
const ACCURACY_SCALE = 103.1668;
const ACCURACY_DECAY = 0.04354;
const ACCURACY_SHIFT = 3.1669;

// The side to move's winning chances, 0 to 100, from its score
// ({ unit: 'cp' | 'mate', value } as the engine gives it): a mate for it is
// 100, a mate against it (mate 0: it is mated) 0.
export function winChance(score) {
  if (score.unit === 'mate') return score.value > 0 ? 100 : 0;
  return 50 + 50 * (2 / (1 + Math.exp(-WIN_SLOPE * score.value)) - 1);
}

// White's winning chances in a position from the side to move's score there.
export function whiteChance({ turn, score }) {
  const chance = winChance(score);
  return turn === 'white' ? chance : 100 - chance;
}

// The worst mark a loss of chances earns, or null.
export function markOf(loss) {
  return MARKS.find((mark) => loss >= mark.loss) ?? null;
}

export function moveAccuracy(loss) {
  const accuracy = ACCURACY_SCALE * Math.exp(-ACCURACY_DECAY * loss) - ACCURACY_SHIFT;
  return Math.min(100, Math.max(0, accuracy));
}

// The review of a game from its positions, the start's first:
// positions[ply] = { turn, chance (White's, or undefined while the position
// waits for the engine), best (the engine's move there, or null) }; moves[i]
// is the move played from position i, by its lan. Each move gets the chances
// it lost for its mover and a mark, unless the engine would have played it
// itself: its loss is then the search's horizon, not the move. accuracy.w
// and accuracy.b are each side's mean, null for a side with no move reckoned.
export function reviewGame(positions, moves) {
  const reviewed = moves.map((move, index) => {
    const before = positions[index];
    const after = positions[index + 1];
    if (before?.chance === undefined || after?.chance === undefined) return null;
    const drop = before.chance - after.chance;
    const loss = Math.max(0, before.turn === 'white' ? drop : -drop);
    const best = before.best && before.best !== move.lan ? before.best : null;
    return { ply: index + 1, mover: before.turn === 'white' ? 'w' : 'b', loss, mark: best ? markOf(loss) : null, best };
  });
  const accuracy = {};
  for (const side of ['w', 'b']) {
    const own = reviewed.filter((move) => move?.mover === side);
    accuracy[side] = own.length ? own.reduce((sum, move) => sum + moveAccuracy(move.loss), 0) / own.length : null;
  }
  return { moves: reviewed, accuracy };
}

// The graph's points in a width by height box: one per position reckoned,
// the plies spread over the width (a lone start position in the middle),
// White's chances from the bottom (0%) to the top (100%).
export function graphPoints(chances, width, height) {
  const last = chances.length - 1;
  return chances.flatMap((chance, ply) => chance === undefined ? [] : [{ ply, x: plyX(ply, last, width), y: ((100 - chance) * height) / 100 }]);
}

// Where ply stands across the graph of the plies 0 to last.
export function plyX(ply, last, width) {
  return last > 0 ? (ply * width) / last : width / 2;
}

// The board's arrows for moves in the engine's coordinates, each null when
// there is none: the analysis's best move, the better move than one marked,
// and a hint, each in its own colour.
export function arrowShapes({ analysis = null, better = null, hint = null }) {
  const brushes = [[analysis, 'blue'], [better, 'green'], [hint, 'yellow']];
  return brushes.filter(([move]) => move).map(([move, brush]) => ({ orig: move.slice(0, 2), dest: move.slice(2, 4), brush }));
}
