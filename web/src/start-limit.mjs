// How long startEngine may wait for the engine to load, in a page and in
// Node: a timeout and an AbortSignal, either of which ends the wait with a
// readable Error and the engine with it.

// A .wasm of about 100 kilobytes loads in well under a second; a link that
// has not delivered it in a minute is not going to.
export const START_TIMEOUT_MS = 60000;

// Resolves as started does, or rejects when timeout milliseconds pass or
// signal aborts first, after calling end() to stop the engine's loading.
export function Within_Limit(started, { timeout = START_TIMEOUT_MS, signal } = {}, end) {
  if (!(timeout > 0)) throw new RangeError(`quarn: startEngine's timeout must be a number of milliseconds above 0, not ${timeout}`);
  let timer, onAbort;
  const limit = new Promise((resolve, reject) => {
    const Stop = (error) => {
      end();
      reject(error);
    };
    timer = setTimeout(() => Stop(new DOMException(`quarn: the engine did not load within ${timeout / 1000} s`, 'TimeoutError')), timeout);
    onAbort = () => Stop(new DOMException(`quarn: loading the engine was aborted (${signal.reason?.message ?? signal.reason})`, 'AbortError'));
    if (signal?.aborted) onAbort();
    else signal?.addEventListener('abort', onAbort, { once: true });
  });
  return Promise.race([started, limit]).finally(() => {
    clearTimeout(timer);
    signal?.removeEventListener('abort', onAbort);
  });
}
