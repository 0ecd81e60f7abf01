// Capture, en-passant and promotion generation for each colour.
#include "movegen/generate.h"

void Generate_Captures_White(const T_Bitboard* board, T_Move_List* list) { Generate_Captures<WHITE>(board, list); }
void Generate_Captures_Black(const T_Bitboard* board, T_Move_List* list) { Generate_Captures<BLACK>(board, list); }
