// What the page's and Node's engines share: the listeners of the engine's
// lines, and its end.
export class Line_Listeners {
  constructor() {
    this.listeners = new Set();
    this.exited = new Promise((resolve) => (this.Exit = resolve));
  }

  Add(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  Line(line) {
    for (const listener of this.listeners) listener(line);
  }
}
