// The engine in a web page: it runs in a worker of its own, and the page
// talks UCI to it a line at a time. On a cross-origin-isolated page the
// lines go through a shared ring that the search reads as it runs;
// elsewhere they go as messages to the Asyncify build, which lets them in
// at each look for input.
import { Line_Listeners } from './listeners.mjs';
import { Ring_Close, Ring_Create, Ring_Write } from './ring.mjs';

const encoder = new TextEncoder();

class Engine {
  constructor(ring) {
    this.isolated = ring !== null;
    this.ring = ring;
    this.pending = [];
    this.lines = new Line_Listeners();
    this.worker = new Worker(new URL('./worker.mjs', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => (typeof data === 'string' ? this.lines.Line(data) : this.lines.Exit(data.exit));
    // A module that fails to load or stops on a fault ends the engine.
    this.worker.onerror = (event) => {
      console.error('quarn:', event.message);
      this.lines.Exit(null);
    };
    this.worker.postMessage({ start: true, ring });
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
    const status = await this.lines.exited;
    this.worker.terminate();
    return status;
  }

  terminate() {
    this.worker.terminate();
    this.lines.Exit(null);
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

export async function startEngine(options = {}) {
  const shared = typeof SharedArrayBuffer === 'function' && globalThis.crossOriginIsolated === true;
  const isolated = options.isolated ?? shared;
  return new Engine(isolated && shared ? Ring_Create() : null);
}
