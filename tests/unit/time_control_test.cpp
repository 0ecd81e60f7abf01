// Time control: the depth limit and budget of a go, the hard limit, the
// iteration clock in 64 bits, and the wall-clock cap.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/platform.h"
#include "platform/posix.h"
#include "io/io.h"
#include "protocol/uci.h"
#include "search/search.h"

namespace {

constexpr double NONE = -1;
constexpr u8 ABSENT = 255;

T_Go_Limits Limits(u8 depth, u8 movestogo, u8 infinite, double wtime, double btime, double winc, double binc,
                   double movetime) {
    T_Go_Limits limits;
    limits.depth = depth;
    limits.movestogo = movestogo;
    limits.infinite = infinite;
    limits.wtime = wtime;
    limits.btime = btime;
    limits.winc = winc;
    limits.binc = binc;
    limits.movetime = movetime;
    return limits;
}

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
        T_Time_Plan plan = Time_Plan(c.colour, c.game_ply,
                                     Limits(c.depth, c.movestogo, c.infinite, c.wtime, c.btime, c.winc, c.binc, c.movetime));
        EXPECT_EQ(plan.depth_limit, c.depth_limit) << c.go;
        EXPECT_DOUBLE_EQ(plan.budget, c.budget) << c.go;
        EXPECT_DOUBLE_EQ(time_limit, 30 * c.budget) << c.go;
    }
}

// With the Ponder option on, a move on the clock may think longer by the
// share of this game's ponder searches that were hits: not at all before the
// first one, twice as long when every one was; ucinewgame starts the count
// again, and a movetime or the Ponder option off stays as it is.
TEST(TimePlan, PonderingSpendsWhatItsHitsGiveBack) {
    struct {
        const char* game;
        int searches_before, hits_before;  // before a ucinewgame; -1: none sent
        int searches, hits;
        double factor;
    } cases[] = {
        {"no ponder search yet", -1, -1, 0, 0, 1},
        {"every ponder a hit", -1, -1, 3, 3, 2},
        {"one hit in four", -1, -1, 4, 1, 1.25},
        {"three in four", -1, -1, 40, 30, 1.75},
        {"no hit", -1, -1, 7, 0, 1},
        {"a new game forgets the hits of the last", 10, 10, 0, 0, 1},
        {"and its misses", 10, 0, 2, 2, 2},
    };
    T_Go_Limits clock = Limits(ABSENT, ABSENT, 0, 0.8, 0.8, 0.02, 0.02, NONE);
    T_Go_Limits movetime = Limits(ABSENT, ABSENT, 0, NONE, NONE, 0, 0, 3.0);
    clock.ponder_reply = movetime.ponder_reply = 1;
    T_Go_Limits clock_no_reply = clock;
    clock_no_reply.ponder_reply = 0;
    for (const auto& c : cases) {
        Ponder_Record_Clear();
        if (c.searches_before >= 0) {
            for (int i = 0; i < c.searches_before; ++i) Ponder_Search_Counted();
            for (int i = 0; i < c.hits_before; ++i) Ponder_Hit_Counted();
            Dispatch_Command(nullptr, "ucinewgame");
        }
        for (int i = 0; i < c.searches; ++i) Ponder_Search_Counted();
        for (int i = 0; i < c.hits; ++i) Ponder_Hit_Counted();
        EXPECT_DOUBLE_EQ(Time_Plan(WHITE, 0, clock).budget, 0.01 * c.factor) << c.game;
        EXPECT_DOUBLE_EQ(time_limit, 30 * 0.01 * c.factor) << c.game;
        EXPECT_DOUBLE_EQ(Time_Plan(WHITE, 0, clock_no_reply).budget, 0.01) << c.game;
        EXPECT_DOUBLE_EQ(Time_Plan(WHITE, 0, movetime).budget, 1.0) << c.game;
    }
    Ponder_Record_Clear();
}

TEST(TimePlan, MovesToGoShrinksWithTheGameDownToTwenty) {
    struct {
        u16 game_ply;
        int n;
    } cases[] = {{0, 80}, {1, 80}, {20, 70}, {60, 50}, {119, 21}, {120, 20}, {255, 20}, {999, 20}};
    for (const auto& c : cases) {
        // With 3 seconds and no increment the budget is 1 / n.
        T_Time_Plan plan = Time_Plan(WHITE, c.game_ply, Limits(ABSENT, ABSENT, 0, 3.0, 3.0, 0, 0, NONE));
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

// A clock the system refuses gives way to the fallback instead of a reading
// of whatever the record held.
TEST(Clocks, RefusedClockFallsBack) {
    EXPECT_EQ(Clock_Microseconds((clockid_t)-1, [] { return (int64_t)42; }), 42);
    const int64_t wall = Platform_Wall_Microseconds();
    const int64_t read = Clock_Microseconds(CLOCK_MONOTONIC, [] { return (int64_t)42; });
    EXPECT_GE(read, wall);
    EXPECT_LT(read, wall + 1000000);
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
        // Within the margin left for unwinding and writing bestmove.
        {"go movetime 8", WHITE, NONE, NONE, 0.008, true},
        {"go wtime 16 (White)", WHITE, 0.016, NONE, NONE, true},
        {"go wtime 100 (White)", WHITE, 0.1, NONE, NONE, false},
        // Absurd clocks stay in range.
        {"go wtime 9223372036854775807", WHITE, 9223372036854775807.0 / 1000, NONE, NONE, false},
        {"go movetime 1e300", WHITE, NONE, NONE, 1e300, false},
    };
    for (const auto& c : cases) {
        Wall_Cap_Start(c.colour, c.wtime, c.btime, c.movetime);
        EXPECT_FALSE(Wall_Cap_Passed()) << c.go << ": depth 1 is left alone at first";
        Clock_Depth_One_Done();
        EXPECT_EQ(Wall_Cap_Passed(), c.passed) << c.go;
    }
}

void Sleep_Milliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(WallCap, DepthOneIsCutOnlyWellAfterAPassedCap) {
    Wall_Cap_Start(WHITE, 0.0, NONE, NONE);
    EXPECT_FALSE(Wall_Cap_Passed());
    Sleep_Milliseconds(25);
    EXPECT_TRUE(Wall_Cap_Passed());  // a capture tree that explodes still ends

    // A cap beyond the least time of depth 1 is the deadline of depth 1 too.
    Wall_Cap_Start(WHITE, NONE, NONE, 10.0);
    Sleep_Milliseconds(25);
    EXPECT_FALSE(Wall_Cap_Passed());
    Wall_Cap_Start(WHITE, NONE, NONE, 0.055);
    Sleep_Milliseconds(40);
    EXPECT_TRUE(Wall_Cap_Passed());
}

// The poll: every 1024th node (or sooner, before a node limit) looks at the
// input, the iteration's processor time against the hard limit, the
// wall-clock cap and the node limit.
class Poll : public testing::Test {
protected:
    void SetUp() override {
        Output_To(OUTPUT_MEMORY);
        Output_Clear();
        Wall_Cap_Start(WHITE, NONE, NONE, NONE);
        Clock_Depth_One_Done();
        Node_Limit_Start(0);
        nodes_total = nodes_root = nodes_search = 0;
        time_limit = -30;
        Time_Stamp();
        time_start = time_now;
        stop_search = 0;
        quit_requested = 0;
        Poll_Start(false);
    }
    void TearDown() override {
        Output_To(OUTPUT_STDOUT);
        Input_From_Memory(nullptr, 0);
    }
    void Input(const char* text) {
        input = text;
        Input_From_Memory(input.data(), input.size());
    }
    // The nodes of one look from a fresh start, the last of them looking.
    void Look(bool unlimited = false) {
        Poll_Start(unlimited);
        for (int node = 0; node < 1024; ++node) Poll_Node();
    }
    std::string input;
};

TEST_F(Poll, LooksOnceEvery1024Nodes) {
    Input("stop\n");
    for (int node = 1; node < 1024; ++node) Poll_Node();
    EXPECT_EQ(stop_search, 0);
    Poll_Node();
    EXPECT_EQ(stop_search, 1);
}

TEST_F(Poll, ActsOnWholeLinesOnly) {
    struct {
        const char* input;
        u8 stop, quit;
        const char* output;
    } cases[] = {
        {"stop\n", 1, 0, ""},
        {"quit\n", 1, 1, ""},
        {"isready\n", 0, 0, "readyok\n"},
        {"stop \n", 0, 0, ""},
        {"stop\r\n", 1, 0, ""},  // one carriage return before the line feed is dropped
        {"quit\r\n", 1, 1, ""},
        {"isready\r\n", 0, 0, "readyok\n"},
        {"stop\r\r\n", 0, 0, ""},
        {"isready \n", 0, 0, ""},
        {"ponderhit\n", 0, 0, ""},
        {"go depth 3\n", 0, 0, ""},
        {"\n", 0, 0, ""},
        {"stop", 1, 0, ""},  // a last line without its line feed
        {"", 0, 0, ""},      // the end of input: nothing read, the search goes on
    };
    for (const auto& c : cases) {
        SetUp();
        Input(c.input);
        Look();
        EXPECT_EQ(stop_search, c.stop) << c.input;
        EXPECT_EQ(quit_requested, c.quit) << c.input;
        EXPECT_EQ(std::string(Output_Captured()), c.output) << c.input;
    }
}

TEST_F(Poll, ReadsOneLinePerLookAndNothingAfterStop) {
    Input("isready\nponderhit\nstop\nisready\n");
    Look();
    EXPECT_STREQ(Output_Captured(), "readyok\n");
    Look();
    EXPECT_EQ(stop_search, 0);
    Look();
    EXPECT_EQ(stop_search, 1);
    Look();
    Look();
    EXPECT_STREQ(Output_Captured(), "readyok\n");
    // The line after stop is left for the command loop.
    char line[LINE_CAPACITY];
    EXPECT_EQ(Read_Line(line, LINE_CAPACITY), 7);
    EXPECT_STREQ(line, "isready");
}

TEST_F(Poll, HardLimitOnTheIterationsProcessorTime) {
    struct {
        double limit;
        double elapsed;  // seconds of processor time since the iteration began
        u8 stop;
    } cases[] = {
        {0.3, 0.5, 1},
        {0.3, 0.1, 0},
        {3000, 2200, 0},     // beyond 2^31 microseconds
        {3000, 4400, 1},     // beyond 2^32 microseconds
        {0, 5000, 0},        // go infinite: no limit
        {-30, 5000, 0},      // no budget
        {-0.001, 5000, 0},   // a negative budget gives no hard stop
    };
    for (const auto& c : cases) {
        SetUp();
        Input("");
        time_limit = c.limit;
        time_start = Process_Time() - (i64)(c.elapsed * 1e6);
        Look();
        EXPECT_EQ(stop_search, c.stop) << "limit " << c.limit << ", elapsed " << c.elapsed;
    }
    // Not during depth 1.
    SetUp();
    Input("");
    Wall_Cap_Start(WHITE, NONE, NONE, NONE);
    time_limit = 0.3;
    time_start = Process_Time() - 500000;
    Look();
    EXPECT_EQ(stop_search, 0);
}

TEST_F(Poll, EndOfInputStopsOnlyASearchWithoutLimit) {
    struct {
        bool unlimited;
        const char* input;
        u8 stop;
    } cases[] = {
        {true, "", 1},
        {true, "isready\n", 0},  // input still there: the next look reads it
        {true, "ponder", 1},       // a last line without its line feed, then the end
        {false, "", 0},
        {false, "ponder", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        Input(c.input);
        Look(c.unlimited);
        EXPECT_EQ(stop_search, c.stop) << c.unlimited << " " << c.input;
    }
}

TEST_F(Poll, EveryGoCountsFromZeroAndBetweenLooksNothingIsLookedAt) {
    for (int node = 0; node < 1000; ++node) Poll_Node();
    Input("stop\nisready\n");
    Wall_Cap_Start(WHITE, NONE, NONE, 0.0);  // a cap already passed
    Clock_Depth_One_Done();
    Poll_Start(false);
    for (int node = 1; node < 1024; ++node) Poll_Node();
    EXPECT_EQ(stop_search, 0);
    EXPECT_STREQ(Output_Captured(), "");
    Poll_Node();
    EXPECT_EQ(stop_search, 1);
    char line[LINE_CAPACITY];
    EXPECT_EQ(Read_Line(line, LINE_CAPACITY), 7);  // the look read stop, the line after it waits
}

TEST_F(Poll, StopsAtTheWallClockCap) {
    struct {
        double movetime;
        int looks_that_stop;  // of 4096 nodes
    } cases[] = {{0.0, 4}, {60.0, 0}, {NONE, 0}};
    for (const auto& c : cases) {
        SetUp();
        Wall_Cap_Start(WHITE, NONE, NONE, c.movetime);
        Clock_Depth_One_Done();
        int stops = 0;
        for (int node = 0; node < 4096; ++node) {
            Poll_Node();
            stops += stop_search;
            stop_search = 0;
        }
        EXPECT_EQ(stops, c.looks_that_stop) << "movetime " << c.movetime;
    }
    SetUp();
    Input("");
    Wall_Cap_Start(WHITE, 0.0, NONE, NONE);
    Look();
    EXPECT_EQ(stop_search, 0);  // depth 1 runs on
    Clock_Depth_One_Done();
    Look();
    EXPECT_EQ(stop_search, 1);

    SetUp();
    Input("");
    Wall_Cap_Start(BLACK, 0.0, 60.0, NONE);
    Clock_Depth_One_Done();
    Look();
    EXPECT_EQ(stop_search, 0);
}

// A pondered move ends once its budget, counted from the go, is used; not
// during depth 1, and not when no deadline was set.
TEST_F(Poll, StopsAtAPonderedMovesDeadline) {
    struct {
        double deadline;  // seconds after the go; negative: none set
        bool depth_one_done;
        u8 stop;
    } cases[] = {{0.0, true, 1}, {0.0, false, 0}, {1000.0, true, 0}, {-1, true, 0}};
    for (const auto& c : cases) {
        SetUp();
        Input("");
        Wall_Cap_Start(WHITE, NONE, NONE, NONE);
        if (c.depth_one_done) Clock_Depth_One_Done();
        if (c.deadline >= 0) Move_Deadline_Set(c.deadline);
        Look();
        EXPECT_EQ(stop_search, c.stop) << c.deadline << " " << c.depth_one_done;
    }
}

// The node limit is looked at on the very node that reaches it, each node
// counted before its children are entered, as the search counts them.
TEST_F(Poll, StopsOnTheNodeThatReachesTheNodeLimit) {
    for (u64 limit : {1ull, 100ull, 1023ull, 1024ull, 1025ull, 5000ull}) {
        SetUp();
        Input("");
        nodes_total = 77;  // nodes of the go before the limit began
        Node_Limit_Start(nodes_total + limit);
        Poll_Start(false);
        u64 counted = 0;
        while (!stop_search && counted < 10000) {
            ++nodes_search;
            ++counted;
            Poll_Node();
        }
        EXPECT_EQ(counted, limit) << "limit " << limit;
    }
}

const std::string LONG_LINE_THEN_STOP = std::string(LINE_CAPACITY + 10, 'x') + "\nisready\nstop\nucinewgame\n";

TEST_F(Poll, HoldBestmoveAfterAnInfiniteSearch) {
    struct {
        const char* input;
        u8 quit;
        const char* output;
        const char* left;  // the line the command loop reads next (a kept one first), if any
        u8 ponder = 0;     // a ponder search waiting: ponderhit ends the wait too
    } cases[] = {
        {"isready\nponderhit\nstop\nisready\n", 0, "readyok\n", "isready"},
        {"go\nquit\nposition startpos\n", 1, "", "go"},
        // Ends with the input; isready is answered at once, after a kept line too.
        {"stop \nisready\n", 0, "readyok\n", "stop "},
        // A line too long to read is dropped with a warning; the wait goes on.
        {LONG_LINE_THEN_STOP.c_str(), 0, "info string line dropped: longer than 65533 characters\nreadyok\n",
         "ucinewgame"},
        {"", 0, "", nullptr},
        {"isready\nponderhit\nisready\n", 0, "readyok\n", "isready", 1},
        {"isready\nstop\nponderhit\n", 0, "readyok\n", "ponderhit", 1},
    };
    for (const auto& c : cases) {
        SetUp();
        Input(c.input);
        pondering = c.ponder;
        Hold_Bestmove(!c.ponder);
        EXPECT_EQ(quit_requested, c.quit) << c.input;
        EXPECT_EQ(std::string(Output_Captured()), c.output) << c.input;
        char line[LINE_CAPACITY];
        if (c.left) {
            EXPECT_GE(Read_Command_Line(line, LINE_CAPACITY), 0) << c.input;
            EXPECT_STREQ(line, c.left);
        } else {
            EXPECT_EQ(Read_Command_Line(line, LINE_CAPACITY), -1) << c.input;
        }
    }
}

// Lines beyond the store's room are refused with an info string, and so is
// every line after them until the store has emptied: none runs out of its
// order. isready is still answered.
TEST_F(Poll, KeptLinesBeyondTheStoreAreRefused) {
    const std::string big = "debug " + std::string(60000, 'x');
    const std::string text = big + "\n" + big + "\n" + big + "\nucinewgame\nisready\nstop\n";
    Input(text.c_str());
    Hold_Bestmove(true);
    const std::string refused = "info string line dropped: no room to keep it until bestmove\n";
    EXPECT_EQ(std::string(Output_Captured()), refused + refused + "readyok\n");
    char line[LINE_CAPACITY];
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Read_Command_Line(line, LINE_CAPACITY), (int)big.size());
        EXPECT_EQ(std::string(line), big);
    }
    EXPECT_EQ(Read_Command_Line(line, LINE_CAPACITY), LINE_END);
    // Emptied, the store keeps lines again.
    EXPECT_TRUE(Keep_Line("ucinewgame"));
}

TEST_F(Poll, HoldBestmoveReturnsAtOnceWhenAlreadyStopped) {
    Input("isready\n");
    stop_requested = 1;
    Hold_Bestmove(true);
    EXPECT_STREQ(Output_Captured(), "");
}

}  // namespace
