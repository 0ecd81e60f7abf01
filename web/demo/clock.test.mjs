// The clocks and the ends of a game that its moves do not give, under
// node's test runner: the clock's text, the time controls read, the running
// clock with its increment and the engine's go command from it, flag falls
// by the material left, the engine's answer to a draw offer, and a game
// ended by resignation or agreement.
// Usage: node --test web/demo/clock.test.mjs   (after npm ci in web/demo)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Clock, clockText, flagResult, parseTimeControl } from './clock.mjs';
import { acceptsDraw, drawMargin } from './draw-offer.mjs';
import { Game } from './game.mjs';
import { readFen } from './rules.mjs';

test('a clock in minutes and seconds, in tenths under ten seconds', () => {
  const cases = [[1800000, '30:00'], [300000, '05:00'], [60999, '01:00'], [59999, '00:59'], [10000, '00:10'],
    [9999, '00:09.9'], [9400, '00:09.4'], [99, '00:00.0'], [0, '00:00.0'], [-250, '00:00.0']];
  for (const [ms, text] of cases) assert.equal(clockText(ms), text, String(ms));
});

test('time controls as people name them', () => {
  assert.deepEqual(parseTimeControl('15+10'), { name: '15+10', initial: 900000, increment: 10000 });
  assert.deepEqual(parseTimeControl('1+0'), { name: '1+0', initial: 60000, increment: 0 });
  assert.deepEqual(parseTimeControl('3s+0'), { name: '3s+0', initial: 3000, increment: 0 });
  for (const text of ['', null, '0+5', '5', '5+', 'x+1', '5-3']) assert.equal(parseTimeControl(text), null, String(text));
});

test('the side to move runs, a move adds its increment, the go command carries both clocks', () => {
  const clock = new Clock(parseTimeControl('3+2'), 'w', 1000);
  assert.equal(clock.goCommand(1000), 'go wtime 180000 btime 180000 winc 2000 binc 2000');
  assert.equal(clock.remaining('w', 4500), 176500);
  assert.equal(clock.remaining('b', 4500), 180000);
  clock.press(4500); // White moved in 3.5 s and gets 2 back
  assert.equal(clock.goCommand(4500.7), 'go wtime 178500 btime 179999 winc 2000 binc 2000');
  const short = new Clock(parseTimeControl('1+0'), 'b', 0);
  assert.equal(short.flagged(59999), null);
  assert.equal(short.flagged(60000), 'b');
  short.stop(61000);
  assert.equal(short.flagged(90000), null, 'a stopped clock');
  assert.equal(short.remaining('b', 90000), -1000);
  assert.equal(short.goCommand(90000), 'go wtime 60000 btime 1 winc 0 binc 0', 'the engine never gets 0 ms');
  // Stopped while the engine cannot play, then going on with the time it had.
  clock.stop(6000);
  clock.press(50000);
  assert.equal(clock.remaining('b', 50000), 178500);
  clock.resume(50000);
  assert.equal(clock.remaining('b', 51000), 177500);
  clock.press(51000);
  assert.equal(clock.goCommand(51000), 'go wtime 178500 btime 179500 winc 2000 binc 2000');
});

test('a flag fall loses, unless the other side has nothing to mate with', () => {
  const cases = [
    { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', side: 'w', text: 'White lost on time: Black wins.', score: '0-1' },
    { fen: '4k3/8/8/8/8/8/8/Q3K3 w - - 0 1', side: 'w', text: 'Draw: White ran out of time, but Black has no material to mate.', score: '1/2-1/2' },
    { fen: '4k3/8/8/8/8/8/8/Q3K3 b - - 0 1', side: 'b', text: 'Black lost on time: White wins.', score: '1-0' },
    // A knight mates only with the help of the other side's pawn, which is enough.
    { fen: '4k3/4p3/8/8/8/8/8/2N1K3 b - - 0 1', side: 'b', text: 'Black lost on time: White wins.', score: '1-0' },
    { fen: '4k3/8/8/8/8/8/8/2N1K3 b - - 0 1', side: 'b', text: 'Draw: Black ran out of time, but White has no material to mate.', score: '1/2-1/2' },
  ];
  for (const { fen, side, text, score } of cases) assert.deepEqual(flagResult(side, readFen(fen).position), { text, score }, fen);
});

test("the engine takes a draw when its side stands no better than its level's margin", () => {
  assert.deepEqual([drawMargin(1), drawMargin(0.6), drawMargin(0)], [25, 75, 150]);
  const cases = [
    [{ unit: 'cp', value: 25 }, 1, true], [{ unit: 'cp', value: 26 }, 1, false], [{ unit: 'cp', value: -300 }, 1, true],
    [{ unit: 'cp', value: 140 }, 0, true], [{ unit: 'cp', value: 160 }, 0, false],
    [{ unit: 'mate', value: 3 }, 0, false], [{ unit: 'mate', value: -2 }, 1, true],
  ];
  for (const [score, strength, accepts] of cases) assert.equal(acceptsDraw(score, strength), accepts, JSON.stringify([score, strength]));
});

test('a game ended by resignation or agreement: its result, its PGN, and undo takes the end back', () => {
  const game = new Game();
  for (const move of ['e4', 'e5']) assert.ok(game.play(move));
  game.end({ text: 'White resigned: Black wins.', score: '0-1' });
  assert.equal(game.result.text, 'White resigned: Black wins.');
  assert.equal(game.resultAt(1), null, 'the position before the end');
  assert.match(game.pgn('You', 'Quarn'), /\[Result "0-1"\][^]*1\. e4 e5 0-1$/);
  game.end({ text: 'Draw agreed: Quarn accepted your offer.', score: '1/2-1/2' });
  assert.equal(game.result.score, '0-1', 'an ended game keeps its end');
  assert.ok(game.undo());
  assert.equal(game.result, null);
  game.start('1k5R/8/1K6/8/8/8/8/8 b - - 3 2');
  game.end({ text: 'Black resigned: White wins.', score: '1-0' });
  assert.equal(game.result.text, 'Checkmate: White wins.', 'a mate is not made a resignation');
});
