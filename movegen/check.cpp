// The king-attacked tests and the check extension built on them.
#include "movegen/generate.h"

u8 King_Check_White(const T_Bitboard* board) { return King_Check<WHITE>(board); }
u8 King_Check_Black(const T_Bitboard* board) { return King_Check<BLACK>(board); }

namespace {

template <int Side>
void Check_Extension(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check) {
    if (King_Check<Side>(board)) {
        *in_check = 1;
        *child_depth = (u8)(depth + 1);
    } else {
        *in_check = 0;
    }
}

}  // namespace

void Check_Extension_White(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check) {
    Check_Extension<WHITE>(board, depth, child_depth, in_check);
}
void Check_Extension_Black(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check) {
    Check_Extension<BLACK>(board, depth, child_depth, in_check);
}
