// Move generation: the move word and move list, the generators of captures
// and promotions and of quiet moves and castling, and the king-attacked tests.
// Moves are pseudo-legal; the caller makes a move and tests its own king.
#pragma once

#include "movegen/tables.h"
#include "position/board_record.h"

// The move word:
//
//   31    27 26  24 23      18 17      12 11       6 5        0
//   +-------+------+----------+----------+----------+----------+
//   |   0   |moving|    to    |   from   |   kind   | captured |
//   +-------+------+----------+----------+----------+----------+
//
// A valid word is never 0, since the moving piece is at least a pawn.
typedef u32 T_Move;

enum : u8 {
    MOVE_QUIET = 1,
    MOVE_CAPTURE = 2,
    MOVE_CASTLING_QUEEN = 3,
    MOVE_CASTLING_KING = 4,
    MOVE_TAKING_PASSAGE = 5,
    MOVE_PROMOTION_KNIGHT = 12,
    MOVE_PROMOTION_BISHOP = 13,
    MOVE_PROMOTION_ROOK = 14,
    MOVE_PROMOTION_QUEEN = 15,
    MOVE_CAPTURE_PROMOTION_KNIGHT = 22,
    MOVE_CAPTURE_PROMOTION_BISHOP = 23,
    MOVE_CAPTURE_PROMOTION_ROOK = 24,
    MOVE_CAPTURE_PROMOTION_QUEEN = 25,
};

constexpr T_Move Move_Word(u32 captured, u32 kind, u32 from, u32 to, u32 piece) {
    return captured | (kind << 6) | (from << 12) | (to << 18) | (piece << 24);
}
constexpr u8 Captured_Piece(T_Move m) { return (u8)(m & 63); }
constexpr u8 Move_Kind(T_Move m) { return (u8)((m >> 6) & 63); }
constexpr u8 From_Square(T_Move m) { return (u8)((m >> 12) & 63); }
constexpr u8 To_Square(T_Move m) { return (u8)((m >> 18) & 63); }
constexpr u8 Moving_Piece(T_Move m) { return (u8)((m >> 24) & 7); }

static_assert(Move_Word(0, MOVE_QUIET, 12, 28, PAWN) == 0 + 1 * 64 + 12 * 4096 + 28 * 262144 + 1 * 16777216);

// Captures and promotions fill indices 0 .. end_captures - 1, quiet moves and
// castling follow up to end_list - 1. Slots beyond end_list are stale.
struct T_Move_List {
    T_Move move[256];
    i32 sort_score[256];
    u8 end_captures;
    u8 end_list;
};
static_assert(offsetof(T_Move_List, end_captures) == 2048, "move list layout");

void Generate_Captures_White(const T_Bitboard* board, T_Move_List* list);
void Generate_Captures_Black(const T_Bitboard* board, T_Move_List* list);
void Generate_Moves_White(const T_Bitboard* board, T_Move_List* list);
void Generate_Moves_Black(const T_Bitboard* board, T_Move_List* list);

// 0 when the square is not attacked, else the code of an attacking piece.
u8 Square_Attacked_By_Black(u8 square, const T_Bitboard* board);
u8 Square_Attacked_By_White(u8 square, const T_Bitboard* board);

// 0 when that side's king is not attacked (or the side has no king), else
// the code of the first attacker found.
u8 King_Check_White(const T_Bitboard* board);
u8 King_Check_Black(const T_Bitboard* board);

// After a Black move: is the White king in check? Then the child is searched
// one ply deeper (child_depth = depth + 1) and told so (in_check = 1).
void Check_Extension_White(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check);
void Check_Extension_Black(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check);
