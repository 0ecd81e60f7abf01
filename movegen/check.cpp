// The king-attacked tests and the check extension built on them.
#include "movegen/generate.h"

// A double check still yields one code: rook and knight together give ROOK.
u8 King_Check_White(const T_Bitboard* board) { return King_Check<WHITE>(board); }
u8 King_Check_Black(const T_Bitboard* board) { return King_Check<BLACK>(board); }

// Set *child_depth before the call: without check only *in_check is written; in check, depth 5
// makes it 6.
void Check_Extension_White(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check) {
    Check_Extension<WHITE>(board, depth, child_depth, in_check);
}
void Check_Extension_Black(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check) {
    Check_Extension<BLACK>(board, depth, child_depth, in_check);
}
