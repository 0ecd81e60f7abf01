// One UCI engine as a child process: the handshake, the lines to and from
// it, and its searches. Each child runs in a process group of its own, so a
// wrapper script dies with the engine it starts, and all of them are killed
// when the runner exits, Ctrl-C included.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { performance } from 'node:perf_hooks';

const HANDSHAKE_MS = 10000;
const running = new Set();
const warned = new Set(); // program and option, so that a tool starting many processes warns once

export function killAll() {
  for (const engine of running) engine.kill();
}

process.on('exit', killAll);

export class Engine {
  // config: { name, cmd, args, options: [[name, value]], ponder }; label
  // names this process in the log; log(who, text, at) writes one log line.
  constructor(config, label, log) {
    this.config = config;
    this.label = label;
    this.log = log;
    this.child = null;
    this.exitReason = null;
    this.waiter = null;
    this.search = null;
  }

  get alive() {
    return this.child !== null;
  }

  // Starts the process and takes it through uci, the options and isready;
  // throws when it does not get there.
  async start() {
    const child = spawn(this.config.cmd, this.config.args, { stdio: ['pipe', 'pipe', 'inherit'], detached: true });
    this.child = child;
    running.add(this);
    this.log(this.label, `: started ${[this.config.cmd, ...this.config.args].join(' ')}`);
    child.stdin.on('error', () => {}); // a dead engine's pipe: its exit is handled below
    child.on('error', (error) => this.exited(child, error.message));
    child.on('exit', (code, signal) => this.exited(child, `exit ${signal ?? code}`));
    createInterface({ input: child.stdout, crlfDelay: Infinity }).on('line', (line) => this.received(child, line));

    const declared = [];
    this.send('uci');
    const ok = await this.waitFor('uciok', HANDSHAKE_MS, (line) => {
      const match = /^option name (.+?) type /.exec(line);
      if (match) declared.push(match[1].toLowerCase());
    });
    if (!ok) throw new Error(`${this.label}: no uciok from ${this.config.cmd} (${this.alive ? 'timeout' : this.exitReason})`);
    for (const [name, value] of this.config.options) {
      const unknown = `${this.config.cmd}\n${name.toLowerCase()}`;
      if (!declared.includes(name.toLowerCase()) && !warned.has(unknown)) {
        warned.add(unknown);
        console.error(`warning: ${this.label} has no option "${name}"`);
      }
      this.send(`setoption name ${name} value ${value}`);
    }
    if (!(await this.ready())) throw new Error(`${this.label}: no readyok after the options`);
  }

  // Readies the engine for a new game, restarting it when it is dead or
  // does not answer isready.
  async newGame() {
    if (this.alive) {
      this.send('ucinewgame');
      if (await this.ready()) return;
      this.kill();
    }
    await this.start();
    this.send('ucinewgame');
    if (!(await this.ready())) throw new Error(`${this.label}: no readyok after ucinewgame`);
  }

  ready() {
    this.send('isready');
    return this.waitFor('readyok', HANDSHAKE_MS);
  }

  // Writes a line to the engine; returns the time it was sent.
  send(line) {
    const at = performance.now();
    if (!this.child) return at;
    this.log(this.label, `> ${line}`, at);
    this.child.stdin.write(`${line}\n`);
    return at;
  }

  // Sends a go line and returns its search: done resolves to the bestmove
  // ({ move, ponder, at }) or to null when the engine dies first. A ponder
  // search is released by ponderhit or stop; a bestmove before that is
  // marked early. startedAt is when the engine's clock began to run;
  // infoLines counts the search's info lines and strings keeps its "info
  // string" ones.
  go(line, ponder) {
    const search = {
      released: !ponder, early: false, result: null, infoLines: 0, strings: [], startedAt: this.send(line),
    };
    search.done = new Promise((resolve) => { search.resolve = resolve; });
    if (this.child) this.search = search;
    else search.resolve(null);
    return search;
  }

  ponderhit(search) {
    search.released = true;
    search.startedAt = this.send('ponderhit');
  }

  stop(search) {
    search.released = true;
    this.send('stop');
  }

  // The search's bestmove, or { failure: 'crash' } when the engine died, or
  // { failure: 'hang' } when none came within ms, in which case the engine
  // is killed so that the next game restarts it.
  async bestmove(search, ms) {
    let timer;
    const timeout = new Promise((resolve) => { timer = setTimeout(resolve, Math.max(0, ms), 'hang'); });
    const outcome = await Promise.race([search.done, timeout]);
    clearTimeout(timer);
    if (outcome === 'hang') {
      this.log(this.label, `: no bestmove within ${Math.round(ms)} ms`);
      this.kill();
      return { failure: 'hang' };
    }
    return outcome ?? { failure: 'crash' };
  }

  async quit() {
    if (!this.child) return;
    const child = this.child;
    const gone = new Promise((resolve) => child.once('exit', resolve));
    this.send('quit');
    let timer;
    await Promise.race([gone, new Promise((resolve) => { timer = setTimeout(resolve, 1000); })]);
    clearTimeout(timer);
    this.kill();
  }

  kill() {
    if (!this.child) return;
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch {
      // already gone
    }
    this.exited(this.child, 'killed');
  }

  // Resolves with the first line starting with token, or false on a
  // timeout or the engine's death; every other line goes to onOther.
  waitFor(token, ms, onOther = () => {}) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => finish(false), ms);
      const finish = (found) => {
        clearTimeout(timer);
        this.waiter = null;
        resolve(found);
      };
      this.waiter = (line) => (line === null ? finish(false) : line.startsWith(token) ? finish(line) : onOther(line));
    });
  }

  received(child, line) {
    if (child !== this.child) return;
    const at = performance.now();
    this.log(this.label, `< ${line}`, at);
    const words = line.trim().split(/\s+/);
    if (words[0] === 'bestmove' && this.search) {
      const search = this.search;
      this.search = null;
      search.early = !search.released;
      search.result = { move: words[1] ?? '', ponder: words[2] === 'ponder' ? words[3] : undefined, at };
      search.resolve(search.result);
    } else {
      if (this.search && words[0] === 'info') {
        this.search.infoLines++;
        if (words[1] === 'string') this.search.strings.push(line);
      }
      this.waiter?.(line);
    }
  }

  exited(child, why) {
    if (child !== this.child) return;
    this.log(this.label, `: ${why}`);
    this.exitReason = why;
    this.child = null;
    running.delete(this);
    this.waiter?.(null);
    this.search?.resolve(null);
    this.search = null;
  }
}
