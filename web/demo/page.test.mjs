// The page's parts that need no browser, under node's test runner: how a
// game ends, FENs refused, the engine's lines read, and the analysis lines
// as the page shows them, before and after Stop.
// Usage: node --test web/demo/   (after npm ci in web/demo)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { AnalysisLines, barShare, sanLine, scoreText } from './analysis-lines.mjs';
import { checkFen, Game, gameResult } from './game.mjs';
import { parseInfo, parseOption } from './uci-lines.mjs';

test('the end of a game in words and as a PGN result', () => {
  const cases = [
    { fen: '1k5R/8/1K6/8/8/8/8/8 b - - 3 2', text: 'Checkmate: White wins.', score: '1-0' },
    { fen: '8/8/8/8/8/1k6/2q5/K7 w - - 0 1', text: 'Draw by stalemate.', score: '1/2-1/2' },
    { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', text: null },
    { fen: '8/8/4k3/8/8/3NK3/8/8 w - - 0 1', text: 'Draw: neither side has the material to mate.', score: '1/2-1/2' },
    { fen: '8/8/4k3/8/8/3RK3/8/8 w - - 99 80', moves: ['Rd1'], text: 'Draw by the 50-move rule.', score: '1/2-1/2' },
    { fen: '8/8/4k3/8/8/3RK3/8/8 w - - 0 1', moves: ['Rd1', 'Ke7', 'Rd3', 'Ke6', 'Rd1', 'Ke7', 'Rd3', 'Ke6'], text: 'Draw by threefold repetition.', score: '1/2-1/2' },
    { fen: '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1', text: 'Draw by stalemate.', score: '1/2-1/2' },
    { fen: '6k1/5ppp/8/8/8/8/5PPP/r5K1 w - - 0 1', text: 'Checkmate: Black wins.', score: '0-1' },
  ];
  for (const { fen, moves = [], text, score } of cases) {
    const chess = new Chess(fen);
    for (const move of moves) chess.move(move);
    const result = gameResult(chess);
    assert.equal(result?.text ?? null, text, fen);
    if (text) assert.equal(result.score, score, fen);
  }
});

test('a FEN refused in words, one taken with its spaces tidied', () => {
  assert.match(checkFen('').error, /^Enter a position in FEN/);
  assert.match(checkFen('not a position').error, /^That is not a valid FEN: .+\.$/);
  assert.match(checkFen('8/8/8/8/8/8/8/8 w - - 0 1').error, /^That is not a valid FEN/);
  assert.deepEqual(checkFen('  4k3/8/8/8/8/8/8/4K2R   w K - 0 1 '), { fen: '4k3/8/8/8/8/8/8/4K2R w K - 0 1' });
});

test('the game gives the engine its start position and moves, and its PGN', () => {
  const game = new Game();
  for (const move of ['e4', 'e7e5', { from: 'g1', to: 'f3' }]) assert.ok(game.play(move));
  assert.equal(game.play('Ke3'), null);
  assert.equal(game.positionCommand(3), 'position startpos moves e2e4 e7e5 g1f3');
  assert.equal(game.positionCommand(0), 'position startpos');
  game.show(1);
  assert.equal(game.atEnd, false);
  assert.equal(game.positionAt(game.shown).fen(), 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1');
  game.start('4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1');
  assert.equal(game.play('b7b8n').san, 'b8=N');
  assert.equal(game.positionCommand(1), 'position fen 4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n');
  assert.match(game.pgn('You', 'Quarn'), /\[FEN "4k3\/1P5p\/8\/8\/8\/8\/8\/4K3 w - - 0 1"\][^]*1\. b8=N \*$/);
});

test('option and info lines of the engine', () => {
  assert.deepEqual(parseOption('option name Skill Level type spin default 20 min 0 max 20'),
    { name: 'Skill Level', type: 'spin', default: '20', min: 0, max: 20 });
  assert.deepEqual(parseOption('option name UCI_LimitStrength type check default false'),
    { name: 'UCI_LimitStrength', type: 'check', default: 'false' });
  assert.equal(parseOption('id name Quarn'), null);
  assert.deepEqual(parseInfo('info  nps 5700 depth 3 seldepth 4 multipv 2 score cp -16 nodes 57 time 1 pv g8f6  b1c3 '),
    { depth: 3, multipv: 2, score: { unit: 'cp', value: -16 }, pv: ['g8f6', 'b1c3'] });
  assert.deepEqual(parseInfo('info depth 1 seldepth 1 score mate 1 nodes 12 time 1 pv a1a8').score, { unit: 'mate', value: 1 });
  assert.equal(parseInfo('info currmove e2e4 currmovenumber 1'), null);
  assert.equal(parseInfo('info nps 0 depth 50 seldepth 0 score cp 0 nodes 0 time 1 pv '), null);
});

test('lines in SAN from White\'s side, and the bar', () => {
  const afterE4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1';
  assert.deepEqual(sanLine(afterE4, ['e7e5', 'g1f3', 'b8c6', 'e1e5']), { san: '1... e5 2. Nf3 Nc6', uci: ['e7e5', 'g1f3', 'b8c6'] });
  assert.equal(sanLine('4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1', ['b7b8q']).san, '1. b8=Q+');
  const lines = new AnalysisLines(afterE4, 2);
  assert.ok(lines.take({ depth: 5, multipv: 1, score: { unit: 'cp', value: 35 }, pv: ['e7e5'] }));
  assert.deepEqual(lines.best.score, { unit: 'cp', value: -35 });
  assert.equal(lines.take({ depth: 5, multipv: 3, score: { unit: 'cp', value: 0 }, pv: ['d7d5'] }), false);
  assert.equal(scoreText({ unit: 'cp', value: -35 }), '-0.35');
  assert.equal(scoreText({ unit: 'cp', value: 0 }), '0.00');
  assert.equal(scoreText({ unit: 'mate', value: -2 }), '#-2');
  assert.equal(barShare({ unit: 'cp', value: 0 }), 50);
  assert.ok(barShare({ unit: 'cp', value: 300 }) > 75 && barShare({ unit: 'cp', value: 300 }) < 100);
  assert.equal(barShare({ unit: 'mate', value: -1 }), 0);
});

test('after Stop a report that repeats a line does not raise its depth; a new line does', () => {
  const lines = new AnalysisLines('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 2);
  const report = (depth, multipv, pv) => ({ depth, multipv, score: { unit: 'cp', value: 10 }, pv: pv.split(' ') });
  lines.take(report(13, 1, 'g1f3 g8f6 e2e3'));
  lines.take(report(13, 2, 'e2e3 g8f6'));
  lines.stopped = true;
  assert.equal(lines.take(report(14, 1, 'g1f3 g8f6 e2e3')), false);
  assert.equal(lines.lines[0].depth, 13);
  assert.ok(lines.take(report(14, 2, 'e2e4 e7e5')));
  assert.equal(lines.lines[1].depth, 14);
});
