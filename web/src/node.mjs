// The engine in Node: the package's Node program as a child process,
// spoken to over its standard input and output.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { Line_Listeners } from './listeners.mjs';

class Engine {
  constructor() {
    this.isolated = true;
    this.lines = new Line_Listeners();
    const program = fileURLToPath(new URL('./engine.js', import.meta.url));
    this.child = spawn(process.execPath, [program], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.child.stdin.on('error', () => {});  // the engine has gone; its exit says so
    createInterface({ input: this.child.stdout }).on('line', (line) => this.lines.Line(line));
    this.child.on('exit', (status) => this.lines.Exit(status));
  }

  send(line) {
    this.child.stdin.write(line + '\n');
  }

  onLine(listener) {
    return this.lines.Add(listener);
  }

  async quit() {
    this.send('quit');
    return this.lines.exited;
  }

  terminate() {
    this.child.kill();
  }
}

export async function startEngine() {
  return new Engine();
}
