#!/usr/bin/env node
// Whether the strength levels mate with the basic mates, beside stockfish's
// levels: from random starts of KQK, KRK, KBBK (bishops on squares of both
// colours) and KBNK, the winning side to move, each level plays the winning
// side against stockfish at full strength, until mate, stalemate, the
// 50-move rule, repetition or any other end (a piece lost, a time forfeit).
// Prints per level and ending the mates, stalemates, 50-move draws and
// other ends, and the mean number of the level's moves to mate.
//
// Usage: node tools/match/level_mates.mjs [flags]   (cd tools/match && npm ci first)
//   --levels LIST      our levels, UCI_Elo or full (default 500,725,950,1000,1175,1400,1550,1700,1850,full)
//   --sf-levels LIST   stockfish's (default 1350,1400,1550,1700,1850,full)
//   --endings LIST     of KQK,KRK,KBBK,KBNK (default all four)
//   --starts N         starts per ending (default 20)
//   --seed N           the starts' seed (default 1: the same starts every run)
//   --tc BASE+INC      the clock of both sides (default 10+0.1)
//   --engine PATH --stockfish PATH --option NAME=VALUE --concurrency N --level-seed N --out FILE
//                      (see tools/match/README.md)
import { Chess } from 'chess.js';
import { COMMON_FLAGS, parseFlags } from './cli.mjs';
import { playGame } from './game.mjs';
import { players, seedLevel, stockfishPlayer } from './players.mjs';
import { EngineSlots, runPool } from './pool.mjs';
import { seededRandom } from './random.mjs';
import { mean, shown } from './stats.mjs';
import { markdownTable, report, reportHeading } from './table.mjs';

// The winning side's pieces besides its king.
const ENDINGS = { KQK: ['q'], KRK: ['r'], KBBK: ['b', 'b'], KBNK: ['b', 'n'] };
const USAGE = 'Usage: node tools/match/level_mates.mjs [--levels LIST] [--sf-levels LIST] [--endings LIST] ' +
  '[--starts N] [--seed N] [--tc BASE+INC] [--engine PATH] [--stockfish PATH] [--option NAME=VALUE]... ' +
  '[--concurrency N] [--level-seed N] [--out FILE]';
const settings = parseFlags('level_mates', USAGE, {
  ...COMMON_FLAGS,
  levels: ['list', ['500', '725', '950', '1000', '1175', '1400', '1550', '1700', '1850', 'full']],
  'sf-levels': ['list', ['1350', '1400', '1550', '1700', '1850', 'full']],
  endings: ['list', Object.keys(ENDINGS)],
  starts: ['count', 20],
  seed: ['whole', 1],
  tc: ['clock', '10+0.1'],
});
for (const ending of settings.endings) {
  if (!(ending in ENDINGS)) {
    console.error(`level_mates: no ending ${ending}; there are ${Object.keys(ENDINGS).join(', ')}`);
    process.exit(2);
  }
}

const GRACE_MS = 5000;
const fileOf = (square) => square % 8;
const rankOf = (square) => Math.floor(square / 8);
const name = (square) => `${'abcdefgh'[fileOf(square)]}${rankOf(square) + 1}`;

// The FEN of pieces ({ square 0..63 from a1: 'K', 'q', ... }) with side to move.
function fenOf(pieces, side) {
  const ranks = [];
  for (let rank = 7; rank >= 0; rank--) {
    let text = '';
    let empty = 0;
    for (let file = 0; file < 8; file++) {
      const piece = pieces[8 * rank + file];
      if (!piece) empty++;
      else {
        text += `${empty || ''}${piece}`;
        empty = 0;
      }
    }
    ranks.push(text + (empty || ''));
  }
  return `${ranks.join('/')} ${side} - - 0 1`;
}

// A start of the ending: the winning side (White or Black at random) to
// move, its king and pieces and the lone king on random squares, the kings
// apart, the lone king not in check, the bishops of KBBK on both colours,
// no stalemate and no mate in one. Null when the draw gives none of these.
function drawStart(ending, random) {
  const winner = random() < 0.5 ? 'w' : 'b';
  const loser = winner === 'w' ? 'b' : 'w';
  const cased = (piece, side) => (side === 'w' ? piece.toUpperCase() : piece);
  const squares = [];
  while (squares.length < 2 + ENDINGS[ending].length) {
    const square = Math.floor(random() * 64);
    if (!squares.includes(square)) squares.push(square);
  }
  const [own, lone, ...rest] = squares;
  if (Math.max(Math.abs(fileOf(own) - fileOf(lone)), Math.abs(rankOf(own) - rankOf(lone))) < 2) return null;
  const colour = (square) => (fileOf(square) + rankOf(square)) % 2;
  if (ending === 'KBBK' && colour(rest[0]) === colour(rest[1])) return null;
  const pieces = { [own]: cased('k', winner), [lone]: cased('k', loser) };
  ENDINGS[ending].forEach((piece, i) => { pieces[rest[i]] = cased(piece, winner); });
  const fen = fenOf(pieces, winner);
  const chess = new Chess(fen);
  if (chess.isAttacked(name(lone), winner) || chess.isGameOver()) return null;
  for (const move of chess.moves()) {
    chess.move(move);
    const mate = chess.isCheckmate();
    chess.undo();
    if (mate) return null;
  }
  return { ending, fen, winner };
}

// The starts of an ending, from a generator of its own so that an ending's
// starts do not depend on which others are played.
function startsOf(ending) {
  const random = seededRandom(settings.seed * 16 + Object.keys(ENDINGS).indexOf(ending));
  const starts = [];
  while (starts.length < settings.starts) {
    const start = drawStart(ending, random);
    if (start && !starts.some((other) => other.fen === start.fen)) starts.push(start);
  }
  return starts;
}

const OUTCOMES = { checkmate: 'mates', stalemate: 'stalemates', '50-move rule': 'fifty' };
const measured = players(settings);
const defender = { ...stockfishPlayer(settings, 'full').config, name: 'defender' };
const starts = settings.endings.flatMap(startsOf);
const results = new Map(measured.map((player) => [player, new Map(settings.endings.map((ending) =>
  [ending, { mates: 0, stalemates: 0, fifty: 0, other: 0, movesToMate: [], otherReasons: new Map() }]))]));
const jobs = measured.flatMap((player) => starts.map((start) => ({ player, start })));
jobs.forEach((job, index) => { job.index = index; });

const slots = new EngineSlots();
await runPool(jobs, settings.concurrency, async ({ player, start, index }, slot) => {
  const engine = await slots.engine(slot, 'player', player.config);
  const lone = await slots.engine(slot, 'defender', defender);
  await seedLevel(player, engine, settings.levelSeed, index);
  const game = await playGame({
    engines: start.winner === 'w' ? { w: engine, b: lone } : { w: lone, b: engine },
    opening: { name: start.ending, fen: start.fen, moves: '' }, tc: settings.tc, grace: GRACE_MS, note: () => {},
  });
  const counts = results.get(player).get(start.ending);
  const outcome = OUTCOMES[game.reason] ?? 'other';
  counts[outcome]++;
  if (outcome === 'mates') counts.movesToMate.push(game.turns.filter((turn) => turn.side === start.winner).length);
  if (outcome === 'other') counts.otherReasons.set(game.reason, (counts.otherReasons.get(game.reason) ?? 0) + 1);
}, 'level_mates');
await slots.quitAll();

const cell = (counts) => `${counts.mates} / ${counts.stalemates} / ${counts.fifty} / ${counts.other}, ` +
  `${shown(mean(counts.movesToMate), 1)}`;
const table = markdownTable(['player', ...settings.endings],
  measured.map((player) => [player.name, ...settings.endings.map((ending) => cell(results.get(player).get(ending)))]));
const others = measured.flatMap((player) => settings.endings.flatMap((ending) =>
  [...results.get(player).get(ending).otherReasons].map(([reason, n]) => `${player.name} ${ending}: ${n} ${reason}`)));
report([
  reportHeading('The levels at the basic mates', 'level_mates'),
  '',
  `${settings.starts} starts per ending (seed ${settings.seed}), the winning side to move; the level plays it ` +
    `against stockfish at full strength, both on ${settings.tc.text}; our engine with Level Pace false and ` +
    `${settings.levelSeed ? `Level Seed ${settings.levelSeed} + the game's number` : 'Level Seed from the clock'}. ` +
    "Each cell: mates / stalemates / 50-move draws / other ends, then the mean of the level's moves to mate.",
  '',
  table,
  '',
  `Other ends: ${others.length ? others.join('; ') : 'none'}.`,
].join('\n'), settings.out);
