// Static evaluation: the positional part of the judgement of a position, in
// centipawns from White's point of view, material excluded. The search's
// static score is value_white_material - value_black_material + Evaluate.
#pragma once

#include "position/board_record.h"

// A side's king and pawns use the endgame tables when the opponent's
// material is at most this.
inline constexpr u16 ENDGAME_MATERIAL = 1800;

i32 Evaluate(const T_Bitboard* board);
