// The coordinate text of a move word, as the protocol reads and writes it.
#include "movegen/moves.h"

void Move_Text(T_Move move, char* text) {
    u8 from = From_Square(move), to = To_Square(move), kind = Move_Kind(move);
    text[0] = (char)('a' + (from & 7));
    text[1] = (char)('1' + (from >> 3));
    text[2] = (char)('a' + (to & 7));
    text[3] = (char)('1' + (to >> 3));
    // Promotion kinds end in the piece code: 12..15 and 22..25 are knight to queen.
    bool promotion = kind >= MOVE_PROMOTION_KNIGHT;
    text[4] = promotion ? " pnbrqk"[kind % 10] : 0;
    text[5] = 0;
}
