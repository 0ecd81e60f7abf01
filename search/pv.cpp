// The principal variation: the moves of the current search path, and the one
// line record that a line's end fills and principal-variation nodes save and
// restore on the way up.
#include <cstring>

#include "search/search.h"

T_PV PV_line;
T_Move PV_path[MAX_PLY + 1];

void PV_Path_Set(u8 index, u8 ply, const T_Move_List* list) { PV_path[ply] = list->move[index]; }

void PV_Save(T_PV* record) {
    memcpy(record->moves, PV_line.moves, PV_line.length * sizeof(T_Move));
    record->score_move = PV_line.score_move;
    record->length = PV_line.length;
}

void PV_Restore(const T_PV* record) {
    memcpy(PV_line.moves, record->moves, record->length * sizeof(T_Move));
    PV_line.score_move = record->score_move;
    PV_line.length = record->length;
}

void PV_From_Path(i32 score, u8 n) {
    memcpy(PV_line.moves, PV_path, n * sizeof(T_Move));
    PV_line.score_move = score;
    PV_line.length = n;
}
