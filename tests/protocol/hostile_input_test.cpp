// Hostile input: whatever a GUI, a script or a person sends, the engine
// neither crashes nor hangs, still answers isready, and any bestmove it
// writes is 0000 or a legal move.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "engine_process.h"
#include "legal_moves.h"

namespace {

// Four plies bring both knights home, so i % 4 repeats a legal cycle and the start position
// returns after every fourth move. Knight_Dance(300) makes 75 rounds, a line of 23 + 300 * 5 =
// 1523 characters, and leaves White to move.
std::string Knight_Dance(int moves) {
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string text = "position startpos moves";
    for (int i = 0; i < moves; ++i) text += std::string(" ") + cycle[i % 4];
    return text;
}

// One conversation with the engine. Run_Case adds the line feed to position, so that text must not
// end in one, while go must bring its own.
struct T_Hostile_Case {
    const char* name;
    bool send_uci;
    std::string position;  // the position line, also used to judge bestmove
    std::string go;        // any further lines, each ending in "\n"
};

// Plays one case in its own session, then judges the collected output. The checks are EXPECTs, so
// after a failed one the input is still closed, the exit status read and the moves compared.
void Run_Case(const T_Hostile_Case& c) {
    SCOPED_TRACE(c.name);
    Engine_Session engine;
    if (c.send_uci) engine.Send("uci\n");
    engine.Send(c.position + "\n" + c.go);
    // Gives the engine time to take up the lines before stop arrives, so that a long search such
    // as go depth 300 is interrupted while running.
    usleep(150 * 1000);
    // Ends any search still running; ignored when none is.
    engine.Send("stop\nisready\n");
    std::string seen;
    EXPECT_TRUE(engine.Read_Until("readyok", &seen, 30)) << seen;
    engine.Close_Input();
    std::string rest;
    // No output is expected to hold this word, so the read goes on to the end and also catches a
    // bestmove written after readyok.
    engine.Read_Until("never", &rest, 30);
    EXPECT_EQ(engine.Wait(), 0) << seen << rest;
    seen += rest;

    std::vector<std::string> legal = Legal_Moves(c.position);
    // A case may send several go lines and get several answers, each judged against the same
    // position.
    for (size_t at = seen.find("bestmove "); at != std::string::npos; at = seen.find("bestmove ", at + 1)) {
        // The prefix is 9 characters long: with "bestmove e2e4" at 0 the line feed is at 13, and
        // 13 - 0 - 9 leaves 4. The whole rest of the line is compared, so extra text after the
        // move fails.
        std::string move = seen.substr(at + 9, seen.find('\n', at) - at - 9);
        bool ok = move == "0000" || std::find(legal.begin(), legal.end(), move) != legal.end();
        EXPECT_TRUE(ok) << "bestmove " << move << "\n" << seen;
    }
    EXPECT_EQ(seen.find("ERROR"), std::string::npos) << seen;
}

TEST(HostileInput, EveryCaseKeepsTheEngineAlive) {
    const std::string go = "go depth 3\n";
    T_Hostile_Case cases[] = {
        {"no kings", true, "position fen 8/8/8/8/8/8/8/8 w - - 0 1", go},
        {"no black king", true, "position fen 8/8/8/8/8/8/8/4K3 w - - 0 1", go},
        {"two white kings", true, "position fen 4k3/8/8/8/8/8/8/3KK3 w - - 0 1", go},
        {"two black kings", true, "position fen 3kk3/8/8/8/8/8/8/4K3 b - - 0 1", go},
        {"more than 8 ranks", true, "position fen 4k3/8/8/8/8/8/8/8/8/8/4K3 w - - 0 1", go},
        {"more than 8 files", true, "position fen 4k3pppppppppp/8/8/8/8/8/8/4K3RRRRRRRRR w - - 0 1", go},
        {"20 queens", true, "position fen qqqqqqqq/qqqqqqqq/qqqq3k/8/8/8/6PP/6RK b - - 0 1", go},
        {"20 queens, other side", true, "position fen 6rk/6pp/8/8/8/QQQQ3K/QQQQQQQQ/QQQQQQQQ w - - 0 1", go},
        {"pawn on rank 1", true, "position fen 4k3/8/8/8/8/8/8/P3K3 w - - 0 1", go},
        {"pawn on rank 8", true, "position fen p3k3/8/8/8/8/8/8/4K3 b - - 0 1", go},
        {"side not to move in check", true, "position fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", go},
        {"castling rights without rooks", true, "position fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", go},
        {"castling rights, rooks moved", true, "position fen 1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1 moves e1g1", go},
        {"en passant without a pawn", true, "position fen 4k3/8/8/8/8/8/8/4K3 w - e6 0 1", go},
        {"en passant off the board", true, "position fen 4k3/8/8/3P4/8/8/8/4K3 w - z9 0 1", go},
        {"fen cut after the side", true, "position fen 4k3/8/8/8/8/8/8/4K3 w", go},
        {"fen alone", true, "position fen", go},
        {"fen and a space alone", true, "position fen ", go},
        {"last move of 3 characters", true, "position startpos moves e2e4 e7e", go},
        {"move list of one character", true, "position startpos moves e", go},
        {"two spaces after moves", true, "position startpos moves  e2e4 e7e5", go},
        {"carriage returns", true, "position startpos moves e2e4\r", "go depth 2\r\nisready\r\n"},
        {"promotion letters", true, "position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8k b7b8Q b7b8n", go},
        {"go depth without value", true, "position startpos", "go depth\n"},
        {"go wtime without value", true, "position startpos", "go wtime\n"},
        {"go depth 300", true, "position startpos", "go depth 300\n"},
        {"go with zero and negative clocks", true, "position startpos", "go wtime 0 btime 0\ngo wtime -20 btime -20\n"},
        {"300-move game", true, Knight_Dance(300), go},
        {"Hash 5000", true, "position startpos", "setoption name Hash value 5000\n" + go},
        {"Hash 1024", true, "position startpos moves e2e4", "setoption name Hash value 1024\n" + go},
        {"go before uci", false, "position startpos", go},
        {"ucinewgame before uci", false, "position startpos", "ucinewgame\n" + go},
    };
    for (const T_Hostile_Case& c : cases) Run_Case(c);
}

}  // namespace
