// What analysis windows, clients and testing frameworks ask beyond a plain
// go: no line lost after stop, several lines, chosen root moves, node
// limits, mates, pondering, the bench argument and --version.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <regex>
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

// go infinite on the position, then after delay_ms the lines of text in one write.
void Analyse_Then(Engine_Session* engine, const std::string& position, int delay_ms, const std::string& text) {
    engine->Send("uci\n" + position + "\ngo infinite\n");
    usleep(delay_ms * 1000);
    engine->Send(text);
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
                Analyse_Then(&engine, position, delay, "stop\nposition startpos\ngo depth 1\n");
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
                Analyse_Then(&engine, position, delay, "stop\nisready\n");
                std::string seen;
                ASSERT_TRUE(engine.Read_Until("readyok", &seen));
                EXPECT_NE(seen.find("bestmove "), std::string::npos) << seen;
            }
            {
                Engine_Session engine;
                Analyse_Then(&engine, position, delay, "quit\nisready\n");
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
        // Only the depth lines: no per-move, currmove or empty lines that an
        // analysis window would redraw for.
        for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = output.substr(start, end - start);
            EXPECT_TRUE(line.rfind("info  nps ", 0) == 0 || line.rfind("bestmove ", 0) == 0) << "[" << line << "]";
        }
    }
}

// A search stopped partway through a depth (here by its node limit, which
// stops at the same node every time) writes every line: those that depth
// finished, then the previous depth's best lines whose first moves are not
// among them, so that no line is left stale and no move is shown twice.
TEST(MultiPv, StopPartwayWritesEveryLineEachWithItsOwnMove) {
    for (const std::string& position : {START, KIWIPETE})
        for (int nodes : {3000, 20000, 50000, 120000, 400000}) {
            SCOPED_TRACE(position + ", go nodes " + std::to_string(nodes));
            const std::string output =
                Search_Output("setoption name MultiPV value 3\n" + position + "\ngo nodes " + std::to_string(nodes) + "\n");
            const std::vector<std::string> lines = Lines_Beginning(output, {"info  nps"});
            ASSERT_EQ(lines.size() % 3, 0u) << output;
            const std::vector<std::string> last(lines.end() - 3, lines.end());
            const int depth = std::stoi(After(last[0], "depth"));
            std::set<std::string> first_moves;
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(After(last[k], "multipv"), std::to_string(k + 1)) << output;
                const int line_depth = std::stoi(After(last[k], "depth"));
                EXPECT_TRUE(line_depth == depth || line_depth == depth - 1) << output;
                EXPECT_LE(line_depth, k == 0 ? depth : std::stoi(After(last[k - 1], "depth"))) << output;
                EXPECT_TRUE(Contains(Legal_Moves(position), After(last[k], "pv"))) << output;
                first_moves.insert(After(last[k], "pv"));
            }
            EXPECT_EQ(first_moves.size(), 3u) << output;
            EXPECT_EQ(Lines_Beginning(output, {"bestmove"}), std::vector<std::string>{"bestmove " + After(last[0], "pv")});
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

// A mate in line 1 ends the search only once every line has a mate score:
// the other lines deepen to the depth asked for, or until stop.
TEST(MultiPv, MateInLineOneLetsTheOtherLinesDeepen) {
    const std::string mate_and_more = "position fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1";
    const std::string fixed = Search_Output("setoption name MultiPV value 3\n" + mate_and_more + "\ngo depth 6\n");
    const std::vector<std::string> depths = Lines_Beginning(fixed, {"info  nps"});
    ASSERT_EQ(depths.size(), 18u) << fixed;
    EXPECT_FALSE(After(depths[6], "mate").empty()) << fixed;  // line 1 mates from depth 3 on
    for (size_t k = 15; k < 18; ++k) EXPECT_EQ(After(depths[k], "depth"), "6") << fixed;

    Engine_Session engine;
    engine.Send("uci\nsetoption name MultiPV value 3\n" + mate_and_more + "\ngo infinite\n");
    std::string seen;
    for (int d = 1; d <= 8; ++d)
        ASSERT_TRUE(engine.Read_Until("info  nps " , &seen, 30)) << seen;
    usleep(300 * 1000);
    engine.Send("stop\n");
    ASSERT_TRUE(engine.Read_Until("bestmove", &seen, 10));
    const std::vector<std::string> lines = Lines_Beginning(seen, {"info  nps"});
    EXPECT_GT(std::stoi(After(lines.back(), "depth")), 3) << seen;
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
        // No legal move at all: nothing to say about the moves named.
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 3 searchmoves h8g8", {"0000"}},
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go ponder searchmoves h8g8 depth 3", {"0000"}},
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
        // A root without a legal move reports an empty line.
        for (const std::string& line : Lines_Beginning(output, {"info  nps", "info  depth"}))
            EXPECT_TRUE(Contains(allowed, After(line, "pv")) || (allowed[0] == "0000" && After(line, "pv").empty()))
                << line;
    }
}

// The output of one session with a go per entry of gos, each sent once the
// one before has answered; its timed figures masked.
std::string Session_Of_Gos(const std::vector<std::string>& gos) {
    Engine_Session engine;
    engine.Send("uci\n");
    std::string seen;
    EXPECT_TRUE(engine.Read_Until("uciok"));
    for (const std::string& go : gos) {
        engine.Send(go);
        EXPECT_TRUE(engine.Read_Until("bestmove", &seen, 60));
    }
    return Timed_Figures_Masked(seen);
}

// Once depth 1 is done the last report gives the limit itself, null-move
// searches and the node that reaches it included, and a fresh engine repeats
// the search exactly; so does the next go.
TEST(NodeLimit, EndsTheSearchAtTheReportedCountAndRepeatsItself) {
    const std::string middlegame = "position fen r1b2rk1/pp3pp1/7p/1q1pb3/8/2PB2P1/PP1N1PP1/R4RK1 w - - 0 18";
    const unsigned long long limits[] = {1, 100, 600, 10000, 20000, 90000, 300000};
    for (const std::string& position : {START, KIWIPETE, middlegame})
        for (unsigned long long limit : limits) {
            SCOPED_TRACE(position + ", go nodes " + std::to_string(limit));
            const std::string go = position + "\ngo nodes " + std::to_string(limit) + "\n";
            const std::string output = Session_Of_Gos({go, "ucinewgame\n" + go});
            EXPECT_EQ(Session_Of_Gos({go, "ucinewgame\n" + go}), output);
            const size_t first_end = output.find("bestmove");
            ASSERT_NE(first_end, std::string::npos) << output;
            for (const std::string& search : {output.substr(0, first_end), After_Line(output, "bestmove")}) {
                const std::vector<std::string> depths = Lines_Beginning(search, {"info  nps"});
                ASSERT_FALSE(depths.empty()) << output;
                const unsigned long long depth_one = std::stoull(After(depths.front(), "nodes"));
                const unsigned long long last = std::stoull(After(depths.back(), "nodes"));
                EXPECT_EQ(last, std::max(limit, depth_one)) << search;
            }
            EXPECT_EQ(Lines_Beginning(output, {"bestmove"}).size(), 2u) << output;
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

// A keyword that needs a number and meets another keyword takes no value:
// the other keyword is read as such.
TEST(GoLine, KeywordWithoutItsNumberLeavesTheNextKeywordItsOwn) {
    for (const char* go : {"go mate depth 4", "go nodes depth 4", "go movetime depth 4", "go depth depth 4"}) {
        const std::vector<std::string> depths = Lines_Beginning(Search_Output(START + "\n" + go + "\n"), {"info  nps"});
        ASSERT_FALSE(depths.empty()) << go;
        EXPECT_EQ(After(depths.back(), "depth"), "4") << go;
        EXPECT_EQ(depths.size(), 4u) << go;
    }
}

// go mate N plays a mate in N or fewer: a longer mate found first (the
// middlegames of played games below, whose short mate the pruning hides
// at the shallow depths) gives way to the short one found deeper.
TEST(MateLimit, FindsTheMateWithinItsMoves) {
    struct {
        std::string position;
        int moves;
    } cases[] = {
        {"position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 2},
        {"position fen 1r4k1/r7/8/8/8/8/8/7K b - - 0 1", 2},
        {MATE_IN_ONE, 1},
        {"position fen r2qrb2/p1pn1Qp1/1p4Nk/4PR2/3n4/7N/P5PP/R6K w - - 1 1", 2},  // f5h5 mates in 3, g6e7 in 2
        {"position fen 4R3/1p4rk/6p1/2pQBpP1/p1P1pP2/Pq6/1P6/K7 w - - 1 1", 3},
        {"position fen r2Q1q1k/pp5r/4B1p1/5p2/P7/4P2R/7P/1R4K1 w - - 1 1", 3},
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
        EXPECT_EQ(After(depths.back(), "pv"), After(seen.substr(seen.rfind("bestmove")), "bestmove")) << seen;
    }
}

// Without a mate in N the search gives up at a depth that would have shown
// one, whatever longer mate it has found: it ends by itself.
TEST(MateLimit, GivesUpWithoutAMateWithinItsMoves) {
    struct {
        std::string position;
        int moves;
    } cases[] = {
        {START, 1},
        {KIWIPETE, 2},
        {"position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 1},  // a mate in 2 only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position + ", go mate " + std::to_string(c.moves));
        Engine_Session engine;
        engine.Send("uci\n" + c.position + "\ngo mate " + std::to_string(c.moves) + "\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("bestmove ", &seen, 60)) << seen;
        const std::vector<std::string> depths = Lines_Beginning(seen, {"info  nps"});
        ASSERT_FALSE(depths.empty()) << seen;
        EXPECT_GE(std::stoi(After(depths.back(), "depth")), 2 * c.moves - 1) << seen;
        const std::string mate = After(depths.back(), "mate");
        EXPECT_TRUE(mate.empty() || std::stoi(mate) > c.moves) << seen;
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

// go ponder ponders whatever the Ponder option says; the option says only
// whether bestmove names the reply it expects.
TEST(Ponder, PonderSearchAnswersOnlyAfterPonderhitOrStop) {
    const std::string position = "position startpos moves e2e4";
    struct {
        const char* option;
        const char* go;
        const char* ending;
        bool reply;
    } cases[] = {
        {"setoption name Ponder value true\n", "go ponder wtime 3000 btime 3000", "ponderhit\n", true},
        {"setoption name Ponder value true\n", "go ponder movetime 200", "ponderhit\n", true},
        {"setoption name Ponder value true\n", "go ponder wtime 3000 btime 3000 winc 100 binc 100", "stop\n", true},
        {"setoption name Ponder value true\n", "go ponder", "ponderhit\nstop\n", true},
        {"", "go ponder wtime 2000 btime 2000", "ponderhit\n", false},
        {"setoption name Ponder value false\n", "go ponder movetime 200", "stop\n", false},
        // White space around a value is no part of it.
        {"setoption name Ponder value true \n", "go ponder wtime 3000 btime 3000", "ponderhit\n", true},
        {"setoption name Ponder value\ttrue\n", "go ponder wtime 3000 btime 3000", "ponderhit\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + c.go);
        Engine_Session engine;
        engine.Send("uci\n" + std::string(c.option) + position + "\n" + c.go + "\n");
        std::string seen;
        ASSERT_TRUE(engine.Read_Until("info  nps", &seen));
        // Far longer than the clock would give this move: the search goes on.
        EXPECT_FALSE(engine.Read_Until("bestmove", &seen, 1.5)) << seen;
        engine.Send("isready\n");
        ASSERT_TRUE(engine.Read_Until("readyok", &seen));
        engine.Send(c.ending);
        ASSERT_TRUE(engine.Read_Until("bestmove", &seen, 10));
        Expect_Bestmove_With_Reply(position, seen.substr(seen.rfind("bestmove")), c.reply);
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

// A ponder search to a fixed depth writes what the plain go writes, once its
// bestmove may come; the option adds only the reply.
TEST(Ponder, PonderSearchWritesThePlainSearchsBytes) {
    for (const std::string& position : {START, KIWIPETE}) {
        const std::string plain = Search_Output(position + "\ngo depth 4\n");
        EXPECT_EQ(Search_Output(position + "\ngo ponder depth 4\nponderhit\n"), plain);
        EXPECT_EQ(Search_Output("setoption name Ponder value true\nsetoption name Ponder value false\n" + position +
                                "\ngo ponder depth 4\nponderhit\n"),
                  plain);
        // With the option on, the same search names the reply it expects.
        const std::string with_reply = Search_Output("setoption name Ponder value true\n" + position + "\ngo depth 4\n");
        const std::vector<std::string> answer = Lines_Beginning(with_reply, {"bestmove"});
        ASSERT_EQ(answer.size(), 1u);
        Expect_Bestmove_With_Reply(position, answer[0], true);
        EXPECT_EQ(with_reply.substr(0, with_reply.rfind("bestmove")), plain.substr(0, plain.rfind("bestmove")));
    }
}

// An empty value changes nothing; a value with white space around it is read without it.
TEST(Options, EmptyValuesChangeNothingAndWhiteSpaceIsNoPartOfAValue) {
    const std::string three = Search_Output("setoption name MultiPV value 3\n" + START + "\ngo depth 3\n");
    for (const char* second : {"setoption name MultiPV\n", "setoption name MultiPV value\n",
                               "setoption name MultiPV value \t \n", "setoption name Hash value\n"})
        EXPECT_EQ(Search_Output("setoption name MultiPV value 3\n" + std::string(second) + START + "\ngo depth 3\n"),
                  three)
            << second;
    EXPECT_EQ(Search_Output("setoption name MultiPV value  3 \t\n" + START + "\ngo depth 3\n"), three);
    EXPECT_EQ(Search_Output("setoption name MultiPV\tvalue\t3\n" + START + "\ngo depth 3\n"), three);
}

// Lines that a search does not act on are carried out after its bestmove,
// in order, as a script that writes all its commands at once expects; an
// isready is answered at once, after kept lines too, since an interface may
// wait for readyok before it sends stop; a stop still stops.
TEST(StopOrder, OtherLinesDuringASearchWaitForItsBestmove) {
    const std::string output = Search_Output(KIWIPETE + "\ngo depth 7\nucinewgame\n" + MATE_IN_ONE +
                                             "\nisready\ngo depth 2\nisready\n");
    const std::vector<std::string> answers = Lines_Beginning(output, {"bestmove"});
    ASSERT_EQ(answers.size(), 2u) << output;
    EXPECT_EQ(answers[1], "bestmove d1d8") << output;
    EXPECT_EQ(Lines_Beginning(output, {"readyok"}).size(), 2u) << output;

    Engine_Session engine;
    Analyse_Then(&engine, KIWIPETE, 100,
                 "isready\nucinewgame\nisready\n" + MATE_IN_ONE + "\nsetoption name MultiPV value 1\nisready\n");
    std::string seen;
    // The interface waits for each readyok before it sends stop.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(engine.Read_Until("readyok", &seen, 10)) << seen;
    EXPECT_EQ(seen.find("bestmove"), std::string::npos) << seen;
    engine.Send("stop\ngo depth 1\n");
    ASSERT_TRUE(engine.Read_Until("bestmove d1d8", &seen));
    EXPECT_EQ(Lines_Beginning(seen, {"bestmove", "readyok"}),
              (std::vector<std::string>{"readyok", "readyok", "readyok", Lines_Beginning(seen, {"bestmove"})[0],
                                        "bestmove d1d8"}))
        << seen;
}

TEST(BenchArgument, RefusesDepthsOutsideOneToFifty) {
    for (const char* depth : {"0", "51", "1000", "-3", "x", "5x", ""}) {
        T_Run_Result run = Run_Program({Engine_Path(), "bench", depth}, "", 60);
        EXPECT_EQ(run.exit_status, 2) << depth;
        EXPECT_EQ(run.output, "") << depth;  // the usage message goes to standard error
    }
    T_Run_Result run = Run_Program({Engine_Path(), "bench", "1", "extra"}, "", 60);
    EXPECT_EQ(run.exit_status, 2);
    run = Run_Program({Engine_Path(), "bench", "1"}, "", 60);
    EXPECT_EQ(run.exit_status, 0);
}

// One line, name and version, and no UCI engine behind it: the uci sent
// after it gets no answer.
TEST(VersionArgument, WritesNameAndVersionAndExits) {
    const T_Run_Result run = Run_Program({Engine_Path(), "--version"}, "uci\n", 20);
    EXPECT_EQ(run.exit_status, 0);
    const std::regex line("quarn (0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)(~[0-9a-z.]+)?\n");
    EXPECT_TRUE(std::regex_match(run.output, line)) << run.output;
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
