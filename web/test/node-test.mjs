// The installed package's interface in Node, from copies of the package
// with one file changed:
//
// - startEngine rejects with an Error that names the file and the cause
//   when the Node program or its .wasm is missing or is not what it should
//   be, one case of the table each;
// - an engine that stops on a fault rejects its pending quit, and with the
//   line of its standard error that names the fault;
// - terminate rejects quit and exited with an AbortError;
// - a start given up by its timeout or its signal rejects, by name;
// - the opening book: the cases of book-cases.mjs, and without a book of
//   startEngine's the engine's own default, the system's book where Debian's
//   gnuchess-book put one, read by the program from the disk.
//
// Usage: node node-test.mjs PACKAGE_FOLDER SCRATCH_FOLDER
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { Start_Moves } from './book.mjs';
import { BOOK_CASES, BOOK_VARIANTS, OPENING_LINES, Opening_Fault } from './book-cases.mjs';
import { Not_Wasm, Variant as Package_Variant, Without } from './variants.mjs';

const [packageFolder, scratch] = process.argv.slice(2);
const variants = join(scratch, 'node-variants');
const Variant = (name, change) => Package_Variant(packageFolder, variants, name, change);
const Interface = async (folder) => import(pathToFileURL(join(folder, 'node.mjs')));
const Outcome = (promise) => promise.then((value) => `resolved ${value}`, (error) => `${error.name}: ${error.message}`);

// The program's output throws once the engine has answered uci.
function Faulty_Output(folder) {
  const file = join(folder, 'engine.cjs');
  const source = readFileSync(file, 'utf8');
  const start = 'Module.output=function(bytes){';
  if (!source.includes(start)) throw new Error('engine.cjs has no Module.output to break');
  writeFileSync(file, source.replace(start, `${start}if(Buffer.from(bytes).includes("uciok"))throw new Error("a broken host");`));
}

const START_FAILURES = [
  { name: 'missing .wasm', change: Without('engine.wasm'), words: ['engine.wasm', 'ENOENT'] },
  { name: '.wasm that is not WebAssembly', change: Not_Wasm('engine.wasm'), words: ['engine.cjs', 'CompileError'] },
  { name: 'missing program', change: Without('engine.cjs'), words: ['engine.cjs', 'Cannot find module'] },
];

let failed = false;
function Report(pass, what) {
  console.log(`${pass ? 'PASS' : 'FAIL'} Node interface: ${what}`);
  if (!pass) failed = true;
}

for (const failure of START_FAILURES) {
  const { startEngine } = await Interface(Variant(failure.name, failure.change));
  const outcome = await Outcome(startEngine());
  Report(outcome.startsWith('Error: quarn: ') && failure.words.every((word) => outcome.includes(word)), `${failure.name}: ${outcome}`);
}

{
  const { startEngine } = await Interface(Variant('faulty', Faulty_Output));
  const engine = await startEngine();
  engine.send('uci');
  const outcome = await Outcome(engine.quit());
  Report(outcome.includes('stopped on a fault') && outcome.includes('a broken host'), `a fault: ${outcome}`);
}

{
  const { startEngine } = await Interface(packageFolder);
  const engine = await startEngine();
  engine.send('uci');
  engine.send('go infinite');
  const quitting = Outcome(engine.quit());
  engine.terminate();
  const outcomes = [await quitting, await Outcome(engine.exited)];
  Report(outcomes.every((outcome) => outcome.startsWith('AbortError')), `terminate: ${outcomes.join('; ')}`);
}

// A start given up: a timeout shorter than any load, and a signal that
// aborts while the program loads; each rejects with its Error by name, and
// no engine is left running to keep Node alive.
{
  const { startEngine } = await Interface(packageFolder);
  const controller = new AbortController();
  const cases = [
    ['timeout', Outcome(startEngine({ timeout: 1 })), 'TimeoutError: quarn: the engine did not load within 0.001 s'],
    ['signal', Outcome(startEngine({ signal: controller.signal })), 'AbortError: quarn: loading the engine was aborted (the test left)'],
  ];
  controller.abort(new Error('the test left'));
  for (const [name, started, expected] of cases) {
    const outcome = await started;
    Report(outcome === expected, `a start given up by its ${name}: ${outcome}`);
  }
}

// The engine started with a case's book, given its lines: every line it
// writes until bestmove.
async function Opening(folder, book, lines) {
  const { startEngine } = await Interface(folder);
  const engine = await startEngine(book === undefined ? {} : { book });
  const written = [];
  const done = new Promise((resolve) => engine.onLine((line) => (written.push(line), line.startsWith('bestmove') && resolve())));
  for (const line of lines) engine.send(line);
  await done;
  await engine.quit();
  return written;
}

// In Node the engine is given the book's path: the package's own, or a file of the folder.
const bookFolders = Object.fromEntries(Object.entries(BOOK_VARIANTS).map(([name, change]) => [name, Variant(name, change)]));
for (const test of BOOK_CASES) {
  const folder = bookFolders[test.folder] ?? packageFolder;
  const book = typeof test.book === 'string' ? join(folder, test.book) : test.book;
  const lines = await Opening(folder, book, OPENING_LINES(test.setup));
  const fault = Opening_Fault(test, lines, packageFolder, join(folder, 'book.bin'));
  Report(!fault, `opening book, ${test.name}: ${fault ?? lines.at(-1)}`);
}

const SYSTEM_BOOK = '/usr/share/games/gnuchess/book.bin';
if (existsSync(SYSTEM_BOOK)) {
  const lines = await Opening(packageFolder, false, OPENING_LINES(['setoption name Skill Level value 4']));
  const move = lines.at(-1).split(' ')[1];
  const named = lines.includes(`option name Book File type string default ${SYSTEM_BOOK}`);
  Report(named && Start_Moves(readFileSync(SYSTEM_BOOK)).includes(move),
    `the system's book by default: ${named ? 'named' : 'not named'} in the uci reply, first move ${move}`);
}

rmSync(variants, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
