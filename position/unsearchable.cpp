// Positions the search cannot handle: the generators, make and the check
// tests trust one king a side, no pawn on a back rank, and that the side
// that has just moved did not leave its king attacked.
#include "position/bitboard.h"

const char* Position_Unsearchable(const T_Bitboard* board) {
    int white_kings = Pop_Count(board->white_piece[KING]);
    int black_kings = Pop_Count(board->black_piece[KING]);
    if (white_kings == 0) return "white has no king";
    if (white_kings > 1) return "more than one white king";
    if (black_kings == 0) return "black has no king";
    if (black_kings > 1) return "more than one black king";
    constexpr u64 back_ranks = 0xFF000000000000FFULL;
    if ((board->white_piece[PAWN] | board->black_piece[PAWN]) & back_ranks) return "pawn on the first or last rank";
    bool attacked = board->colour_move == WHITE ? King_Check_Black(board) : King_Check_White(board);
    if (attacked) return "side not to move is in check";
    return nullptr;
}
