// Constant square tables, built at compile time from their rules: the single
// square sets, the eight rays, knight, king and pawn attacks. A ray never
// holds its own square.
#pragma once

#include <cstdint>

#include "position/board_record.h"

namespace tables_detail {

struct T_Square_Table { u64 entry[64]; constexpr u64 operator[](unsigned s) const { return entry[s]; } };

constexpr bool On_Board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// All squares reached from s by repeating the step (df, dr) up to the edge.
constexpr T_Square_Table Build_Ray(int df, int dr) {
    T_Square_Table t{};
    for (int s = 0; s < 64; ++s) {
        int f = (s & 7) + df, r = (s >> 3) + dr;
        for (; On_Board(f, r); f += df, r += dr) t.entry[s] |= 1ULL << (r * 8 + f);
    }
    return t;
}

// The squares one step away by each of the given offsets.
template <int N>
constexpr T_Square_Table Build_Leaper(const int (&df)[N], const int (&dr)[N]) {
    T_Square_Table t{};
    for (int s = 0; s < 64; ++s)
        for (int i = 0; i < N; ++i) {
            int f = (s & 7) + df[i], r = (s >> 3) + dr[i];
            if (On_Board(f, r)) t.entry[s] |= 1ULL << (r * 8 + f);
        }
    return t;
}

constexpr int knight_df[8] = {1, 2, 2, 1, -1, -2, -2, -1};
constexpr int knight_dr[8] = {2, 1, -1, -2, -2, -1, 1, 2};
constexpr int king_df[8] = {1, 1, 1, 0, -1, -1, -1, 0};
constexpr int king_dr[8] = {1, 0, -1, -1, -1, 0, 1, 1};

// Pawn captures towards rank 8 (White) or rank 1 (Black); empty on ranks 1 and 8.
constexpr T_Square_Table Build_Pawn_Attack(int dr) {
    T_Square_Table t{};
    for (int s = 8; s < 56; ++s) {
        int f = s & 7, r = (s >> 3) + dr;
        if (f > 0) t.entry[s] |= 1ULL << (r * 8 + f - 1);
        if (f < 7) t.entry[s] |= 1ULL << (r * 8 + f + 1);
    }
    return t;
}

// The union of four ray tables: every square a slider of that kind could
// reach from s on an empty board.
constexpr T_Square_Table Build_Lines(const T_Square_Table& a, const T_Square_Table& b, const T_Square_Table& c,
                                     const T_Square_Table& d) {
    T_Square_Table t{};
    for (int s = 0; s < 64; ++s) t.entry[s] = a.entry[s] | b.entry[s] | c.entry[s] | d.entry[s];
    return t;
}

// The squares from which an enemy pawn is seen to attack a king on s by the
// king-attacked tests. Deliberately not mirrors: for the White king the
// squares s + 7 and s + 9 unless the king is on rank 8; for the Black king
// s - 7 and s - 9 only from g2 (s >= 14) up, so a Black king on a2 to f2
// is never tested against a pawn on rank 1. No square wraps round an edge.
constexpr T_Square_Table Build_King_Pawn_Attackers(bool white_king) {
    T_Square_Table t{};
    for (int s = 0; s < 64; ++s) {
        int f = s & 7;
        if (white_king && s <= 55) {
            if (f != 0) t.entry[s] |= 1ULL << (s + 7);
            if (f != 7) t.entry[s] |= 1ULL << (s + 9);
        }
        if (!white_king && s >= 14) {
            if (f != 7) t.entry[s] |= 1ULL << (s - 7);
            if (f != 0) t.entry[s] |= 1ULL << (s - 9);
        }
    }
    return t;
}

constexpr T_Square_Table Build_Square_Bit() {
    T_Square_Table t{};
    for (int s = 0; s < 64; ++s) t.entry[s] = 1ULL << s;
    return t;
}

}  // namespace tables_detail

inline constexpr tables_detail::T_Square_Table square_bit = tables_detail::Build_Square_Bit();
inline constexpr tables_detail::T_Square_Table ray_north = tables_detail::Build_Ray(0, 1);
inline constexpr tables_detail::T_Square_Table ray_south = tables_detail::Build_Ray(0, -1);
inline constexpr tables_detail::T_Square_Table ray_east = tables_detail::Build_Ray(1, 0);
inline constexpr tables_detail::T_Square_Table ray_west = tables_detail::Build_Ray(-1, 0);
inline constexpr tables_detail::T_Square_Table ray_north_east = tables_detail::Build_Ray(1, 1);
inline constexpr tables_detail::T_Square_Table ray_north_west = tables_detail::Build_Ray(-1, 1);
inline constexpr tables_detail::T_Square_Table ray_south_east = tables_detail::Build_Ray(1, -1);
inline constexpr tables_detail::T_Square_Table ray_south_west = tables_detail::Build_Ray(-1, -1);
inline constexpr tables_detail::T_Square_Table knight_attack = tables_detail::Build_Leaper(tables_detail::knight_df, tables_detail::knight_dr);
inline constexpr tables_detail::T_Square_Table king_attack = tables_detail::Build_Leaper(tables_detail::king_df, tables_detail::king_dr);
inline constexpr tables_detail::T_Square_Table white_pawn_attack = tables_detail::Build_Pawn_Attack(1);
inline constexpr tables_detail::T_Square_Table black_pawn_attack = tables_detail::Build_Pawn_Attack(-1);
inline constexpr tables_detail::T_Square_Table straight_lines = tables_detail::Build_Lines(ray_north, ray_west, ray_south, ray_east);
inline constexpr tables_detail::T_Square_Table diagonal_lines =
    tables_detail::Build_Lines(ray_north_east, ray_north_west, ray_south_west, ray_south_east);
inline constexpr tables_detail::T_Square_Table white_king_pawn_attackers = tables_detail::Build_King_Pawn_Attackers(true);
inline constexpr tables_detail::T_Square_Table black_king_pawn_attackers = tables_detail::Build_King_Pawn_Attackers(false);

// Spot values from the rules: d4 = 27, a1 = 0, h8 = 63.
static_assert(ray_north[27] == ((1ULL << 35) | (1ULL << 43) | (1ULL << 51) | (1ULL << 59)));
static_assert(ray_north_west[27] == ((1ULL << 34) | (1ULL << 41) | (1ULL << 48)));
static_assert(ray_south_west[63] == 0x0040201008040201ULL);
static_assert(ray_north_east[0] == 0x8040201008040200ULL);
static_assert(ray_east[7] == 0 && ray_north[56] == 0 && ray_west[0] == 0);
static_assert(knight_attack[0] == ((1ULL << 17) | (1ULL << 10)));
static_assert(king_attack[63] == ((1ULL << 54) | (1ULL << 55) | (1ULL << 62)));
static_assert(white_pawn_attack[8] == (1ULL << 17));
static_assert(black_pawn_attack[27] == ((1ULL << 18) | (1ULL << 20)));
static_assert(white_pawn_attack[0] == 0 && black_pawn_attack[63] == 0);
static_assert(straight_lines[0] == 0x01010101010101FEULL && diagonal_lines[0] == 0x8040201008040200ULL);
static_assert(white_king_pawn_attackers[4] == ((1ULL << 11) | (1ULL << 13)) && white_king_pawn_attackers[56] == 0);
static_assert(black_king_pawn_attackers[13] == 0 && black_king_pawn_attackers[14] == ((1ULL << 7) | (1ULL << 5)));

// Index of the lowest / highest set bit; never called with an empty set.
// The 32-bit build scans the two halves itself: its compiler would call a
// library routine for the 64-bit scan.
#if UINTPTR_MAX > 0xFFFFFFFFu
inline u8 Bit_Scan_Forward(u64 set) { return (u8)__builtin_ctzll(set); }
inline u8 Bit_Scan_Reverse(u64 set) { return (u8)(63 - __builtin_clzll(set)); }
#else
inline u8 Bit_Scan_Forward(u64 set) {
    u32 low = (u32)set;
    return low ? (u8)__builtin_ctz(low) : (u8)(32 + __builtin_ctz((u32)(set >> 32)));
}
inline u8 Bit_Scan_Reverse(u64 set) {
    u32 high = (u32)(set >> 32);
    return high ? (u8)(63 - __builtin_clz(high)) : (u8)(31 - __builtin_clz((u32)set));
}
#endif
// The number of set bits, by adding neighbouring bit fields in place: the
// default build may not assume the processor's population-count instruction,
// and the compiler's fallback is a library call.
#if UINTPTR_MAX > 0xFFFFFFFFu
inline int Pop_Count(u64 set) {
    set -= (set >> 1) & 0x5555555555555555ULL;
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return (int)((set * 0x0101010101010101ULL) >> 56);
}
#else
// The two halves are counted to bytes apiece, then summed as one word.
inline u32 Byte_Counts(u32 half) {
    half -= (half >> 1) & 0x55555555u;
    half = (half & 0x33333333u) + ((half >> 2) & 0x33333333u);
    return (half + (half >> 4)) & 0x0F0F0F0Fu;
}
inline int Pop_Count(u64 set) {
    return (int)(((Byte_Counts((u32)set) + Byte_Counts((u32)(set >> 32))) * 0x01010101u) >> 24);
}
#endif
