// Quiet move and castling generation for each colour, and the attack tests
// of the castling squares.
#include "movegen/generate.h"

void Generate_Moves_White(const T_Bitboard* board, T_Move_List* list) { Generate_Moves<WHITE>(board, list); }
void Generate_Moves_Black(const T_Bitboard* board, T_Move_List* list) { Generate_Moves<BLACK>(board, list); }

u8 Square_Attacked_By_Black(u8 square, const T_Bitboard* board) { return Square_Attacked_By<BLACK>(square, board); }
u8 Square_Attacked_By_White(u8 square, const T_Bitboard* board) { return Square_Attacked_By<WHITE>(square, board); }
