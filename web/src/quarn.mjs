// The engine in a web page: it runs in a worker of its own, and the page
// talks UCI to it a line at a time. On a cross-origin-isolated page the
// lines go through a shared ring that the search reads as it runs;
// elsewhere they go as messages to the Asyncify build, which lets them in
// at each look for input. The levels open from a book that the worker puts
// in the engine's file system: the package's own, the page's, or none.
import { Line_Listeners, QUIT_STATUS } from './listeners.mjs';
import { Ring_Create, Ring_Write } from './ring.mjs';
import { Within_Limit } from './start-limit.mjs';

export { QUIT_STATUS };

const encoder = new TextEncoder();

const WORKER = 'worker.mjs';

// The worker's script, from baseUrl when one is given, else from beside
// this file: the second is written out in full so that bundlers find it.
function Start_Worker(baseUrl) {
  if (baseUrl) return new Worker(new URL(WORKER, baseUrl), { type: 'module' });
  return new Worker(new URL('./worker.mjs', import.meta.url), { type: 'module' });
}

// What a worker's error event does not say when its script did not load:
// the HTTP status, or why the script could not be fetched.
async function Fetch_Failure(url) {
  try {
    const response = await fetch(url);
    if (!response.ok) return `HTTP ${response.status} ${response.statusText}`.trim();
    return `it did not run (served as ${response.headers.get('Content-Type')})`;
  } catch (error) {
    return error.message;
  }
}

class Engine {
  constructor(baseUrl, ring, book) {
    this.isolated = ring !== null;
    this.ring = ring;
    this.pending = [];
    this.lines = new Line_Listeners();
    this.exited = this.lines.exited;
    try {
      this.worker = Start_Worker(baseUrl);
    } catch (error) {
      // No URL of its own (a bundle that moved this file), or another origin's.
      throw new Error(`quarn: could not start the worker (${error.message}); startEngine's baseUrl says where it is`,
        { cause: error });
    }
    // Until the worker says started, a failure is startEngine's; after, the engine's end.
    let starting;
    this.started = new Promise((resolve, reject) => (starting = { resolve, reject }));
    const Fail = (text) => {
      this.worker.terminate();
      if (starting) starting.reject(new Error('quarn: ' + text));
      else this.lines.Fail(new Error('quarn: the engine stopped on a fault: ' + text));
    };
    this.worker.onmessage = ({ data }) => {
      if (typeof data === 'string') this.lines.Line(data);
      else if (data.started) {
        if (data.bookFile) this.send(`setoption name Book File value ${data.bookFile}`);
        starting.resolve();
        starting = null;
      }
      else if ('exit' in data) this.lines.Exit(data.exit);
      else Fail(data.error);
    };
    // The script did not load (an event without a message), or the worker
    // threw outside the engine.
    this.worker.onerror = async (event) => {
      event.preventDefault();
      if (event.message) return Fail(event.message);
      const url = new URL(WORKER, baseUrl ?? import.meta.url);
      Fail(`could not load the worker ${url}: ${await Fetch_Failure(url)}`);
    };
    this.worker.postMessage({ start: true, ring, book });
  }

  send(line) {
    if (!this.ring) return this.worker.postMessage(line);
    this.pending.push(encoder.encode(line + '\n'));
    this.Flush();
  }

  onLine(listener) {
    return this.lines.Add(listener);
  }

  async quit() {
    this.send('quit');
    try {
      return await this.exited;
    } finally {
      this.worker.terminate();
    }
  }

  terminate() {
    this.worker.terminate();
    this.lines.Terminated();
  }

  // Writes what the ring has room for, and the rest once the engine has read some.
  Flush() {
    while (this.pending.length > 0) {
      const bytes = this.pending[0];
      const count = Ring_Write(this.ring, bytes);
      if (count < bytes.length) {
        this.pending[0] = bytes.subarray(count);
        if (!this.flushing) this.flushing = setTimeout(() => ((this.flushing = null), this.Flush()), 5);
        return;
      }
      this.pending.shift();
    }
  }
}

// A folder's URL, relative to the page's, with the slash that makes the
// files' names resolve inside it.
function Folder_Url(baseUrl) {
  const url = new URL(baseUrl, globalThis.location?.href);
  if (!url.pathname.endsWith('/')) url.pathname += '/';
  return url;
}

// The book the worker loads: true for the package's own beside it, else a
// URL relative to the page, or false for none.
function Book_Url(book = true) {
  return typeof book === 'boolean' ? book : new URL(book, globalThis.location?.href).href;
}

export async function startEngine(options = {}) {
  const shared = typeof SharedArrayBuffer === 'function' && globalThis.crossOriginIsolated === true;
  const isolated = options.isolated ?? shared;
  const baseUrl = options.baseUrl === undefined ? null : Folder_Url(options.baseUrl);
  const engine = new Engine(baseUrl, isolated && shared ? Ring_Create() : null, Book_Url(options.book));
  await Within_Limit(engine.started, options, () => engine.worker.terminate());
  return engine;
}
