// The one walk over the legal moves of a position: every generated move is
// made, kept when it leaves the mover's king out of check, and unmade. The
// root list, the moves-list reader, the ponder reply and perft all walk it.
#pragma once

#include "movegen/generate.h"
#include "position/make_move.h"

// Every move of Side, captures and promotions first, as the generators give them.
template <int Side> inline void Generate_All(const T_Bitboard* board, T_Move_List* list) {
    Generate_Captures<Side>(board, list);
    Generate_Moves<Side>(board, list);
}

// Calls visit(index) for every legal entry of list, in list order, while the
// move stands made on the board; the record is left as found. A visit that
// returns false ends the walk. Always inlined, as make and unmake are, so
// that the walk is the caller's own loop.
template <int Side, typename Visit> [[gnu::always_inline]] inline void Walk_Legal_Moves(T_Bitboard* board, T_Move_List* list, Visit&& visit) {
    T_Undo undo;
    for (u8 i = 0; i < list->end_list; ++i) {
        Make_Move<Side>(&i, &undo, list->move, board);
        const bool go_on = King_Check<Side>(board) || visit(i);
        Unmake_Move<Side>(&i, &undo, list->move, board);
        if (!go_on) return;
    }
}
