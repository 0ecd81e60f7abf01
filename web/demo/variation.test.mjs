// Side lines and premoves under node's test runner: the game's tree of moves
// as moves are tried from earlier positions (a move tried again is the same
// node), the main line staying the game, side lines deleted (the one shown
// among them), undo at the end of the main line with side lines on its last
// move, the engine's position command of a side line, the PGN with its side
// lines in parentheses, and the premove played or dropped once the engine's
// move is in.
// Usage: node --test web/demo/variation.test.mjs   (after npm ci in web/demo)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { pgn as chessPgn } from 'chessops';
import { Game } from './game.mjs';
import { premoveToPlay } from './premove.mjs';
import { readFen } from './rules.mjs';
import { findNode, nodeId } from './variation.mjs';

// A game of moves from the start, then at each step: show a ply of the main
// line, or the node of an id, and play a move from there.
function build(moves, tries = []) {
  const game = new Game();
  for (const move of moves) assert.ok(game.play(move), move);
  for (const { ply, id, move } of tries) {
    if (ply !== undefined) game.show(ply);
    else game.showNode(findNode(game.root, id));
    assert.ok(game.playFromShown(move), `${move} from ${ply ?? id}`);
  }
  return game;
}

const sans = (game) => game.moves.map((move) => move.san).join(' ');
const movetext = (game) => game.pgn('You', 'Quarn').split('\n\n')[1];

test('side lines from earlier positions: the tree, the main line, the shown node and the PGN', () => {
  const cases = [
    {
      what: 'a move from an earlier position',
      moves: ['e4', 'e5', 'Nf3'], tries: [{ ply: 1, move: 'c5' }],
      shown: '0.1', onMainLine: false, shownPly: 1, main: 'e4 e5 Nf3', pgn: '1. e4 e5 ( 1... c5 ) 2. Nf3 *',
    },
    {
      what: 'the move the main line goes on with is the main line again, not a copy',
      moves: ['e4', 'e5', 'Nf3'], tries: [{ ply: 1, move: 'e7e5' }],
      shown: '0.0', onMainLine: true, shownPly: 2, main: 'e4 e5 Nf3', pgn: '1. e4 e5 2. Nf3 *',
    },
    {
      what: 'a side line tried twice is one side line, and goes on',
      moves: ['e4', 'e5', 'Nf3'], tries: [{ ply: 1, move: 'c5' }, { ply: 1, move: 'c7c5' }, { id: '0.1', move: 'Nf3' }, { id: '0.1', move: 'Nf3' }],
      shown: '0.1.0', onMainLine: false, shownPly: 1, main: 'e4 e5 Nf3', pgn: '1. e4 e5 ( 1... c5 2. Nf3 ) 2. Nf3 *',
    },
    {
      what: 'a line inside a side line, and a second side line from the start',
      moves: ['e4', 'e5', 'Nf3'], tries: [{ ply: 1, move: 'c5' }, { id: '0.1', move: 'Nf3' }, { id: '0.1', move: 'Nc3' }, { ply: 0, move: 'd4' }],
      shown: '1', onMainLine: false, shownPly: 0, main: 'e4 e5 Nf3', pgn: '1. e4 ( 1. d4 ) 1... e5 ( 1... c5 2. Nf3 ( 2. Nc3 ) ) 2. Nf3 *',
    },
    {
      what: 'a move from the end of the main line is the game going on',
      moves: ['e4', 'e5'], tries: [{ ply: 2, move: 'Nf3' }],
      shown: '0.0.0', onMainLine: true, shownPly: 3, main: 'e4 e5 Nf3', pgn: '1. e4 e5 2. Nf3 *',
    },
  ];
  for (const { what, moves, tries, shown, onMainLine, shownPly, main, pgn } of cases) {
    const game = build(moves, tries);
    assert.equal(nodeId(game.shownNode), shown, what);
    assert.equal(game.onMainLine, onMainLine, what);
    assert.equal(game.shown, shownPly, what);
    assert.equal(movetext(game), pgn, what);
    // The main line is the game, whatever was tried beside it.
    assert.equal(sans(game), main, what);
    // chessops reads the PGN back with the same side lines.
    const read = chessPgn.parsePgn(game.pgn('You', 'Quarn'))[0];
    assert.equal(chessPgn.makePgn(read).trimEnd().split('\n\n')[1], pgn, what);
  }
});

test('a side line position gives the engine its own moves from the start, and its FEN and end', () => {
  const game = build(['e4', 'e5', 'Nf3', 'Nc6'], [{ ply: 2, move: 'Bc4' }, { id: '0.0.1', move: 'Nf6' }]);
  assert.equal(game.nodeCommand(game.shownNode), 'position startpos moves e2e4 e7e5 f1c4 g8f6');
  assert.equal(game.positionCommand(game.length), 'position startpos moves e2e4 e7e5 g1f3 b8c6');
  assert.equal(game.nodeFen(game.shownNode), 'rnbqkb1r/pppp1ppp/5n2/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq - 2 3');
  assert.equal(game.fenAt(game.shown), game.fenAt(2), 'shown is the ply of the main line the side line leaves');
  // Scholar's mate in a side line ends that line, not the game.
  game.playFromShown('Qh5');
  game.playFromShown('Nc6');
  game.playFromShown('Qxf7#');
  assert.equal(game.nodeResult(game.shownNode).text, 'Checkmate: White wins.');
  assert.equal(game.result, null);
  assert.equal(game.turn, 'w');
  // A Chess960 game writes castling as the king taking its rook in a side line too.
  const rknn = 'rknnbbqr/pppppppp/8/8/8/8/PPPPPPPP/RKNNBBQR w HAha - 0 1';
  const chess960 = new Game();
  chess960.start(rknn, true);
  for (const move of ['Nb3', 'Nb6', 'Ne3', 'Ne6', 'O-O-O']) chess960.play(move);
  chess960.show(4);
  chess960.playFromShown('a4');
  chess960.playFromShown('O-O-O');
  assert.equal(chess960.nodeCommand(chess960.shownNode), `position fen ${rknn} moves c1b3 c8b6 d1e3 d8e6 a2a4 b8a8`);
});

test('deleting a side line, the one shown among them, and the main line kept', () => {
  const cases = [
    // [tries, the node shown before, what is shown after, the PGN after]
    [[{ ply: 1, move: 'c5' }, { id: '0.1', move: 'Nf3' }], '0.1.0', '0', '1. e4 e5 2. Nf3 *'],
    [[{ ply: 1, move: 'c5' }, { ply: 1, move: 'd5' }], '0.1', '0', '1. e4 e5 ( 1... d5 ) 2. Nf3 *'],
    [[{ ply: 1, move: 'c5' }, { ply: 1, move: 'd5' }], '0.2', '0', '1. e4 e5 ( 1... c5 ) 2. Nf3 *'],
    // A line inside a side line goes alone; its side line stays.
    [[{ ply: 1, move: 'c5' }, { id: '0.1', move: 'Nf3' }, { id: '0.1', move: 'Nc3' }, { id: '0.1.1', move: 'Nc6' }], '0.1.1.0', '0.1', '1. e4 e5 ( 1... c5 2. Nf3 ) 2. Nf3 *'],
  ];
  for (const [tries, before, after, pgn] of cases) {
    const game = build(['e4', 'e5', 'Nf3'], tries);
    game.showNode(findNode(game.root, before));
    assert.equal(game.deleteLine(), true, before);
    assert.equal(nodeId(game.shownNode), after, before);
    assert.equal(movetext(game), pgn, before);
    assert.equal(sans(game), 'e4 e5 Nf3', before);
  }
  const game = build(['e4', 'e5', 'Nf3'], [{ ply: 1, move: 'c5' }]);
  game.show(2);
  assert.equal(game.deleteLine(), false, 'the main line is never deleted');
  assert.equal(movetext(game), '1. e4 e5 ( 1... c5 ) 2. Nf3 *');
});

test('undo at the end of the main line takes the side lines of its last move with it', () => {
  const game = build(['e4', 'e5', 'Nf3', 'Nc6'], [{ ply: 3, move: 'Nf6' }, { ply: 3, move: 'd6' }, { ply: 1, move: 'c5' }]);
  game.end({ text: 'White resigned: Black wins.', score: '0-1' });
  assert.equal(game.undo(), true);
  // Nf6 and d6 were tried instead of Nc6: kept, one would read as the game going on.
  assert.equal(sans(game), 'e4 e5 Nf3');
  assert.equal(game.result, null);
  assert.equal(game.turn, 'b');
  assert.equal(game.atEnd, true);
  assert.equal(movetext(game), '1. e4 e5 ( 1... c5 ) 2. Nf3 *');
  assert.equal(game.positionCommand(game.length), 'position startpos moves e2e4 e7e5 g1f3');
  // Undo from a side line shown goes back to the game's new end.
  game.show(1);
  game.playFromShown('d5');
  assert.equal(game.undo(), true);
  assert.deepEqual([sans(game), game.atEnd, movetext(game)], ['e4 e5', true, '1. e4 e5 ( 1... c5 ) ( 1... d5 ) *']);
  while (game.undo());
  assert.deepEqual([game.length, movetext(game), game.atEnd], [0, '*', true]);
});

test('a premove is played once the engine has moved when it is legal then, a promotion as a queen', () => {
  const cases = [
    // [the position after the engine's move, the premove, the move played or null]
    ['rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2', ['g1', 'f3'], { from: 'g1', to: 'f3', promotion: undefined }],
    ['rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2', ['e4', 'd5'], { from: 'e4', to: 'd5', promotion: undefined }],
    // No pawn to take on d5 after 1... e5, which stands in the pawn's way.
    ['rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2', ['e4', 'd5'], null],
    ['rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2', ['e4', 'e5'], null],
    // The piece premoved was taken: a black bishop stands on f1.
    ['rnbqk1nr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKbNR w KQkq - 0 3', ['f1', 'c4'], null],
    // Now in check: only a move out of it is legal.
    ['rnb1kbnr/pppp1ppp/8/4p3/4P2q/5P2/PPPP2PP/RNBQKBNR w KQkq - 1 3', ['b1', 'c3'], null],
    // Castling premoved by the king's two steps, and a pawn that promotes.
    ['r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1', ['e1', 'g1'], { from: 'e1', to: 'g1', promotion: undefined }],
    ['k7/4P3/8/8/8/8/8/4K3 w - - 0 1', ['e7', 'e8'], { from: 'e7', to: 'e8', promotion: 'q' }],
    ['k3r3/4P3/8/8/8/8/8/4K3 w - - 0 1', ['e7', 'e8'], null],
  ];
  for (const [fen, premove, played] of cases) {
    assert.deepEqual(premoveToPlay(readFen(fen).position, premove), played, `${premove} in ${fen}`);
  }
});

test('a premove the game takes: castling and the promotion played as moves of the game', () => {
  const game = new Game();
  game.start('r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1');
  assert.equal(game.play(premoveToPlay(game.positionAt(0), ['e1', 'g1'])).san, 'O-O');
  game.play('Kd8');
  assert.equal(game.play(premoveToPlay(game.positionAt(2), ['b7', 'a8'])).san, 'bxa8=Q+');
});
