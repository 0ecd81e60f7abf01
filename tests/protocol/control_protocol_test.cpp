// Control of a running search over the protocol: stop, isready and quit
// while the engine thinks or waits after go infinite, the end of input, and
// the clock: go movetime and timed games measured on the wall clock, less
// the time that the machine held the engine or the test back (Answer_Timer).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine_process.h"
#include "legal_moves.h"

namespace {

const char* const START = "position startpos";
const char* const MATE_IN_ONE = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";  // d1d8
const char* const STALEMATE = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";           // no move

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The engine after uci and a position; a first line of output is awaited.
void Start_Session(Engine_Session* engine, const char* position) {
    engine->Send("uci\n" + std::string(position) + "\nisready\n");
    ASSERT_TRUE(engine->Read_Until("readyok"));
}

// A search that is still running: its first completed depth has been reported.
void Wait_For_First_Depth(Engine_Session* engine, std::string* seen) {
    ASSERT_TRUE(engine->Read_Until("info  nps", seen));
}

TEST(SearchControl, StopDuringGoInfiniteGivesOneBestmove) {
    // Clocks on the line of go infinite change nothing: analysis ends with stop.
    struct {
        const char* position;
        const char* go;
        const char* bestmove;  // null: any legal move
    } cases[] = {{START, "go infinite", nullptr},
                 {MATE_IN_ONE, "go infinite", "bestmove d1d8"},
                 {STALEMATE, "go infinite", "bestmove 0000"},
                 {START, "go infinite wtime 50 btime 50", nullptr},
                 {MATE_IN_ONE, "go wtime 50 btime 50 movetime 20 infinite", "bestmove d1d8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.go);
        Engine_Session engine;
        Start_Session(&engine, c.position);
        engine.Send(std::string(c.go) + "\n");
        std::string seen;
        Wait_For_First_Depth(&engine, &seen);
        // Running or finished by itself, the search answers isready and keeps bestmove back.
        engine.Send("isready\n");
        ASSERT_TRUE(engine.Read_Until("readyok", &seen));
        usleep(100 * 1000);
        engine.Send("ponderhit\nisready\n");
        ASSERT_TRUE(engine.Read_Until("readyok", &seen));
        EXPECT_EQ(Count(seen, "bestmove"), 0) << seen;

        engine.Send("stop\n");
        ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
        std::string bestmove = seen.substr(seen.rfind("bestmove "));
        if (c.bestmove) {
            EXPECT_EQ(bestmove, std::string(c.bestmove) + "\n");
        }
        // A stop after the search is over does nothing.
        engine.Send("stop\nisready\n");
        ASSERT_TRUE(engine.Read_Until("readyok", &seen));
        engine.Close_Input();
        engine.Read_Until("never", &seen, 5);
        EXPECT_EQ(engine.Wait(), 0);
        EXPECT_EQ(Count(seen, "bestmove"), 1) << seen;
        EXPECT_EQ(Count(seen, "readyok\n"), 3) << seen;
        EXPECT_EQ(Count(seen, "ERROR"), 0) << seen;
        EXPECT_EQ(Count(seen, "white test_"), 0) << seen;
    }
}

TEST(SearchControl, StoppedIterationStillAnnouncesEveryRootMove) {
    // Stopped or not, an iteration announces all 20 moves of the start
    // position; after the stop their results are thrown away.
    Engine_Session engine;
    Start_Session(&engine, START);
    engine.Send("go infinite\n");
    std::string seen, line;
    while (engine.Read_Line(&line) && !(line.rfind("info  nps", 0) == 0 && line.find(" depth 7 ") != std::string::npos))
        seen += line + "\n";
    seen += line + "\n";
    engine.Send("stop\n");
    ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
    size_t last = seen.rfind("info  nps");
    size_t before = seen.rfind("info  nps", last - 1);
    ASSERT_NE(before, std::string::npos) << seen;
    EXPECT_EQ(Count(seen.substr(before, last - before), "info currmove "), 20) << seen.substr(before);
    engine.Send("quit\n");
    EXPECT_EQ(engine.Wait(), 1);
}

TEST(Clock, CrowdedPositionStillAnswersStopAndTheClock) {
    // Nine queens a side: capture trees long enough to outlast a poll
    // interval of horizon calls, so the quiescence search looks around too.
    const char* crowded = "position fen 1nbbrrqk/qqqqqqqq/n7/8/8/7N/QQQQQQQQ/NBBRR1QK w - - 0 1";
    {
        Engine_Session engine;
        Start_Session(&engine, crowded);
        Answer_Timer timer(engine);
        engine.Send("go movetime 300\n");
        ASSERT_TRUE(engine.Read_Until("bestmove ", nullptr, 30));
        EXPECT_LT(timer.Stop(), 600) << timer.Account();
    }
    Engine_Session engine;
    Start_Session(&engine, crowded);
    engine.Send("go infinite\n");
    usleep(300 * 1000);
    Answer_Timer timer(engine);
    engine.Send("stop\n");
    ASSERT_TRUE(engine.Read_Until("bestmove ", nullptr, 30));
    EXPECT_LT(timer.Stop(), 500) << timer.Account();
}

TEST(SearchControl, QuitEndsTheProcessAtOnceWithoutBestmove) {
    // Quit during a running search, and while go infinite waits for stop.
    for (const char* position : {START, MATE_IN_ONE, STALEMATE}) {
        SCOPED_TRACE(position);
        Engine_Session engine;
        Start_Session(&engine, position);
        engine.Send("go infinite\n");
        std::string seen;
        Wait_For_First_Depth(&engine, &seen);
        engine.Send("quit\n");
        EXPECT_EQ(engine.Wait(5), 1);
        engine.Read_Until("never", &seen, 1);
        EXPECT_EQ(Count(seen, "bestmove"), 0) << seen;
    }
}

TEST(SearchControl, EndOfInputAfterGoInfiniteOnAFinishedSearch) {
    struct {
        const char* position;
        const char* bestmove;
    } cases[] = {{MATE_IN_ONE, "bestmove d1d8\n"}, {STALEMATE, "bestmove 0000\n"}};
    for (const auto& c : cases) {
        T_Run_Result run = Run_Engine("uci\n" + std::string(c.position) + "\ngo infinite\n", 10);
        EXPECT_EQ(run.exit_status, 0) << c.position;
        EXPECT_EQ(Count(run.output, "bestmove"), 1) << run.output;
        EXPECT_EQ(run.output.substr(run.output.rfind("bestmove ")), c.bestmove) << run.output;
    }
}

TEST(SearchControl, NoClockLeftStillGivesALegalMove) {
    struct {
        const char* position;
        const char* go;
    } cases[] = {
        {START, "go wtime 0 btime 0"},
        {START, "go wtime -20 btime -20"},
        {START, "go wtime 1 btime 1"},
        {"position startpos moves e2e4", "go wtime 60000 btime 0"},
        {"position startpos moves e2e4", "go btime -5 winc 0 binc 0"},
        {START, "go movetime 0"},
        {START, "go movetime -50"},
        {START, "go movestogo 30"},
    };
    for (const auto& c : cases) {
        T_Run_Result run = Run_Engine("uci\n" + std::string(c.position) + "\n" + c.go + "\n", 10);
        EXPECT_EQ(run.exit_status, 0) << c.go;
        ASSERT_EQ(Count(run.output, "bestmove "), 1) << c.go << "\n" << run.output;
        EXPECT_GE(Count(run.output, " depth 1 seldepth"), 1) << c.go;  // depth 1 completed
        std::string last = run.output.substr(run.output.rfind("bestmove ") + 9);
        std::vector<std::string> legal = Legal_Moves(c.position);
        EXPECT_NE(std::find(legal.begin(), legal.end(), last.substr(0, last.size() - 1)), legal.end())
            << c.go << ": " << last;
    }
}

TEST(SearchControl, NormalSearchesWriteNoSelfCheckMessage) {
    const char* positions[] = {
        START,
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "position fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "position fen n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char* position : positions) {
        T_Run_Result run = Run_Engine("uci\n" + std::string(position) + "\ngo depth 6\n", 30);
        EXPECT_EQ(run.exit_status, 0) << position;
        EXPECT_EQ(Count(run.output, "bestmove "), 1) << position;
        EXPECT_EQ(Count(run.output, "ERROR"), 0) << position << "\n" << run.output;
        EXPECT_EQ(Count(run.output, "white test_"), 0) << position << "\n" << run.output;
    }
}

// The engine's time from sending go to reading bestmove, in milliseconds
// (Answer_Timer); *account says what it is made of.
double Time_To_Bestmove(Engine_Session* engine, const std::string& lines, std::string* move,
                        std::string* account = nullptr) {
    Answer_Timer timer(*engine);
    engine->Send(lines);
    std::string seen;
    EXPECT_TRUE(engine->Read_Until("bestmove ", &seen, 30));
    const double used = timer.Stop();
    if (account) *account = timer.Account();
    std::string last = seen.substr(seen.rfind("bestmove ") + 9);
    *move = last.substr(0, last.size() - 1);
    EXPECT_EQ(Count(seen, "ERROR"), 0) << seen;
    return used;
}

// The time spent pondering counts towards the move: after a ponder search
// whose depths already took longer than the move's budget (a third of the
// movetime), ponderhit is answered at once, not after another budget.
TEST(Clock, PonderhitAfterTheBudgetIsUsedAnswersAtOnce) {
    Engine_Session engine;
    engine.Send("uci\nsetoption name Ponder value true\nposition startpos\ngo ponder movetime 500\n");
    std::string seen;
    ASSERT_TRUE(engine.Read_Until("info  nps", &seen));
    EXPECT_FALSE(engine.Read_Until("bestmove", &seen, 1.5)) << seen;
    Answer_Timer timer(engine);
    engine.Send("ponderhit\n");
    ASSERT_TRUE(engine.Read_Until("bestmove", &seen, 10));
    // A clock started at ponderhit would wait for a depth to pass the budget of 167 ms.
    EXPECT_LT(timer.Stop(), 150) << timer.Account() << "\n" << seen;
}

TEST(Clock, GoMovetimeIsAnsweredWithinTheTime) {
    const char* positions[] = {
        START,
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    Engine_Session engine;
    Start_Session(&engine, START);
    for (const char* position : positions) {
        std::string move, account;
        double used = Time_To_Bestmove(&engine, std::string(position) + "\ngo movetime 100\n", &move, &account);
        EXPECT_LE(used, 100) << position << ": " << account;
    }
}

// One game of the engine against itself; each move is judged legal and its
// time (Answer_Timer) is held against the time the side had, and taken off it.
void Play_Timed_Game(double clock_ms, double increment_ms, double movetime_ms, int plies) {
    Engine_Session engine;
    Start_Session(&engine, START);
    std::string moves;
    double clock[2] = {clock_ms, clock_ms};
    double longest = 0;
    for (int ply = 0; ply < plies; ++ply) {
        const std::string position = std::string(START) + (moves.empty() ? "" : " moves" + moves);
        const std::vector<std::string> legal = Legal_Moves(position);
        if (legal.empty()) break;
        const double had = movetime_ms > 0 ? movetime_ms : clock[ply % 2];
        std::string go = movetime_ms > 0 ? "go movetime " + std::to_string((int)movetime_ms)
                                         : "go wtime " + std::to_string((int)clock[0]) + " btime " +
                                               std::to_string((int)clock[1]) + " winc " +
                                               std::to_string((int)increment_ms) + " binc " +
                                               std::to_string((int)increment_ms);
        std::string move, account;
        const double used = Time_To_Bestmove(&engine, position + "\n" + go + "\n", &move, &account);
        longest = std::max(longest, used);
        ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << position << ": " << move;
        ASSERT_LE(used, had) << position << "\n" << go << "\n" << account;
        clock[ply % 2] += increment_ms - used;
        moves += " " + move;
    }
    testing::Test::RecordProperty("longest_move_ms", std::to_string((int)longest));
    engine.Send("quit\n");
    EXPECT_EQ(engine.Wait(), 1);
}

TEST(Clock, OneSecondPlusTenMillisecondsGame) { Play_Timed_Game(1000, 10, 0, 60); }

TEST(Clock, HundredMillisecondsPerMoveGame) { Play_Timed_Game(0, 0, 100, 24); }

// The answer of a go in sessions where every position starts from a cleared
// table: depth 1 is complete whatever the clock, so the answer is depth 1's.
TEST(SearchControl, DepthOneCompletesWhateverTheClock) {
    const char* const kiwipete = "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    {
        // Earlier searches of the same process change nothing.
        T_Run_Result run = Run_Engine(std::string("uci\n") + kiwipete + "\ngo depth 2\nucinewgame\n" + kiwipete +
                                      "\ngo depth 1\n" + kiwipete + "\ngo wtime 0 btime 0\n");
        ASSERT_EQ(Count(run.output, "bestmove "), 3) << run.output;
        const size_t second = run.output.find("bestmove ", run.output.find("bestmove ") + 1);
        const std::string depth_one = run.output.substr(second, run.output.find('\n', second) - second);
        EXPECT_EQ(run.output.substr(run.output.rfind("bestmove ")), depth_one + "\n");
    }
    std::vector<std::string> positions;
    for (const std::string& line : Data_Lines("bench.epd"))
        positions.push_back("position fen " + line.substr(0, line.find(';')) + " 0 1");
    auto answers = [&](const char* go) {
        std::string input = "uci\n";
        for (const std::string& position : positions) input += "ucinewgame\n" + position + "\n" + go + "\n";
        T_Run_Result run = Run_Engine(input, 60);
        std::vector<std::string> moves;
        for (size_t at = run.output.find("bestmove "); at != std::string::npos; at = run.output.find("bestmove ", at + 1))
            moves.push_back(run.output.substr(at, run.output.find('\n', at) - at));
        return moves;
    };
    const std::vector<std::string> depth_one = answers("go depth 1");
    ASSERT_EQ(depth_one.size(), positions.size());
    for (const char* go : {"go wtime 30 btime 30", "go wtime 0 btime 0", "go movetime 1"})
        EXPECT_EQ(answers(go), depth_one) << go;
}

// A line that has arrived in part waits in the reader: the search goes on
// and ends in its time, and the line acts once it is whole.
TEST(SearchControl, HalfALineDoesNotHoldTheSearch) {
    Engine_Session engine;
    Start_Session(&engine, START);
    engine.Send("go movetime 200\nisre");
    std::string seen;
    // The rest of the line comes only after bestmove: a reader that waited for
    // it would never answer.
    EXPECT_TRUE(engine.Read_Until("bestmove ", &seen, 10)) << seen;
    engine.Send("ady\ngo infinite\nis");
    Wait_For_First_Depth(&engine, &seen);
    engine.Send("ready\n");
    std::string line;
    do ASSERT_TRUE(engine.Read_Line(&line)); while (line.rfind("info", 0) == 0 || line.empty());
    EXPECT_EQ(line, "readyok");
    engine.Send("isready\nst");
    ASSERT_TRUE(engine.Read_Until("readyok", &seen));
    engine.Send("op\n");
    ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
    engine.Send("quit\n");
    EXPECT_EQ(engine.Wait(), 1);
}

// Nobody is left to send stop: a search without a limit of its own ends
// with the end of input; one with a limit still runs to it.
TEST(SearchControl, EndOfInputEndsOnlyASearchWithoutLimit) {
    struct {
        const char* position;
        const char* go;
        const char* last_depth;  // an iteration line that must be there, if any
    } cases[] = {
        {START, "go infinite", nullptr},
        {START, "go", nullptr},
        {START, "go infinite movetime 100000 wtime 100000", nullptr},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go infinite", nullptr},  // refused
        {START, "go depth 7", " depth 7 seldepth"},
        {START, "go movetime 300", " depth 4 seldepth"},
    };
    for (const auto& c : cases) {
        T_Run_Result run = Run_Engine("uci\n" + std::string(c.position) + "\n" + c.go + "\n", 20);
        EXPECT_EQ(run.exit_status, 0) << c.go;
        EXPECT_EQ(Count(run.output, "bestmove "), 1) << c.go << "\n" << run.output;
        if (c.last_depth) {
            EXPECT_GE(Count(run.output, c.last_depth), 1) << c.go;
        }
    }
}

// No line is lost in silence during a search: a line too long to read, and
// lines beyond the room of the store that keeps them until bestmove, are
// dropped with an info string each (and no line after a dropped one is kept);
// isready is still answered.
TEST(SearchControl, LinesThatCannotBeKeptAreRefusedWithAWarning) {
    const std::string big = "debug " + std::string(60000, 'x') + "\n";
    Engine_Session engine;
    Start_Session(&engine, START);
    engine.Send("go infinite\n");
    std::string seen;
    Wait_For_First_Depth(&engine, &seen);
    engine.Send(big + big + big + "position startpos moves e2e4\n" + std::string(70000, 'x') + "\nisready\n");
    ASSERT_TRUE(engine.Read_Until("readyok", &seen, 10)) << seen;
    const std::string refused = "info string line dropped: no room to keep it until bestmove";
    EXPECT_EQ(Lines_Beginning(seen, {"info string", "readyok", "bestmove"}),
              (std::vector<std::string>{refused, refused, "info string line dropped: longer than 65533 characters",
                                        "readyok"}));
    engine.Send("stop\n");
    ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
    // The kept lines run silently; the refused position never came.
    engine.Send("isready\ngo depth 1\n");
    std::string after;
    ASSERT_TRUE(engine.Read_Until("bestmove ", &after));
    EXPECT_EQ(Lines_Beginning(after, {"info string", "readyok", "WARNING"}), std::vector<std::string>{"readyok"});
    const std::vector<std::string> start_moves = Legal_Moves(START);
    const std::string best = after.substr(after.rfind("bestmove ") + 9, 4);
    EXPECT_NE(std::find(start_moves.begin(), start_moves.end(), best), start_moves.end()) << after;
    engine.Send("quit\n");
    EXPECT_EQ(engine.Wait(), 1);
}

TEST(SearchControl, WaitOfGoInfiniteEndsOnlyWithStop) {
    struct {
        const char* position;
        const char* bestmove;
    } cases[] = {
        {MATE_IN_ONE, "bestmove d1d8\n"},                              // searched, finished by itself
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "bestmove 0000\n"},  // refused: no kings
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Engine_Session engine;
        Start_Session(&engine, c.position);
        engine.Send("go infinite\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("info ", &seen));
        // A line too long to read is dropped whole with a warning; the wait goes on.
        engine.Send(std::string(70000, 'x') + "\nisready\n");
        ASSERT_TRUE(engine.Read_Until("readyok", &seen));
        EXPECT_EQ(Count(seen, "bestmove"), 0) << seen;
        EXPECT_EQ(Count(seen, "info string line dropped: longer than 65533 characters\n"), 1) << seen;
        engine.Send("stop\n");
        ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
        EXPECT_EQ(seen.substr(seen.rfind("bestmove ")), c.bestmove);
        engine.Send("quit\n");
        EXPECT_EQ(engine.Wait(), 1);
    }
    // Quit during the wait on a refused position: no bestmove.
    Engine_Session engine;
    Start_Session(&engine, "position fen 8/8/8/8/8/8/8/8 w - - 0 1");
    engine.Send("go infinite\nquit\n");
    std::string seen;
    engine.Read_Until("never", &seen, 5);
    EXPECT_EQ(engine.Wait(), 1);
    EXPECT_EQ(Count(seen, "bestmove"), 0) << seen;
}

}  // namespace
