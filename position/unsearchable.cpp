// Positions the search cannot handle: the generators, make and the check
// tests trust one king a side, no pawn on a back rank, and that the side
// that has just moved did not leave its king attacked.
#include "position/bitboard.h"

namespace {

// More pawns and promoted pieces than the eight pawns a side starts with:
// no game reaches it, and it could overflow a move list's 255 entries.
template <int Side> bool Impossible_Material(const T_Bitboard* board) {
    const u64* pieces = Pieces<Side>(board);
    auto beyond = [&](u8 piece, int at_start) {
        int extra = Pop_Count(pieces[piece]) - at_start;
        return extra > 0 ? extra : 0;
    };
    int promoted = beyond(KNIGHT, 2) + beyond(BISHOP, 2) + beyond(ROOK, 2) + beyond(QUEEN, 1);
    return Pop_Count(pieces[PAWN]) + promoted > 8;
}

}  // namespace

const char* Position_Unsearchable(const T_Bitboard* board) {
    int white_kings = Pop_Count(board->white_piece[KING]);
    int black_kings = Pop_Count(board->black_piece[KING]);
    if (white_kings == 0) return "white has no king";
    if (white_kings > 1) return "more than one white king";
    if (black_kings == 0) return "black has no king";
    if (black_kings > 1) return "more than one black king";
    constexpr u64 back_ranks = 0xFF000000000000FFULL;
    if ((board->white_piece[PAWN] | board->black_piece[PAWN]) & back_ranks) return "pawn on the first or last rank";
    if (Impossible_Material<WHITE>(board)) return "impossible material for white";
    if (Impossible_Material<BLACK>(board)) return "impossible material for black";
    bool attacked = board->colour_move == WHITE ? King_Check_Black(board) : King_Check_White(board);
    if (attacked) return "side not to move is in check";
    return nullptr;
}
