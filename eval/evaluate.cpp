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

constexpr u64 FILE_A = 0x0101010101010101ULL;
constexpr u64 FILE_H = 0x8080808080808080ULL;

// The lowest square of a set that is never empty on a searchable board; a
// board without that piece reads it as h8 instead of scanning nothing.
inline u8 Lowest_Square(u64 set) { return Bit_Scan_Forward(set | 1ULL << 63); }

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
    // They are read as three bits of the pawn set, the lowest square first:
    // bit 0 is the square ahead-left (not counted from a1), bit 2 the square
    // ahead-right (not counted from h1). Shifted off the board, a bit is 0.
    const u64 pawns = Pieces<Side>(board)[PAWN];
    u32 shield;
    if constexpr (Side == WHITE) shield = king + 7 <= 63 ? (u32)(pawns >> (king + 7)) : 0;
    else shield = king >= 9 ? (u32)(pawns >> (king - 9)) : (u32)(pawns << (9 - king));
    u32 counted = 7;
    if (seen == A1) counted &= ~1u;
    if (seen == H1) counted &= ~4u;
    // Bits set among three, looked up in a word of nibbles.
    constexpr u32 THREE_BIT_COUNT = 0x32212110;
    const u32 missing = (THREE_BIT_COUNT >> 4 * counted & 15) - (THREE_BIT_COUNT >> 4 * (shield & counted) & 15);
    return term - MISSING_SHIELD_PAWN * (i32)missing;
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

// The number of squares in a set that lies on one file: shifted to the
// a-file, each rank's byte holds 0 or 1, and one multiplication adds the
// bytes (the 32-bit build adds the halves first).
inline int File_Count(u64 set, u8 file) {
    set >>= file;
#if UINTPTR_MAX > 0xFFFFFFFFu
    return (int)((set * FILE_A) >> 56);
#else
    return (int)((((u32)set + (u32)(set >> 32)) * 0x01010101u) >> 24);
#endif
}

// The squares a rook reaches along its file, up to and including the first
// piece each way, that do not hold an own piece. A square beyond the ray
// (h8 upward, a1 downward, whose own rays are empty) stands in for the
// missing blocker, so no branch is needed.
template <int Side> i32 Rook_File(const T_Bitboard* board, u8 rook) {
    u64 up = ray_north[rook];
    up ^= ray_north[Bit_Scan_Forward((up & board->all_piece) | 1ULL << 63)];
    u64 down = ray_south[rook];
    down ^= ray_south[Bit_Scan_Reverse((down & board->all_piece) | 1)];
    return File_Count((up | down) & ~Occupancy<Side>(board), rook & 7);
}

// The shadow of Owner's pawns: the squares from which an enemy pawn sees one
// of them ahead on its file, that is the squares beyond them as the enemy
// moves (above White pawns, below Black ones), their own squares left out.
// An own pawn in the shadow has another pawn of its file behind it.
template <int Owner> inline u64 Pawn_Shadow(u64 pawns) {
    u64 set;
    if constexpr (Owner == BLACK) {
        set = pawns >> 8;
        set |= set >> 8;
        set |= set >> 16;
        set |= set >> 32;
    } else {
        set = pawns << 8;
        set |= set << 8;
        set |= set << 16;
        set |= set << 32;
    }
    return set;
}

// The free paths of all of Side's pawns at once: a pawn whose own file ahead
// is clear of enemy pawns earns 10, and 10 more for each neighbouring file
// that is clear from the next rank on (the board edge counts as free but
// earns nothing); both neighbours free make it passed. The neighbour of
// square p is p - 1 or p + 1, so the blocked set shifted by one file tells
// it; the bits that a shift carries round the edge are masked off.
template <int Side> i32 Pawn_Free_Paths(u64 pawns, u64 blocked) {
    const u64 open = pawns & ~blocked;
    // Usual while the pawns still face each other.
    if (!open) return 0;
    const u64 left_free = open & ~FILE_A & ~(blocked << 1);
    const u64 right_free = open & ~FILE_H & ~(blocked >> 1);
    i32 term = FREE_FILE * (Pop_Count(open) + Pop_Count(left_free) + Pop_Count(right_free));
    const u64 passed = open & (left_free | FILE_A) & (right_free | FILE_H);
    for (u64 set = passed; set; set &= set - 1) term += Table_Entry(passed_pawn_bonus, Relative<Side>(Bit_Scan_Forward(set)));
    return term;
}

// The number of files that hold a stacked pawn (one with another of its
// own behind it), the set folded onto one rank.
inline int Doubled_Files(u64 stacked) {
    if (!stacked) return 0;
    u32 files = (u32)stacked | (u32)(stacked >> 32);
    files |= files >> 16;
    files |= files >> 8;
    return Pop_Count(files & 0xFF);
}

// Everything one side earns, from that side's point of view, given the two
// pawn shadows. The king and the pawns take their phase from the opponent's
// material.
template <int Side> i32 Side_Terms(const T_Bitboard* board, u64 own_shadow, u64 enemy_shadow) {
    const u64* own = Pieces<Side>(board);
    const bool endgame = Material<1 - Side>(board) <= ENDGAME_MATERIAL;
    const u8 king = Lowest_Square(own[KING]);

    i32 sum = endgame ? Table_Entry(king_table_endgame, Relative<Side>(king)) : King_Middlegame<Side>(board, king);

    const T_Square_Values& placement = endgame ? pawn_table_endgame : Pawn_Table_Middlegame<Side>(king);
    for (u64 set = own[PAWN]; set; set &= set - 1) sum += Table_Entry(placement, Relative<Side>(Bit_Scan_Forward(set)));
    sum += Pawn_Free_Paths<Side>(own[PAWN], enemy_shadow) - DOUBLED_FILE * Doubled_Files(own[PAWN] & own_shadow);

    for (u64 set = own[ROOK]; set; set &= set - 1) sum += Rook_File<Side>(board, Bit_Scan_Forward(set));
    for (u64 set = own[BISHOP]; set; set &= set - 1) sum += Table_Entry(Bishop_Table<Side>(), Bit_Scan_Forward(set));
    for (u64 set = own[KNIGHT]; set; set &= set - 1) sum += Table_Entry(knight_table, Relative<Side>(Bit_Scan_Forward(set)));
    return sum;
}

}  // namespace

i32 Evaluate(const T_Bitboard* board) {
    // Each shadow serves one side's free paths and the other's doubled files.
    const u64 white_shadow = Pawn_Shadow<WHITE>(board->white_piece[PAWN]);
    const u64 black_shadow = Pawn_Shadow<BLACK>(board->black_piece[PAWN]);
    return Side_Terms<WHITE>(board, white_shadow, black_shadow) - Side_Terms<BLACK>(board, black_shadow, white_shadow);
}
