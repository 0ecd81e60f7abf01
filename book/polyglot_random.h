// The numbers of the Polyglot key (polyglot_random.cpp), in four runs: the
// piece on a square at 64 * kind + 8 * row + file (kind: black pawn 0, white
// pawn 1, black knight 2, ... white king 11), the castling rights, the
// en-passant files a to h, and White to move.
#pragma once

#include "platform/types.h"

inline constexpr int POLYGLOT_CASTLING = 768;  // White short, White long, Black short, Black long
inline constexpr int POLYGLOT_PASSAGE = 772;
inline constexpr int POLYGLOT_WHITE_TO_MOVE = 780;
inline constexpr int POLYGLOT_RANDOM_COUNT = 781;

extern const u64 polyglot_random[POLYGLOT_RANDOM_COUNT];
