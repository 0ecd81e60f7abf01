// The legal move tree of a position walked through the engine's named
// routines: generators, make, the own-king test, unmake. Counting only, or
// with every step checked: after make the record is consistent and
// Key_After_Move agrees with the key from scratch; after unmake the record
// is byte for byte what it was. kinds_seen, when given, collects the move
// kinds made, as bits, by side.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "position/bitboard.h"
#include "tests/unit/position_ok.h"

template <bool Checked>
u64 Walk_Legal_Tree(T_Bitboard* board, int depth, u32* kinds_seen = nullptr) {
    if (depth == 0) return 1;
    bool white = board->colour_move == WHITE;
    T_Move_List list;
    T_Undo undo;
    if (white) {
        Generate_Captures_White(board, &list);
        Generate_Moves_White(board, &list);
    } else {
        Generate_Captures_Black(board, &list);
        Generate_Moves_Black(board, &list);
    }
    u64 leaves = 0;
    T_Bitboard before;
    for (u8 i = 0; i < list.end_list; ++i) {
        if (Checked) memcpy(&before, board, sizeof(before));
        if (white) Make_Move_White(&i, &undo, list.move, board);
        else Make_Move_Black(&i, &undo, list.move, board);
        bool legal = !(white ? King_Check_White(board) : King_Check_Black(board));
        if (kinds_seen) kinds_seen[white ? WHITE : BLACK] |= 1u << Move_Kind(list.move[i]);
        if (Checked) {
            Key_After_Move(white ? WHITE : BLACK, i, &list, board, &undo);
            const char* fault = Position_Fault(board);
            if (fault) {
                ADD_FAILURE() << "after move word " << list.move[i] << ": " << fault;
                return 0;
            }
        }
        if (legal) leaves += Walk_Legal_Tree<Checked>(board, depth - 1, kinds_seen);
        if (white) Unmake_Move_White(&i, &undo, list.move, board);
        else Unmake_Move_Black(&i, &undo, list.move, board);
        if (Checked) {
            board->hash_key = before.hash_key;
            if (memcmp(&before, board, sizeof(before)) != 0) {
                ADD_FAILURE() << "unmake of move word " << list.move[i] << " does not restore the record";
                return 0;
            }
        }
    }
    return leaves;
}
