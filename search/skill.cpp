// Strength levels: a level plays as a weaker player would, by searching
// fewer nodes and by sometimes preferring a searched line other than the
// best, never a move it has not searched. The mistakes grow gradually as
// the level goes down: the node budget shrinks, so tactics slip out of
// sight in complex positions first, and the tolerated loss grows. Decided
// positions are played carefully (a won game is played to win, a lost one
// not thrown away), and a capture or promotion that the search finds best
// is missed less often than a quiet move.
#include "search/search.h"

namespace {

// A calibration point: the rating a level is labelled with, the nodes it
// searches a move, the loss in centipawns it may mistake for a gain, and the
// lines it chooses from.
struct T_Level_Point {
    i32 elo;
    u64 nodes;
    i32 weakness;
    i32 lines;
};
// From the weakest to full strength, measured in games: the nodes grow
// about 2.6 times a point from 1175 up and the tolerated loss shrinks. Below
// 1000 more nodes buy little, for the search cannot see further than a move
// or two anyway, so the weakest levels also choose from more lines. The last
// point, full strength itself, only bounds the levels just below it. Between
// points all three are interpolated linearly, in integers, so that every
// program of every word size plays the same level alike.
constexpr T_Level_Point level_points[] = {
    {LEVEL_MIN_ELO, 167, 690, 11}, {725, 600, 345, 4},       {950, 1200, 290, 4},
    {1175, 3900, 220, 4},          {1400, 8100, 180, 4},     {1550, 21400, 130, 4},
    {1700, 56500, 80, 4},          {1850, 150000, 30, 4},    {LEVEL_MAX_ELO, 400000, 0, 4},
};
constexpr int LEVEL_POINTS = sizeof(level_points) / sizeof(level_points[0]);
static_assert(level_points[0].elo == LEVEL_MIN_ELO && level_points[LEVEL_POINTS - 1].elo == LEVEL_MAX_ELO,
              "the points span the levels");

// A score this far from equal halves the tolerated loss.
constexpr i64 DECIDED = 400;

u64 random_state = 0x9e3779b97f4a7c15ULL;

// xorshift64*: the same sequence on every system and word size.
u32 Next_Random() {
    random_state ^= random_state >> 12;
    random_state ^= random_state << 25;
    random_state ^= random_state >> 27;
    return (u32)((random_state * 0x2545f4914f6cdd1dULL) >> 32);
}

// A value part / span of the way from low to high, rounded towards low.
i32 Between(i32 low, i32 high, i32 part, i32 span) { return low - (low - high) * part / span; }

}  // namespace

T_Level Level_Of_Elo(i32 elo) {
    if (elo >= LEVEL_MAX_ELO) return {};
    if (elo < LEVEL_MIN_ELO) elo = LEVEL_MIN_ELO;
    int i = 0;
    while (level_points[i + 1].elo <= elo) ++i;
    const T_Level_Point& low = level_points[i];
    const T_Level_Point& high = level_points[i + 1];
    T_Level level;
    level.elo = (u16)elo;
    const i32 span = high.elo - low.elo, part = elo - low.elo;
    level.nodes = low.nodes + (high.nodes - low.nodes) * (u64)part / (u64)span;
    level.weakness = Between(low.weakness, high.weakness, part, span);
    level.lines = (u16)Between(low.lines, high.lines, part, span);
    return level;
}

void Level_Seed(u64 seed) { random_state = seed ? seed : 0x9e3779b97f4a7c15ULL; }

u16 Level_Choice(const T_Level& level, const T_PV* lines, u16 count, u8 colour) {
    if (count < 2) return 0;
    auto own = [&](i32 score) { return colour == WHITE ? (i64)score : -(i64)score; };
    const i64 best = own(lines[0].score_move);
    // A mate for the side to move is played as found.
    if (best > SCORE_MATE_REPORTED) return 0;
    const i64 magnitude = best < 0 ? -best : best;
    i64 weakness = (i64)level.weakness * DECIDED / (DECIDED + magnitude);
    if (Captured_Piece(lines[0].moves[0]) != 0 || Move_Kind(lines[0].moves[0]) >= MOVE_PROMOTION_KNIGHT) weakness /= 2;
    u16 chosen = 0;
    i64 chosen_value = 0;
    for (u16 k = 0; k < count; ++k) {
        // Every line draws, so that the sequence does not depend on the scores.
        const i64 draw = Next_Random() % 1024;
        const i64 loss = best - own(lines[k].score_move);
        // A line that gets mated, or that loses more than the weakness, is never chosen.
        if (k > 0 && (own(lines[k].score_move) < -SCORE_MATE_REPORTED || loss > weakness)) continue;
        const i64 value = weakness * draw / 1024 - loss;
        if (k == 0 || value > chosen_value) {
            chosen = k;
            chosen_value = value;
        }
    }
    return chosen;
}
