// Time control: the depth limit and budget of a go, the hard limit, the
// iteration clock in 64 bits, and the wall-clock cap.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "search/search.h"

namespace {

constexpr double NONE = -1;
constexpr u8 ABSENT = 255;

TEST(TimePlan, FirstApplicableCaseDecides) {
    struct {
        const char* go;
        u8 colour, depth, movestogo, infinite;
        u16 game_ply;
        double wtime, btime, winc, binc, movetime;
        u8 depth_limit;
        double budget;
    } cases[] = {
        {"go depth 8 wtime 1000 btime 1000", WHITE, 8, ABSENT, 0, 0, 1.0, 1.0, 0, 0, NONE, 8, NONE},
        {"go depth 0", WHITE, 0, ABSENT, 0, 0, NONE, NONE, 0, 0, NONE, 0, NONE},
        {"go depth 3 infinite movetime 500", BLACK, 3, ABSENT, 1, 0, NONE, NONE, 0, 0, 0.5, 3, NONE},
        {"go infinite movetime 500", WHITE, ABSENT, ABSENT, 1, 0, NONE, NONE, 0, 0, 0.5, 50, NONE},
        {"go movetime 3000", WHITE, ABSENT, ABSENT, 0, 0, NONE, NONE, 0, 0, 3.0, 50, 1.0},
        {"go movetime 3000 wtime 10", WHITE, ABSENT, ABSENT, 0, 0, 0.01, NONE, 0, 0, 3.0, 50, 1.0},
        {"go wtime 800 btime 800 winc 20 binc 20", WHITE, ABSENT, ABSENT, 0, 0, 0.8, 0.8, 0.02, 0.02, NONE, 50,
         0.01},
        {"go wtime 600 (game_ply 40)", WHITE, ABSENT, ABSENT, 0, 40, 0.6, NONE, 0, 0, NONE, 50, 0.6 / 60 / 3},
        {"go wtime 900 btime 900 (Black, game_ply 1)", BLACK, ABSENT, ABSENT, 0, 1, 0.9, 0.9, 0, 0, NONE, 50,
         0.9 / 80 / 3},
        {"go wtime 9000 btime 1200 winc 0 binc 30 (Black)", BLACK, ABSENT, ABSENT, 0, 0, 9.0, 1.2, 0, 0.03, NONE,
         50, (0.03 + 1.2 / 80) / 3},
        // No clock for the side to move: the absent value -1 enters the rule.
        {"go movestogo 30", WHITE, ABSENT, 30, 0, 0, NONE, NONE, 0, 0, NONE, 50, -1.0 / 80 / 3},
        {"go btime 1000 (White)", WHITE, ABSENT, ABSENT, 0, 0, NONE, 1.0, 0, 0, NONE, 50, -1.0 / 80 / 3},
        {"go wtime 0", WHITE, ABSENT, ABSENT, 0, 0, 0.0, NONE, 0, 0, NONE, 50, 0.0},
        {"go wtime -20", WHITE, ABSENT, ABSENT, 0, 0, -0.02, NONE, 0, 0, NONE, 50, -0.02 / 80 / 3},
        {"go", WHITE, ABSENT, ABSENT, 0, 0, NONE, NONE, 0, 0, NONE, 255, NONE},
        {"go winc 100 binc 100", WHITE, ABSENT, ABSENT, 0, 0, NONE, NONE, 0.1, 0.1, NONE, 255, NONE},
    };
    for (const auto& c : cases) {
        T_Time_Plan plan = Time_Plan(c.colour, c.game_ply, c.depth, c.movestogo, c.infinite, c.wtime, c.btime,
                                     c.winc, c.binc, c.movetime);
        EXPECT_EQ(plan.depth_limit, c.depth_limit) << c.go;
        EXPECT_DOUBLE_EQ(plan.budget, c.budget) << c.go;
        EXPECT_DOUBLE_EQ(time_limit, 30 * c.budget) << c.go;
    }
}

TEST(TimePlan, MovesToGoShrinksWithTheGameDownToTwenty) {
    struct {
        u16 game_ply;
        int n;
    } cases[] = {{0, 80}, {1, 80}, {20, 70}, {60, 50}, {119, 21}, {120, 20}, {255, 20}, {999, 20}};
    for (const auto& c : cases) {
        // With 3 seconds and no increment the budget is 1 / n.
        T_Time_Plan plan = Time_Plan(WHITE, c.game_ply, ABSENT, ABSENT, 0, 3.0, 3.0, 0, 0, NONE);
        EXPECT_DOUBLE_EQ(plan.budget, 1.0 / c.n) << "game_ply " << c.game_ply;
    }
}

TEST(IterationClock, ElapsedSecondsIsWrapFree) {
    static_assert(std::is_same<decltype(Process_Time()), i64>::value, "a 64-bit reading");
    const i64 two_31 = 1LL << 31, two_32 = 1LL << 32;
    struct {
        i64 start, now;
        double seconds;
    } cases[] = {
        {two_31 - 250000, two_31 + 750000, 1.0},
        {two_31 - 1, two_32 + 1, (double)(two_32 - two_31 + 2) / 1e6},
        {two_32 - 500000, two_32 + 1500000, 2.0},
        {0, two_32 * 3, (double)(two_32 * 3) / 1e6},
        {two_32 + 5, two_32 + 5, 0.01},
        {two_31 + 1000, two_31 + 9999, 0.01},
        {two_31, two_31 + 10001, 0.010001},
    };
    for (const auto& c : cases) {
        time_start = c.start;
        time_now = c.now;
        EXPECT_DOUBLE_EQ(Elapsed_Seconds(), c.seconds) << c.start << " .. " << c.now;
    }
}

TEST(IterationClock, StampReadsProcessTime) {
    time_now = -1;
    const i64 before = Process_Time();
    Time_Stamp();
    const i64 after = Process_Time();
    EXPECT_LE(before, time_now);
    EXPECT_LE(time_now, after);
}

TEST(WallCap, ArmedByMovetimeAndHalfTheSidesClock) {
    struct {
        const char* go;
        u8 colour;
        double wtime, btime, movetime;
        bool passed;
    } cases[] = {
        {"go", WHITE, NONE, NONE, NONE, false},
        {"go movetime 10000", WHITE, NONE, NONE, 10.0, false},
        {"go wtime 10000 (White)", WHITE, 10.0, NONE, NONE, false},
        {"go movetime 0", WHITE, NONE, NONE, 0.0, true},
        {"go wtime 0", WHITE, 0.0, NONE, NONE, true},
        {"go wtime -20", WHITE, -0.02, NONE, NONE, true},
        {"go btime 0 (White to move)", WHITE, NONE, 0.0, NONE, false},
        {"go wtime 10000 btime 0 (Black to move)", BLACK, 10.0, 0.0, NONE, true},
        {"go wtime 0 btime 10000 (Black to move)", BLACK, 0.0, 10.0, NONE, false},
        {"go wtime 10000 movetime 0", WHITE, 10.0, NONE, 0.0, true},
        {"go wtime 0 movetime 10000", WHITE, 0.0, NONE, 10.0, true},
        // Within the margin left for writing bestmove.
        {"go movetime 2", WHITE, NONE, NONE, 0.002, true},
        {"go wtime 2 (White)", WHITE, 0.002, NONE, NONE, true},
        // Absurd clocks stay in range.
        {"go wtime 9223372036854775807", WHITE, 9223372036854775807.0 / 1000, NONE, NONE, false},
        {"go movetime 1e300", WHITE, NONE, NONE, 1e300, false},
    };
    for (const auto& c : cases) {
        Wall_Cap_Start(c.colour, c.wtime, c.btime, c.movetime);
        EXPECT_EQ(Wall_Cap_Passed(), c.passed) << c.go;
        EXPECT_EQ(Wall_Cap_Before_Next_Poll(), c.passed) << c.go;
    }
}

}  // namespace
