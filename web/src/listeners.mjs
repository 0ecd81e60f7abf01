// What the page's and Node's engines share: the listeners of the engine's
// lines, and its end.

// The exit status after quit, the native engine's: 1, and no failure.
export const QUIT_STATUS = 1;

export class Line_Listeners {
  constructor() {
    this.listeners = new Set();
    // Settles once: the exit status when the engine's main returned, an
    // Error when it stopped on a fault or was terminated.
    this.exited = new Promise((resolve, reject) => ((this.Exit = resolve), (this.Fail = reject)));
    this.exited.catch(() => {});  // a fault reaches whoever awaits it; unheard it is no page error
  }

  Add(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  Line(line) {
    for (const listener of this.listeners) listener(line);
  }

  Terminated() {
    this.Fail(new DOMException('quarn: the engine was terminated', 'AbortError'));
  }
}
