// Perft: the leaves of the legal move tree to a depth, counted with the
// engine's own generators, make, unmake and king-attacked tests; the proof
// of move generation, for the perft tool and the go perft command.
#pragma once

#include "position/legal_walk.h"

// The deepest count asked for: far beyond what finishes, but bounded so
// that a depth read from input needs no further check.
inline constexpr int PERFT_MAX_DEPTH = 30;

// Subtrees at least this deep ask whether to stop before their next move,
// often enough for a stop to act at once and too seldom to cost anything.
inline constexpr int PERFT_LOOK_DEPTH = 3;

// The leaves below board at depth (at least 1). Stopped() returning true
// ends the count early; the count so far is then incomplete.
template <int Side, typename Stopped> u64 Perft_Leaves(T_Bitboard* board, int depth, Stopped& stopped) {
    constexpr int enemy = Side == WHITE ? BLACK : WHITE;
    T_Move_List list;
    Generate_All<Side>(board, &list);
    u64 leaves = 0;
    Walk_Legal_Moves<Side>(board, &list, [&](u8) {
        leaves += depth <= 1 ? 1 : Perft_Leaves<enemy>(board, depth - 1, stopped);
        return depth < PERFT_LOOK_DEPTH || !stopped();
    });
    return leaves;
}

// The same count with each legal root move's own count given to
// root(move, count), in the generators' order; a root move whose count a
// stop cut short is not given.
template <int Side, typename Root, typename Stopped>
u64 Perft_Divide(T_Bitboard* board, int depth, Root&& root, Stopped& stopped) {
    constexpr int enemy = Side == WHITE ? BLACK : WHITE;
    T_Move_List list;
    Generate_All<Side>(board, &list);
    u64 leaves = 0;
    Walk_Legal_Moves<Side>(board, &list, [&](u8 i) {
        const u64 count = depth <= 1 ? 1 : Perft_Leaves<enemy>(board, depth - 1, stopped);
        if (stopped()) return false;
        root(list.move[i], count);
        leaves += count;
        return true;
    });
    return leaves;
}
