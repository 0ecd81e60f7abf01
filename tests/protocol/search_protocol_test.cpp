// Whole searches through the real program: mates and terminal roots, the
// shallowest depths, and the bench signature of both word sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// The node count of the bench at this depth. A change that alters the
// search on purpose records the new figure here, saying why in its message.
const int BENCH_TEST_DEPTH = 5;
const std::string BENCH_SIGNATURE = "190556";

TEST(Search, MateInOneIsFoundAndReportedForEitherSide) {
    struct {
        const char* fen;
        std::vector<std::string> lines;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
         {"info  nps N depth 1 seldepth 1 score mate 1 nodes 17 time T pv a1a8 ", "bestmove a1a8"}},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1",
         {"info  nps N depth 1 seldepth 1 score mate 1 nodes 17 time T pv a8a1 ", "bestmove a8a1"}},
    };
    for (const auto& c : cases) {
        // The mate ends the deepening after the depth that found it.
        const std::string output = Search_Output("position fen " + std::string(c.fen) + "\ngo depth 3\n");
        EXPECT_EQ(Lines_Beginning(output, {"info  nps", "bestmove"}), c.lines) << output;
        EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    }
}

TEST(Search, RootWithoutLegalMoveAnswersTheNullMove) {
    // A mate ends the deepening after depth 1; a stalemate runs every depth, each at once.
    struct {
        const char* fen;
        const char* score;
        int iterations;
    } cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "mate 0", 1},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "mate 0", 1},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "cp 0", 6},
        {"7K/5q2/6k1/8/8/8/8/8 w - - 0 1", "cp 0", 6},
    };
    for (const auto& c : cases) {
        std::string expected;
        for (int depth = 1; depth <= c.iterations; ++depth)
            expected += "info  nps N depth " + std::to_string(depth) + " seldepth 0 score " + c.score + " nodes 0 time T pv \n";
        expected += "bestmove 0000\n";
        EXPECT_EQ(Search_Output("position fen " + std::string(c.fen) + "\ngo depth 6\n"), expected) << c.fen;
    }
}

TEST(Search, DepthOneAnnouncesEveryRootMoveInListOrderAndWritesOneIterationLine) {
    const std::string output = Search_Output("position startpos\ngo depth 1\n");
    const char* order[] = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                           "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back("info currmove " + std::string(order[i]) + " currmovenumber " + std::to_string(i + 1) + " depth 1");
    EXPECT_EQ(Lines_Beginning(output, {"info currmove"}), expected) << output;

    const std::vector<std::string> ends = Lines_Beginning(output, {"info  nps", "bestmove"});
    ASSERT_EQ(ends.size(), 2u) << output;
    EXPECT_EQ(ends[0].compare(0, 22, "info  nps N depth 1 se"), 0) << ends[0];
    const size_t pv = ends[0].find(" pv ") + 4;
    EXPECT_EQ(ends[1], "bestmove " + ends[0].substr(pv, ends[0].find(' ', pv) - pv));
}

TEST(Search, DepthZeroSearchesNothingAndAnswersTheFirstLegalMove) {
    EXPECT_EQ(Search_Output("position startpos\ngo depth 0\n"), "bestmove b1a3\n");
    EXPECT_EQ(Search_Output("position fen 3k4/8/8/8/8/8/4R3/4K2r w - - 0 1\ngo depth 0\n"), "bestmove e1d2\n");
}

TEST(Search, UnsearchablePositionGetsAReasonAndTheNullMove) {
    const std::string output = Search_Output("position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo depth 2\n");
    EXPECT_EQ(output.compare(0, 12, "info string "), 0) << output;
    ASSERT_GE(output.size(), 14u);
    EXPECT_EQ(output.substr(output.size() - 14), "bestmove 0000\n") << output;
    EXPECT_EQ(Lines_Beginning(output, {""}).size(), 2u) << output;
}

TEST(Search, BenchSignatureIsTheRecordedOne) {
    T_Run_Result run = Run_Program({Tool_Path("bench"), std::to_string(BENCH_TEST_DEPTH)}, "", 120);
    ASSERT_EQ(run.exit_status, 0) << run.output;
    std::string text = run.output;
    ASSERT_FALSE(text.empty());
    text.pop_back();  // the last line feed
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), BENCH_SIGNATURE) << run.output;
}

// Interfaces show nodes, time and speed from the info lines: every line
// with a score carries the go's node count and its wall time in
// milliseconds (never 0), in that order, right before the line of moves,
// and neither figure goes down within a go.
TEST(Search, InfoLinesCarryNodesAndTimeThatNeverGoDown) {
    const char* const kiwipete = "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    struct {
        const char* position;
        const char* go;
    } cases[] = {{"position startpos", "go depth 7"}, {kiwipete, "go movetime 400"},
                 {"position startpos moves e2e4 c7c5", "go wtime 3000 btime 3000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        T_Run_Result run = Run_Engine("uci\n" + std::string(c.position) + "\n" + c.go + "\n", 30);
        unsigned long long nodes = 0, milliseconds = 0;
        int lines = 0;
        size_t start = 0;
        for (size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = run.output.substr(start, end - start);
            if (line.find(" score ") == std::string::npos) continue;
            ++lines;
            unsigned long long line_nodes, line_time;
            int consumed = 0;
            const size_t at = line.find(" nodes ");
            ASSERT_NE(at, std::string::npos) << line;
            ASSERT_EQ(sscanf(line.c_str() + at, " nodes %llu time %llu%n", &line_nodes, &line_time, &consumed), 2) << line;
            EXPECT_EQ(line.compare(at + consumed, 4, " pv "), 0) << line;
            EXPECT_GE(line_nodes, nodes) << line;
            EXPECT_GE(line_time, milliseconds) << line;
            EXPECT_GE(line_time, 1u) << line;  // some interfaces drop a line with time 0
            nodes = line_nodes;
            milliseconds = line_time;
        }
        EXPECT_GE(lines, 4) << run.output;  // per-move and iteration lines of two depths at least
        EXPECT_GT(nodes, 100ULL);
    }
}

}  // namespace
