// A Node program in TypeScript as CommonJS: its import becomes
// require('quarn'), which must load in every Node the package admits
// (a rejection ends the program with a failure).
import { QUIT_STATUS, startEngine } from 'quarn';

async function Main(): Promise<void> {
  const engine = await startEngine();
  const bestmove = new Promise<string>((resolve) => engine.onLine((line) => line.startsWith('bestmove') && resolve(line)));
  engine.send('uci');
  engine.send('position startpos moves e2e4');
  engine.send('go depth 4');
  const line: string = await bestmove;
  const status: number = await engine.quit();
  if (status !== QUIT_STATUS) throw new Error(`quit resolved ${status}`);
  console.log(`PASS TypeScript require: ${line}, quit ${status}`);
}

Main();
