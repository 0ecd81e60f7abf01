// Make and unmake for each colour.
#include "position/make_move.h"

// Instantiates the make and unmake templates once for each colour behind ordinary functions, so
// that callers need only the declarations in position/bitboard.h and not the template bodies.
void Make_Move_White(const u8* index, T_Undo* undo, const T_Move* moves, T_Bitboard* board) { Make_Move<WHITE>(index, undo, moves, board); }
void Make_Move_Black(const u8* index, T_Undo* undo, const T_Move* moves, T_Bitboard* board) { Make_Move<BLACK>(index, undo, moves, board); }
void Unmake_Move_White(const u8* index, const T_Undo* undo, const T_Move* moves, T_Bitboard* board) { Unmake_Move<WHITE>(index, undo, moves, board); }
void Unmake_Move_Black(const u8* index, const T_Undo* undo, const T_Move* moves, T_Bitboard* board) { Unmake_Move<BLACK>(index, undo, moves, board); }
