#!/usr/bin/env node
// Our go perft against stockfish's, move by move: the 960 Chess960 start
// positions, positions reached from them by random play with castling
// rights still standing (also given in X-FEN) and tests/data/perft960.epd,
// both engines with UCI_Chess960 on and the castling rights as the rooks'
// files; and the standard positions of tests/data/perft.epd with it off.
// Every root move's
// count and the total must agree; where they do not, the line is followed
// down to the first position where the two lists of legal moves differ.
// chessops, the match runner's judge of Chess960, is checked against
// stockfish's root moves on the way.
//
// Usage: node tools/match/perft_check.mjs [flags]   (cd tools/match && npm ci first)
//   --starts N          start positions 0 to N-1 (default 960), at --start-depth (default 4)
//   --random N          random positions (default 240, a quarter of each kind), at
//                       --random-depth (default 5), and in X-FEN at --xfen-depth (default 4)
//   --seed N            the random positions' seed (default 1)
//   --epd-depth N       the depth of perft.epd's and perft960.epd's positions (default 5; 0: none)
//   --engine PATH --stockfish PATH --concurrency N (default 6) --out FILE
import { readFileSync } from 'node:fs';
import { dirname, isAbsolute, join, relative } from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { makeFen } from 'chessops/fen';
import { normalizeMove } from 'chessops/chess';
import { parseUci } from 'chessops/util';
import { chess960Fen } from '../../web/demo/chess960-start.mjs';
import { legalMoves, positionOf, shredderFen } from './chess960.mjs';
import { COMMON_FLAGS, parseFlags } from './cli.mjs';
import { KINDS, randomPositions } from './perft_positions.mjs';
import { EngineSlots, runPool } from './pool.mjs';
import { markdownTable, report, reportHeading } from './table.mjs';

const USAGE = 'Usage: node tools/match/perft_check.mjs [--starts N] [--start-depth N] [--random N] ' +
  '[--random-depth N] [--xfen-depth N] [--seed N] [--epd-depth N] [--engine PATH] [--stockfish PATH] ' +
  '[--concurrency N] [--out FILE]';
const { engine, stockfish, concurrency, out } = COMMON_FLAGS;
const settings = parseFlags('perft_check', USAGE, {
  engine, stockfish, concurrency, out,
  starts: ['whole', 960],
  'start-depth': ['count', 4],
  random: ['whole', 240],
  'random-depth': ['count', 5],
  'xfen-depth': ['whole', 4],
  seed: ['count', 1],
  'epd-depth': ['whole', 5],
});
if (settings.starts > 960) {
  console.error('perft_check: there are 960 start positions');
  process.exit(2);
}

const PERFT_MS = 600000;
const DATA = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'data');
// The files of positions with published counts, and whether they are Chess960.
const EPDS = [{ set: 'standard', file: 'perft.epd', chess960: false }, { set: 'epd960', file: 'perft960.epd', chess960: true }];

const player = (name, cmd, chess960) => ({
  name, cmd, args: [], ponder: false, options: chess960 ? [['UCI_Chess960', 'true']] : [],
});
const PLAYERS = {
  ours: { on: player('ours', settings.engine, true), off: player('ours', settings.engine, false) },
  sf: { on: player('sf', settings.stockfish, true), off: player('sf', settings.stockfish, false) },
};

// The jobs: { set, label, fen, depth, chess960, expected (the .epd file's count) }.
function jobs() {
  const list = [];
  for (const { set, file, chess960 } of settings.epdDepth ? EPDS : []) {
    const lines = readFileSync(join(DATA, file), 'utf8').split('\n').filter((line) => line && !line.startsWith('#'));
    lines.forEach((line, i) => {
      const [fen, ...counts] = line.split(';').map((part) => part.trim());
      const expected = counts.find((count) => count.startsWith(`D${settings.epdDepth} `));
      list.push({
        set, label: `${file} position ${i + 1}`, fen, depth: settings.epdDepth, chess960,
        expected: expected ? Number(expected.split(' ')[1]) : null,
      });
    });
  }
  for (let n = 0; n < settings.starts; n++) {
    list.push({ set: 'starts', label: `#${n}`, fen: chess960Fen(n), depth: settings.startDepth, chess960: true });
  }
  for (const position of randomPositions(settings.random, settings.seed)) {
    const label = `${position.kind}: #${position.start} + ${position.plies} plies`;
    list.push({ set: 'random', kind: position.kind, label, fen: position.fen, depth: settings.randomDepth, chess960: true });
    const xfen = makeFen(positionOf(position.fen).toSetup());
    if (settings.xfenDepth && xfen !== position.fen) {
      list.push({ set: 'xfen', label, fen: xfen, depth: settings.xfenDepth, chess960: true });
    }
  }
  return list.map((job, index) => ({ ...job, index }));
}

// Both engines' go perft, one after the other, so that a slot keeps one
// core busy.
async function perftBoth(ours, sf, fen, moves, depth) {
  return [await perft(ours, fen, moves, depth), await perft(sf, fen, moves, depth)];
}

// The engine's go perft after position fen FEN moves ...: { counts: Map of
// root move to count, total, ms }, or { failure } when it gives no total.
async function perft(player, fen, moves, depth) {
  player.send(`position fen ${fen}${moves.length ? ` moves ${moves.join(' ')}` : ''}`);
  const start = player.send(`go perft ${depth}`);
  const counts = new Map();
  const line = await player.waitFor('Nodes searched:', PERFT_MS, (text) => {
    const match = /^([a-h][1-8][a-h][1-8][qrbn]?): (\d+)$/.exec(text.trim());
    if (match) counts.set(match[1], Number(match[2]));
  });
  if (!line) {
    const why = player.alive ? 'no total in time' : `died (${player.exitReason})`;
    player.kill();
    return { failure: why };
  }
  return { counts, total: Number(line.split(':')[1]), ms: performance.now() - start };
}

// The root moves whose counts differ (a move only one engine lists has no
// count on the other side), as [move, ours, sf].
function differences(ours, sf) {
  const moves = [...new Set([...ours.counts.keys(), ...sf.counts.keys()])].sort();
  return moves.filter((move) => ours.counts.get(move) !== sf.counts.get(move))
    .map((move) => [move, ours.counts.get(move) ?? '-', sf.counts.get(move) ?? '-']);
}

// The position after moves from fen, as Shredder-FEN (castling as either
// engine writes it: the king two squares or onto its rook).
function fenAfter(fen, moves) {
  const pos = positionOf(fen);
  for (const text of moves) pos.play(normalizeMove(pos, parseUci(text)));
  return shredderFen(pos);
}

// From the engines' perft a and b after line, follows the first move whose
// counts differ down, one ply at a time, to the first position where the
// lists of legal moves differ (or depth 1): { line, fen, onlyOurs, onlySf,
// differing } or { failure }.
async function divergence(ours, sf, fen, line, depth, a, b) {
  if (a.failure || b.failure) return { failure: a.failure ?? b.failure };
  const onlyOurs = [...a.counts.keys()].filter((move) => !b.counts.has(move));
  const onlySf = [...b.counts.keys()].filter((move) => !a.counts.has(move));
  const differing = differences(a, b);
  if (onlyOurs.length || onlySf.length || depth === 1 || !differing.length) {
    return { line, fen: fenAfter(fen, line), onlyOurs, onlySf, differing };
  }
  const next = [...line, differing[0][0]];
  const [c, d] = await perftBoth(ours, sf, fen, next, depth - 1);
  return divergence(ours, sf, fen, next, depth - 1, c, d);
}

// Whether chessops's legal moves of a Chess960 position are stockfish's.
function judgeAgrees(fen, sf) {
  const moves = legalMoves(positionOf(fen));
  return moves.length === sf.counts.size && moves.every((move) => sf.counts.has(move));
}

async function main() {
  const all = jobs();
  const slots = new EngineSlots();
  const results = [];
  await runPool(all, settings.concurrency, async (job, slot) => {
    const mode = job.chess960 ? 'on' : 'off';
    const ours = await slots.engine(slot, 'ours', PLAYERS.ours[mode]);
    const sf = await slots.engine(slot, 'sf', PLAYERS.sf[mode]);
    await Promise.all([ours.newGame(), sf.newGame()]);
    const [a, b] = await perftBoth(ours, sf, job.fen, [], job.depth);
    const result = { job, ours: a, sf: b };
    if (a.failure || b.failure) result.failure = `ours ${a.failure ?? 'answered'}, stockfish ${b.failure ?? 'answered'}`;
    else {
      result.differing = differences(a, b);
      result.mismatch = a.total !== b.total || result.differing.length > 0;
      if (job.expected !== undefined && job.expected !== null) result.mismatch ||= a.total !== job.expected;
      if (job.chess960) result.judgeAgrees = judgeAgrees(job.fen, b);
      if (result.differing.length) {
        result.divergence = await divergence(ours, sf, job.fen, [], job.depth, a, b);
      }
    }
    results.push(result);
  }, 'perft_check');
  await slots.quitAll();
  report(summary(results.sort((x, y) => x.job.index - y.job.index)), settings.out);
}

const SETS = {
  standard: (depth) => `standard chess, tests/data/perft.epd, UCI_Chess960 off, depth ${depth}`,
  epd960: (depth) => `tests/data/perft960.epd, depth ${depth}`,
  starts: (depth) => `the Chess960 start positions, depth ${depth}`,
  random: (depth) => `positions from random play with castling rights standing, depth ${depth}`,
  xfen: (depth) => `the same in X-FEN (K, Q, k, q for the outermost rook), depth ${depth}`,
};

// A program's path as run from the working folder when it lies below it.
const shownPath = (path) => {
  const below = relative(process.cwd(), path);
  return below.startsWith('..') || isAbsolute(below) ? path : below;
};

const seconds = (results, side) => (results.reduce((total, r) => total + (r[side].ms ?? 0), 0) / 1000).toFixed(1);

function summary(results) {
  const depthOf = { standard: settings.epdDepth, epd960: settings.epdDepth, starts: settings.startDepth, random: settings.randomDepth, xfen: settings.xfenDepth };
  const rows = Object.keys(SETS).map((set) => {
    const of = results.filter((r) => r.job.set === set);
    if (!of.length) return null;
    const nodes = of.reduce((total, r) => total + (r.sf.total ?? 0), 0);
    return [SETS[set](depthOf[set]), of.length, nodes.toLocaleString('en-US'),
      of.filter((r) => r.mismatch).length, of.filter((r) => r.failure).length, seconds(of, 'ours'), seconds(of, 'sf')];
  }).filter(Boolean);
  const random = results.filter((r) => r.job.set === 'random');
  const kinds = Object.entries(KINDS).map(([kind, text]) => `${random.filter((r) => r.job.kind === kind).length} where ${text}`);
  const judged = results.filter((r) => r.judgeAgrees !== undefined);
  const lines = [
    reportHeading('Perft against stockfish', 'perft_check'),
    '',
    `Ours: \`${shownPath(settings.engine)}\`; stockfish: \`${shownPath(settings.stockfish)}\`. Each position goes to both as \`position fen FEN\` ` +
      'then `go perft N`; every root move\'s count and the total are compared (and for the .epd files the published total). ' +
      'Nodes are stockfish\'s totals; the times are the sums of the engines\' perft calls, ' +
      `${settings.concurrency} at once.`,
    '',
    markdownTable(['positions', 'count', 'nodes', 'mismatches', 'failures', 'ours s', 'stockfish s'], rows),
    '',
    random.length ? `The random positions (seed ${settings.seed}): ${kinds.join('; ')}.` : '',
    judged.length ? `chessops, the match runner's judge, lists stockfish's root moves in ${judged.filter((r) => r.judgeAgrees).length} ` +
      `of the ${judged.length} Chess960 positions.` : '',
    '',
    '## Mismatches and failures',
    '',
  ];
  const bad = results.filter((r) => r.mismatch || r.failure);
  if (!bad.length) lines.push('None: every count of every root move agrees.');
  for (const r of judged.filter((r) => !r.judgeAgrees)) lines.push(`- chessops's legal moves are not stockfish's: \`${r.job.fen}\``);
  for (const r of bad) {
    lines.push(`- ${r.job.label}, depth ${r.job.depth}: \`${r.job.fen}\``);
    if (r.failure) {
      lines.push(`  - ${r.failure}`);
      continue;
    }
    lines.push(`  - totals: ours ${r.ours.total}, stockfish ${r.sf.total}${r.job.expected ? `, the file ${r.job.expected}` : ''}`);
    if (r.differing.length) lines.push(`  - root moves (move ours/stockfish): ${r.differing.map(([m, a, b]) => `${m} ${a}/${b}`).join(', ')}`);
    const d = r.divergence;
    if (d?.failure) lines.push(`  - following the line down failed: ${d.failure}`);
    else if (d) {
      lines.push(`  - ${d.line.length ? `after ${d.line.join(' ')}` : 'at the root'}: \`${d.fen}\`: only ours lists ${d.onlyOurs.join(' ') || 'nothing'}, ` +
        `only stockfish lists ${d.onlySf.join(' ') || 'nothing'}` +
        (d.differing.length && !d.onlyOurs.length && !d.onlySf.length ? `; counts ${d.differing.map(([m, a, b]) => `${m} ${a}/${b}`).join(', ')}` : ''));
    }
  }
  if (random.length) {
    lines.push('', '## The random positions', '');
    lines.push(markdownTable(['kind', 'from', 'FEN', `nodes at ${settings.randomDepth}`],
      random.map((r) => [r.job.kind, r.job.label.split(': ')[1], `\`${r.job.fen}\``, r.sf.total ?? '-'])));
  }
  return lines.join('\n');
}

main().catch((error) => {
  console.error(`perft_check: ${error.message}`);
  process.exit(1);
});
