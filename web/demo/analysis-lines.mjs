// The lines of an analysis as the page shows them: for each line index the
// latest depth, score (from White's side) and moves in SAN, from the
// engine's info lines of one search of one position.
import { legalMove, makeSan, readFen } from './rules.mjs';
import { uciMove } from './uci-lines.mjs';

// A line's moves in SAN from fen, with move numbers ("12. Nf3 Nc6 13. Bb5"),
// as far as they are legal; and those moves in coordinates.
export function sanLine(fen, uciMoves) {
  const position = readFen(fen).position.clone();
  const words = [];
  const played = [];
  for (const text of uciMoves) {
    const move = legalMove(position, uciMove(text));
    if (!move) break;
    if (position.turn === 'white') words.push(`${position.fullmoves}.`);
    else if (played.length === 0) words.push(`${position.fullmoves}...`);
    words.push(makeSan(position, move));
    position.play(move);
    played.push(text);
  }
  return { san: words.join(' '), uci: played };
}

// A score from the side to move ('white' or 'black'), seen from White's side: { unit, value }.
export function whiteScore(score, turn) {
  return { unit: score.unit, value: turn === 'white' ? score.value : -score.value };
}

// "+0.35", "-1.20", "#3" (White mates in 3), "#-2" (Black mates in 2).
export function scoreText(score) {
  if (score.unit === 'mate') return `#${score.value}`;
  const pawns = score.value / 100;
  return (pawns > 0 ? '+' : pawns < 0 ? '-' : '') + Math.abs(pawns).toFixed(2);
}

// White's share of the evaluation bar, 0 to 100: 50 for equal, nearer the ends
// as the advantage grows, and the end itself for a mate.
export function barShare(score) {
  if (score.unit === 'mate') return score.value > 0 ? 100 : 0;
  return 100 / (1 + Math.exp(-score.value / 250));
}

export class AnalysisLines {
  constructor(fen, count) {
    this.fen = fen;
    this.turn = readFen(fen).position.turn;
    this.count = count;
    this.lines = [];
    this.stopped = false;
  }

  // Takes one parsed info line. Once the search is asked to stop, it reports
  // the line it was extending at the depth it did not finish: a report that
  // only repeats a line's moves does not raise the depth shown.
  take(info) {
    const index = info.multipv - 1;
    if (index < 0 || index >= this.count) return false;
    const { san, uci } = sanLine(this.fen, info.pv);
    if (uci.length === 0) return false;
    const known = this.lines[index];
    if (this.stopped && known && known.uci.join(' ') === uci.join(' ')) return false;
    this.lines[index] = { depth: info.depth, score: whiteScore(info.score, this.turn), san, uci };
    return true;
  }

  // The best line, whose score the bar shows.
  get best() {
    return this.lines[0] || null;
  }
}
