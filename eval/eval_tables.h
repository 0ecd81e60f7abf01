// The evaluation's hand-tuned tables. Every table is typed as White sees the
// board, one row per rank from rank 8 down to rank 1, files a to h: the entry
// for square s is at index s ^ 56 (use Table_Entry).
#pragma once

#include "position/board_record.h"

namespace eval_tables {

typedef i8 T_Square_Values[64];

constexpr T_Square_Values king_table_endgame = {
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  1,  1,  1,  1,  1,  1,  0,
     0,  1,  2,  2,  2,  2,  1,  0,
     0,  1,  2,  3,  3,  2,  1,  0,
     0,  1,  2,  3,  3,  2,  1,  0,
     0,  1,  2,  2,  2,  2,  1,  0,
     0,  1,  1,  1,  1,  1,  1,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

constexpr T_Square_Values king_table_middlegame = {
   -20,-20,-20,-20,-20,-20,-20,-20,
   -20,-20,-20,-20,-20,-20,-20,-20,
   -20,-20,-20,-20,-20,-20,-20,-20,
   -20,-20,-20,-20,-20,-20,-20,-20,
   -20,-20,-20,-20,-20,-20,-20,-20,
   -20,-20,-20,-20,-20,-20,-20,-20,
   -15,-15,-15,-10,-10,-10,-15,-15,
    30, 30, 30,  0,  0,  0, 30, 30,
};

constexpr T_Square_Values pawn_table_endgame = {
     0,  0,  0,  0,  0,  0,  0,  0,
    50, 50, 50, 50, 50, 50, 50, 50,
    25, 25, 25, 25, 25, 25, 25, 25,
    20, 20, 20, 20, 20, 20, 20, 20,
    15, 15, 15, 15, 15, 15, 15, 15,
    10, 10, 10, 10, 10, 10, 10, 10,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

// Own king on a1, b1 or c1.
constexpr T_Square_Values pawn_table_king_queen_side = {
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0, 19, 19,  5,  5,  5,
     0,  0,  0, 18, 18,  4,  4,  4,
     0,  0,  0, 17, 17,  3,  3,  3,
     0,  0,  0, 16, 16,  2,  2,  2,
     0,  0,  0, 15, 15,  1,  1,  1,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

// Own king on g1 or h1.
constexpr T_Square_Values pawn_table_king_king_side = {
     0,  0,  0,  0,  0,  0,  0,  0,
     5,  5,  5, 19, 19,  0,  0,  0,
     4,  4,  4, 18, 18,  0,  0,  0,
     3,  3,  3, 17, 17,  0,  0,  0,
     2,  2,  2, 16, 16,  0,  0,  0,
     1,  1,  1, 15, 15,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

// Own king on d1, e1 or f1, or off the first rank.
constexpr T_Square_Values pawn_table_king_centre = {
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0, 16, 16,  0,  0,  0,
     0,  0,  0, 15, 15,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

constexpr i16 passed_pawn_bonus[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
   100,100,100,100,100,100,100,100,
    50, 50, 50, 50, 50, 50, 50, 50,
    40, 40, 40, 40, 40, 40, 40, 40,
    30, 30, 30, 30, 30, 30, 30, 30,
    20, 20, 20, 20, 20, 20, 20, 20,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

constexpr T_Square_Values knight_table = {
    11, 11, 11, 11, 11, 11, 11, 11,
    11, 12, 12, 12, 12, 12, 12, 11,
    11, 12, 13, 13, 13, 13, 12, 11,
    11, 12, 13, 14, 14, 13, 12, 11,
     0, 11, 12, 13, 13, 12, 11,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 11, 11, 11, 11, 11, 11,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
};

// Indexed by the White bishop's square.
constexpr T_Square_Values bishop_table_white = {
    11,  0,  0,  0,  0,  0,  0, 11,
     0, 13, 11, 11, 11, 11, 13, 10,
     0, 11, 12, 12, 12, 12, 11, 10,
     0, 12, 13, 14, 14, 13, 12, 10,
     0, 12, 13, 14, 14, 13, 12,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 13, 11, 11, 11, 11, 13,  0,
    11,  0,  0,  0,  0,  0,  0, 11,
};

// Indexed by the Black bishop's own square; h5, h6 and h7 hold 0 here.
constexpr T_Square_Values bishop_table_black = {
    11,  0,  0,  0,  0,  0,  0, 11,
     0, 13, 11, 11, 11, 11, 13,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 12, 13, 14, 14, 13, 12,  0,
     0, 12, 13, 14, 14, 13, 12,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 13, 11, 11, 11, 11, 13,  0,
    11,  0,  0,  0,  0,  0,  0, 11,
};

// The entry of a table typed rank 8 first for square s (a1 = 0).
template <typename T> constexpr T Table_Entry(const T (&table)[64], u8 square) { return table[square ^ 56]; }

static_assert(Table_Entry(king_table_middlegame, G1) == 30 && Table_Entry(king_table_middlegame, 12) == -10);
static_assert(Table_Entry(pawn_table_king_centre, 28) == 16 && Table_Entry(passed_pawn_bonus, 48) == 100);
static_assert(Table_Entry(bishop_table_white, 39) == 10 && Table_Entry(bishop_table_white, 31) == 0);
static_assert(Table_Entry(knight_table, 24) == 0 && Table_Entry(knight_table, 32) == 11);

}  // namespace eval_tables
