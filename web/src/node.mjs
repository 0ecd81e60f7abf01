// The engine in Node: the package's Node program as a child process,
// spoken to over its standard input and output. The program says on its
// channel when it is ready; what it writes on standard error, which the
// engine itself never writes, tells why it did not start or stopped. The
// program reads real files, so its levels open from a book on the disk:
// the package's own, another, or the engine's default.
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { Line_Listeners, QUIT_STATUS } from './listeners.mjs';
import { Within_Limit } from './start-limit.mjs';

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
    // Why it stopped: the first line of its standard error that names an
    // error (Node's report of an uncaught one begins with the source line
    // it came from), else the first line.
    let text = '', first = null, named = null;
    this.child.stderr.setEncoding('utf8').on('data', (chunk) => {
      const lines = (text + chunk).split('\n');
      text = lines.pop();
      for (const line of lines.filter((line) => line.trim())) {
        first ??= line.slice(0, 300);
        if (/^(\w*Error\b|Aborted\(|failed\b)/.test(line)) named ??= line.slice(0, 300);
      }
    });
    const Why = () => named ?? first ?? (text.slice(0, 300) || 'it wrote nothing on standard error');
    this.child.once('message', () => {
      starting.resolve();
      starting = null;
      first = named = null;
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

const PACKAGE_BOOK = new URL('./book.bin', import.meta.url);

// The book's path: the package's own (true, the default), a path or a file
// URL, or null (false) for the engine's own default Book File.
function Book_Path(book = true) {
  if (book === false) return null;
  const file = book === true ? PACKAGE_BOOK : book;
  return resolve(file instanceof URL ? fileURLToPath(file) : file);
}

export async function startEngine(options = {}) {
  const book = Book_Path(options.book);
  const engine = new Engine();
  await Within_Limit(engine.started, options, () => engine.terminate());
  if (book) engine.send(`setoption name Book File value ${book}`);
  return engine;
}
