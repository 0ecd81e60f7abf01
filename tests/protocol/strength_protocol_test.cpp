// Strength levels as GUIs drive them: UCI_LimitStrength with UCI_Elo, or
// Skill Level; full strength writes the bytes of no level; a level's
// choices replay with a fixed seed and vary without; every limit holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// A level without its human pace: tests want their answers at once.
std::string Elo(int elo) {
    return "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " + std::to_string(elo) +
           "\nsetoption name Level Pace value false\n";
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

// A value that is not a number leaves the strength as it was: read as the
// digits it begins with, it would give the weakest level.
TEST(Strength, ValueThatIsNoNumberKeepsTheStrength) {
    struct {
        std::string options;
        std::string info;  // the info string's option and value
    } cases[] = {
        {Elo(1950) + "setoption name UCI_Elo value abc\n", "UCI_Elo abc"},
        {Elo(1950) + "setoption name UCI_Elo value 1e3\n", "UCI_Elo 1e3"},
        {"setoption name Skill Level value abc\n", "Skill Level abc"},
        {"setoption name Skill Level value 12.5\n", "Skill Level 12.5"},
    };
    for (const std::string& position : {START, MIDDLEGAME}) {
        const std::string plain = Search_Output(position + "\ngo depth 5\n");
        for (const auto& c : cases)
            EXPECT_EQ(Search_Output(c.options + position + "\ngo depth 5\n"),
                      "info string " + c.info + ": is not a number; the option is unchanged\n" + plain)
                << c.options;
    }
}

TEST(Strength, SeedReplaysTheGameAndNoSeedVariesIt) {
    const std::string level = Elo(900);
    const std::vector<std::string> first = Self_Play(level + "setoption name Level Seed value 5\n", 12);
    EXPECT_EQ(Self_Play(level + "setoption name Level Seed value 5\n", 12), first);
    EXPECT_NE(Self_Play(level + "setoption name Level Seed value 6\n", 12), first);
    // Skill Level drives the same levels.
    EXPECT_NE(Self_Play("setoption name Skill Level value 3\nsetoption name Level Seed value 5\n"
                        "setoption name Level Pace value false\n",
                        12),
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

// Depth, nodes, stop and ponder keep working at a level (out of the book,
// which answers without a search); analysis is at full strength.
TEST(Strength, EveryLimitHoldsAtALevel) {
    const std::string depth_two = Search_Output(Elo(1700) + MIDDLEGAME + "\ngo depth 2\n");
    EXPECT_EQ(Last_Word_After(depth_two, " depth "), "2") << depth_two;
    const std::string nodes = Search_Output(Elo(1800) + MIDDLEGAME + "\ngo nodes 3000\n");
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

// A level asked for one line writes only the line of the move it plays.
TEST(Strength, OneLineAskedShowsOnlyTheLinePlayed) {
    for (int seed = 1; seed <= 6; ++seed) {
        const std::string output = Search_Output(Elo(600) + "setoption name Level Seed value " + std::to_string(seed) +
                                                 "\nucinewgame\n" + MIDDLEGAME + "\ngo wtime 60000 btime 60000\n");
        EXPECT_EQ(output.find("multipv"), std::string::npos) << output;
        EXPECT_EQ(output.find("info  nps"), output.rfind("info  nps")) << output;  // one line
        EXPECT_EQ(Last_Word_After(output, " pv "), Last_Word_After(output, "bestmove ")) << output;
    }
}

// The pace: a level takes the whole movetime, waiting after its search,
// and a stop or an isready during the wait is answered at once.
TEST(Strength, PaceKeepsTheMovetimeAndAnswersDuringTheWait) {
    const std::string level = "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1000\n";
    {
        Engine_Session engine;
        engine.Send("uci\n" + level + MIDDLEGAME + "\ngo movetime 700\n");
        ASSERT_TRUE(engine.Read_Until("uciok"));
        const auto start = std::chrono::steady_clock::now();
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // A busy machine only makes it later; the search alone takes a few milliseconds.
        EXPECT_GE(ms, 600) << seen;
        EXPECT_TRUE(Contains_Move(Legal_Moves(MIDDLEGAME), Last_Word_After(seen, "bestmove ")));
    }
    {
        Engine_Session engine;
        engine.Send("uci\n" + level + MIDDLEGAME + "\ngo movetime 60000\n");
        ASSERT_TRUE(engine.Read_Until("info  nps"));
        engine.Send("isready\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("readyok", &seen, 10));
        EXPECT_EQ(seen.find("bestmove"), std::string::npos) << seen;
        engine.Send("stop\n");
        // Far sooner than the minute of the movetime, however busy the machine.
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen, 10));
    }
    // The end of input ends the wait too: nobody is left to wait for.
    const T_Run_Result ended = Run_Engine("uci\n" + level + MIDDLEGAME + "\ngo movetime 60000\n", 10);
    EXPECT_EQ(ended.exit_status, 0) << ended.output;
    EXPECT_NE(ended.output.find("bestmove"), std::string::npos) << ended.output;
    // Without the pace the movetime is only a limit, as at full strength.
    Engine_Session engine;
    engine.Send("uci\n" + Elo(1000) + MIDDLEGAME + "\ngo movetime 60000\n");
    std::string seen;
    ASSERT_TRUE(engine.Read_Until("bestmove", &seen, 10)) << seen;
}

// A level wins the rook ending against the engine's own best defence
// within the 50-move rule, after a game that came to it.
TEST(Strength, LevelMatesWithARook) {
    const std::string start = "position fen 8/8/3k4/8/8/8/8/R3K3 w - - 0 1";
    Engine_Session level, defender;
    level.Send("uci\n" + Elo(1000) + "setoption name Level Seed value 3\nucinewgame\n");
    defender.Send("uci\n");
    // A middlegame first: its lines must not stand in for the ending's own search.
    level.Send(MIDDLEGAME + "\ngo wtime 60000 btime 60000\n");
    ASSERT_TRUE(level.Read_Until("bestmove"));
    std::string moves, last_level_output;
    for (int ply = 0; ply < 100; ++ply) {
        const std::string position = start + (moves.empty() ? "" : " moves" + moves);
        const std::vector<std::string> legal = Legal_Moves(position);
        if (legal.empty()) {
            // The defender has no move: the level's last search saw the mate, not a stalemate.
            EXPECT_EQ(ply % 2, 1) << moves;
            EXPECT_NE(last_level_output.find("score mate 1 "), std::string::npos) << last_level_output << moves;
            return;
        }
        Engine_Session& mover = ply % 2 == 0 ? level : defender;
        mover.Send(position + (ply % 2 == 0 ? "\ngo wtime 60000 btime 60000\n" : "\ngo depth 9\n"));
        std::string seen;
        ASSERT_TRUE(mover.Read_Until("bestmove", &seen, 60));
        const std::string move = Last_Word_After(seen, "bestmove ");
        ASSERT_TRUE(Contains_Move(legal, move)) << move;
        if (ply % 2 == 0) last_level_output = seen;
        moves += " " + move;
    }
    ADD_FAILURE() << "no mate within 50 moves:" << moves;
}

}  // namespace
