// The page's parts that need no browser, under node's test runner: how a
// game ends, FENs refused, the engine's lines read, and the analysis lines
// as the page shows them, before and after Stop.
// Usage: node --test web/demo/   (after npm ci in web/demo)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { seededRandom } from '../../tools/match/random.mjs';
import { AnalysisLines, barShare, sanLine, scoreText } from './analysis-lines.mjs';
import { chess960Fen } from './chess960-start.mjs';
import { checkFen, Game } from './game.mjs';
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
    const game = new Game();
    game.start(fen);
    for (const move of moves) assert.ok(game.play(move), `${move} after ${fen}`);
    const result = game.result;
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
  assert.equal(game.fenAt(game.shown), 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1');
  game.start('4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1');
  assert.equal(game.play('b7b8n').san, 'b8=N');
  assert.equal(game.positionCommand(1), 'position fen 4k3/1P5p/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n');
  assert.match(game.pgn('You', 'Quarn'), /\[FEN "4k3\/1P5p\/8\/8\/8\/8\/8\/4K3 w - - 0 1"\][^]*1\. b8=N \*$/);
});

test('standard games as chess.js plays them: their SAN, FENs, ends and PGN', () => {
  const random = seededRandom(960);
  const ends = new Set();
  for (let round = 0; round < 40; round++) {
    const chess = new Chess();
    const game = new Game();
    while (!chess.isGameOver() && chess.history().length < 300) {
      const moves = chess.moves({ verbose: true });
      const move = chess.move(moves[Math.floor(random() * moves.length)]);
      const given = [move.lan, move.san, { from: move.from, to: move.to, promotion: move.promotion }][round % 3];
      const made = game.play(given);
      assert.deepEqual([made?.san, made?.lan, game.fenAt(game.length)], [move.san, move.lan, chess.fen()], `${JSON.stringify(given)} after ${move.before}`);
    }
    const result = game.result;
    ends.add(result?.text);
    assert.equal(result?.score ?? '*', chess.isDraw() ? '1/2-1/2' : chess.isCheckmate() ? (chess.turn() === 'w' ? '0-1' : '1-0') : '*', chess.fen());
    const pgn = game.pgn('You', 'Quarn');
    for (const [, name, value] of pgn.matchAll(/^\[(\w+) "(.*)"\]$/gm)) chess.setHeader(name, value);
    assert.equal(pgn, chess.pgn());
  }
  // The random games reach mates, repetitions and bare kings, or none of them in 300 plies.
  assert.ok(ends.size >= 4, [...ends].join(', '));
});

test('castling on the board and from the engine, in standard chess and Chess960', () => {
  // Chess960 746 (RKNNBBQR) after Nb3 Ne3 Nb6 Ne6, where both sides may castle queenside at once.
  const rknn = 'rk2bbqr/pppppppp/1n2n3/8/8/1N2N3/PPPPPPPP/RK2BBQR w HAha - 4 3';
  const cases = [
    // standard chess: the king's two squares or onto its rook, written to the engine as the king's move
    { fen: 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1', move: 'e1g1', lan: 'e1g1', san: 'O-O', rank: 'R4RK1' },
    { fen: 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1', move: 'e1h1', lan: 'e1g1', san: 'O-O', rank: 'R4RK1' },
    { fen: 'r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1', move: 'e8a8', lan: 'e8c8', san: 'O-O-O', rank: '2kr3r' },
    // Chess960: onto the rook, written as the king taking it; onto the square
    // it goes to where that is no ordinary king move
    { fen: rknn, move: 'b1a1', lan: 'b1a1', san: 'O-O-O', rank: '2KRBBQR' },
    { fen: rknn, move: 'b1c1', lan: 'b1c1', san: 'Kc1', rank: 'R1K1BBQR' },
    { fen: rknn.replace(' w ', ' b '), move: 'b8a8', lan: 'b8a8', san: 'O-O-O', rank: '2krbbqr' },
    { fen: '1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1', move: 'e1c1', lan: 'e1b1', san: 'O-O-O', rank: '2KR2R1' },
    { fen: '1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1', move: 'e1g1', lan: 'e1g1', san: 'O-O', rank: '1R3RK1' },
    { fen: 'r2k3r/pppppppp/8/8/8/8/PPPPPPPP/R2K3R w HAha - 0 1', move: 'd1g1', lan: 'd1h1', san: 'O-O', rank: 'R4RK1' },
    { fen: 'r2k3r/pppppppp/8/8/8/8/PPPPPPPP/R2K3R w HAha - 0 1', move: 'd1c1', lan: 'd1c1', san: 'Kc1', rank: 'R1K4R' },
    // the king's move of two squares that does not end where castling puts it is no castling
    { fen: 'r2k3r/pppppppp/8/8/8/8/PPPPPPPP/R2K3R w HAha - 0 1', move: 'd1f1', lan: null },
  ];
  for (const { fen, move, lan, san, rank } of cases) {
    const what = `${move} in ${fen}`;
    for (const given of [move, { from: move.slice(0, 2), to: move.slice(2, 4) }]) {
      const game = new Game();
      game.start(fen);
      const made = game.play(given);
      assert.equal(made?.lan ?? null, lan, what);
      if (!made) continue;
      assert.equal(made.san, san, what);
      const ranks = game.fenAt(1).split(' ')[0].split('/');
      assert.equal(ranks[made.color === 'w' ? 7 : 0], rank, what);
    }
  }
  // The engine's castling in both notations, and SAN typed.
  const game = new Game();
  game.start(rknn);
  assert.deepEqual(game.play('O-O-O'), { from: 'b1', to: 'c1', san: 'O-O-O', lan: 'b1a1', color: 'w', number: 3 });
  assert.equal(game.play('b8a8').san, 'O-O-O');
  assert.equal(game.positionCommand(2), `position fen ${rknn} moves b1a1 b8a8`);
  assert.equal(game.fenAt(2), '2krbbqr/pppppppp/1n2n3/8/8/1N2N3/PPPPPPPP/2KRBBQR w - - 6 4');
  assert.equal(sanLine(rknn, ['b1a1', 'b8a8', 'd1d2']).san, '3. O-O-O O-O-O');
});

test('a game of Chess960: from its number or from a FEN that needs it, its FEN, commands and PGN', () => {
  const cases = [
    // a numbered start, written with the rooks' files, even the standard one
    { fen: chess960Fen(746), chess960: true, start: 'rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w HAha - 0 1' },
    { fen: chess960Fen(518), chess960: true, start: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1' },
    // X-FEN's KQkq for the outermost rooks, and one right by its file
    { fen: 'rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w KQkq - 0 1', start: 'rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w HAha - 0 1' },
    { fen: 'rk6/8/8/8/8/8/2P1P3/2RKR3 b a - 0 1', start: 'rk6/8/8/8/8/8/2P1P3/2RKR3 b a - 0 1' },
    // standard castling rights keep a game of standard chess
    { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1', start: null },
    { fen: 'r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1', start: null },
  ];
  for (const { fen, chess960 = false, start } of cases) {
    const game = new Game();
    game.start(fen, chess960);
    assert.equal(game.chess960, start !== null, fen);
    const pgn = game.pgn('You', 'Quarn');
    if (start === null) {
      assert.doesNotMatch(pgn, /Variant/, fen);
      continue;
    }
    assert.equal(game.positionCommand(0), `position fen ${start}`, fen);
    assert.equal(game.fenAt(0), start, fen);
    assert.match(pgn, new RegExp(`\\[Result "\\*"\\]\\n\\[Variant "Chess960"\\]\\n\\[SetUp "1"\\]\\n\\[FEN "${start.replaceAll('/', '\\/')}"\\]\\n\\n\\*$`), fen);
  }
  const game = new Game();
  game.start('rk6/8/8/8/8/8/2P1P3/2RKR3 b a - 0 1');
  assert.equal(game.play('b8a8').san, 'O-O-O#');
  assert.deepEqual(game.result, { text: 'Checkmate: Black wins.', score: '0-1' });
  assert.match(game.pgn('You', 'Quarn'), /\[Result "0-1"\][^]*\n\n1\.\.\. O-O-O# 0-1$/);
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
