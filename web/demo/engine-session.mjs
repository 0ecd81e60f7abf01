// The page's one engine: it starts it and reads its options, runs one search
// at a time (a new one stops the one running and waits for its bestmove), and
// turns a failure to load or an engine that stops into a message a person can
// read, after which start() tries again.
import { startEngine } from 'quarn';
import { parseOption } from './uci-lines.mjs';

// How long the started engine may take to answer uci (it takes a few
// milliseconds) before the page gives up on it.
const ANSWER_LIMIT_MS = 20000;

// How long the engine may take to load before the page gives up on the
// download: a minute, or ?load-timeout=SECONDS in the page's address.
const LOAD_LIMIT_MS = 1000 * (Number(new URLSearchParams(globalThis.location?.search).get('load-timeout')) || 60);

// Why the engine did not load, in words a person can act on.
function loadFailure(error) {
  const detail = `(${error?.message || error})`;
  if (error?.name === 'TimeoutError') {
    return `The engine did not load within ${LOAD_LIMIT_MS / 1000} seconds. Check your connection, then try again. ${detail}`;
  }
  if (/HTTP 404\b/.test(error?.message)) return `The engine could not be loaded: a file of it was not found on the server. Reload the page later, then try again. ${detail}`;
  return `The engine could not be loaded. Check your connection, then try again. ${detail}`;
}

export class EngineSession {
  // onChange() is called whenever state, error or options change.
  constructor(onChange) {
    this.onChange = onChange;
    this.state = 'starting'; // 'starting', 'ready' or 'failed'
    this.engine = null;
    this.starts = 0;
  }

  async start() {
    const start = ++this.starts;
    this.engine?.terminate();
    Object.assign(this, { engine: null, state: 'starting', error: null, options: new Map(), sent: new Map() });
    this.dropSearches();
    this.onChange();
    const began = performance.now();
    let engine;
    try {
      engine = await startEngine({ timeout: LOAD_LIMIT_MS });
    } catch (error) {
      return this.fail(start, loadFailure(error));
    }
    if (start !== this.starts) return engine.terminate();
    this.engine = engine;
    this.watchEnd(start, engine);
    const answered = new Promise((resolve) => (this.answered = resolve));
    engine.onLine((line) => start === this.starts && this.handleLine(line));
    engine.send('uci');
    const timer = new Promise((resolve) => setTimeout(resolve, ANSWER_LIMIT_MS, false));
    if (!(await Promise.race([answered, timer])) && this.state === 'starting') {
      return this.fail(start, `The engine did not answer within ${ANSWER_LIMIT_MS / 1000} seconds. Try again to start it afresh.`);
    }
    if (start !== this.starts || this.state !== 'starting') return;
    this.readyMilliseconds = Math.round(performance.now() - began);
    this.state = 'ready';
    this.onChange();
  }

  get isolated() {
    return this.engine?.isolated ?? false;
  }

  // Runs a search once the engine is free: options ({ name: value }, sent only
  // when the engine has the option and its value differs, the engine's
  // default at first), the position command and the go command. onInfo gets
  // each info line. Resolves with the bestmove's move, or null when the
  // search never ran or the engine failed.
  search({ options = {}, position, go, onInfo = () => {} }) {
    return new Promise((resolve) => {
      if (this.state !== 'ready') return resolve(null);
      this.next?.resolve(null);
      this.next = { options, position, go, onInfo, resolve };
      if (this.current) this.stopCurrent();
      else this.beginNext();
    });
  }

  // Stops the running search (its promise still resolves with its bestmove)
  // and forgets one waiting to run.
  stop() {
    this.next?.resolve(null);
    this.next = null;
    this.stopCurrent();
  }

  get searching() {
    return this.current !== null;
  }

  // The next search starts a new game for the engine.
  newGame() {
    this.newGamePending = true;
  }

  stopCurrent() {
    if (!this.current || this.current.stopping) return;
    this.current.stopping = true;
    this.engine.send('stop');
  }

  beginNext() {
    const search = this.next;
    this.next = null;
    this.current = search;
    if (this.newGamePending) this.engine.send('ucinewgame');
    this.newGamePending = false;
    for (const [name, value] of Object.entries(search.options)) {
      if (!this.options.has(name) || this.sent.get(name) === String(value)) continue;
      this.engine.send(`setoption name ${name} value ${value}`);
      this.sent.set(name, String(value));
    }
    this.engine.send(search.position);
    this.engine.send(search.go);
  }

  handleLine(line) {
    if (line.startsWith('option ')) {
      const option = parseOption(line);
      if (option) this.options.set(option.name, option);
      if (option?.default !== undefined) this.sent.set(option.name, option.default);
    } else if (line === 'uciok') {
      this.answered(true);
    } else if (line.startsWith('info ') && this.current) {
      this.current.onInfo(line);
    } else if (line.startsWith('bestmove') && this.current) {
      const { resolve } = this.current;
      this.current = null;
      resolve(line.split(/\s+/)[1]);
      if (this.next && this.state === 'ready') this.beginNext();
    }
  }

  // An engine that ends while the page uses it has stopped on a fault (or was
  // quit from elsewhere); one that the page terminates ends with an AbortError.
  watchEnd(start, engine) {
    engine.exited.then(
      (status) => this.fail(start, `The engine ended. Try again to start it afresh; the game stays as it is. (exit status ${status})`),
      (error) => error?.name !== 'AbortError' && this.fail(start, `The engine stopped. Try again to start it afresh; the game stays as it is. (${error?.message || error})`),
    );
  }

  fail(start, message) {
    if (start !== this.starts) return;
    this.engine?.terminate();
    Object.assign(this, { engine: null, state: 'failed', error: message });
    this.dropSearches();
    this.onChange();
  }

  dropSearches() {
    this.current?.resolve(null);
    this.next?.resolve(null);
    this.current = this.next = null;
    this.newGamePending = false;
  }
}
