// Fischer random chess through the real program: castling written and read
// as the king taking its own rook, the king's two steps read too, and
// go perft in both games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

const std::string CHESS960_ON = "setoption name UCI_Chess960 value true\n";
// Kings and rooks on g1 and h1 (g8, h8): castling on the king's wing leaves the king where it is.
const std::string KING_STAYS = "position fen 6kr/pppppppp/8/8/8/8/PPPPPPPP/6KR w Hh - 0 1";

// The root moves of go perft and the total line, as written.
std::string Perft_Output(const std::string& commands) { return Search_Output(commands + "\n"); }

TEST(Chess960, GoPerftWritesEachMoveThenTheTotalInBothGames) {
    std::string standard;
    const char* order[] = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                           "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    for (const char* move : order) standard += std::string(move) + ": 20\n";
    EXPECT_EQ(Perft_Output("position startpos\ngo perft 2"), standard + "\nNodes searched: 400\n");

    // Castling as the king taking its rook, in the generators' order: the king's steps first.
    const std::string output = Perft_Output(CHESS960_ON + KING_STAYS + "\ngo perft 1");
    EXPECT_EQ(output.substr(0, 22), "g1f1: 1\ng1h1: 1\na2a3: ") << output;
    EXPECT_NE(output.find("\n\nNodes searched: 18\n"), std::string::npos) << output;
    // The same castling written as the king's two steps in standard chess.
    EXPECT_NE(Perft_Output("position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\ngo perft 1").find("e1c1: 1\ne1g1: 1\n"),
              std::string::npos);
}

TEST(Chess960, GoPerftEndsWithStopOrQuitAndRefusesADepthOutOfRange) {
    const std::string stopped = Perft_Output("position startpos\ngo perft 30\nstop\nisready");
    EXPECT_NE(stopped.find("\nNodes searched: "), std::string::npos) << stopped;
    EXPECT_EQ(stopped.substr(stopped.size() - 8), "readyok\n") << stopped;

    T_Run_Result quit = Run_Engine("uci\nposition startpos\ngo perft 30\nquit\n");
    EXPECT_EQ(quit.exit_status, 1);
    EXPECT_EQ(quit.output.find("Nodes searched"), std::string::npos) << quit.output;

    for (const char* depth : {"0", "31", ""})
        EXPECT_EQ(Perft_Output("position startpos\ngo perft " + std::string(depth)),
                  "info string perft needs a depth from 1 to 30\n")
            << depth;
}

// The moves read as each game writes them: after them, go perft 1 counts
// the reply of the position they lead to.
TEST(Chess960, CastlingIsReadAsTheKingTakingItsRookOrAsItsTwoSteps) {
    struct {
        std::string setup;
        const char* moves;
        const char* nodes;
    } cases[] = {
        // The king stays on g1, the rook goes to f1; Black castles the same way.
        {CHESS960_ON + KING_STAYS, "g1h1 g8h8", "Nodes searched: 22\n"},
        // King and rook change places, d1 and c1, and the rook gives check.
        {CHESS960_ON + "position fen 1r1k4/8/8/8/8/8/8/2RK4 w Cb - 0 1", "d1c1", "Nodes searched: 4\n"},
        // The king's two steps where king and rook stand as in standard chess.
        {CHESS960_ON + "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1 e8c8", "Nodes searched: 24\n"},
        {CHESS960_ON + "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1 e8a8", "Nodes searched: 24\n"},
    };
    for (const auto& c : cases) {
        const std::string output = Perft_Output(c.setup + " moves " + c.moves + "\ngo perft 1");
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << c.moves << "\n" << output;
        EXPECT_NE(output.find(c.nodes), std::string::npos) << c.moves << "\n" << output;
    }
    // Standard chess keeps its one form: the king taking its rook is no move there.
    EXPECT_EQ(Perft_Output("position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1").find("WARNING ! moves error"),
              0u);
}

TEST(Chess960, SearchWritesCastlingAsTheKingTakingItsRook) {
    const std::string output =
        Search_Output(CHESS960_ON + KING_STAYS + "\ngo depth 2 searchmoves g1h1\n" +
                      "setoption name UCI_Chess960 value false\nposition fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\n" +
                      "go depth 2 searchmoves e1g1\n");
    const std::vector<std::string> moves = Lines_Beginning(output, {"bestmove", "info currmove"});
    EXPECT_EQ(moves, (std::vector<std::string>{"info currmove g1h1 currmovenumber 1 depth 1",
                                               "info currmove g1h1 currmovenumber 1 depth 2", "bestmove g1h1",
                                               "info currmove e1g1 currmovenumber 1 depth 1",
                                               "info currmove e1g1 currmovenumber 1 depth 2", "bestmove e1g1"}))
        << output;
    EXPECT_NE(output.find(" pv g1h1 "), std::string::npos) << output;
}

}  // namespace
