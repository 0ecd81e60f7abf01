// The static evaluation: every term from scratch on every call, one table
// read or file-ray intersection per piece. The two colours are deliberately
// not exact mirrors (the bishop tables, the shield squares that wrap by
// square number); never "fix" that.
#include "eval/eval.h"

#include "eval/eval_tables.h"
#include "movegen/tables.h"

namespace {

using namespace eval_tables;

constexpr i32 TRAPPED_ROOK = 50;
constexpr i32 MISSING_SHIELD_PAWN = 20;
constexpr i32 FREE_FILE = 10;
constexpr i32 DOUBLED_FILE = 10;

// The lowest square of a set that is never empty on a searchable board; a
// board without that piece reads it as h8 instead of scanning nothing.
inline u8 Lowest_Square(u64 set) { return Bit_Scan_Forward(set | 1ULL << 63); }

template <int Side> inline u64 Ray_Ahead(u8 square) {
    if constexpr (Side == WHITE) return ray_north[square]; else return ray_south[square];
}

// The middlegame king: its table entry, a rook shut in beside it, and the
// pawns missing from the three squares ahead of it.
template <int Side> i32 King_Middlegame(const T_Bitboard* board, u8 king) {
    const u8 seen = Relative<Side>(king);
    i32 term = Table_Entry(king_table_middlegame, seen);

    const u64 rooks = Pieces<Side>(board)[ROOK];
    const u64 short_corner = square_bit[Relative<Side>(G1)] | square_bit[Relative<Side>(H1)];
    const u64 long_corner = square_bit[Relative<Side>(A1)] | square_bit[Relative<Side>(B1)];
    if (((rooks & short_corner) && (seen == F1 || seen == G1)) ||
        ((rooks & long_corner) && (seen == B1 || seen == C1 || seen == D1)))
        term -= TRAPPED_ROOK;

    // The three squares ahead are taken by number, so off the corners the
    // outer ones wrap to the other edge; numbers off the board hold no pawn.
    const u8* own = Mailbox<Side>(board);
    constexpr int ahead = Side == WHITE ? 8 : -8;
    for (int step = -1; step <= 1; ++step) {
        if ((step == -1 && seen == A1) || (step == 1 && seen == H1)) continue;
        const int square = king + ahead + step;
        if ((unsigned)square >= 64 || own[square] != PAWN) term -= MISSING_SHIELD_PAWN;
    }
    return term;
}

// Pawn placement in the middlegame, by the wing of the own king.
template <int Side> const T_Square_Values& Pawn_Table_Middlegame(u8 king) {
    const u8 seen = Relative<Side>(king);
    if (seen == A1 || seen == B1 || seen == C1) return pawn_table_king_queen_side;
    if (seen == G1 || seen == H1) return pawn_table_king_king_side;
    return pawn_table_king_centre;
}

// Deliberate: each colour has its own bishop table, read at the bishop's own
// square (the Black one reads the same from either side).
template <int Side> constexpr const T_Square_Values& Bishop_Table() {
    if constexpr (Side == WHITE) return bishop_table_white; else return bishop_table_black;
}

// The squares a rook reaches along its file, up to and including the first
// piece each way, that do not hold an own piece.
template <int Side> i32 Rook_File(const T_Bitboard* board, u8 rook) {
    u64 up = ray_north[rook];
    u64 blockers = up & board->all_piece;
    if (blockers) up ^= ray_north[Bit_Scan_Forward(blockers)];
    u64 down = ray_south[rook];
    blockers = down & board->all_piece;
    if (blockers) down ^= ray_south[Bit_Scan_Reverse(blockers)];
    return Pop_Count((up | down) & ~Occupancy<Side>(board));
}

// A pawn's free path: its own file ahead clear of enemy pawns, then each
// neighbouring file from the next rank on (the board edge counts as free);
// both neighbours free make it passed.
template <int Side> i32 Pawn_Free_Path(u8 pawn, u64 enemy_pawns) {
    if (Ray_Ahead<Side>(pawn) & enemy_pawns) return 0;
    i32 term = FREE_FILE;
    const u8 file = pawn & 7;
    bool left_free = true, right_free = true;
    if (file != 0) {
        left_free = !(Ray_Ahead<Side>(pawn - 1) & enemy_pawns);
        if (left_free) term += FREE_FILE;
    }
    if (file != 7) {
        right_free = !(Ray_Ahead<Side>(pawn + 1) & enemy_pawns);
        if (right_free) term += FREE_FILE;
    }
    if (left_free && right_free) term += Table_Entry(passed_pawn_bonus, Relative<Side>(pawn));
    return term;
}

// Everything one side earns, from that side's point of view. The king and
// the pawns take their phase from the opponent's material.
template <int Side> i32 Side_Terms(const T_Bitboard* board) {
    const u64* own = Pieces<Side>(board);
    const u64 enemy_pawns = Pieces<1 - Side>(board)[PAWN];
    const bool endgame = Material<1 - Side>(board) <= ENDGAME_MATERIAL;
    const u8 king = Lowest_Square(own[KING]);

    i32 sum = endgame ? Table_Entry(king_table_endgame, Relative<Side>(king)) : King_Middlegame<Side>(board, king);

    const T_Square_Values& placement = endgame ? pawn_table_endgame : Pawn_Table_Middlegame<Side>(king);
    // Files by bit: those holding a pawn, and those holding two or more.
    u32 files_seen = 0, files_doubled = 0;
    for (u64 set = own[PAWN]; set; set &= set - 1) {
        const u8 pawn = Bit_Scan_Forward(set);
        sum += Table_Entry(placement, Relative<Side>(pawn)) + Pawn_Free_Path<Side>(pawn, enemy_pawns);
        const u32 file_bit = 1u << (pawn & 7);
        files_doubled |= files_seen & file_bit;
        files_seen |= file_bit;
    }
    for (; files_doubled; files_doubled &= files_doubled - 1) sum -= DOUBLED_FILE;

    for (u64 set = own[ROOK]; set; set &= set - 1) sum += Rook_File<Side>(board, Bit_Scan_Forward(set));
    for (u64 set = own[BISHOP]; set; set &= set - 1) sum += Table_Entry(Bishop_Table<Side>(), Bit_Scan_Forward(set));
    for (u64 set = own[KNIGHT]; set; set &= set - 1) sum += Table_Entry(knight_table, Relative<Side>(Bit_Scan_Forward(set)));
    return sum;
}

}  // namespace

i32 Evaluate(const T_Bitboard* board) { return Side_Terms<WHITE>(board) - Side_Terms<BLACK>(board); }
