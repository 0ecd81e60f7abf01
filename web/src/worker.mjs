// The engine's web worker. The page's first message chooses the build: with
// a shared ring (cross-origin-isolated pages) the plain build reads it
// directly; without one the Asyncify build takes its input from the
// messages that follow, a string per line. Every line the engine writes
// goes to the page as a string; its end as {exit}, with main's status.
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
};

async function Start(ring) {
  const { default: Engine_Module } = await import(ring ? './quarn-web.mjs' : './quarn-web-async.mjs');
  const engine = await Engine_Module({ ring, input, output: Output });
  // The Asyncify build's main returns through a promise once it has waited.
  const status = await engine.ccall('main', 'number', [], [], { async: true });
  self.postMessage({ exit: status });
}

self.onmessage = ({ data }) => {
  if (typeof data !== 'string') return Start(data.ring);
  chunks.push(encoder.encode(data + '\n'));
  if (wake) wake();
  wake = null;
};
