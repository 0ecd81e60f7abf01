// The game review's reckoning under node's test runner: winning chances
// from scores (mates, the side to move), the marks' thresholds, accuracy,
// whole games reviewed (none or one move, a first and a last ply, Black
// moving first, a move the engine would have played itself, positions not
// yet reckoned), the graph's points and the board's arrows.
// Usage: node --test web/demo/review.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { arrowShapes, graphPoints, markOf, moveAccuracy, reviewGame, whiteChance, winChance } from './review.mjs';

const cp = (value) => ({ unit: 'cp', value });
const mate = (value) => ({ unit: 'mate', value });
const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 0.01, `${what}: ${actual}, not ${expected}`);

test('winning chances of the side to move from its score, and White\'s from either side', () => {
  const cases = [[cp(0), 50], [cp(100), 59.1], [cp(-100), 40.9], [cp(900), 96.49], [cp(-900), 3.51],
    [cp(30000), 100], [mate(3), 100], [mate(1), 100], [mate(-2), 0], [mate(0), 0]];
  for (const [score, chance] of cases) near(winChance(score), chance, JSON.stringify(score));
  const white = [
    [{ turn: 'white', score: cp(200) }, 67.62], [{ turn: 'black', score: cp(200) }, 32.38],
    [{ turn: 'white', score: mate(0) }, 0], [{ turn: 'black', score: mate(0) }, 100],
    [{ turn: 'black', score: mate(-4) }, 100], [{ turn: 'black', score: mate(5) }, 0],
  ];
  for (const [evaluation, chance] of white) near(whiteChance(evaluation), chance, JSON.stringify(evaluation));
});

test('the marks at their thresholds, and accuracy by the chances lost', () => {
  const marks = [[0, null], [9.99, null], [10, 'inaccuracy'], [19.99, 'inaccuracy'], [20, 'mistake'],
    [29.99, 'mistake'], [30, 'blunder'], [100, 'blunder']];
  for (const [loss, name] of marks) assert.equal(markOf(loss)?.name ?? null, name, String(loss));
  assert.deepEqual([10, 20, 30].map((loss) => markOf(loss).symbol), ['?!', '?', '??']);
  const accuracy = [[0, 100], [10, 63.58], [20, 40.02], [30, 24.78], [80, 0], [100, 0]];
  for (const [loss, value] of accuracy) near(moveAccuracy(loss), value, `accuracy at ${loss}`);
});

// Positions as the page has them from the engine's scores, from the side to
// move; moves as { lan }, with the engine's best moves beside them.
function positionsOf(scores, firstTurn = 'white') {
  const other = { white: 'black', black: 'white' };
  let turn = firstTurn;
  return scores.map(([score, best = null]) => {
    const position = { turn, chance: score && whiteChance({ turn, score }), best };
    turn = other[turn];
    return position;
  });
}

test('a game of no move and of one move', () => {
  assert.deepEqual(reviewGame(positionsOf([[cp(20)]]), []), { moves: [], accuracy: { w: null, b: null } });
  const one = reviewGame(positionsOf([[cp(900), 'd2d8'], [cp(0)]]), [{ lan: 'd2h6' }]);
  assert.equal(one.moves.length, 1);
  assert.equal(one.moves[0].ply, 1);
  assert.equal(one.moves[0].mover, 'w');
  assert.equal(one.moves[0].mark.name, 'blunder', 'a queen given away on the first ply');
  assert.equal(one.moves[0].best, 'd2d8');
  assert.equal(one.accuracy.b, null);
  near(one.accuracy.w, moveAccuracy(96.49 - 50), 'White\'s accuracy');
});

test('each mover loses by its own side\'s chances, Black first, to the last ply\'s mate', () => {
  const positions = positionsOf([
    [cp(0), 'e7e5'], // Black to move from a FEN
    [cp(-60), 'g1f3'], // White to move, 0.60 down after Black's move
    [mate(1), 'd8h4'], // Black mates in one after White's move
    [mate(0)], // White is mated
  ], 'black');
  const { moves, accuracy } = reviewGame(positions, [{ lan: 'd7d5' }, { lan: 'g2g4' }, { lan: 'd8h4' }]);
  assert.deepEqual(moves.map((move) => [move.ply, move.mover, move.mark?.name ?? null, move.best]),
    [[1, 'b', null, 'e7e5'], [2, 'w', 'blunder', 'g1f3'], [3, 'b', null, null]]);
  assert.equal(moves[0].loss, 0, 'Black gained by its move');
  near(moves[1].loss, winChance(cp(-60)), 'White lost all its chances');
  assert.equal(moves[2].loss, 0, 'the mate loses nothing');
  near(accuracy.b, 100, 'Black\'s accuracy');
  near(accuracy.w, moveAccuracy(winChance(cp(-60))), 'White\'s accuracy');
});

test('the engine\'s own move is never marked, and positions not yet reckoned are left out', () => {
  // The position after the engine's own choice looks worse at the same depth: the horizon, not the move.
  const positions = positionsOf([[cp(300), 'e2e4'], [cp(300), 'e7e5'], [undefined], [cp(0)]]);
  const { moves, accuracy } = reviewGame(positions, [{ lan: 'e2e4' }, { lan: 'e7e5' }, { lan: 'g1f3' }]);
  assert.ok(moves[0].loss >= 30);
  assert.equal(moves[0].mark, null);
  assert.equal(moves[0].best, null);
  assert.deepEqual([moves[1], moves[2]], [null, null]);
  assert.equal(accuracy.b, null);
  assert.ok(accuracy.w < 30, 'the loss still counts for accuracy');
});

test('the graph\'s points: the plies spread over the width, White\'s chances from the bottom', () => {
  assert.deepEqual(graphPoints([50], 400, 100), [{ ply: 0, x: 200, y: 50 }]);
  assert.deepEqual(graphPoints([100, 0], 400, 100), [{ ply: 0, x: 0, y: 0 }, { ply: 1, x: 400, y: 100 }]);
  const points = graphPoints([50, undefined, 75, undefined, 25], 400, 100);
  assert.deepEqual(points.map((point) => [point.ply, point.x, point.y]), [[0, 0, 50], [2, 200, 25], [4, 400, 75]]);
  assert.deepEqual(graphPoints([], 400, 100), []);
});

test('the board\'s arrows, each in its colour, a promotion by its squares', () => {
  assert.deepEqual(arrowShapes({}), []);
  assert.deepEqual(arrowShapes({ analysis: 'e7e8q', hint: 'g1f3' }), [
    { orig: 'e7', dest: 'e8', brush: 'blue' }, { orig: 'g1', dest: 'f3', brush: 'yellow' }]);
  assert.deepEqual(arrowShapes({ better: 'b1a1' }), [{ orig: 'b1', dest: 'a1', brush: 'green' }]);
});
