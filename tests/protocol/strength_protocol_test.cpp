// Strength levels as GUIs drive them: UCI_LimitStrength with UCI_Elo, or
// Skill Level; full strength writes the bytes of no level; a level's
// choices replay with a fixed seed and vary without; every limit holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "legal_moves.h"

namespace {

const std::string START = "position startpos";
const std::string MIDDLEGAME = "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1";

bool Contains_Move(const std::vector<std::string>& moves, const std::string& move) {
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

std::string Elo(int elo) {
    return "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " + std::to_string(elo) + "\n";
}

std::string Last_Word_After(const std::string& text, const std::string& key) {
    const size_t at = text.rfind(key);
    if (at == std::string::npos) return "";
    std::istringstream in(text.substr(at + key.size()));
    std::string word;
    in >> word;
    return word;
}

// The moves the engine plays against itself from the start, one go each.
std::vector<std::string> Self_Play(const std::string& options, int plies) {
    Engine_Session engine;
    engine.Send("uci\n" + options + "ucinewgame\n");
    std::string moves;
    std::vector<std::string> played;
    for (int ply = 0; ply < plies; ++ply) {
        engine.Send("position startpos" + (moves.empty() ? "" : " moves" + moves) + "\ngo wtime 60000 btime 60000\n");
        std::string seen;
        EXPECT_TRUE(engine.Read_Until("bestmove", &seen, 30));
        const std::string move = Last_Word_After(seen, "bestmove ");
        EXPECT_TRUE(Contains_Move(Legal_Moves("position startpos" + (moves.empty() ? "" : " moves" + moves)), move))
            << move;
        played.push_back(move);
        moves += " " + move;
    }
    return played;
}

TEST(Strength, FullStrengthWritesTheBytesOfNoLevel) {
    for (const std::string& position : {START, MIDDLEGAME}) {
        const std::string plain = Search_Output(position + "\ngo depth 5\n");
        for (const std::string& options :
             {std::string("setoption name Skill Level value 20\n"), Elo(1950),
              std::string("setoption name UCI_LimitStrength value false\nsetoption name UCI_Elo value 600\n"),
              // UCI_LimitStrength with UCI_Elo wins over Skill Level.
              "setoption name Skill Level value 0\n" + Elo(1950)})
            EXPECT_EQ(Search_Output(options + position + "\ngo depth 5\n"), plain) << options;
    }
}

TEST(Strength, SeedReplaysTheGameAndNoSeedVariesIt) {
    const std::string level = Elo(900);
    const std::vector<std::string> first = Self_Play(level + "setoption name Level Seed value 5\n", 12);
    EXPECT_EQ(Self_Play(level + "setoption name Level Seed value 5\n", 12), first);
    EXPECT_NE(Self_Play(level + "setoption name Level Seed value 6\n", 12), first);
    // Skill Level drives the same levels.
    EXPECT_NE(Self_Play("setoption name Skill Level value 3\nsetoption name Level Seed value 5\n", 12),
              Self_Play("setoption name Skill Level value 20\n", 12));
}

// A weak level searches few nodes, whatever the clock gives it.
TEST(Strength, WeakerLevelsSearchFewerNodes) {
    unsigned long long previous = 0;
    for (int elo : {600, 1000, 1400, 1800}) {
        const std::string output = Search_Output(Elo(elo) + MIDDLEGAME + "\ngo wtime 300000 btime 300000\n");
        const unsigned long long nodes = std::stoull(Last_Word_After(output, " nodes "));
        EXPECT_GT(nodes, previous) << elo;
        previous = nodes;
        EXPECT_TRUE(Contains_Move(Legal_Moves(MIDDLEGAME), Last_Word_After(output, "bestmove "))) << output;
    }
    const std::string full = Search_Output(MIDDLEGAME + "\ngo wtime 300000 btime 300000\n");
    EXPECT_GT(std::stoull(Last_Word_After(full, " nodes ")), previous);
}

// Depth, nodes, stop and ponder keep working at a level; analysis is at full strength.
TEST(Strength, EveryLimitHoldsAtALevel) {
    const std::string depth_two = Search_Output(Elo(1700) + START + "\ngo depth 2\n");
    EXPECT_EQ(Last_Word_After(depth_two, " depth "), "2") << depth_two;
    const std::string nodes = Search_Output(Elo(1800) + START + "\ngo nodes 3000\n");
    EXPECT_LE(std::stoull(Last_Word_After(nodes, " nodes ")), 3000u + 64) << nodes;
    {
        Engine_Session engine;
        engine.Send("uci\n" + Elo(700) + START + "\ngo infinite\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("info  nps", &seen));
        EXPECT_EQ(seen.find("multipv"), std::string::npos) << seen;  // one line, as asked
        engine.Send("stop\n");
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen));
    }
    {
        Engine_Session engine;
        engine.Send("uci\n" + Elo(700) + "position startpos moves e2e4\ngo ponder wtime 60000 btime 60000\n");
        std::string seen;
        EXPECT_FALSE(engine.Read_Until("bestmove", &seen, 1)) << seen;  // not before ponderhit
        engine.Send("ponderhit\n");
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen));
        EXPECT_TRUE(Contains_Move(Legal_Moves("position startpos moves e2e4"), Last_Word_After(seen, "bestmove ")));
    }
}

}  // namespace
