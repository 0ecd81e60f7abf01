// The engine's web worker. The page's first message chooses the build: with
// a shared ring (cross-origin-isolated pages) the plain build reads it
// directly; without one the Asyncify build takes its input from the
// messages that follow, a string per line. It also names the opening book
// to put in the engine's file system: true for the package's own, a URL, or
// none. The worker posts {started} once the build is loaded, with bookFile,
// the book's path for the engine's Book File, when one was asked for; then
// every line the engine writes as a string, and its end as {exit}, with
// main's status; or {error}, with what went wrong, when the build cannot be
// loaded or the engine stops on a fault.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
let text = '';

function Output(bytes) {
  text += decoder.decode(bytes, { stream: true });
  for (let end; (end = text.indexOf('\n')) >= 0; text = text.slice(end + 1)) {
    self.postMessage(text.slice(0, end));
  }
}

// The input of the Asyncify build: the lines of the page's messages, and a
// wake-up for a read that waits for them.
const chunks = [];
let wake = null;

// One turn of the worker's event loop, so that messages queued meanwhile
// are taken. A channel's message comes at once; a timer would be held back.
const turn = new MessageChannel();
const turned = [];
turn.port1.onmessage = () => {
  for (const resolve of turned.splice(0)) resolve();
};
function Next_Turn() {
  return new Promise((resolve) => {
    turned.push(resolve);
    turn.port2.postMessage(0);
  });
}

const input = {
  async read(room) {
    while (chunks.length === 0) await new Promise((resolve) => (wake = resolve));
    const first = chunks[0];
    if (first.length <= room) return chunks.shift();
    chunks[0] = first.subarray(room);
    return first.subarray(0, room);
  },
  async waiting() {
    await Next_Turn();
    return chunks.length > 0;
  },
  // The wait of a level's pace: until a message comes or the time has passed.
  async wait(milliseconds) {
    if (chunks.length === 0) {
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, milliseconds);
        wake = () => {
          clearTimeout(timer);
          resolve();
        };
      });
      wake = null;
    }
    return chunks.length > 0;
  },
};

// The two builds, each a module and its .wasm beside this file.
const BUILDS = {
  ring: { load: () => import('./quarn-web.mjs'), wasm: new URL('./quarn-web.wasm', import.meta.url) },
  async: { load: () => import('./quarn-web-async.mjs'), wasm: new URL('./quarn-web-async.wasm', import.meta.url) },
};

// The package's opening book, and where the engine finds a book in its
// file system.
const BOOK = new URL('./book.bin', import.meta.url);
const BOOK_FILE = '/book.bin';

// The book's bytes, or null when it cannot be fetched: the engine then plays
// without it, and says so when it looks for the file.
async function Fetch_Book(url) {
  try {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
    return new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    console.warn(`quarn: could not load the book ${url}: ${error.message}; the engine plays without it`);
    return null;
  }
}

// The build's .wasm, fetched and compiled here rather than by its module,
// so that a failure names the file and its cause.
async function Instantiate(url, imports) {
  const response = await fetch(url, { credentials: 'same-origin' }).catch((error) => {
    throw new Error(`could not load ${url}: ${error.message}`);
  });
  if (!response.ok) throw new Error(`could not load ${url}: HTTP ${response.status} ${response.statusText}`.trim());
  try {
    return (await WebAssembly.instantiate(await response.arrayBuffer(), imports)).instance;
  } catch (error) {
    throw new Error(`could not compile ${url}: ${error}`);
  }
}

// Tells the page once what ended the engine, or kept it from starting.
let failed = false;
function Fail(error) {
  if (failed) return;
  failed = true;
  self.postMessage({ error: error instanceof Error ? error.message : String(error) });
}

async function Start(ring, book) {
  const build = ring ? BUILDS.ring : BUILDS.async;
  const bookBytes = book ? Fetch_Book(book === true ? BOOK : book) : null;
  const { default: Engine_Module } = await build.load().catch((error) => {
    throw new Error(`could not load the engine's module: ${error.message}`);
  });
  const engine = await new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      Instantiate(build.wasm, imports).then(receive, reject);
      return {};
    };
    Engine_Module({ ring, input, output: Output, instantiateWasm, onAbort: Fail }).then(resolve, reject);
  });
  const bytes = await bookBytes;
  if (bytes) engine.FS.writeFile(BOOK_FILE, bytes);
  self.postMessage({ started: true, bookFile: book ? BOOK_FILE : null });
  // The Asyncify build's main returns through a promise once it has waited.
  const status = await engine.ccall('main', 'number', [], [], { async: true });
  self.postMessage({ exit: status });
}

// A fault in the Asyncify build after it has waited ends in a promise of
// the module's own, which nothing awaits.
self.onunhandledrejection = (event) => Fail(event.reason);

self.onmessage = ({ data }) => {
  if (typeof data !== 'string') return Start(data.ring, data.book).catch(Fail);
  chunks.push(encoder.encode(data + '\n'));
  if (wake) wake();
  wake = null;
};
