// Strength levels: a level plays as a weaker player would, by searching
// fewer nodes and by sometimes preferring a searched line other than the
// best, never a move it has not searched. The mistakes grow gradually as
// the level goes down: the node budget shrinks, so tactics slip out of
// sight in complex positions first, and the tolerated loss grows. Decided
// positions are played carefully (a won game is played to win, a lost one
// not thrown away), and a capture or promotion that the search finds best
// is missed less often than a quiet move. Beginners also blunder now and
// then, as beginners do: on a few moves a game they look at every move and
// any that does not get mated will do, a piece left hanging among them.
#include "search/search.h"

namespace {

// A calibration point: the rating a level is labelled with, the nodes it
// searches a move, the loss in centipawns it may mistake for a gain, the
// lines it chooses from, its blunders per thousand moves, how many plies
// of a game it follows the book, the share of its book choices that stray
// evenly over the book's moves (per cent), and how its nodes grow with the
// time per move (per 256 of a doubling of the nodes for each doubling).
struct T_Level_Point {
    i32 elo;
    u64 nodes;
    i32 weakness;
    i32 lines;
    i32 blunder;
    i32 book_plies;
    i32 book_stray;
    i32 clock_growth;
};
// From the weakest to full strength, measured in games: the nodes grow
// about 2.6 times a point from 1175 up and the tolerated loss shrinks. With
// more time the levels up to 1400 grow alike, so that their steps stay as
// they are; above, they grow faster, as stronger players gain more from time. Below
// 1000 more nodes buy little, for the search cannot see further than a move
// or two anyway, so the weakest levels also choose from more lines. The last
// point, full strength itself, only bounds the levels just below it. Between
// points all are interpolated linearly, in integers, so that every program
// of every word size plays the same level alike.
constexpr T_Level_Point level_points[] = {
    {LEVEL_MIN_ELO, 167, 550, 12, 120, 6, 50, 32},
    {725, 750, 280, 5, 50, 8, 40, 32},
    {950, 1100, 280, 4, 20, 10, 30, 32},
    {1175, 3900, 220, 4, 8, 12, 25, 32},
    {1400, 8100, 180, 4, 0, 14, 20, 32},
    {1550, 21400, 130, 4, 0, 16, 15, 96},
    {1700, 56500, 80, 4, 0, 18, 10, 144},
    {1850, 150000, 30, 4, 0, 20, 5, 180},
    {LEVEL_MAX_ELO, 400000, 0, 4, 0, 40, 0, 256},
};
constexpr int LEVEL_POINTS = sizeof(level_points) / sizeof(level_points[0]);
static_assert(level_points[0].elo == LEVEL_MIN_ELO && level_points[LEVEL_POINTS - 1].elo == LEVEL_MAX_ELO,
              "the points span the levels");

// A score this far from equal halves the tolerated loss.
constexpr i64 DECIDED = 400;
// On a blunder the tolerated loss is this large: any move that is not mated.
constexpr i64 BLUNDER_WEAKNESS = 2000;
// In the first OPENING_PLIES plies of a game a move nobody makes that early
// (a rook, a rook's pawn, a knight to the rim, the king) draws a quarter.
constexpr u16 OPENING_PLIES = 20;
constexpr i64 UNNATURAL_SHARE = 4;
// The time per move at which the nodes are those of the table: 2+0.02.
constexpr i64 REFERENCE_MOVE_MS = 70;
// The clock's effect is kept within these many doublings of the time, in 256ths.
constexpr i64 LEAST_DOUBLINGS = -3 * 256;
constexpr i64 MOST_DOUBLINGS = 6 * 256;
// A beginner given more time blunders less: half as often for every this
// many doublings of the time.
constexpr i64 BLUNDER_HALVING_DOUBLINGS = 4;

u64 random_state = 0x9e3779b97f4a7c15ULL;

// A value part / span of the way from low to high, rounded towards low.
i32 Between(i32 low, i32 high, i32 part, i32 span) { return low - (low - high) * part / span; }

// log2 of x in 256ths, straight between the powers of two: x >= 1.
i64 Log2_256(u64 x) {
    i64 whole = 0;
    while ((x >> whole) > 1) ++whole;
    const u64 power = 1ULL << whole;
    return whole * 256 + (i64)((x - power) * 256 / power);
}

// 2 to the power y / 256 times value, straight between the powers of two.
u64 Times_Power_Of_Two(u64 value, i64 y) {
    const i64 whole = y >= 0 ? y / 256 : -((-y + 255) / 256);
    const u64 fraction = (u64)(y - whole * 256);  // 0 to 255
    const u64 scaled = value + value * fraction / 256;
    return whole >= 0 ? scaled << whole : scaled >> -whole;
}

bool Unnatural_Early(T_Move move) {
    if (Captured_Piece(move) != 0) return false;
    const u8 piece = Moving_Piece(move), from_file = From_Square(move) & 7, to_file = To_Square(move) & 7;
    switch (piece) {
    case ROOK: return true;
    case PAWN: return from_file == 0 || from_file == 7;
    case KNIGHT: return to_file == 0 || to_file == 7;
    case KING: return Move_Kind(move) != MOVE_CASTLING_KING && Move_Kind(move) != MOVE_CASTLING_QUEEN;
    default: return false;
    }
}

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
    level.blunder = (u16)Between(low.blunder, high.blunder, part, span);
    level.book_plies = (u8)Between(low.book_plies, high.book_plies, part, span);
    level.book_stray = (u8)Between(low.book_stray, high.book_stray, part, span);
    level.clock_growth = (u16)Between(low.clock_growth, high.clock_growth, part, span);
    return level;
}

T_Level Level_On_Clock(const T_Level& level, i64 move_ms) {
    if (move_ms <= 0) return level;
    i64 doublings = Log2_256((u64)move_ms) - Log2_256((u64)REFERENCE_MOVE_MS);
    doublings = doublings < LEAST_DOUBLINGS ? LEAST_DOUBLINGS : doublings > MOST_DOUBLINGS ? MOST_DOUBLINGS : doublings;
    T_Level on_clock = level;
    const u64 nodes = Times_Power_Of_Two(level.nodes, doublings * level.clock_growth / 256);
    on_clock.nodes = nodes > 0 ? nodes : 1;
    on_clock.blunder = (u16)Times_Power_Of_Two(level.blunder, -doublings / BLUNDER_HALVING_DOUBLINGS);
    return on_clock;
}

T_Level Level_For_Move(const T_Level& level, u16 legal_count) {
    if (level.blunder == 0 || Level_Random() % 1000 >= level.blunder) return level;
    T_Level blunder = level;
    blunder.lines = legal_count;
    blunder.weakness = BLUNDER_WEAKNESS;
    blunder.blunder = 0;
    return blunder;
}

void Level_Seed(u64 seed) {
    random_state = seed ? seed : 0x9e3779b97f4a7c15ULL;
    Pace_Seed(seed);
}

u32 Level_Random() { return Next_Random(&random_state); }

u16 Level_Choice(const T_Level& level, const T_PV* lines, u16 count, u8 colour, u16 plies_played) {
    if (count < 2) return 0;
    auto own = [&](i32 score) { return colour == WHITE ? (i64)score : -(i64)score; };
    const i64 best = own(lines[0].score_move);
    // A mate for the side to move is played as found.
    if (best > SCORE_MATE_REPORTED) return 0;
    const i64 magnitude = best < 0 ? -best : best;
    i64 weakness = (i64)level.weakness * DECIDED / (DECIDED + magnitude);
    if (Captured_Piece(lines[0].moves[0]) != 0 || Move_Kind(lines[0].moves[0]) >= MOVE_PROMOTION_KNIGHT) weakness /= 2;
    const bool opening = plies_played < OPENING_PLIES;
    u16 chosen = 0;
    i64 chosen_value = 0;
    for (u16 k = 0; k < count; ++k) {
        // Every line draws, so that the sequence does not depend on the scores.
        i64 draw = Level_Random() % 1024;
        const i64 loss = best - own(lines[k].score_move);
        // A line that gets mated, or that loses more than the weakness, is never chosen.
        if (k > 0 && (own(lines[k].score_move) < -SCORE_MATE_REPORTED || loss > weakness)) continue;
        if (opening && Unnatural_Early(lines[k].moves[0])) draw /= UNNATURAL_SHARE;
        const i64 value = weakness * draw / 1024 - loss;
        if (k == 0 || value > chosen_value) {
            chosen = k;
            chosen_value = value;
        }
    }
    return chosen;
}
