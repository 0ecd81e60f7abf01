// The board record: the one description of a position that every subsystem
// reads. Pieces are kept twice, as 64-bit square sets and as per-square
// piece codes (mailboxes); both forms always agree.
#pragma once

#include "platform/types.h"

// Side codes, as stored in colour_move.
enum : u8 { BLACK = 0, WHITE = 1 };

// Piece codes, the same for both colours.
enum : u8 { NO_PIECE = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

// Square numbering: square = rank * 8 + file, a1 = 0, h1 = 7, a8 = 56, h8 = 63.
enum : u8 { A1 = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7,
            A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63 };

// Material by piece code; the king counts nothing.
inline constexpr u16 value_material[7] = {0, 100, 400, 400, 600, 1200, 0};

struct T_Bitboard {
    u64 all_piece;
    u64 all_white_piece;
    u64 all_black_piece;
    u64 white_piece[7];             // by piece code; index 0 stays empty
    u64 black_piece[7];
    u8 white_name_from_coord[64];   // piece code per square, 0 where no White piece
    u8 black_name_from_coord[64];
    u8 colour_move;                 // 1 White, 0 Black
    u8 taking_passage_yes;          // en passant possible for the side to move
    u8 taking_passage_x;            // file of the square passed over
    u8 taking_passage_y;            // rank of the square passed over
    u8 castling_Q;
    u8 castling_K;
    u8 castling_q;
    u8 castling_k;
    u64 hash_key;
    u16 value_white_material;
    u16 value_black_material;
    // The squares of the rooks the four rights castle with: a1, h1, a8, h8
    // in standard chess, wherever the start position put them in Fischer
    // random chess. Set up with the position, never changed by a move.
    u8 castling_rook_Q;
    u8 castling_rook_K;
    u8 castling_rook_q;
    u8 castling_rook_k;
    // Fischer random chess: the king may castle from any square of its home
    // rank, and a castling move names its rook's square as its target.
    u8 castling_chess960;
};
static_assert(offsetof(T_Bitboard, white_name_from_coord) == 136, "record layout");
static_assert(offsetof(T_Bitboard, colour_move) == 264, "record layout");
static_assert(offsetof(T_Bitboard, hash_key) == 272, "record layout");
static_assert(offsetof(T_Bitboard, value_black_material) == 282, "record layout");
static_assert(offsetof(T_Bitboard, castling_chess960) == 288, "record layout");

// Side-generic access to the record, so that one template body serves both
// colours: Side is the colour whose pieces are meant.
template <int Side> inline u64* Pieces(T_Bitboard* b) { if constexpr (Side == WHITE) return b->white_piece; else return b->black_piece; }
template <int Side> inline const u64* Pieces(const T_Bitboard* b) { if constexpr (Side == WHITE) return b->white_piece; else return b->black_piece; }
template <int Side> inline u64& Occupancy(T_Bitboard* b) { if constexpr (Side == WHITE) return b->all_white_piece; else return b->all_black_piece; }
template <int Side> inline u64 Occupancy(const T_Bitboard* b) { if constexpr (Side == WHITE) return b->all_white_piece; else return b->all_black_piece; }
template <int Side> inline u8* Mailbox(T_Bitboard* b) { if constexpr (Side == WHITE) return b->white_name_from_coord; else return b->black_name_from_coord; }
template <int Side> inline const u8* Mailbox(const T_Bitboard* b) { if constexpr (Side == WHITE) return b->white_name_from_coord; else return b->black_name_from_coord; }
template <int Side> inline u16& Material(T_Bitboard* b) { if constexpr (Side == WHITE) return b->value_white_material; else return b->value_black_material; }
template <int Side> inline u16 Material(const T_Bitboard* b) { if constexpr (Side == WHITE) return b->value_white_material; else return b->value_black_material; }

// The same square seen from the other side: rank r becomes rank 7 - r.
constexpr u8 Mirror(u8 square) { return square ^ 56; }
// A square as the given side sees it: White squares unchanged, Black mirrored.
template <int Side> constexpr u8 Relative(u8 square) { return Side == WHITE ? square : square ^ 56; }

// A side's castling right on one wing and the square of its rook.
template <int Side, bool King_Side> inline u8& Castling_Right(T_Bitboard* b) {
    if constexpr (Side == WHITE) return King_Side ? b->castling_K : b->castling_Q;
    else return King_Side ? b->castling_k : b->castling_q;
}
template <int Side, bool King_Side> inline u8 Castling_Right(const T_Bitboard* b) {
    return Castling_Right<Side, King_Side>(const_cast<T_Bitboard*>(b));
}
template <int Side, bool King_Side> inline u8& Castling_Rook(T_Bitboard* b) {
    if constexpr (Side == WHITE) return King_Side ? b->castling_rook_K : b->castling_rook_Q;
    else return King_Side ? b->castling_rook_k : b->castling_rook_q;
}
template <int Side, bool King_Side> inline u8 Castling_Rook(const T_Bitboard* b) {
    return Castling_Rook<Side, King_Side>(const_cast<T_Bitboard*>(b));
}
// Where castling puts the king and the rook, in both forms of the game:
// g1 and f1 on the king's wing, c1 and d1 on the queen's (mirrored for Black).
template <int Side, bool King_Side> constexpr u8 Castled_King() { return Relative<Side>(King_Side ? G1 : C1); }
template <int Side, bool King_Side> constexpr u8 Castled_Rook() { return Relative<Side>(King_Side ? F1 : D1); }
