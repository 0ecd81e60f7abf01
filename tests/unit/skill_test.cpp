// Strength levels: the level of a rating, and the choice among searched lines.
#include <gtest/gtest.h>

#include "search/search.h"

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

}  // namespace
