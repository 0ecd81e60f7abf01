// The clock of one engine through the games of a match, from the runner's
// --log: per game its clock after its moves 30 and 40 (the game's move
// numbers, the opening's moves counted), the least it had after any move
// before move 41, and its moves answered from ponderhit.
//
//   node tools/match/clocks.mjs --log FILE [--engine NAME] [--moves 30,40]
import { readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { openings } from './openings.mjs';
import { markdownTable } from './table.mjs';
import { mean, percentile, shown } from './stats.mjs';

const { values } = parseArgs({
  options: { log: { type: 'string' }, engine: { type: 'string', default: 'ours' }, moves: { type: 'string', default: '30,40' } },
});
if (!values.log) {
  console.error('usage: node tools/match/clocks.mjs --log FILE [--engine NAME] [--moves 30,40]');
  process.exit(2);
}
const marks = values.moves.split(',').map(Number);
const lastMark = Math.max(...marks);
const plies = new Map(openings.map((opening) => [opening.name, opening.moves.split(' ').length]));

const games = new Map();
let base = null;
for (const line of readFileSync(values.log, 'utf8').split('\n')) {
  const tc = / match : .*--tc (\d+(?:\.\d+)?)\+/.exec(line);
  if (tc) base = Number(tc[1]);
  const note = /^\S+ game(\d+) : (.*)$/.exec(line);
  if (!note) continue;
  const [, number, text] = note;
  const start = /^(\S+)#\d+ - (\S+)#\d+, (.*)$/.exec(text);
  if (start) {
    const colour = start[1] === values.engine ? 'w' : start[2] === values.engine ? 'b' : null;
    games.set(Number(number), { colour, ply: plies.get(start[3]), clocks: new Map(), least: Infinity, moves: 0, hits: 0 });
    continue;
  }
  const game = games.get(Number(number));
  if (!game) continue;
  const move = /^(\S+)#\d+ \S+ in [\d.]+ ms from (go|ponderhit), clocks ([-\d.]+) ([-\d.]+)$/.exec(text);
  if (move) {
    const moveNumber = Math.floor(game.ply / 2) + 1;
    game.ply++;
    if (move[1] !== values.engine) continue;
    const clock = Number(game.colour === 'w' ? move[3] : move[4]) / 1000;
    game.clocks.set(moveNumber, clock);
    if (moveNumber <= lastMark) game.least = Math.min(game.least, clock);
    game.moves++;
    if (move[2] === 'ponderhit') game.hits++;
    continue;
  }
  const end = /^(1-0|0-1|1\/2-1\/2|\*) (.*)$/.exec(text);
  if (end) Object.assign(game, { result: end[1], reason: end[2] });
}

const seconds = (value) => shown(value, 1);
const finished = [...games.entries()].filter(([, game]) => game.result && game.colour).sort(([a], [b]) => a - b);
const rows = finished.map(([number, game]) => [
  number, game.colour === 'w' ? 'White' : 'Black', `${game.result} ${game.reason}`, Math.floor((game.ply + 1) / 2),
  `${game.hits}/${game.moves}`, ...marks.map((mark) => seconds(game.clocks.get(mark))), seconds(game.least),
]);
console.log(markdownTable(
  ['game', values.engine, 'result', 'moves', 'from ponderhit', ...marks.map((mark) => `clock after move ${mark} (s)`),
    `least to move ${lastMark} (s)`],
  rows,
));
console.log();
for (const mark of marks) {
  const clocks = finished.map(([, game]) => game.clocks.get(mark)).filter((clock) => clock !== undefined);
  if (clocks.length) {
    console.log(`After move ${mark}: ${clocks.length} games, mean ${mean(clocks).toFixed(1)} s, ` +
      `median ${percentile(clocks, 50).toFixed(1)} s, least ${Math.min(...clocks).toFixed(1)} s`);
  }
}
const hits = finished.reduce((sum, [, game]) => sum + game.hits, 0);
const moves = finished.reduce((sum, [, game]) => sum + game.moves, 0);
console.log(`Moves from ponderhit: ${hits} of ${moves}`);
if (base !== null) {
  const low = finished.filter(([, game]) => game.least < base / 10).length;
  console.log(`Games with the clock below a tenth of the base (${(base / 10).toFixed(1)} s) by move ${lastMark}: ` +
    `${low} of ${finished.length}`);
}
