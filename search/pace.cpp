// A level's pace: a person takes time over a move, more over a hard one,
// little over a forced or a book move, and hurries when the clock runs low.
// The level has searched all it may before the wait begins, so the pace
// changes when the move comes, never which move it is; it draws from a
// random sequence of its own for the same reason.
#include "search/search.h"

namespace {

constexpr i64 MICROSECONDS = 1000000;
// The moves a person expects still to play: many early, fewer later.
constexpr i64 MOVES_AHEAD_MOST = 40;
constexpr i64 MOVES_AHEAD_LEAST = 20;
// Shares of the time per move, in per cent: a forced move, a book move, an
// obvious one (the second line loses OBVIOUS_SPREAD or more), a hard one
// (the second line within HARD_SPREAD of the best).
constexpr i64 FORCED_SHARE = 10;
constexpr i64 BOOK_SHARE = 30;
constexpr i64 OBVIOUS_SHARE = 50;
constexpr i64 HARD_SHARE = 160;
constexpr i32 OBVIOUS_SPREAD = 200;
constexpr i32 HARD_SPREAD = 20;
// A move never takes more than this share of the time left (per cent), and
// below HURRY_CLOCK seconds a person plays faster still.
constexpr i64 MOST_OF_CLOCK = 10;
constexpr double HURRY_CLOCK = 10;

u64 pace_state = 0x5851f42d4c957f2dULL;

}  // namespace

void Pace_Seed(u64 seed) { pace_state = seed ? seed ^ 0x5851f42d4c957f2dULL : 0x5851f42d4c957f2dULL; }

i64 Pace_Microseconds(const T_Go_Limits& go, u8 colour, u16 plies_played, const T_Pace_Facts& facts) {
    // Every draw is taken, so that the sequence does not depend on the position.
    const i64 swing = 60 + (i64)(Next_Random(&pace_state) % 81);  // 60 to 140 per cent
    if (go.movetime != -1) return (i64)(go.movetime * (double)MICROSECONDS);
    const double clock = colour == WHITE ? go.wtime : go.btime;
    if (clock == -1) return 0;
    const double increment = colour == WHITE ? go.winc : go.binc;
    i64 ahead = MOVES_AHEAD_MOST - plies_played / 4;
    if (ahead < MOVES_AHEAD_LEAST) ahead = MOVES_AHEAD_LEAST;
    if (go.movestogo != 255 && go.movestogo > 0 && go.movestogo < ahead) ahead = go.movestogo;
    i64 share = 100;
    if (facts.legal_count <= 1) share = FORCED_SHARE;
    else if (facts.book) share = BOOK_SHARE;
    else if (facts.spread >= OBVIOUS_SPREAD) share = OBVIOUS_SHARE;
    else if (facts.spread >= 0 && facts.spread <= HARD_SPREAD) share = HARD_SHARE;
    const double per_move = clock / (double)ahead + increment * 0.75;
    double seconds = per_move * (double)(share * swing) / 10000.0;
    if (clock < HURRY_CLOCK) seconds *= clock / HURRY_CLOCK;
    const double most = clock * (double)MOST_OF_CLOCK / 100.0;
    if (seconds > most) seconds = most;
    return seconds > 0 ? (i64)(seconds * (double)MICROSECONDS) : 0;
}
