#!/usr/bin/env node
// Plays two UCI engines against each other over the built-in openings, or
// Chess960 start positions, each twice with the colours swapped, and prints
// the Elo difference of the first engine with its 95 % margin.
//
// Usage: node tools/match/match.mjs --engine WORDS --engine WORDS [options]
// (once before: cd tools/match && npm ci, for chess.js and chessops)
//
// WORDS are the words of one engine, up to the next --option:
//   cmd=PATH              the engine's program (required)
//   name=NAME             its name in the output (default: the program's file name)
//   arg=ARG               a command-line argument for the program; repeatable
//   option.NAME=VALUE     sent as "setoption name NAME value VALUE" after uciok;
//                         quote the word when NAME has spaces: "option.Move Overhead=30"
//   ponder                think on the opponent's time (go ponder, ponderhit, stop);
//                         it sets no option: add option.Ponder=true where the engine wants it
//
// Options:
//   --tc BASE+INC         base and increment in seconds, e.g. 2+0.02 (default 10+0.1)
//   --chess960            Chess960 from start positions chosen by --seed (default 1),
//                         with UCI_Chess960 set in both engines
//   --games N             games to play (default: two per opening or position)
//   --concurrency N       games at once, each with its own engine processes (default 1)
//   --seed N              shuffle the openings' (or positions') order with this seed
//                         (default: as listed)
//   --grace SECONDS       how far past its clock an engine may go without bestmove
//                         before it counts as hung and is restarted (default 5)
//   --pgn FILE            writes the games as PGN, each as it ends
//   --results FILE        writes the results as JSON at the end
//   --log FILE            writes every line sent and received, with milliseconds
//                         since the start, and the clock after every move
import { appendFileSync, openSync, writeFileSync, writeSync } from 'node:fs';
import { constants } from 'node:os';
import { basename } from 'node:path';
import { performance } from 'node:perf_hooks';
import { chess960Fen } from '../../web/demo/chess960-start.mjs';
import { parseClock } from './cli.mjs';
import { Chess960Game } from './chess960.mjs';
import { Engine, killAll } from './engine.mjs';
import { playGame } from './game.mjs';
import { openings } from './openings.mjs';
import { gamePgn } from './pgn.mjs';
import { runPool } from './pool.mjs';
import { seededRandom } from './random.mjs';
import { addGame, createTally, gameLine, resultsJson, summaryText } from './tally.mjs';

function fail(message) {
  console.error(`match: ${message}\nUsage: node tools/match/match.mjs --engine cmd=PATH [name=NAME] ` +
    '[arg=ARG]... [option.NAME=VALUE]... [ponder] --engine ... [--tc BASE+INC] [--chess960] [--games N] ' +
    '[--concurrency N] [--seed N] [--grace SECONDS] [--pgn FILE] [--results FILE] [--log FILE]');
  process.exit(2);
}

function parseEngine(words) {
  const config = { cmd: null, name: null, args: [], options: [], ponder: false };
  for (const word of words) {
    const at = word.indexOf('=');
    const key = at < 0 ? word : word.slice(0, at);
    const value = word.slice(at + 1);
    if (word === 'ponder') config.ponder = true;
    else if (at < 0) fail(`engine word without a value: ${word}`);
    else if (key === 'cmd') config.cmd = value;
    else if (key === 'name') config.name = value;
    else if (key === 'arg') config.args.push(value);
    else if (key.startsWith('option.') && key.length > 'option.'.length) config.options.push([key.slice('option.'.length), value]);
    else fail(`unknown engine word: ${word}`);
  }
  if (!config.cmd) fail('an engine needs cmd=PATH');
  config.name ??= basename(config.cmd);
  return config;
}

function positive(text, what) {
  const n = Number(text);
  if (!Number.isInteger(n) || n < 1) fail(`${what} must be a positive whole number`);
  return n;
}

function parseArgs(argv) {
  const settings = {
    engines: [], tc: '10+0.1', games: null, chess960: false, concurrency: 1, seed: null, grace: 5,
    pgn: null, results: null, log: null,
  };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i];
    if (flag === '--engine') {
      const words = [];
      while (i + 1 < argv.length && !argv[i + 1].startsWith('--')) words.push(argv[++i]);
      settings.engines.push(parseEngine(words));
      continue;
    }
    if (flag === '--chess960') {
      settings.chess960 = true;
      continue;
    }
    const value = argv[++i];
    if (value === undefined) fail(`${flag} needs a value`);
    if (flag === '--tc') settings.tc = value;
    else if (flag === '--games') settings.games = positive(value, '--games');
    else if (flag === '--concurrency') settings.concurrency = positive(value, '--concurrency');
    else if (flag === '--seed') settings.seed = positive(value, '--seed');
    else if (flag === '--grace') settings.grace = Number(value);
    else if (flag === '--pgn' || flag === '--results' || flag === '--log') settings[flag.slice(2)] = value;
    else fail(`unknown option ${flag}`);
  }
  if (settings.engines.length !== 2) fail('give exactly two engines');
  if (settings.engines[0].name === settings.engines[1].name) fail('the two engines need different names (name=...)');
  if (!(settings.grace >= 0)) fail('--grace must be a number of seconds');
  settings.clock = parseClock(settings.tc);
  if (!settings.clock) fail(`--tc must be BASE+INC in seconds, e.g. 2+0.02, not ${settings.tc}`);
  if (settings.chess960) {
    settings.seed ??= 1;
    for (const config of settings.engines) config.options.unshift(['UCI_Chess960', 'true']);
  }
  return settings;
}

// The 960 start positions as openings without moves.
const chess960Starts = Array.from({ length: 960 }, (_, number) => ({
  name: `Chess960 #${number}`, fen: chess960Fen(number), moves: '',
}));

// The openings in the order played: as listed, or shuffled by a seeded
// generator so that a seed always gives the same order.
function openingOrder(list, seed) {
  const order = [...list];
  if (seed === null) return order;
  const random = seededRandom(seed);
  for (let i = order.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [order[i], order[j]] = [order[j], order[i]];
  }
  return order;
}

// log(who, text, at) writes a line of the --log file, or nothing without
// one; at is the performance.now() of the event, by default the present.
function openLog(file) {
  if (!file) return () => {};
  const fd = openSync(file, 'w');
  const start = performance.now();
  return (who, text, at = performance.now()) => writeSync(fd, `${(at - start).toFixed(3)} ${who} ${text}\n`);
}

async function main() {
  const settings = parseArgs(process.argv.slice(2));
  const log = openLog(settings.log);
  const names = settings.engines.map((config) => config.name);
  const tally = createTally(names);
  const order = openingOrder(settings.chess960 ? chess960Starts : openings, settings.seed);
  const games = settings.games ?? 2 * order.length;
  const newBoard = settings.chess960 ? (fen) => new Chess960Game(fen) : undefined;
  const date = new Date().toISOString().slice(0, 10).replaceAll('-', '.');
  const command = process.argv.slice(2).join(' ');
  log('match', `: ${command}`);
  if (settings.pgn) writeFileSync(settings.pgn, '');

  const finish = () => {
    console.log(summaryText(tally, settings.tc));
    if (settings.results) writeFileSync(settings.results, `${JSON.stringify(resultsJson(tally, settings.tc, command), null, 2)}\n`);
  };
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.on(signal, () => {
      killAll();
      console.log('\nInterrupted: the games in progress are not counted.');
      finish();
      process.exit(128 + constants.signals[signal]);
    });
  }

  // Each slot plays its games one after the other with its own two
  // processes; the slots take the next game of the schedule as they finish.
  const slots = Array.from({ length: settings.concurrency }, (_, slot) =>
    settings.engines.map((config) => new Engine(config, `${config.name}#${slot + 1}`, log)));
  const schedule = Array.from({ length: games }, (_, index) => index);
  await runPool(schedule, settings.concurrency, async (index, slot) => {
    const pair = slots[slot];
    const opening = order[Math.floor(index / 2) % order.length];
    const [white, black] = index % 2 === 0 ? pair : [pair[1], pair[0]];
    const game = await playGame({
      engines: { w: white, b: black }, opening, tc: settings.clock, grace: 1000 * settings.grace, newBoard,
      note: (text) => log(`game${index + 1}`, `: ${text}`),
    });
    const [whiteName, blackName] = [white.config.name, black.config.name];
    addGame(tally, game, whiteName, blackName);
    console.log(gameLine(tally, game, index + 1, games, whiteName, blackName, opening.name));
    if (settings.pgn) {
      appendFileSync(settings.pgn, gamePgn(game, {
        round: index + 1, white: whiteName, black: blackName, timeControl: settings.tc, opening: opening.name, date,
      }));
    }
  });
  await Promise.all(slots.flat().map((engine) => engine.quit()));
  finish();
}

main().catch((error) => {
  console.error(`match: ${error.message}`);
  process.exit(1);
});
