// The engine's JavaScript interface, the same in a web page and in Node.

/**
 * The exit status after `quit`: 1, the native engine's own. It is no
 * failure: a failure rejects instead.
 */
export declare const QUIT_STATUS: 1;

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
  /**
   * Settles once the engine has ended. Resolves with its exit status when it
   * ended by itself: `QUIT_STATUS` (1) after `quit` or a fatal error of its
   * table, 0 at the end of its input.
   * Rejects with an Error when it stopped on a fault (the message says
   * which), and with an Error named "AbortError" after `terminate()`.
   */
  readonly exited: Promise<number>;
  /**
   * Sends quit; settles as `exited` does, so resolves with `QUIT_STATUS`
   * once the engine has ended, and rejects if it stopped on a fault.
   */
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
  /**
   * In a page: the URL of the folder that holds the package's `worker.mjs`
   * and the engine's builds beside it, relative to the page's URL, of the
   * page's own origin (a worker's script must be). For bundlers that do not
   * follow `new URL('./worker.mjs', import.meta.url)`, such as esbuild. By
   * default the folder of `quarn.mjs`.
   */
  baseUrl?: string | URL;
  /**
   * The opening book that the engine's levels open from, set as its `Book
   * File` before the first command. By default (true) the package's own
   * `book.bin`, which a page loads from beside `worker.mjs`. Another book:
   * in a page its URL, relative to the page's; in Node its path, or a
   * `file:` URL. false sets no book: the engine keeps its own default (in
   * Node the system's book where there is one, in a page none).
   */
  book?: boolean | string | URL;
  /**
   * Milliseconds that loading may take (60000 by default): after them the
   * start is given up and the promise rejects with an Error named
   * "TimeoutError", for a download that stalls.
   */
  timeout?: number;
  /** Aborting it gives up the start: the promise rejects with an Error named "AbortError". */
  signal?: AbortSignal;
}

/**
 * Starts an engine and resolves once it is ready for its first command: in
 * a page, in a worker of its own; in Node, as a child process. Rejects with
 * an Error that names the file and the cause when the worker, the engine's
 * module or its .wasm cannot be fetched, compiled or started, and when the
 * timeout passes or the signal aborts before it is loaded.
 */
export function startEngine(options?: Start_Options): Promise<Engine>;
