// Boards for tests: a FEN read into a record with its material and key, and
// the colour-swapped twin of a record.
#pragma once

#include <cstring>
#include <string>

#include "position/bitboard.h"
#include "tests/unit/position_ok.h"

// A FEN (without the leading word) as a complete record.
inline T_Bitboard Board_From_Fen(const std::string& fen) {
    T_Bitboard b;
    memset(&b, 0, sizeof(b));
    Read_Fen(&b, ("fen " + fen).c_str());
    Recount_Material(&b);
    Start_Position_Key(&b);
    return b;
}

// The same position with the colours exchanged and the board turned over
// (square s becomes s xor 56).
inline T_Bitboard Mirror_Board(const T_Bitboard& b) {
    T_Bitboard m;
    memset(&m, 0, sizeof(m));
    for (int code = 0; code <= KING; ++code) {
        m.white_piece[code] = __builtin_bswap64(b.black_piece[code]);
        m.black_piece[code] = __builtin_bswap64(b.white_piece[code]);
    }
    for (int s = 0; s < 64; ++s) {
        m.white_name_from_coord[s] = b.black_name_from_coord[s ^ 56];
        m.black_name_from_coord[s] = b.white_name_from_coord[s ^ 56];
    }
    m.all_white_piece = __builtin_bswap64(b.all_black_piece);
    m.all_black_piece = __builtin_bswap64(b.all_white_piece);
    m.all_piece = __builtin_bswap64(b.all_piece);
    m.colour_move = b.colour_move ^ 1;
    m.taking_passage_yes = b.taking_passage_yes;
    m.taking_passage_x = b.taking_passage_x;
    m.taking_passage_y = b.taking_passage_yes ? (u8)(7 - b.taking_passage_y) : 0;
    m.castling_Q = b.castling_q;
    m.castling_K = b.castling_k;
    m.castling_q = b.castling_Q;
    m.castling_k = b.castling_K;
    m.castling_rook_Q = b.castling_rook_q ^ 56;
    m.castling_rook_K = b.castling_rook_k ^ 56;
    m.castling_rook_q = b.castling_rook_Q ^ 56;
    m.castling_rook_k = b.castling_rook_K ^ 56;
    m.castling_chess960 = b.castling_chess960;
    m.value_white_material = b.value_black_material;
    m.value_black_material = b.value_white_material;
    Start_Position_Key(&m);
    return m;
}
