// perft: counts the leaves of the legal move tree with the engine's own
// generators, make, unmake and king-attacked tests, the proof of move
// generation.
//
//   perft [--divide] [--chess960] DEPTH [FEN]
//
// The start position when no FEN is given. --divide first writes one line
// per legal root move with its count; --chess960 reads the FEN and writes
// castling as Fischer random chess does. The FEN may be one argument or its
// fields as separate arguments.
#include <chrono>
#include <cstring>

#include "position/perft.h"
#include "io/io.h"
#include "protocol/uci.h"

namespace {

template <int Side> u64 Perft(T_Bitboard* board, int depth, bool divide) {
    auto never = [] { return false; };
    if (!divide) return Perft_Leaves<Side>(board, depth, never);
    return Perft_Divide<Side>(board, depth, Print_Perft_Move, never);
}

int Usage() {
    Out_Text("usage: perft [--divide] [--chess960] DEPTH [FEN]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    bool divide = false;
    for (; arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (strcmp(argv[arg], "--divide") == 0) divide = true;
        else if (strcmp(argv[arg], "--chess960") == 0) chess960 = 1;
        else return Usage();
    }
    if (arg >= argc) return Usage();
    int depth = 0;
    for (const char* c = argv[arg]; *c; ++c) {
        if (*c < '0' || *c > '9' || depth > PERFT_MAX_DEPTH) return Usage();
        depth = depth * 10 + (*c - '0');
    }
    if (argv[arg][0] == 0 || depth > PERFT_MAX_DEPTH) return Usage();
    ++arg;

    // The FEN reader expects a leading word; it reads no more than 256
    // characters, so a longer text is cut.
    char fen[320] = "fen ";
    if (arg == argc) strcat(fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (; arg < argc; ++arg) {
        strncat(fen, argv[arg], sizeof(fen) - strlen(fen) - 2);
        strcat(fen, " ");
    }
    static T_Bitboard board;
    Read_Fen(&board, fen);
    if (const char* reason = Position_Unsearchable(&board)) {
        Out_Text("position refused: ");
        Out_Text(reason);
        Out_Text("\n");
        return 1;
    }

    auto start = std::chrono::steady_clock::now();
    u64 leaves;
    if (depth == 0) leaves = 1;
    else if (board.colour_move == WHITE) leaves = Perft<WHITE>(&board, depth, divide);
    else leaves = Perft<BLACK>(&board, depth, divide);
    u64 micro = (u64)std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    Out_Text("time ");
    Out_Unsigned(micro / 1000000);
    Out_Char('.');
    for (u64 digit = 100000; digit >= 1000; digit /= 10) Out_Char((char)('0' + micro / digit % 10));
    Out_Text(" s, ");
    Out_Unsigned(micro ? (u64)((double)leaves * 1e6 / (double)micro) : 0);
    Out_Text(" leaves per second\n");
    Out_Unsigned(leaves);
    Out_Text("\n");
    Out_Flush();
    return 0;
}
