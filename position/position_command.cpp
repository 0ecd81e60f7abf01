// The UCI position command: set up the FEN (or the start position), play the
// listed moves, and record the key of every position in the game history.
#include "position/bitboard.h"

#include <cstring>

namespace {

const char START_TEXT[] = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

}  // namespace

void Position_Command(T_Bitboard* board, const char* line) {
    const char* fen = strstr(line, "fen ");
    const char* moves = strstr(line, "moves ");

    Read_Fen(board, fen ? fen : START_TEXT);
    Reset_Position_Keys();
    Start_Position_Key(board);
    Save_Position_Key(board->hash_key, 0);
    if (!moves) return;

    u8 played = 0;  // counted in 8 bits: the 256th move is recorded at 0 again
    for (const char* p = moves + 6; *p != 0;) {
        // Four square characters, padded with zeros when the line ends sooner.
        char squares[4] = {0, 0, 0, 0};
        int taken = 0;
        while (taken < 4 && p[taken] != 0) { squares[taken] = p[taken]; ++taken; }
        p += taken;
        char promotion = 0;
        if (taken == 4 && *p != ' ' && *p != 0) promotion = *p++;

        Apply_Move_Text(board, squares, promotion);
        Start_Position_Key(board);
        Save_Position_Key(board->hash_key, ++played);
        if (taken < 4) return;  // a cut move ends the list
        while (*p == ' ') ++p;
    }
}
