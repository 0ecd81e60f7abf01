// The command line of the level tools: flags with their defaults, each
// parsed by its kind, and the clock written BASE+INC.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// A clock BASE+INC in seconds, e.g. 10+0.1, as { text, base, inc } in
// milliseconds, or null when the text is not one.
export function parseClock(text) {
  const match = /^(\d+(?:\.\d+)?)\+(\d+(?:\.\d+)?)$/.exec(text);
  return match && { text, base: Math.round(1000 * match[1]), inc: Math.round(1000 * match[2]) };
}

// Each kind turns a flag's text into its value, or throws saying what it
// should be; a repeated flag's uses replace its default and add a value
// each.
const KINDS = {
  text: (text) => text,
  count: (text) => {
    const n = Number(text);
    if (!Number.isInteger(n) || n < 1) throw new Error('a positive whole number');
    return n;
  },
  whole: (text) => {
    const n = Number(text);
    if (!Number.isInteger(n) || n < 0) throw new Error('a whole number');
    return n;
  },
  list: (text) => text.split(',').map((item) => item.trim()).filter(Boolean),
  clock: (text) => parseClock(text) ?? (() => { throw new Error('BASE+INC in seconds, e.g. 10+0.1'); })(),
  repeated: (text) => text,
};

// The flags every level tool has: the programs, our engine's extra options,
// how many games at once, our levels' seed and the file for the table.
export const COMMON_FLAGS = {
  engine: ['text', join(top, 'build/engine64')],
  stockfish: ['text', '/usr/games/stockfish'],
  option: ['repeated', []],
  concurrency: ['count', 6],
  'level-seed': ['whole', 0],
  out: ['text', null],
};

const camel = (name) => name.replace(/-(\w)/g, (_, letter) => letter.toUpperCase());

// The settings from argv ("--name value" pairs) by flags, { name: [kind,
// default] }, each under its camelCase name; a clock's default is given as
// text. A wrong flag ends the program with the usage.
export function parseFlags(tool, usage, flags, argv = process.argv.slice(2)) {
  const fail = (message) => {
    console.error(`${tool}: ${message}\n${usage}`);
    process.exit(2);
  };
  const settings = {};
  for (const [name, [kind, value]] of Object.entries(flags)) {
    settings[camel(name)] = kind === 'clock' ? parseClock(value) : kind === 'repeated' ? [...value] : value;
  }
  const given = new Set();
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!argv[i].startsWith('--') || !(name in flags)) fail(`unknown flag ${argv[i]}`);
    if (i + 1 >= argv.length) fail(`${argv[i]} needs a value`);
    const [kind] = flags[name];
    let value;
    try {
      value = KINDS[kind](argv[i + 1]);
    } catch (error) {
      fail(`${argv[i]} must be ${error.message}, not ${argv[i + 1]}`);
    }
    if (kind !== 'repeated') settings[camel(name)] = value;
    else settings[camel(name)] = [...(given.has(name) ? settings[camel(name)] : []), value];
    given.add(name);
  }
  return settings;
}
