// The Polyglot key of a position, computed from scratch.
#include "book/book.h"
#include "book/polyglot_random.h"

namespace {

u64 Piece_Keys(u64 set, int kind) {
    u64 key = 0;
    for (; set; set &= set - 1) key ^= polyglot_random[64 * kind + Bit_Scan_Forward(set)];
    return key;
}

// Whether a pawn of the side to move stands beside the pawn that has just
// made its double push, whether or not its capture would be legal.
bool Pawn_Beside_Pushed(const T_Bitboard* board) {
    if (!board->taking_passage_yes) return false;
    const u8 file = board->taking_passage_x;
    const bool white = board->colour_move == WHITE;
    const int pushed = (white ? 4 : 3) * 8 + file;
    u64 beside = 0;
    if (file > 0) beside |= 1ULL << (pushed - 1);
    if (file < 7) beside |= 1ULL << (pushed + 1);
    return (beside & (white ? board->white_piece[PAWN] : board->black_piece[PAWN])) != 0;
}

}  // namespace

u64 Polyglot_Key(const T_Bitboard* board) {
    u64 key = 0;
    for (int code = PAWN; code <= KING; ++code) {
        const int black_kind = 2 * (code - PAWN);
        key ^= Piece_Keys(board->black_piece[code], black_kind) ^ Piece_Keys(board->white_piece[code], black_kind + 1);
    }
    if (board->castling_K) key ^= polyglot_random[POLYGLOT_CASTLING + 0];
    if (board->castling_Q) key ^= polyglot_random[POLYGLOT_CASTLING + 1];
    if (board->castling_k) key ^= polyglot_random[POLYGLOT_CASTLING + 2];
    if (board->castling_q) key ^= polyglot_random[POLYGLOT_CASTLING + 3];
    if (Pawn_Beside_Pushed(board)) key ^= polyglot_random[POLYGLOT_PASSAGE + board->taking_passage_x];
    if (board->colour_move == WHITE) key ^= polyglot_random[POLYGLOT_WHITE_TO_MOVE];
    return key;
}
