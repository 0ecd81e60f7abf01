// Whole games of the engine against itself over pipes: every bestmove must be
// legal in its position, no move list may draw a warning, and no move may
// take longer than the time its side had (timed as Answer_Timer says).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_process.h"
#include "legal_moves.h"

namespace {

struct T_Game_Limits {
    const char* go;       // the go line for fixed limits; null for a clock game
    double clock_ms;      // starting clock per side for a clock game
    double increment_ms;
    int max_plies;
};

// Plays one game from the start position; returns the number of plies played.
int Play_Game(const T_Game_Limits& limits) {
    Engine_Session engine;
    engine.Send("uci\nucinewgame\nisready\n");
    EXPECT_TRUE(engine.Read_Until("readyok"));
    std::string moves;
    double clock[2] = {limits.clock_ms, limits.clock_ms};  // White, Black
    int ply = 0;
    for (; ply < limits.max_plies; ++ply) {
        std::string position = "position startpos" + (moves.empty() ? "" : " moves" + moves);
        std::vector<std::string> legal = Legal_Moves(position);
        if (legal.empty()) break;  // mate or stalemate
        std::string go = limits.go ? limits.go
                                   : "go wtime " + std::to_string((long long)clock[0]) + " btime " +
                                         std::to_string((long long)clock[1]) + " winc " +
                                         std::to_string((long long)limits.increment_ms) + " binc " +
                                         std::to_string((long long)limits.increment_ms);
        Answer_Timer timer(engine);
        engine.Send(position + "\n" + go + "\n");
        std::string seen;
        bool answered = engine.Read_Until("bestmove ", &seen, 60);
        double used_ms = timer.Stop();
        EXPECT_TRUE(answered) << position;
        if (!answered) break;
        EXPECT_EQ(seen.find("WARNING"), std::string::npos) << position;
        EXPECT_EQ(seen.find("ERROR"), std::string::npos) << position;
        std::string last = seen.substr(seen.rfind("bestmove "));
        std::string move = last.substr(9, last.size() - 10);
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << position << " bestmove " << move;
        if (!limits.go) {
            double& side_clock = clock[ply % 2];
            EXPECT_LT(used_ms, side_clock) << position << ": " << timer.Account();
            side_clock += limits.increment_ms - used_ms;
            if (side_clock <= 0) break;
        }
        moves += " " + move;
        if (::testing::Test::HasFailure()) break;
    }
    engine.Send("quit\n");
    EXPECT_EQ(engine.Wait(), 1);
    return ply;
}

TEST(Games, FixedDepthGamesPlayOnlyLegalMoves) {
    for (const char* go : {"go depth 1", "go depth 3", "go depth 4"}) {
        SCOPED_TRACE(go);
        EXPECT_GE(Play_Game({go, 0, 0, 160}), 20);  // no early end by a fault
    }
}

TEST(Clock, SelfPlayGameNeverExceedsTheClock) {
    Play_Game({nullptr, 2000, 20, 120});
}

TEST(Games, MoveTimeGame) {
    Play_Game({"go movetime 50", 0, 0, 60});
}

}  // namespace
