#!/usr/bin/env node
// Calibrates the strength levels: plays each level against an anchor of
// known rating and writes what the level measured as, with its 95 % margin,
// as a table for the README. From 1350 up the anchor is Debian's stockfish
// at UCI_Elo (one thread); below, a level of ours measured earlier in the
// same table, so that the ladder chains down and its error adds up. A level
// may be measured against several opponents, one row each.
//
// Usage: node tools/match/calibrate.mjs [options] POINT...
//   POINT               LABEL@sf:ELO   our level LABEL against stockfish at UCI_Elo ELO
//                       LABEL@LEVEL    our level LABEL against our level LEVEL, whose
//                                      rating is taken from an earlier row of the table
//   --engine PATH       our engine (default build/engine64)
//   --stockfish PATH    default /usr/games/stockfish
//   --tc BASE+INC       default 2+0.02
//   --games N           games a point (default 200)
//   --concurrency N     games at once (default 2)
//   --table FILE        the table, read first (rows already there are kept
//                       and serve as anchors; a level measured again gets
//                       the new row) and rewritten after every point
//                       (default tools/match/results/calibration-TC.md)
// Each point's games go to FILE-LABEL-OPPONENT.pgn beside the table.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { STOCKFISH_OPTIONS, limitOptions, oursOptions } from './players.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '..', '..');

function fail(message) {
  console.error(`calibrate: ${message}`);
  process.exit(2);
}

function parseArgs(argv) {
  const settings = {
    engine: join(top, 'build/engine64'), stockfish: '/usr/games/stockfish', tc: '2+0.02', games: 200,
    concurrency: 2, table: null, points: [],
  };
  for (let i = 0; i < argv.length; i++) {
    const word = argv[i];
    const value = () => (i + 1 < argv.length ? argv[++i] : fail(`${word} needs a value`));
    if (word === '--engine') settings.engine = value();
    else if (word === '--stockfish') settings.stockfish = value();
    else if (word === '--tc') settings.tc = value();
    else if (word === '--games') settings.games = Number(value());
    else if (word === '--concurrency') settings.concurrency = Number(value());
    else if (word === '--table') settings.table = value();
    else {
      const match = /^(\d+)@(sf:(\d+)|(\d+))$/.exec(word);
      if (!match) fail(`not a point: ${word} (LABEL@sf:ELO or LABEL@LEVEL)`);
      settings.points.push({ label: Number(match[1]), sf: match[3] && Number(match[3]), level: match[4] && Number(match[4]) });
    }
  }
  if (!settings.points.length) fail('no point given');
  settings.table ??= join(here, 'results', `calibration-${settings.tc}.md`);
  return settings;
}

const HEADER = '| label | measured Elo | ± 95 % | games | W / D / L | control | opponent |\n|---|---|---|---|---|---|---|\n';

// The rows of a table written before: label, measured, margin and the rest as text.
function readRows(file) {
  if (!existsSync(file)) return [];
  return readFileSync(file, 'utf8').split('\n').filter((line) => /^\| \d+ \|/.test(line)).map((line) => {
    const cells = line.split('|').slice(1, -1).map((cell) => cell.trim());
    return { label: Number(cells[0]), measured: Number(cells[1]), margin: Number(cells[2]), cells };
  });
}

function writeTable(file, rows) {
  writeFileSync(file, HEADER + rows.map((row) => `| ${row.cells.join(' | ')} |`).join('\n') + '\n');
}

// The words of match.mjs's --engine that set these options; our levels
// play without the pace (oursOptions), which only spends the clock.
const words = (options) => options.map(([name, value]) => `option.${name}=${value}`);
const level = (elo) => words(oursOptions(elo));

function playPoint(settings, point, rows) {
  let anchor, opponent, opponentWords;
  if (point.sf) {
    anchor = { measured: point.sf, margin: 0 };
    opponent = `stockfish UCI_Elo ${point.sf}`;
    opponentWords = [`cmd=${settings.stockfish}`, 'name=stockfish',
      ...words([...STOCKFISH_OPTIONS, ...limitOptions(point.sf)])];
  } else {
    // A level measured against several opponents anchors the chain with its
    // own row in the chain, where it has one: the second anchors stand beside it.
    const own = rows.filter((row) => row.label === point.level);
    anchor = own.find((row) => row.cells[6].startsWith('level ')) ?? own[0];
    if (!anchor) fail(`level ${point.level} has no row yet to anchor level ${point.label}`);
    opponent = `level ${point.level}`;
    opponentWords = [`cmd=${settings.engine}`, `name=level${point.level}`, ...level(point.level)];
  }
  const base = settings.table.replace(/\.md$/, '');
  const results = join(mkdtempSync(join(tmpdir(), 'calibrate-')), 'results.json');
  const args = [join(here, 'match.mjs'), '--engine', `cmd=${settings.engine}`, `name=level${point.label}`,
    ...level(point.label), '--engine', ...opponentWords, '--tc', settings.tc, '--games', String(settings.games),
    '--concurrency', String(settings.concurrency), '--results', results,
    '--pgn', `${base}-${point.label}-${opponent.replaceAll(' ', '_')}.pgn`];
  console.log(`== level ${point.label} against ${opponent}`);
  const run = spawnSync(process.execPath, args, { stdio: 'inherit' });
  if (run.status !== 0) fail(`the match of level ${point.label} failed`);
  const json = JSON.parse(readFileSync(results, 'utf8'));
  const measured = anchor.measured + (json.elo ?? NaN);
  const margin = Math.sqrt(json.margin95 ** 2 + anchor.margin ** 2);
  const cells = [String(point.label), measured.toFixed(0), margin.toFixed(0), String(json.games),
    `${json.wins} / ${json.draws} / ${json.losses}`, settings.tc, opponent];
  return { label: point.label, measured, margin, cells };
}

const settings = parseArgs(process.argv.slice(2));
const rows = readRows(settings.table);
for (const point of settings.points) {
  const row = playPoint(settings, point, rows);
  // A level has one row per opponent: a new measurement replaces the old one.
  const at = rows.findIndex((old) => old.label === row.label && old.cells[6] === row.cells[6]);
  if (at >= 0) rows[at] = row;
  else rows.push(row);
  rows.sort((a, b) => a.label - b.label || a.cells[6].localeCompare(b.cells[6]));
  writeTable(settings.table, rows);
  console.log(`level ${row.label}: measured ${row.cells[1]} ± ${row.cells[2]} (${row.cells[3]} games)`);
}
