// A Node program in TypeScript as an ES module: what `import` finds, and
// its types under --strict (quit's status a number, never null).
import { QUIT_STATUS, startEngine, type Engine, type Start_Options } from 'quarn';

const options: Start_Options = { isolated: false, baseUrl: new URL('http://localhost/engine/'), book: true, timeout: 30000, signal: new AbortController().signal };
const engine: Engine = await startEngine(options);
const bestmove = new Promise<string>((resolve) => engine.onLine((line) => line.startsWith('bestmove') && resolve(line)));
engine.send('uci');
engine.send('position startpos moves e2e4');
engine.send('go depth 4');
const line: string = await bestmove;
const status: number = await engine.quit();
const quit: 1 = QUIT_STATUS;
if (status !== quit) throw new Error(`quit resolved ${status}`);
console.log(`PASS TypeScript import: ${line}, quit ${status}`);
