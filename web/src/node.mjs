// The engine in Node: the package's Node program as a child process,
// spoken to over its standard input and output. The program says on its
// channel when it is ready; what it writes on standard error before then,
// or before a fault, tells why it stopped.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { Line_Listeners, QUIT_STATUS } from './listeners.mjs';

export { QUIT_STATUS };

// The statuses of a program that ended by itself: quit, end of input.
const NORMAL_STATUSES = [QUIT_STATUS, 0];

class Engine {
  constructor() {
    this.isolated = true;
    this.lines = new Line_Listeners();
    this.exited = this.lines.exited;
    const program = fileURLToPath(new URL('./engine.cjs', import.meta.url));
    this.child = spawn(process.execPath, [program], { stdio: ['pipe', 'pipe', 'pipe', 'ipc'] });
    this.child.stdin.on('error', () => {});  // the engine has gone; its exit says so
    createInterface({ input: this.child.stdout }).on('line', (line) => this.lines.Line(line));
    let starting;
    this.started = new Promise((resolve, reject) => (starting = { resolve, reject }));
    let errors = '';
    this.child.stderr.on('data', (bytes) => {
      if (errors.length < 4096) errors += bytes;
      if (!starting) process.stderr.write(bytes);
    });
    // The line that names the error, else the first.
    const Why = () => {
      const lines = errors.split('\n').filter((line) => line.trim());
      return lines.find((line) => /Error|Aborted/.test(line)) ?? lines[0] ?? 'it wrote nothing on standard error';
    };
    this.child.once('message', () => {
      starting.resolve();
      starting = null;
      errors = '';
      this.child.channel.unref();
    });
    this.child.on('error', (error) => starting?.reject(new Error(`quarn: could not start ${program}: ${error.message}`)));
    this.child.on('close', (status, signal) => {
      const how = status === null ? `signal ${signal}` : `exit status ${status}`;
      if (starting) starting.reject(new Error(`quarn: ${program} did not start (${how}): ${Why()}`));
      else if (this.terminated) this.lines.Terminated();
      else if (NORMAL_STATUSES.includes(status)) this.lines.Exit(status);
      else this.lines.Fail(new Error(`quarn: the engine stopped on a fault (${how}): ${Why()}`));
    });
  }

  send(line) {
    this.child.stdin.write(line + '\n');
  }

  onLine(listener) {
    return this.lines.Add(listener);
  }

  async quit() {
    this.send('quit');
    return this.exited;
  }

  terminate() {
    this.terminated = true;
    this.child.kill();
  }
}

export async function startEngine() {
  const engine = new Engine();
  await engine.started;
  return engine;
}
