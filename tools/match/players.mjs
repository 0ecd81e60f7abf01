// The players the level tools measure: our engine or Debian's stockfish, at
// a level (UCI_Elo N) or at full strength, as engine configs for engine.mjs.

// Stockfish as the calibration plays it: one thread, and a Move Overhead of
// 30 ms, since its default of 10 ms loses games on time at fast controls
// with several games at once.
export const STOCKFISH_OPTIONS = [['Threads', '1'], ['Hash', '16'], ['Move Overhead', '30']];

// The options that set a level, none at full strength ('full').
export const limitOptions = (elo) => (elo === 'full' ? [] : [['UCI_LimitStrength', 'true'], ['UCI_Elo', String(elo)]]);

// Our engine's options at a level: Level Pace off unless pace is asked for,
// since a level that waits as a person does would make a measurement last
// hours; then the --option NAME=VALUE of the command line.
export function oursOptions(elo, extra = [], pace = false) {
  return [...limitOptions(elo), ['Level Pace', String(pace)], ...extra];
}

function checkLevel(elo) {
  if (elo !== 'full' && !/^\d+$/.test(elo)) throw new Error(`a level is a UCI_Elo or "full", not ${elo}`);
  return elo;
}

function extraOptions(settings) {
  return settings.option.map((word) => {
    const at = word.indexOf('=');
    if (at < 1) throw new Error(`--option takes NAME=VALUE, not ${word}`);
    return [word.slice(0, at), word.slice(at + 1)];
  });
}

// A player: { name, ours, elo, config }. settings gives the programs and
// the extra options (COMMON_FLAGS); pace sets our Level Pace.
export function oursPlayer(settings, elo, { pace = false } = {}) {
  const name = `ours ${checkLevel(elo)}`;
  const options = oursOptions(elo, extraOptions(settings), pace);
  return { name, ours: true, elo, config: { name, cmd: settings.engine, args: [], options, ponder: false } };
}

export function stockfishPlayer(settings, elo) {
  const name = `sf ${checkLevel(elo)}`;
  const options = [...STOCKFISH_OPTIONS, ...limitOptions(elo)];
  return { name, ours: false, elo, config: { name, cmd: settings.stockfish, args: [], options, ponder: false } };
}

// Our levels of settings.levels, then stockfish's of settings.sfLevels.
export function players(settings, { pace = false } = {}) {
  return [...settings.levels.map((elo) => oursPlayer(settings, elo, { pace })),
    ...settings.sfLevels.map((elo) => stockfishPlayer(settings, elo))];
}

// Before a game: our player's Level Seed, when the tool has one (0 leaves
// the seed to the clock at every ucinewgame); index makes each game's seed
// its own, so that games replay one by one.
export async function seedLevel(player, engine, seed, index) {
  if (!player.ours || !seed) return;
  if (!engine.alive) await engine.start();
  engine.send(`setoption name Level Seed value ${seed + index}`);
}
