// The writing end of the engine's input ring, a SharedArrayBuffer whose
// reading end is in the engine's module (platform/wasm.js describes the
// layout). The page writes it for a worker, the Node program's input thread
// for the main thread; the engine reads it while it searches.

const HEADER = 16;

// A ring of size bytes (a power of two, so that the counts may wrap).
export function Ring_Create(size = 1 << 16) {
  return new SharedArrayBuffer(HEADER + size);
}

// Writes as much of bytes as there is room for; returns how many.
export function Ring_Write(ring, bytes) {
  const words = new Int32Array(ring, 0, 4);
  const data = new Uint8Array(ring, HEADER);
  const written = Atomics.load(words, 0);
  const room = data.length - ((written - Atomics.load(words, 1)) >>> 0);
  const count = Math.min(room, bytes.length);
  for (let i = 0; i < count; ++i) data[((written + i) >>> 0) % data.length] = bytes[i];
  Atomics.store(words, 0, written + count);
  Wake_Reader(words);
  return count;
}

// Marks the end of input: the reader gets what is left, then the end.
export function Ring_Close(ring) {
  const words = new Int32Array(ring, 0, 4);
  Atomics.store(words, 3, 1);
  Wake_Reader(words);
}

// Waits, where the thread may, until the reader has taken some bytes.
export function Ring_Wait_For_Room(ring) {
  const words = new Int32Array(ring, 0, 4);
  const read = Atomics.load(words, 1);
  if (((Atomics.load(words, 0) - read) >>> 0) !== new Uint8Array(ring, HEADER).length) return;
  Atomics.wait(words, 1, read);
}

function Wake_Reader(words) {
  Atomics.add(words, 2, 1);
  Atomics.notify(words, 2);
}
