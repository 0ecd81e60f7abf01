// The bodies of make and unmake, one template per colour pair, kept in a
// header and always inlined: link-time optimisation otherwise weighs the
// program's every call of them and may leave them calls in the search and in
// perft's walk (perft 5 took 28% more instructions so). Straight-line code:
// one dispatch on the move kind, exclusive-ors with single-square sets and
// mailbox stores, no loop. Neither routine tests legality or touches
// hash_key; the caller keeps the key.
#pragma once

#include "position/bitboard.h"

namespace make_detail {

template <int Side> constexpr int Enemy() { return Side == WHITE ? BLACK : WHITE; }

// Moves piece p of Side from a to b in the sets and the mailbox.
template <int Side> inline void Shift(T_Bitboard* board, u8 p, u8 a, u8 b) {
    u64 both = square_bit[a] | square_bit[b];
    Occupancy<Side>(board) ^= both;
    Pieces<Side>(board)[p] ^= both;
    Mailbox<Side>(board)[b] = p;
    Mailbox<Side>(board)[a] = 0;
}

// Takes Side's piece of code p off square s, or puts it back (the same
// exclusive-ors); the mailbox is written by the caller.
template <int Side> inline void Toggle(T_Bitboard* board, u8 p, u8 s) {
    Occupancy<Side>(board) ^= square_bit[s];
    Pieces<Side>(board)[p] ^= square_bit[s];
}

// The mover's own rights after its piece p left from: the king loses both,
// a rook leaving its castling square loses that wing's.
template <int Side> inline void Own_Rights(T_Bitboard* board, u8 p, u8 from) {
    if (p == KING) Castling_Right<Side, false>(board) = Castling_Right<Side, true>(board) = 0;
    if (p == ROOK) {
        if (from == Castling_Rook<Side, false>(board)) Castling_Right<Side, false>(board) = 0;
        if (from == Castling_Rook<Side, true>(board)) Castling_Right<Side, true>(board) = 0;
    }
}

// A rook taken on its castling square takes the opponent's right for that wing.
template <int Side> inline void Enemy_Rights(T_Bitboard* board, u8 victim, u8 to) {
    constexpr int enemy = Enemy<Side>();
    if (victim == ROOK) {
        if (to == Castling_Rook<enemy, false>(board)) Castling_Right<enemy, false>(board) = 0;
        if (to == Castling_Rook<enemy, true>(board)) Castling_Right<enemy, true>(board) = 0;
    }
}

// King and rook from their squares to their castled squares (Back) or back
// again. Both leave before either arrives: in Fischer random chess the king
// may land where its rook stood, or not move at all.
template <int Side, bool King_Side, bool Back> inline void Castle(T_Bitboard* board, u8 king_home) {
    u8 king_from = king_home, king_to = Castled_King<Side, King_Side>();
    u8 rook_from = Castling_Rook<Side, King_Side>(board), rook_to = Castled_Rook<Side, King_Side>();
    if constexpr (Back) {
        king_from = king_to, king_to = king_home;
        rook_to = rook_from, rook_from = Castled_Rook<Side, King_Side>();
    }
    u8* box = Mailbox<Side>(board);
    Occupancy<Side>(board) ^= (square_bit[king_from] | square_bit[rook_from]) ^ (square_bit[king_to] | square_bit[rook_to]);
    Pieces<Side>(board)[KING] ^= square_bit[king_from] ^ square_bit[king_to];
    Pieces<Side>(board)[ROOK] ^= square_bit[rook_from] ^ square_bit[rook_to];
    box[king_from] = box[rook_from] = 0;
    box[king_to] = KING;
    box[rook_to] = ROOK;
}

// Removes the enemy piece standing on s and its material.
template <int Side> inline void Take(T_Bitboard* board, u8 s) {
    constexpr int enemy = Enemy<Side>();
    u8 q = Mailbox<enemy>(board)[s];
    Toggle<enemy>(board, q, s);
    Material<enemy>(board) -= value_material[q];
    Mailbox<enemy>(board)[s] = 0;
}

// Puts the enemy piece v back on s with its material.
template <int Side> inline void Untake(T_Bitboard* board, u8 v, u8 s) {
    constexpr int enemy = Enemy<Side>();
    Mailbox<enemy>(board)[s] = v;
    Toggle<enemy>(board, v, s);
    Material<enemy>(board) += value_material[v];
}

// The pawn on from becomes piece n on to.
template <int Side> inline void Promote(T_Bitboard* board, u8 n, u8 from, u8 to) {
    u8* box = Mailbox<Side>(board);
    Occupancy<Side>(board) ^= square_bit[from] | square_bit[to];
    Pieces<Side>(board)[box[from]] ^= square_bit[from];
    box[to] = n;
    box[from] = 0;
    Pieces<Side>(board)[n] ^= square_bit[to];
    Material<Side>(board) += value_material[n] - value_material[PAWN];
}

template <int Side> inline void Unpromote(T_Bitboard* board, u8 from, u8 to) {
    u8* box = Mailbox<Side>(board);
    u8 n = box[to];
    Material<Side>(board) = Material<Side>(board) - value_material[n] + value_material[PAWN];
    box[from] = PAWN;
    box[to] = 0;
    Occupancy<Side>(board) ^= square_bit[from] | square_bit[to];
    Pieces<Side>(board)[n] ^= square_bit[to];
    Pieces<Side>(board)[PAWN] ^= square_bit[from];
}

}  // namespace make_detail

template <int Side>
[[gnu::always_inline]] inline void Make_Move(const u8* index, T_Undo* undo, const T_Move* moves, T_Bitboard* board) {
    using namespace make_detail;
    T_Move m = moves[*index];
    u8 from = From_Square(m), to = To_Square(m);
    undo->taking_passage_yes = board->taking_passage_yes;
    undo->taking_passage_x = board->taking_passage_x;
    undo->taking_passage_y = board->taking_passage_y;
    undo->castling_Q = board->castling_Q;
    undo->castling_K = board->castling_K;
    undo->castling_q = board->castling_q;
    undo->castling_k = board->castling_k;
    board->colour_move = Enemy<Side>();
    board->taking_passage_yes = 0;
    u8* box = Mailbox<Side>(board);
    switch (Move_Kind(m)) {
    case MOVE_QUIET: {
        u8 p = box[from];
        Shift<Side>(board, p, from, to);
        if (p == PAWN && to - from == (Side == WHITE ? 16 : -16)) {
            board->taking_passage_yes = 1;
            board->taking_passage_x = from & 7;
            board->taking_passage_y = (from >> 3) + (Side == WHITE ? 1 : -1);
        }
        Own_Rights<Side>(board, p, from);
        break;
    }
    case MOVE_CAPTURE: {
        u8 p = box[from];
        Take<Side>(board, to);
        Shift<Side>(board, p, from, to);
        Own_Rights<Side>(board, p, from);
        Enemy_Rights<Side>(board, Captured_Piece(m), to);
        break;
    }
    case MOVE_CASTLING_QUEEN:
        Castle<Side, false, false>(board, from);
        Castling_Right<Side, false>(board) = Castling_Right<Side, true>(board) = 0;
        break;
    case MOVE_CASTLING_KING:
        Castle<Side, true, false>(board, from);
        Castling_Right<Side, false>(board) = Castling_Right<Side, true>(board) = 0;
        break;
    case MOVE_TAKING_PASSAGE: {
        Shift<Side>(board, box[from], from, to);
        u8 taken = Side == WHITE ? to - 8 : to + 8;
        constexpr int enemy = Enemy<Side>();
        Toggle<enemy>(board, Mailbox<enemy>(board)[taken], taken);
        Mailbox<enemy>(board)[taken] = 0;
        Material<enemy>(board) -= 100;
        break;
    }
    case MOVE_PROMOTION_KNIGHT: case MOVE_PROMOTION_BISHOP: case MOVE_PROMOTION_ROOK: case MOVE_PROMOTION_QUEEN:
        Promote<Side>(board, Move_Kind(m) - 10, from, to);
        break;
    case MOVE_CAPTURE_PROMOTION_KNIGHT: case MOVE_CAPTURE_PROMOTION_BISHOP:
    case MOVE_CAPTURE_PROMOTION_ROOK: case MOVE_CAPTURE_PROMOTION_QUEEN:
        Take<Side>(board, to);
        Promote<Side>(board, Move_Kind(m) - 20, from, to);
        Enemy_Rights<Side>(board, Captured_Piece(m), to);
        break;
    default:  // never generated
        return;
    }
    board->all_piece = board->all_white_piece | board->all_black_piece;
}

// Make changes no saved field beyond those its kind can change, so writing
// all seven back restores exactly what make changed.
template <int Side>
[[gnu::always_inline]] inline void Unmake_Move(const u8* index, const T_Undo* undo, const T_Move* moves, T_Bitboard* board) {
    using namespace make_detail;
    T_Move m = moves[*index];
    u8 from = From_Square(m), to = To_Square(m), v = Captured_Piece(m);
    board->colour_move = Side;
    board->taking_passage_yes = undo->taking_passage_yes;
    board->taking_passage_x = undo->taking_passage_x;
    board->taking_passage_y = undo->taking_passage_y;
    board->castling_Q = undo->castling_Q;
    board->castling_K = undo->castling_K;
    board->castling_q = undo->castling_q;
    board->castling_k = undo->castling_k;
    u8* box = Mailbox<Side>(board);
    switch (Move_Kind(m)) {
    case MOVE_QUIET:
        Shift<Side>(board, box[to], to, from);
        break;
    case MOVE_CAPTURE:
        Shift<Side>(board, box[to], to, from);
        Untake<Side>(board, v, to);
        break;
    case MOVE_CASTLING_QUEEN:
        Castle<Side, false, true>(board, from);
        break;
    case MOVE_CASTLING_KING:
        Castle<Side, true, true>(board, from);
        break;
    case MOVE_TAKING_PASSAGE: {
        Shift<Side>(board, box[to], to, from);
        u8 taken = Side == WHITE ? to - 8 : to + 8;
        constexpr int enemy = Enemy<Side>();
        Mailbox<enemy>(board)[taken] = v;
        Toggle<enemy>(board, v, taken);
        Material<enemy>(board) += 100;
        break;
    }
    case MOVE_PROMOTION_KNIGHT: case MOVE_PROMOTION_BISHOP: case MOVE_PROMOTION_ROOK: case MOVE_PROMOTION_QUEEN:
        Unpromote<Side>(board, from, to);
        break;
    case MOVE_CAPTURE_PROMOTION_KNIGHT: case MOVE_CAPTURE_PROMOTION_BISHOP:
    case MOVE_CAPTURE_PROMOTION_ROOK: case MOVE_CAPTURE_PROMOTION_QUEEN:
        Unpromote<Side>(board, from, to);
        Untake<Side>(board, v, to);
        break;
    default:
        return;
    }
    board->all_piece = board->all_white_piece | board->all_black_piece;
}
