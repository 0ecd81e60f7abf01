// The demo page: a game against the engine at a fixed time per move, and an
// analysis of the position on the board that shows each line as it comes.
// The board is chessground's, the rules chess.js's; the page only joins them
// to the engine.
import { Chess } from 'chess.js';
import { Chessground } from 'chessground';
import { startEngine } from 'quarn';

const $ = (id) => document.getElementById(id);
const game = new Chess();
let engine;
let thinking = null; // 'move' or 'analysis' while a go runs
let stopSent = 0;

const board = Chessground($('board'), {
  orientation: 'white',
  movable: { free: false, color: 'white', showDests: true, events: { after: Player_Moved } },
  premovable: { enabled: false },
});

function Legal_Destinations() {
  const dests = new Map();
  for (const move of game.moves({ verbose: true })) {
    if (!dests.has(move.from)) dests.set(move.from, []);
    dests.get(move.from).push(move.to);
  }
  return dests;
}

// Puts the game on the board; the player moves White when nothing runs.
function Show_Game() {
  const history = game.history({ verbose: true });
  const last = history[history.length - 1];
  const playerToMove = game.turn() === 'w' && !thinking && !game.isGameOver();
  board.set({
    fen: game.fen(),
    turnColor: game.turn() === 'w' ? 'white' : 'black',
    lastMove: last ? [last.from, last.to] : undefined,
    check: game.inCheck(),
    movable: { color: playerToMove ? 'white' : undefined, dests: playerToMove ? Legal_Destinations() : new Map() },
  });
  const moves = $('moves');
  moves.replaceChildren();
  for (let i = 0; i < history.length; i += 2) {
    const item = document.createElement('li');
    item.textContent = history[i].san + (history[i + 1] ? ' ' + history[i + 1].san : '');
    moves.append(item);
  }
  moves.dataset.uci = history.map((move) => move.lan).join(' ');
  const status = { move: 'The engine thinks.', analysis: 'The engine analyses.' }[thinking];
  $('status').textContent = game.isGameOver() ? 'Game over.' : status || (game.turn() === 'w' ? 'Your move.' : 'Black to move.');
  $('new-game').disabled = thinking !== null;
  $('analyse').textContent = thinking === 'analysis' ? 'Stop' : 'Analyse';
  $('analyse').disabled = thinking === 'move' || game.isGameOver();
}

function Position_Command() {
  const moves = game.history({ verbose: true }).map((move) => move.lan);
  return 'position startpos' + (moves.length ? ' moves ' + moves.join(' ') : '');
}

function Go(kind, command) {
  thinking = kind;
  engine.send(Position_Command());
  engine.send(command);
  Show_Game();
}

function Player_Moved(from, to) {
  game.move({ from, to, promotion: 'q' });
  if (game.isGameOver()) return Show_Game();
  Go('move', 'go movetime ' + $('movetime').value);
}

// The principal variation in the notation of the board, as far as it is legal.
function Line_In_San(uciMoves) {
  const line = new Chess(game.fen());
  const san = [];
  for (const move of uciMoves) {
    try {
      san.push(line.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] }).san);
    } catch {
      break;
    }
  }
  return san.join(' ');
}

// Scores come from the side to move; the page shows them from White's side.
function Score_Text(words, at) {
  const sign = game.turn() === 'w' ? 1 : -1;
  const value = sign * Number(words[at + 2]);
  if (words[at + 1] === 'mate') return 'mate ' + value;
  return (value >= 0 ? '+' : '') + (value / 100).toFixed(2);
}

function Engine_Line(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] === 'info' && words.includes('pv') && thinking === 'analysis') {
    const at = words.indexOf('score');
    $('depth').textContent = words[words.indexOf('depth') + 1];
    if (at >= 0) $('score').textContent = Score_Text(words, at);
    $('pv').textContent = Line_In_San(words.slice(words.indexOf('pv') + 1));
  } else if (words[0] === 'bestmove') {
    const kind = thinking;
    thinking = null;
    if (kind === 'move') {
      const move = words[1];
      game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    } else if (stopSent) {
      $('analysis').dataset.stopMilliseconds = String(Math.round(performance.now() - stopSent));
      stopSent = 0;
    }
    Show_Game();
  }
}

$('new-game').onclick = () => {
  game.reset();
  engine.send('ucinewgame');
  Show_Game();
};

$('analyse').onclick = () => {
  if (thinking === 'analysis') {
    stopSent = performance.now();
    engine.send('stop');
    return;
  }
  for (const id of ['depth', 'score', 'pv']) $(id).textContent = '-';
  Go('analysis', 'go infinite');
};

engine = await startEngine();
engine.onLine(Engine_Line);
engine.onLine((line) => {
  if (line !== 'uciok') return;
  const path = engine.isolated ? 'shared ring (cross-origin isolated)' : 'Asyncify (not isolated)';
  $('engine').textContent = `Engine: ready in ${Math.round(performance.now())} ms, input by ${path}`;
  $('engine').dataset.uciokMilliseconds = String(Math.round(performance.now()));
});
engine.send('uci');
engine.send('isready');
Show_Game();
