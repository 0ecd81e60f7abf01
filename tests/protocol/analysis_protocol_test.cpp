// What analysis windows, clients and testing frameworks ask beyond a plain
// go: no line lost after stop, several lines, chosen root moves, node
// limits, mates, pondering and the bench argument.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "legal_moves.h"

namespace {

const std::string START = "position startpos";
const std::string KIWIPETE = "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const std::string CAPTURE_FREE = "position fen k7/8/1p1p1p1p/1P1P1P1P/8/8/8/7K w - - 0 1";
const std::string QUEEN_KING = "position fen 8/8/8/4k3/8/8/8/3QK3 w - - 0 1";
const std::string IN_CHECK = "position fen rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3";
const std::string THREE_MOVES = "position fen k7/8/8/8/8/8/8/K7 w - - 0 1";  // a1a2 a1b1 a1b2
const std::string MATE_IN_ONE = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";  // d1d8

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The word after key in the line, or "".
std::string After(const std::string& line, const std::string& key) {
    const std::vector<std::string> words = Words(line);
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == key) return words[i + 1];
    return "";
}

// The output after the first line that begins with prefix.
std::string After_Line(const std::string& text, const std::string& prefix) {
    const size_t at = text.compare(0, prefix.size(), prefix) == 0 ? 0 : text.find("\n" + prefix);
    const size_t end = at == std::string::npos ? std::string::npos : text.find('\n', at + 1);
    return end == std::string::npos ? "" : text.substr(end + 1);
}

bool Contains(const std::vector<std::string>& set, const std::string& item) {
    return std::find(set.begin(), set.end(), item) != set.end();
}

TEST(StopOrder, LinesAfterStopReachTheCommandLoopInOrder) {
    const std::string positions[] = {CAPTURE_FREE, QUEEN_KING, START, IN_CHECK};
    const int delays_ms[] = {0, 15, 100, 300};
    const std::vector<std::string> start_moves = Legal_Moves(START);
    for (const std::string& position : positions)
        for (int delay : delays_ms) {
            SCOPED_TRACE(position + ", stop after " + std::to_string(delay) + " ms");
            {
                // An analysis window moving a piece: the new position and go come with the stop.
                Engine_Session engine;
                engine.Send("uci\n" + position + "\ngo infinite\n");
                usleep(delay * 1000);
                engine.Send("stop\nposition startpos\ngo depth 1\n");
                std::string seen;
                ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
                ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
                const std::string second = After_Line(seen, "bestmove ");
                const std::string last_line = seen.substr(seen.rfind("bestmove "));
                EXPECT_TRUE(Contains(start_moves, After(last_line, "bestmove"))) << seen;
                for (const std::string& line : Lines_Beginning(second, {"info currmove"}))
                    EXPECT_TRUE(Contains(start_moves, After(line, "currmove"))) << line;
                EXPECT_EQ(Lines_Beginning(second, {"info  nps"}).size(), 1u) << second;
            }
            {
                Engine_Session engine;
                engine.Send("uci\n" + position + "\ngo infinite\n");
                usleep(delay * 1000);
                engine.Send("stop\nisready\n");
                std::string seen;
                ASSERT_TRUE(engine.Read_Until("readyok", &seen));
                EXPECT_NE(seen.find("bestmove "), std::string::npos) << seen;
            }
            {
                Engine_Session engine;
                engine.Send("uci\n" + position + "\ngo infinite\n");
                usleep(delay * 1000);
                engine.Send("quit\nisready\n");
                std::string seen;
                engine.Read_Until("readyok", &seen, 10);
                EXPECT_EQ(engine.Wait(), 1);
                EXPECT_EQ(seen.find("readyok"), std::string::npos) << seen;
                EXPECT_EQ(seen.find("bestmove"), std::string::npos) << seen;
            }
        }
}

// Every completed depth reports its lines, numbered from 1, each beginning
// with a different legal move and carrying an exact score, best first.
TEST(MultiPv, EveryDepthReportsItsLinesBestFirst) {
    struct {
        const char* option;  // as the interface spells it
        int value;
        std::string position;
        std::string go;
        size_t lines;
    } cases[] = {
        {"MultiPV", 3, START, "go depth 5", 3},
        {"MultiPv", 4, KIWIPETE, "go depth 4", 4},
        {"multipv", 5, THREE_MOVES, "go depth 4", 3},
        {"MultiPV", 3, START, "go depth 4 searchmoves e2e4 d2d4", 2},
        {"MultiPV", 2, IN_CHECK, "go depth 4", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position + " " + c.go + ", " + c.option + " " + std::to_string(c.value));
        const std::string output = Search_Output("setoption name " + std::string(c.option) + " value " +
                                                 std::to_string(c.value) + "\n" + c.position + "\n" + c.go + "\n");
        const std::vector<std::string> legal = Legal_Moves(c.position);
        const int depth = std::stoi(After(c.go, "depth"));
        std::string line_one_move;
        for (int d = 1; d <= depth; ++d) {
            std::vector<std::string> lines;
            for (const std::string& line : Lines_Beginning(output, {"info  nps"}))
                if (After(line, "depth") == std::to_string(d)) lines.push_back(line);
            ASSERT_EQ(lines.size(), c.lines) << output;
            std::set<std::string> first_moves;
            int previous_score = 1000000;
            for (size_t k = 0; k < lines.size(); ++k) {
                EXPECT_EQ(After(lines[k], "multipv"), std::to_string(k + 1)) << lines[k];
                EXPECT_EQ(lines[k].find("bound"), std::string::npos) << lines[k];
                const std::string first = After(lines[k], "pv");
                EXPECT_TRUE(Contains(legal, first)) << lines[k];
                first_moves.insert(first);
                const int score = std::stoi(After(lines[k], "cp"));
                EXPECT_LE(score, previous_score) << output;
                previous_score = score;
            }
            EXPECT_EQ(first_moves.size(), c.lines) << output;
            line_one_move = After(lines[0], "pv");
        }
        EXPECT_EQ(Lines_Beginning(output, {"bestmove"}), std::vector<std::string>{"bestmove " + line_one_move});
        // The per-move lines would mix the lines up: only currmove and the depth lines are written.
        EXPECT_TRUE(Lines_Beginning(output, {"info  depth", "ERROR"}).empty()) << output;
    }
}

TEST(MultiPv, OneLineWritesTheBytesOfNoOption) {
    for (const std::string& position : {START, KIWIPETE, MATE_IN_ONE}) {
        const std::string plain = Search_Output(position + "\ngo depth 5\n");
        EXPECT_EQ(Search_Output("setoption name MultiPV value 3\nsetoption name MultiPV value 1\n" + position +
                                "\ngo depth 5\n"),
                  plain);
        EXPECT_EQ(Search_Output("setoption name MultiPV value 0\n" + position + "\ngo depth 5\n"), plain);
    }
}

TEST(SearchMoves, TheRootSearchesOnlyTheLegalMovesNamed) {
    struct {
        std::string position;
        std::string go;
        std::vector<std::string> allowed;  // empty: every legal move, with an info string saying so
    } cases[] = {
        {START, "go depth 6 searchmoves a2a3 h2h3", {"a2a3", "h2h3"}},
        {START, "go depth 6 searchmoves e2e4", {"e2e4"}},
        {START, "go depth 5 searchmoves e2e5 e1e2 g1f3", {"g1f3"}},  // no such move, a blocked king
        {IN_CHECK, "go depth 5 searchmoves e8d7 e8e7 b8c6", {"e8e7", "b8c6"}},  // d7 stays in check
        {START, "go searchmoves a2a3 b2b3 wtime 3000 btime 3000", {"a2a3", "b2b3"}},  // the clock is kept
        {START, "go depth 4 searchmoves e2e5 a1a2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position + " " + c.go);
        const std::string output = Search_Output(c.position + "\n" + c.go + "\n");
        const std::vector<std::string> allowed = c.allowed.empty() ? Legal_Moves(c.position) : c.allowed;
        EXPECT_EQ(Lines_Beginning(output, {"info string"}).size(), c.allowed.empty() ? 1u : 0u) << output;
        const std::vector<std::string> answer = Lines_Beginning(output, {"bestmove"});
        ASSERT_EQ(answer.size(), 1u) << output;
        EXPECT_TRUE(Contains(allowed, After(answer[0], "bestmove"))) << output;
        for (const std::string& line : Lines_Beginning(output, {"info currmove"}))
            EXPECT_TRUE(Contains(allowed, After(line, "currmove"))) << line;
        for (const std::string& line : Lines_Beginning(output, {"info  nps", "info  depth"}))
            EXPECT_TRUE(Contains(allowed, After(line, "pv"))) << line;
    }
}

// The count the reports of one go give passes its limit by at most 2048 plus depth 1.
void Expect_Node_Count_Near(const std::string& output, unsigned long long limit) {
    const std::vector<std::string> depths = Lines_Beginning(output, {"info  nps"});
    ASSERT_FALSE(depths.empty()) << output;
    const unsigned long long depth_one = std::stoull(After(depths.front(), "nodes"));
    const unsigned long long last = std::stoull(After(depths.back(), "nodes"));
    EXPECT_GE(last, limit) << output;
    EXPECT_LE(last, limit + 2048 + depth_one) << output;
    EXPECT_EQ(Lines_Beginning(output, {"bestmove"}).size(), 1u) << output;
}

// A fresh engine ends at the limit and repeats the search exactly.
TEST(NodeLimit, EndsTheSearchAtTheReportedCountAndRepeatsItself) {
    const unsigned long long limits[] = {1, 600, 20000, 300000};
    for (const std::string& position : {START, KIWIPETE})
        for (unsigned long long limit : limits) {
            SCOPED_TRACE(position + ", go nodes " + std::to_string(limit));
            const std::string commands = position + "\ngo nodes " + std::to_string(limit) + "\n";
            const std::string output = Search_Output(commands);
            EXPECT_EQ(Search_Output(commands), output);
            Expect_Node_Count_Near(output, limit);
        }
}

// After another search in the same process the limit counts from its own go.
TEST(NodeLimit, CountsFromItsOwnGo) {
    for (unsigned long long limit : {600ULL, 20000ULL}) {
        SCOPED_TRACE("go nodes " + std::to_string(limit));
        Engine_Session engine;
        engine.Send("uci\n" + START + "\ngo depth 7\n");
        ASSERT_TRUE(engine.Read_Until("bestmove"));
        engine.Send("go nodes " + std::to_string(limit) + "\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen));
        Expect_Node_Count_Near(seen, limit);
    }
}

TEST(NodeLimit, WhicheverLimitComesFirstEndsTheSearch) {
    struct {
        const char* go;
        const char* last_depth;  // null: any
    } cases[] = {
        {"go nodes 100000000 depth 3", "3"},
        {"go depth 30 nodes 5000", nullptr},
        {"go nodes 100000000 movetime 100", nullptr},
        {"go nodes 100000000 wtime 500 btime 500", nullptr},
    };
    for (const auto& c : cases) {
        const std::string output = Search_Output(START + "\n" + c.go + "\n");
        const std::vector<std::string> depths = Lines_Beginning(output, {"info  nps"});
        ASSERT_FALSE(depths.empty()) << c.go;
        if (c.last_depth) {
            EXPECT_EQ(After(depths.back(), "depth"), c.last_depth) << output;
        } else {
            EXPECT_LT(std::stoull(After(depths.back(), "nodes")), 100000000ULL) << output;
        }
        EXPECT_EQ(Lines_Beginning(output, {"bestmove"}).size(), 1u) << c.go;
    }
}

// go mate N: the search ends at the first mate score, a mate in N or fewer.
TEST(MateLimit, FindsTheMateWithinItsMoves) {
    struct {
        std::string position;
        int moves;
    } cases[] = {
        {"position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 2},
        {"position fen 1r4k1/r7/8/8/8/8/8/7K b - - 0 1", 2},
        {MATE_IN_ONE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Engine_Session engine;
        engine.Send("uci\n" + c.position + "\ngo mate " + std::to_string(c.moves) + "\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("bestmove ", &seen));
        const std::vector<std::string> depths = Lines_Beginning(seen, {"info  nps"});
        ASSERT_FALSE(depths.empty()) << seen;
        const std::string mate = After(depths.back(), "mate");
        ASSERT_FALSE(mate.empty()) << seen;
        EXPECT_GE(std::stoi(mate), 1) << seen;
        EXPECT_LE(std::stoi(mate), c.moves) << seen;
        EXPECT_TRUE(Contains(Legal_Moves(c.position), After(seen.substr(seen.rfind("bestmove")), "bestmove")));
    }
}

// The answer to a ponder search, and with the Ponder option the reply it expects, legal after it.
void Expect_Bestmove_With_Reply(const std::string& position_line, const std::string& bestmove_line, bool reply) {
    const std::string best = After(bestmove_line, "bestmove");
    ASSERT_TRUE(Contains(Legal_Moves(position_line), best)) << bestmove_line;
    const std::string expected = After(bestmove_line, "ponder");
    EXPECT_EQ(!expected.empty(), reply) << bestmove_line;
    const std::string after = position_line + (position_line.find(" moves ") == std::string::npos ? " moves " : " ");
    if (reply) {
        EXPECT_TRUE(Contains(Legal_Moves(after + best), expected)) << bestmove_line;
    }
}

TEST(Ponder, PonderSearchAnswersOnlyAfterPonderhitOrStop) {
    const std::string position = "position startpos moves e2e4";
    struct {
        const char* go;
        const char* ending;
    } cases[] = {
        {"go ponder wtime 3000 btime 3000", "ponderhit\n"},
        {"go ponder movetime 200", "ponderhit\n"},
        {"go ponder wtime 3000 btime 3000 winc 100 binc 100", "stop\n"},
        {"go ponder", "ponderhit\nstop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        Engine_Session engine;
        engine.Send("uci\nsetoption name Ponder value true\n" + position + "\n" + c.go + "\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("info  nps", &seen));
        // Far longer than the clock would give this move: the search goes on.
        EXPECT_FALSE(engine.Read_Until("bestmove", &seen, 1.5)) << seen;
        engine.Send("isready\n");
        ASSERT_TRUE(engine.Read_Until("readyok", &seen));
        engine.Send(c.ending);
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen, 10));
        Expect_Bestmove_With_Reply(position, seen.substr(seen.rfind("bestmove")), true);
    }
}

TEST(Ponder, MateFoundWhilePonderingWaitsForPonderhit) {
    Engine_Session engine;
    engine.Send("uci\nsetoption name ponder value TRUE\n" + MATE_IN_ONE + "\ngo ponder wtime 1000 btime 1000\n");
    std::string seen;
    ASSERT_TRUE(engine.Read_Until("info  nps", &seen));
    EXPECT_FALSE(engine.Read_Until("bestmove", &seen, 1)) << seen;
    engine.Send("ponderhit\n");
    ASSERT_TRUE(engine.Read_Until("bestmove", &seen));
    EXPECT_EQ(seen.substr(seen.rfind("bestmove")), "bestmove d1d8\n");  // no reply after a mate
}

TEST(Ponder, QuitAndEndOfInputActAsInGoInfinite) {
    {
        Engine_Session engine;
        engine.Send("uci\nsetoption name Ponder value true\nposition startpos\ngo ponder wtime 1000 btime 1000\n");
        ASSERT_TRUE(engine.Read_Until("info  nps"));
        engine.Send("quit\n");
        std::string seen;
        engine.Read_Until("bestmove", &seen, 5);
        EXPECT_EQ(engine.Wait(), 1);
        EXPECT_EQ(seen.find("bestmove"), std::string::npos) << seen;
    }
    {
        Engine_Session engine;
        engine.Send("uci\nsetoption name Ponder value true\nposition startpos\ngo ponder wtime 1000 btime 1000\n");
        ASSERT_TRUE(engine.Read_Until("info  nps"));
        engine.Close_Input();
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen));
        EXPECT_EQ(engine.Wait(), 0);
    }
}

TEST(Ponder, OptionOffLeavesGoPonderAsAPlainGo) {
    for (const std::string& position : {START, KIWIPETE}) {
        const std::string plain = Search_Output(position + "\ngo depth 4\n");
        EXPECT_EQ(Search_Output(position + "\ngo ponder depth 4\n"), plain);
        EXPECT_EQ(Search_Output("setoption name Ponder value true\nsetoption name Ponder value false\n" + position +
                                "\ngo ponder depth 4\n"),
                  plain);
        // With the option on, the same search names the reply it expects.
        const std::string with_reply = Search_Output("setoption name Ponder value true\n" + position + "\ngo depth 4\n");
        const std::vector<std::string> answer = Lines_Beginning(with_reply, {"bestmove"});
        ASSERT_EQ(answer.size(), 1u);
        Expect_Bestmove_With_Reply(position, answer[0], true);
        EXPECT_EQ(with_reply.substr(0, with_reply.rfind("bestmove")), plain.substr(0, plain.rfind("bestmove")));
    }
}

TEST(BenchArgument, WritesTheSignatureAndSpeedAsItsLastLine) {
    T_Run_Result run = Run_Program({Engine_Path(), "bench", "5"}, "", 300);
    ASSERT_EQ(run.exit_status, 0) << run.output;
    std::string text = run.output;
    ASSERT_FALSE(text.empty());
    text.pop_back();
    const std::vector<std::string> last = Words(text.substr(text.rfind('\n') + 1));
    ASSERT_EQ(last.size(), 4u) << run.output;
    EXPECT_EQ(last[0], "190556");
    EXPECT_EQ(last[1], "nodes");
    EXPECT_GT(std::stoull(last[2]), 0u);
    EXPECT_EQ(last[3], "nps");
}

}  // namespace
