// The incremental key rule: the key of the position after a move, from the
// key before it, the move word, the record after make and the undo record
// that make filled. Shared by Key_After_Move and the node search.
#pragma once

#include "position/bitboard.h"

// Side is the colour that made the move. Always inlined: it runs for every
// move the node search makes, and link-time optimisation does not always
// see that on its own (bench 7 costs 0.7% more instructions when it is a call).
template <int Side>
[[gnu::always_inline]] inline u64 Key_Update(u64 key, T_Move move, const T_Bitboard* board, const T_Undo* undo) {
    constexpr int enemy = Side == WHITE ? BLACK : WHITE;
    const u64(*own)[64] = zobrist_piece[Side];
    const u64(*other)[64] = zobrist_piece[enemy];
    u8 from = From_Square(move), to = To_Square(move), piece = Moving_Piece(move), kind = Move_Kind(move);
    switch (kind) {
    case MOVE_QUIET:
        key ^= own[piece][from] ^ own[piece][to];
        break;
    case MOVE_CAPTURE:
        key ^= own[piece][from] ^ own[piece][to] ^ other[Captured_Piece(move)][to];
        break;
    case MOVE_CASTLING_QUEEN:
        key ^= own[KING][from] ^ own[KING][Castled_King<Side, false>()] ^ own[ROOK][Castling_Rook<Side, false>(board)] ^
               own[ROOK][Castled_Rook<Side, false>()];
        break;
    case MOVE_CASTLING_KING:
        key ^= own[KING][from] ^ own[KING][Castled_King<Side, true>()] ^ own[ROOK][Castling_Rook<Side, true>(board)] ^
               own[ROOK][Castled_Rook<Side, true>()];
        break;
    case MOVE_TAKING_PASSAGE:
        key ^= own[piece][from] ^ own[piece][to] ^ other[Captured_Piece(move)][Side == WHITE ? to - 8 : to + 8];
        break;
    case MOVE_PROMOTION_KNIGHT: case MOVE_PROMOTION_BISHOP: case MOVE_PROMOTION_ROOK: case MOVE_PROMOTION_QUEEN:
        key ^= own[PAWN][from] ^ own[kind - 10][to];
        break;
    case MOVE_CAPTURE_PROMOTION_KNIGHT: case MOVE_CAPTURE_PROMOTION_BISHOP:
    case MOVE_CAPTURE_PROMOTION_ROOK: case MOVE_CAPTURE_PROMOTION_QUEEN:
        key ^= own[PAWN][from] ^ own[kind - 20][to] ^ other[Captured_Piece(move)][to];
        break;
    default:
        break;
    }
    key ^= KEY_SIDE;
    if (board->castling_Q != undo->castling_Q) key ^= Castling_Key<WHITE, false>(board);
    if (board->castling_K != undo->castling_K) key ^= Castling_Key<WHITE, true>(board);
    if (board->castling_q != undo->castling_q) key ^= Castling_Key<BLACK, false>(board);
    if (board->castling_k != undo->castling_k) key ^= Castling_Key<BLACK, true>(board);
    if (undo->taking_passage_yes) key ^= Passage_Key(undo->taking_passage_x, undo->taking_passage_y);
    if (board->taking_passage_yes) key ^= Passage_Key(board->taking_passage_x, board->taking_passage_y);
    return key;
}
