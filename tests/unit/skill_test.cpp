// Strength levels: the level of a rating, and the choice among searched lines.
#include <gtest/gtest.h>

#include "search/search.h"
#include "tests/unit/test_boards.h"

namespace {

// A game ply past the opening, where every move draws alike.
constexpr u16 PAST_OPENING = 40;

T_Move Quiet(int n) { return Move_Word(0, MOVE_QUIET, (u32)n, (u32)(n + 8), KNIGHT); }
T_Move Capture(int n) { return Move_Word(KNIGHT, MOVE_CAPTURE, (u32)n, (u32)(n + 8), BISHOP); }

// Lines best first, one move each, with White-view scores.
struct T_Lines {
    T_PV lines[4];
    u16 count = 0;
    T_Lines(std::initializer_list<i32> scores, bool first_captures = false) {
        for (i32 score : scores) {
            T_PV& line = lines[count];
            line.moves[0] = count == 0 && first_captures ? Capture(count) : Quiet(count);
            line.length = 1;
            line.score_move = score;
            ++count;
        }
    }
};

// How often each line is chosen over many seeds.
std::vector<int> Choices(const T_Level& level, const T_Lines& lines, u8 colour, int tries = 400) {
    std::vector<int> chosen(lines.count, 0);
    for (int seed = 1; seed <= tries; ++seed) {
        Level_Seed((u64)seed * 7919);
        ++chosen[Level_Choice(level, lines.lines, lines.count, colour, PAST_OPENING)];
    }
    return chosen;
}

TEST(Levels, WeakerRatingsSearchLessAndMistakeMore) {
    EXPECT_EQ(Level_Of_Elo(LEVEL_MAX_ELO).elo, 0);  // full strength: no level at all
    EXPECT_EQ(Level_Of_Elo(3000).elo, 0);
    EXPECT_EQ(Level_Of_Elo(100).elo, Level_Of_Elo(LEVEL_MIN_ELO).elo);
    T_Level previous = Level_Of_Elo(LEVEL_MIN_ELO);
    EXPECT_GT(previous.nodes, 0u);
    for (i32 elo = LEVEL_MIN_ELO + 1; elo < LEVEL_MAX_ELO; ++elo) {
        const T_Level level = Level_Of_Elo(elo);
        EXPECT_EQ(level.elo, elo);
        EXPECT_GE(level.nodes, previous.nodes) << elo;
        EXPECT_LE(level.weakness, previous.weakness) << elo;
        EXPECT_GT(level.lines, 1);
        EXPECT_LE(level.lines, previous.lines) << elo;
        previous = level;
    }
    EXPECT_GT(Level_Of_Elo(1800).nodes, 20 * Level_Of_Elo(900).nodes);
    // The weakest choose from more lines, where more nodes would buy little.
    EXPECT_GT(Level_Of_Elo(LEVEL_MIN_ELO).lines, Level_Of_Elo(1400).lines);
    EXPECT_LT(Level_Of_Elo(1800).weakness, Level_Of_Elo(900).weakness / 4);
}

TEST(Levels, ChoiceStaysWithinTheWeaknessAndVariesBelowIt) {
    const T_Level weak = Level_Of_Elo(LEVEL_MIN_ELO), strong = Level_Of_Elo(1800);
    // Four lines a few centipawns apart: every one of them gets played by a weak level.
    const T_Lines close = {30, 25, 20, 15};
    for (int count : Choices(weak, close, WHITE)) EXPECT_GT(count, 20);
    // Far apart: a strong level keeps to the best line; nothing beyond the weakness is ever chosen.
    const T_Lines apart = {300, 300 - strong.weakness - 1, -500, -900};
    EXPECT_EQ(Choices(strong, apart, WHITE), (std::vector<int>{400, 0, 0, 0}));
    // The same for Black, whose best line has the lowest White-view score.
    const T_Lines black = {-300, -300 + strong.weakness + 1, 500, 900};
    EXPECT_EQ(Choices(strong, black, BLACK), (std::vector<int>{400, 0, 0, 0}));
}

TEST(Levels, DecidedGamesAndCapturesAreMissedLess) {
    // A level that does not blunder: a blunder may take any line.
    const T_Level level = Level_Of_Elo(1450);
    ASSERT_EQ(level.blunder, 0);
    const i32 step = level.weakness * 3 / 4;  // within the weakness in a level game
    const std::vector<int> level_game = Choices(level, T_Lines{0, -step}, WHITE);
    EXPECT_GT(level_game[1], 0);
    // Won or lost by far: the same loss is no longer tolerated.
    EXPECT_EQ(Choices(level, T_Lines{800, 800 - step}, WHITE)[1], 0);
    EXPECT_EQ(Choices(level, T_Lines{-800, -800 - step}, WHITE)[1], 0);
    // A capture found best is missed less than a quiet move.
    EXPECT_LT(Choices(level, T_Lines({0, -step / 2}, true), WHITE)[1], Choices(level, T_Lines{0, -step / 2}, WHITE)[1]);
    // A mate is played; a line that gets mated never is.
    EXPECT_EQ(Choices(Level_Of_Elo(LEVEL_MIN_ELO), T_Lines{SCORE_MATE - 3000, 0, 0}, WHITE)[0], 400);
    EXPECT_EQ(Choices(Level_Of_Elo(LEVEL_MIN_ELO), T_Lines{-SCORE_MATE + 5000, -SCORE_MATE + 3000}, WHITE)[1], 0);
}

TEST(Levels, TheSameSeedGivesTheSameChoices) {
    const T_Level level = Level_Of_Elo(700);
    const T_Lines lines = {10, 5, 0, -5};
    auto choices = [&]() {
        std::vector<u16> chosen;
        for (int move = 0; move < 40; ++move) chosen.push_back(Level_Choice(level, lines.lines, lines.count, WHITE, PAST_OPENING));
        return chosen;
    };
    auto sequence = [&](u64 seed) {
        Level_Seed(seed);
        return choices();
    };
    EXPECT_EQ(sequence(42), sequence(42));
    EXPECT_NE(sequence(42), sequence(43));
    // A single line leaves no choice and draws nothing.
    Level_Seed(42);
    EXPECT_EQ(Level_Choice(level, lines.lines, 1, WHITE, PAST_OPENING), 0);
    const std::vector<u16> after_single = choices();
    EXPECT_EQ(after_single, sequence(42));
}

// In the opening a rook's pawn is chosen far less often than a central
// move that loses as much; past the opening they are alike.
TEST(Levels, PeopleDoNotOpenWithTheRookPawns) {
    const T_Level level = Level_Of_Elo(900);
    T_Lines lines = {0, 0};
    lines.lines[0].moves[0] = Move_Word(0, MOVE_QUIET, 12, 28, PAWN);  // e2e4
    lines.lines[1].moves[0] = Move_Word(0, MOVE_QUIET, 8, 24, PAWN);   // a2a4
    auto rook_pawn = [&](u16 ply) {
        int chosen = 0;
        for (int seed = 1; seed <= 400; ++seed) {
            Level_Seed((u64)seed * 7919);
            chosen += Level_Choice(level, lines.lines, lines.count, WHITE, ply) == 1;
        }
        return chosen;
    };
    EXPECT_LT(rook_pawn(0), rook_pawn(PAST_OPENING) / 3);
    EXPECT_GT(rook_pawn(PAST_OPENING), 120);
}

// A beginner's blunder, a few moves a game: every legal move is a line, and
// any loss short of a mate will do; from 1400 up none.
TEST(Levels, BeginnersBlunderOnAFewMovesAGame) {
    auto blunders = [](i32 elo) {
        const T_Level level = Level_Of_Elo(elo);
        Level_Seed(5);
        int count = 0;
        for (int move = 0; move < 1000; ++move) {
            const T_Level for_move = Level_For_Move(level, 30);
            if (for_move.lines == 30) {
                EXPECT_GT(for_move.weakness, 1000);
                ++count;
            } else {
                EXPECT_EQ(for_move.weakness, level.weakness);
            }
        }
        return count;
    };
    EXPECT_GT(blunders(LEVEL_MIN_ELO), 60);
    EXPECT_LT(blunders(LEVEL_MIN_ELO), 200);
    EXPECT_GT(blunders(LEVEL_MIN_ELO), 2 * blunders(900));
    EXPECT_EQ(blunders(1400), 0);
}

// A level's nodes grow with the time per move, the table's at 2+0.02; the
// weaker levels by less than a doubling for ten times the time. Beginners
// blunder less with more time, more with less.
TEST(Levels, NodesGrowAndBlundersShrinkWithTheClock) {
    const T_Level beginner = Level_Of_Elo(LEVEL_MIN_ELO);
    EXPECT_EQ(Level_On_Clock(beginner, 70).blunder, beginner.blunder);
    EXPECT_LT(Level_On_Clock(beginner, 350).blunder, beginner.blunder);
    EXPECT_GT(Level_On_Clock(beginner, 350).blunder, beginner.blunder / 2);
    EXPECT_GT(Level_On_Clock(beginner, 30).blunder, beginner.blunder);
    for (i32 elo : {600, 1000, 1300}) {
        const T_Level level = Level_Of_Elo(elo);
        EXPECT_GT(Level_On_Clock(level, 700).nodes, level.nodes) << elo;
        EXPECT_LT(Level_On_Clock(level, 700).nodes, 2 * level.nodes) << elo;
    }
    for (i32 elo : {600, 1400, 1700, 1900}) {
        const T_Level level = Level_Of_Elo(elo);
        EXPECT_EQ(Level_On_Clock(level, 70).nodes, level.nodes) << elo;
        EXPECT_EQ(Level_On_Clock(level, 0).nodes, level.nodes) << elo;  // no clock
        EXPECT_GT(Level_On_Clock(level, 350).nodes, level.nodes) << elo;
        EXPECT_GT(Level_On_Clock(level, 1400).nodes, Level_On_Clock(level, 350).nodes) << elo;
        EXPECT_LT(Level_On_Clock(level, 20).nodes, level.nodes) << elo;
        // Far beyond the reference the growth stops: a level stays a level.
        EXPECT_EQ(Level_On_Clock(level, 1000000).nodes, Level_On_Clock(level, 100000000).nodes) << elo;
    }
    EXPECT_GT(Level_On_Clock(Level_Of_Elo(1900), 700).nodes / Level_Of_Elo(1900).nodes,
              Level_On_Clock(Level_Of_Elo(1450), 700).nodes / Level_Of_Elo(1450).nodes);
}

// The drive against a bare king: the bare king at the edge, and the kings
// close, are worth more to the stronger side; nothing without a bare king.
TEST(Levels, BareKingIsDrivenToTheEdge) {
    auto drive = [](const char* fen) {
        const T_Bitboard board = Board_From_Fen(fen);
        return Bare_King_Drive(&board);
    };
    EXPECT_GT(drive("3k4/8/8/8/8/8/8/R3K3 w - - 0 1"), drive("8/8/8/3k4/8/8/8/R3K3 w - - 0 1"));
    EXPECT_GT(drive("8/8/8/3k4/8/3K4/8/R7 w - - 0 1"), drive("8/8/8/3k4/8/8/8/R3K3 w - - 0 1"));
    EXPECT_EQ(drive("3k4/8/8/8/8/8/8/r3K3 w - - 0 1"), -drive("R3k3/8/8/8/8/8/8/3K4 w - - 0 1"));
    EXPECT_LT(drive("3K4/8/8/8/8/8/8/r3k3 w - - 0 1"), 0);
    EXPECT_EQ(drive("4k3/4p3/8/8/8/8/4P3/R3K3 w - - 0 1"), 0);
    EXPECT_EQ(drive("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), 0);
}

// A person's time: the whole movetime; on the clock more for a hard move,
// less for an obvious, a book or a forced one, never more than a tenth of
// the clock, and nothing without a clock.
TEST(Levels, PaceSpendsTheClockAsAPersonDoes) {
    T_Go_Limits go;
    go.movetime = 2.5;
    EXPECT_EQ(Pace_Microseconds(go, WHITE, 10, {20, 0, 50}), 2500000);
    go = T_Go_Limits();
    EXPECT_EQ(Pace_Microseconds(go, WHITE, 10, {20, 0, 50}), 0);
    go.wtime = go.btime = 300;
    go.winc = go.binc = 2;
    // The mean over many draws of each kind of move.
    auto mean = [&](T_Pace_Facts facts, u8 colour = WHITE, u16 ply = 30) {
        Level_Seed(11);
        i64 sum = 0, most = 0;
        for (int i = 0; i < 200; ++i) {
            const i64 pace = Pace_Microseconds(go, colour, ply, facts);
            sum += pace;
            most = pace > most ? pace : most;
        }
        EXPECT_LE(most, 30000000);  // a tenth of the clock
        return sum / 200;
    };
    const i64 normal = mean({20, 0, 60});
    EXPECT_GT(normal, 4000000);  // about 300 s over 30 moves and the increment
    EXPECT_LT(normal, 14000000);
    EXPECT_GT(mean({20, 0, 10}), normal * 3 / 2);
    EXPECT_LT(mean({20, 0, 300}), normal * 2 / 3);
    EXPECT_LT(mean({20, 1, 60}), normal / 2);
    EXPECT_LT(mean({1, 0, -1}), normal / 5);
    // Short of time a person hurries.
    go.wtime = 5;
    go.winc = 0;
    EXPECT_LT(mean({20, 0, 60}), 5000000 / 40);
    EXPECT_GT(mean({20, 0, 60}, BLACK), mean({20, 0, 60}, WHITE) * 10);  // each side by its own clock
}

}  // namespace
