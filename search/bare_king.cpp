// A won ending against a bare king, played to the mate: the search's static
// score learns to drive the bare king to the edge, where the mating nets
// lie, and to bring the stronger king up to help; the level searches more
// and keeps to its best line. Only levels use it: full strength keeps its
// own judgement, move for move.
#include "search/search.h"

u8 drive_bare_king;

namespace {

// The nodes of a level against a bare king: enough to see the mating nets
// from 1000 up, a beginner's look below.
constexpr u64 BARE_KING_NODES = 300000;
constexpr u64 BARE_KING_NODES_BEGINNER = 20000;
// Centipawns per step of the bare king away from the centre, and per step
// the kings come closer.
constexpr i32 EDGE_STEP = 20;
constexpr i32 CLOSER_STEP = 8;

i32 Centre_Distance(u8 square) {
    const i32 file = square & 7, rank = square >> 3;
    return (file < 4 ? 3 - file : file - 4) + (rank < 4 ? 3 - rank : rank - 4);
}

i32 Distance(u8 a, u8 b) {
    const i32 files = (a & 7) - (b & 7), ranks = (a >> 3) - (b >> 3);
    return (files < 0 ? -files : files) + (ranks < 0 ? -ranks : ranks);
}

}  // namespace

T_Level Level_Against_Bare_King(const T_Level& level) {
    T_Level careful = level;
    if (level.elo >= BARE_KING_CAREFUL_ELO) {
        if (careful.nodes < BARE_KING_NODES) careful.nodes = BARE_KING_NODES;
        careful.weakness = 0;
        careful.blunder = 0;
        careful.lines = 1;
    } else {
        if (careful.nodes < BARE_KING_NODES_BEGINNER) careful.nodes = BARE_KING_NODES_BEGINNER;
        careful.weakness /= 4;
        careful.blunder /= 2;
    }
    return careful;
}

i32 Bare_King_Drive(const T_Bitboard* board) {
    const bool white_stronger = board->value_black_material == 0 && board->value_white_material > 0;
    const bool black_stronger = board->value_white_material == 0 && board->value_black_material > 0;
    if (!white_stronger && !black_stronger) return 0;
    const u8 white_king = Bit_Scan_Forward(board->white_piece[KING]);
    const u8 black_king = Bit_Scan_Forward(board->black_piece[KING]);
    const u8 bare = white_stronger ? black_king : white_king;
    const i32 drive = EDGE_STEP * Centre_Distance(bare) + CLOSER_STEP * (14 - Distance(white_king, black_king));
    return white_stronger ? drive : -drive;
}
