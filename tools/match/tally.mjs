// The running counts of a match, from the first engine's view, and what is
// printed and written of them: a line per game, the summary, the results.

const Z95 = 1.959964;

// Elo difference of the score s = (W + D/2) / N in the logistic model,
// Elo(s) = -400 log10(1/s - 1). The 95 % margin: the standard deviation of
// one game's score from the trinomial counts, sigma^2 = (W (1-s)^2 +
// D (1/2-s)^2 + L s^2) / N, gives the score's, sigma / sqrt(N); the margin
// is half the Elo width of s +- 1.96 sigma / sqrt(N). A score of 0 or 1, or
// a band reaching one, gives an infinite value.
export function eloDifference(wins, draws, losses) {
  const n = wins + draws + losses;
  if (n === 0) return { score: null, elo: null, margin: null };
  const s = (wins + draws / 2) / n;
  const sigma = Math.sqrt((wins * (1 - s) ** 2 + draws * (0.5 - s) ** 2 + losses * s ** 2) / n);
  const delta = (Z95 * sigma) / Math.sqrt(n);
  const elo = (x) => (x <= 0 ? -Infinity : x >= 1 ? Infinity : -400 * Math.log10(1 / x - 1));
  const margin = (elo(s + delta) - elo(s - delta)) / 2;
  return { score: s, elo: elo(s), margin: Number.isNaN(margin) ? Infinity : margin };
}

export function createTally(names) {
  const perEngine = {};
  for (const name of names) {
    perEngine[name] = {
      time: 0, illegal: 0, crash: 0, hang: 0, protocolErrors: {},
      ponderSearches: 0, ponderhits: 0, ponderMisses: 0, hitMs: [],
    };
  }
  return { names, games: 0, wins: 0, draws: 0, losses: 0, perEngine };
}

// Adds a game of playGame's, played with the engines named white and black.
export function addGame(tally, game, white, black) {
  const nameOf = { w: white, b: black };
  const firstScore = { '1-0': 1, '0-1': 0, '1/2-1/2': 0.5 }[game.result];
  const score = white === tally.names[0] ? firstScore : 1 - firstScore;
  tally.games++;
  if (score === 1) tally.wins++;
  else if (score === 0) tally.losses++;
  else tally.draws++;
  if (game.fault) tally.perEngine[nameOf[game.faultySide]][game.fault]++;
  for (const side of ['w', 'b']) {
    const counts = tally.perEngine[nameOf[side]];
    const seen = game.sides[side];
    counts.ponderSearches += seen.ponderSearches;
    counts.ponderhits += seen.ponderhits;
    counts.ponderMisses += seen.ponderMisses;
    counts.hitMs.push(...seen.hitMs);
    for (const kind of seen.protocolErrors) counts.protocolErrors[kind] = (counts.protocolErrors[kind] ?? 0) + 1;
  }
}

const number = (x) => (Number.isFinite(x) ? Math.abs(x).toFixed(1) : 'inf');
const signed = (x) => `${x >= 0 ? '+' : '-'}${number(x)}`;
const seconds = (ms) => (ms / 1000).toFixed(3);
const sum = (values) => values.reduce((total, x) => total + x, 0);
const errorCount = (counts) => sum(Object.values(counts.protocolErrors));
const each = (tally, count) => tally.names.map((name) => `${name} ${count(tally.perEngine[name])}`).join(', ');

// The progress line of game number (1-based) out of total.
export function gameLine(tally, game, number, total, white, black, opening) {
  return `Game ${number}/${total} ${white} - ${black}: ${game.result} ${game.reason}` +
    `${game.fault ? ` by ${game.faultySide === 'w' ? white : black}` : ''}, ` +
    `${Math.ceil(game.moves.length / 2)} moves, clocks ${seconds(game.clocks.w)} ${seconds(game.clocks.b)} s (${opening}) | ` +
    `${tally.names[0]} +${tally.wins} =${tally.draws} -${tally.losses}, ` +
    `forfeits ${each(tally, (counts) => counts.time)}` +
    `${tally.names.some((name) => errorCount(tally.perEngine[name])) ? `, protocol errors ${each(tally, errorCount)}` : ''}`;
}

function ponderSummary(counts) {
  const hits = counts.hitMs;
  return {
    searches: counts.ponderSearches,
    ponderhits: counts.ponderhits,
    misses: counts.ponderMisses,
    meanHitMs: hits.length ? sum(hits) / hits.length : null,
    maxHitMs: hits.length ? Math.max(...hits) : null,
  };
}

export function summaryText(tally, timeControl) {
  const { score, elo, margin } = eloDifference(tally.wins, tally.draws, tally.losses);
  const [first, second] = tally.names;
  const lines = [
    `${tally.games} games, ${first} vs ${second} at ${timeControl}`,
    `  ${first}: wins ${tally.wins}, draws ${tally.draws}, losses ${tally.losses}` +
      (score === null ? '' : `, score ${(100 * score).toFixed(1)} %`),
    `  Elo difference: ${elo === null ? 'none' : `${signed(elo)} +- ${number(margin)} (95 %)`}`,
    `  Time forfeits: ${each(tally, (counts) => counts.time)}`,
    `  Illegal moves: ${each(tally, (counts) => counts.illegal)}`,
    `  Crashes: ${each(tally, (counts) => counts.crash)}; hangs: ${each(tally, (counts) => counts.hang)}`,
  ];
  const errors = tally.names.map((name) => {
    const kinds = Object.entries(tally.perEngine[name].protocolErrors).map(([kind, n]) => `${n} ${kind}`);
    return `${name} ${errorCount(tally.perEngine[name])}${kinds.length ? ` (${kinds.join(', ')})` : ''}`;
  });
  lines.push(`  Protocol errors: ${errors.join(', ')}`);
  for (const name of tally.names) {
    const ponder = ponderSummary(tally.perEngine[name]);
    if (!ponder.searches) continue;
    lines.push(`  Pondering of ${name}: ${ponder.searches} ponder searches, ${ponder.ponderhits} ponderhits, ` +
      `${ponder.misses} stopped for another move` +
      (ponder.meanHitMs === null ? '' :
        `; ponderhit to bestmove mean ${ponder.meanHitMs.toFixed(1)} ms, max ${ponder.maxHitMs.toFixed(1)} ms`));
  }
  return lines.join('\n');
}

// The machine-readable results; an infinite Elo or margin is null.
export function resultsJson(tally, timeControl, command) {
  const { score, elo, margin } = eloDifference(tally.wins, tally.draws, tally.losses);
  const finite = (x) => (Number.isFinite(x) ? Number(x.toFixed(1)) : null);
  const engines = {};
  for (const name of tally.names) {
    const counts = tally.perEngine[name];
    engines[name] = {
      timeForfeits: counts.time, illegalMoves: counts.illegal, crashes: counts.crash, hangs: counts.hang,
      protocolErrors: counts.protocolErrors, ponder: ponderSummary(counts),
    };
  }
  return {
    date: new Date().toISOString(), command, timeControl, engines: tally.names,
    games: tally.games, wins: tally.wins, draws: tally.draws, losses: tally.losses,
    score, elo: finite(elo), margin95: finite(margin), perEngine: engines,
  };
}
