// The Node program's input thread: copies standard input into the ring that
// the engine reads, so that the engine can look for input without waiting
// for it (Node has no such look of its own). Sends the ring to the main
// thread first, and closes it at the end of input.
import { createReadStream, fstatSync } from 'node:fs';
import { Socket } from 'node:net';
import { ReadStream, isatty } from 'node:tty';
import { parentPort } from 'node:worker_threads';
import { Ring_Close, Ring_Create, Ring_Wait_For_Room, Ring_Write } from './ring.mjs';

// Standard input as Node's own process.stdin would read it. Pipes, sockets
// and terminals are watched by the event loop: a read held in a thread of
// Node's pool would hold the program's exit until input ends.
function Standard_Input() {
  if (isatty(0)) return new ReadStream(0);
  const kind = fstatSync(0);
  if (kind.isFIFO() || kind.isSocket()) return new Socket({ fd: 0, readable: true, writable: false });
  return createReadStream(null, { fd: 0 });
}

const ring = Ring_Create();
parentPort.postMessage(ring);

const input = Standard_Input();
input.on('data', (bytes) => {
  for (let sent = 0; sent < bytes.length; ) {
    sent += Ring_Write(ring, bytes.subarray(sent));
    if (sent < bytes.length) Ring_Wait_For_Room(ring);
  }
});
input.on('end', () => Ring_Close(ring));
input.on('error', () => Ring_Close(ring));
