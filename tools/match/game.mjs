// One game between two engines from an opening: the clocks, pondering as
// GUIs do it, and chess.js for legality and the end of the game.
import { Chess } from 'chess.js';

// The move in coordinate notation played on chess, or null when it is not
// a legal move there (a promotion must name its piece).
function play(chess, text) {
  const match = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  if (!match) return null;
  try {
    return chess.move({ from: match[1], to: match[2], promotion: match[3] || undefined });
  } catch {
    return null;
  }
}

function draw(reason) {
  return { result: '1/2-1/2', reason };
}

// The end the rules give the position after a move, or null.
function ruleEnd(chess) {
  if (chess.isCheckmate()) return { result: chess.turn() === 'w' ? '0-1' : '1-0', reason: 'checkmate' };
  if (chess.isStalemate()) return draw('stalemate');
  if (chess.isInsufficientMaterial()) return draw('insufficient material');
  if (chess.isThreefoldRepetition()) return draw('threefold repetition');
  if (chess.isDrawByFiftyMoves()) return draw('50-move rule');
  return null;
}

const REASONS = { time: 'time forfeit', illegal: 'illegal move', crash: 'engine crashed', hang: 'no bestmove (hang)' };

// A loss by the side's own fault: 'time', 'illegal', 'crash' or 'hang'.
function loss(side, fault, detail = '') {
  return { result: side === 'w' ? '0-1' : '1-0', reason: `${REASONS[fault]}${detail}`, fault, faultySide: side };
}

// Plays the game and returns its end ({ result, reason, fault, faultySide }),
// the final clocks in ms, the moves, the chess.js game for the PGN, the
// engines' moves as turns ({ side, move: chess.js's, ms from go or
// ponderhit, the count of the search's info lines and its info strings }),
// and per side what pondering did and the protocol errors seen.
// engines: { w, b } (Engine); opening: { name, moves, fen }: the moves
// (coordinate notation, space-separated, may be empty) from fen, by default
// the start position; tc: { base, inc } in ms; grace: ms past its clock
// before an engine counts as hung; note(text) writes to the log; plies,
// when given: the game stops unfinished ('*') after that many turns;
// newBoard(fen), when given, is the board of other rules than chess.js's
// (chess960.mjs), with the chess.js methods used here.
// An engine whose config has a movetime (ms) is sent go movetime instead of
// the clocks and has no clock to lose on.
export async function playGame({ engines, opening, tc, grace, note, plies, newBoard = (fen) => new Chess(fen) }) {
  const chess = newBoard(opening.fen);
  const moves = [];
  const turns = [];
  for (const text of opening.moves ? opening.moves.split(' ') : []) {
    const move = play(chess, text);
    if (!move) throw new Error(`opening ${opening.name}: ${text} is not legal`);
    moves.push(move.lan);
  }
  const clocks = { w: tc.base, b: tc.base };
  const sides = {};
  for (const side of ['w', 'b']) sides[side] = { ponderSearches: 0, ponderhits: 0, ponderMisses: 0, hitMs: [], protocolErrors: [] };
  const pondering = { w: null, b: null };

  // The position after the moves played and then extra.
  const position = (extra = []) => {
    const all = [...moves, ...extra];
    const start = opening.fen ? `fen ${opening.fen}` : 'startpos';
    return `position ${start}${all.length ? ` moves ${all.join(' ')}` : ''}`;
  };
  const goLine = (ponder) => `go ${ponder ? 'ponder ' : ''}wtime ${Math.max(0, Math.floor(clocks.w))} ` +
    `btime ${Math.max(0, Math.floor(clocks.b))} winc ${tc.inc} binc ${tc.inc}`;
  const protocolError = (side, kind, detail) => {
    sides[side].protocolErrors.push(kind);
    note(`protocol error of ${engines[side].label}: ${kind} (${detail})`);
  };

  // Thinking on the opponent's time after the side played: the position
  // after the expected reply, and the clocks as they stand now.
  const startPonder = (side, text) => {
    const reply = play(chess, text);
    if (!reply) return protocolError(side, 'illegal ponder move', text);
    const noMoves = chess.moves().length === 0;
    chess.undo();
    if (noMoves) return;
    const engine = engines[side];
    engine.send(position([reply.lan]));
    pondering[side] = { search: engine.go(goLine(true), true), expected: reply.lan };
    sides[side].ponderSearches++;
  };

  // The side's ponder search that is still running, or null; a bestmove
  // it gave before ponderhit or stop counts as a protocol error.
  const takePonder = (side) => {
    const ponder = pondering[side];
    pondering[side] = null;
    if (!ponder?.search.early) return ponder;
    protocolError(side, 'bestmove before ponderhit or stop', `bestmove ${ponder.search.result.move}`);
    return null;
  };

  // At the side's turn: { search } when its ponder search goes on after
  // ponderhit, { failure } when its engine died or hung, {} when it needs
  // a fresh go (a stopped ponder search's bestmove is dropped).
  const resume = async (side) => {
    const ponder = takePonder(side);
    const engine = engines[side];
    if (!ponder) return {};
    if (!engine.alive) return { failure: 'crash' };
    if (moves.at(-1) === ponder.expected) {
      engine.ponderhit(ponder.search);
      sides[side].ponderhits++;
      return { search: ponder.search };
    }
    engine.stop(ponder.search);
    sides[side].ponderMisses++;
    const stale = await engine.bestmove(ponder.search, clocks[side] + grace);
    return stale.failure ? { failure: stale.failure } : {};
  };

  await Promise.all([engines.w.newGame(), engines.b.newGame()]);
  note(`${engines.w.label} - ${engines.b.label}, ${opening.name}`);
  let end = null;
  while (!end) {
    const side = chess.turn();
    const engine = engines[side];
    const resumed = await resume(side);
    if (resumed.failure) {
      end = loss(side, resumed.failure);
      break;
    }
    const { movetime } = engine.config;
    let search = resumed.search;
    if (!search) {
      engine.send(position());
      search = engine.go(movetime ? `go movetime ${movetime}` : goLine(false), false);
    }
    const answer = await engine.bestmove(search, (movetime ?? clocks[side]) + grace);
    if (answer.failure) {
      end = loss(side, answer.failure);
      break;
    }
    const used = answer.at - search.startedAt;
    if (resumed.search) sides[side].hitMs.push(used);
    if (!movetime) clocks[side] -= used;
    note(`${engine.label} ${answer.move} in ${used.toFixed(1)} ms from ${resumed.search ? 'ponderhit' : 'go'}, ` +
      `clocks ${clocks.w.toFixed(1)} ${clocks.b.toFixed(1)}`);
    if (clocks[side] < 0) {
      end = loss(side, 'time');
      break;
    }
    if (!movetime) clocks[side] += tc.inc;
    const move = play(chess, answer.move);
    if (!move) {
      end = loss(side, 'illegal', ` ${answer.move}`);
      break;
    }
    moves.push(move.lan);
    turns.push({ side, move, ms: used, infoLines: search.infoLines, strings: search.strings });
    end = ruleEnd(chess);
    if (!end && turns.length === plies) end = { result: '*', reason: 'ply limit' };
    if (!end && engine.config.ponder && answer.ponder) startPonder(side, answer.ponder);
  }

  // An engine still pondering is stopped, so that it is idle for the next game.
  for (const side of ['w', 'b']) {
    const ponder = takePonder(side);
    if (ponder && engines[side].alive) {
      engines[side].stop(ponder.search);
      await engines[side].bestmove(ponder.search, grace);
    }
  }
  note(`${end.result} ${end.reason}`);
  return { ...end, clocks, moves, turns, chess, sides };
}
