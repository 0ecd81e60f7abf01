// perft: counts the leaves of the legal move tree with the engine's own
// generators, make, unmake and king-attacked tests, the proof of move
// generation.
//
//   perft DEPTH [FEN]            the start position when no FEN is given
//   perft --divide DEPTH [FEN]   first one line per legal root move
//
// The FEN may be one argument or its fields as separate arguments.
#include <chrono>
#include <cstring>

#include "position/legal_walk.h"
#include "io/io.h"
#include "protocol/uci.h"

namespace {

constexpr int MAX_PERFT_DEPTH = 30;

// A legal move is one after which the mover's own king is not attacked.
// With Divide, each legal root move is written with its count.
template <int Side, bool Divide>
u64 Perft(T_Bitboard* board, int depth) {
    constexpr int enemy = Side == WHITE ? BLACK : WHITE;
    T_Move_List list;
    Generate_All<Side>(board, &list);
    u64 leaves = 0;
    Walk_Legal_Moves<Side>(board, &list, [&](u8 i) {
        u64 count = depth <= 1 ? 1 : Perft<enemy, false>(board, depth - 1);
        leaves += count;
        if constexpr (Divide) {
            Print_Move_Text(list.move[i]);
            Out_Text(" ");
            Out_Unsigned(count);
            Out_Text("\n");
        }
        return true;
    });
    return leaves;
}

int Usage() {
    Out_Text("usage: perft [--divide] DEPTH [FEN]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    bool divide = arg < argc && strcmp(argv[arg], "--divide") == 0;
    if (divide) ++arg;
    if (arg >= argc) return Usage();
    int depth = 0;
    for (const char* c = argv[arg]; *c; ++c) {
        if (*c < '0' || *c > '9' || depth > MAX_PERFT_DEPTH) return Usage();
        depth = depth * 10 + (*c - '0');
    }
    if (argv[arg][0] == 0 || depth > MAX_PERFT_DEPTH) return Usage();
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
    else if (board.colour_move == WHITE) leaves = divide ? Perft<WHITE, true>(&board, depth) : Perft<WHITE, false>(&board, depth);
    else leaves = divide ? Perft<BLACK, true>(&board, depth) : Perft<BLACK, false>(&board, depth);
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
