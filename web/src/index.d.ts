// The engine's JavaScript interface, the same in a web page and in Node.

/** A running engine: UCI lines in, UCI lines out. */
export interface Engine {
  /**
   * True when the lines reach a running search through shared memory (Node,
   * and pages served cross-origin-isolated); false for the Asyncify build.
   */
  readonly isolated: boolean;
  /** Sends one UCI command, without its line feed. */
  send(line: string): void;
  /** Calls listener with each line the engine writes; returns a function that removes it. */
  onLine(listener: (line: string) => void): () => void;
  /** Sends quit and resolves with the engine's exit status once it has ended. */
  quit(): Promise<number>;
  /** Ends the engine at once. */
  terminate(): void;
}

export interface Start_Options {
  /**
   * In a page: false chooses the Asyncify build even on an isolated page.
   * By default the shared ring is used wherever the page may share memory.
   */
  isolated?: boolean;
}

/** Starts an engine: in a page, in a worker of its own; in Node, as a child process. */
export function startEngine(options?: Start_Options): Promise<Engine>;
