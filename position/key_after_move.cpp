// The key after a move of the root search, by the shared incremental rule.
#include "position/key_update.h"

void Key_After_Move(u8 side, u8 index, const T_Move_List* list, T_Bitboard* board, const T_Undo* undo) {
    T_Move move = list->move[index];
    board->hash_key = side == WHITE ? Key_Update<WHITE>(board->hash_key, move, board, undo)
                                    : Key_Update<BLACK>(board->hash_key, move, board, undo);
}
