// Jobs run a few at once, in slots: each slot takes the next job when it has
// finished one and keeps its engine processes from job to job, so that a
// tool starts a process per slot and player, not per game.
import { Engine } from './engine.mjs';

// Runs work(job, slot) over the jobs, at most concurrency at once; slot is
// 0 to concurrency - 1. With a label, writes how far it is to standard
// error, some twenty times in all.
export async function runPool(jobs, concurrency, work, label) {
  let next = 0;
  let done = 0;
  const step = Math.ceil(jobs.length / 20);
  const run = async (slot) => {
    while (next < jobs.length) {
      await work(jobs[next++], slot);
      if (label && (++done % step === 0 || done === jobs.length)) console.error(`${label}: ${done}/${jobs.length}`);
    }
  };
  await Promise.all(Array.from({ length: Math.min(concurrency, jobs.length) }, (_, slot) => run(slot)));
}

// The engines of the slots by role ('player', 'opponent', ...): engine(slot,
// role, config) gives the slot's engine of that role, a new one (not yet
// started: newGame starts it) when the config is another than last time.
export class EngineSlots {
  constructor(log = () => {}) {
    this.log = log;
    this.engines = new Map();
  }

  async engine(slot, role, config) {
    const key = `${slot} ${role}`;
    const old = this.engines.get(key);
    if (old?.config === config) return old;
    await old?.quit();
    const engine = new Engine(config, `${config.name}#${slot + 1}`, this.log);
    this.engines.set(key, engine);
    return engine;
  }

  async quitAll() {
    await Promise.all([...this.engines.values()].map((engine) => engine.quit()));
  }
}
