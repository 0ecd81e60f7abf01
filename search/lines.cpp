// Several analysis lines: one depth searched as one pass of the root per
// line, each pass over the root moves that the lines before it have not
// taken, so that every line begins with a different move and has an exact
// score; then the lines sorted best first, line 1 in PV_line.
#include "search/twins.h"

#include "protocol/uci.h"

namespace {

T_PV found[MAX_LINES];  // the lines of the last depth, best first
T_PV complete[MAX_LINES];  // the lines of the last depth that completed them all
u16 complete_count;
T_Move taken[MAX_LINES];
u16 found_count;
u16 lines_asked;  // the lines of the last Root_Lines

template <int Side> i32 Root(T_Bitboard* board, T_Move_List* list, u8 depth, T_Root_Pass pass) {
    return Side == WHITE ? Root_White(board, list, depth, pass) : Root_Black(board, list, depth, pass);
}

template <int Side> i32 Lines(T_Bitboard* board, T_Move_List* list, u8 depth, u16 lines) {
    i32 score = 0;
    u16 n = 0;
    for (; n < lines; ++n) {
        const i32 r = Root<Side>(board, list, depth, {n, 0, taken});
        if (n == 0) score = r;
        if (stop_search) break;
        PV_Save(&found[n]);
        taken[n] = PV_line.moves[0];
    }
    // Insertion sort: stable, and the lines come nearly in order already.
    for (u16 i = 1; i < n; ++i)
        for (u16 j = i; j > 0 && Better<Side>(found[j].score_move, found[j - 1].score_move); --j) {
            const T_PV swap = found[j];
            found[j] = found[j - 1];
            found[j - 1] = swap;
        }
    found_count = n;
    if (n == lines) {
        for (u16 k = 0; k < n; ++k) complete[k] = found[k];
        complete_count = n;
    }
    // A stop in the first pass leaves its best line so far in PV_line, as with one line.
    if (n == 0) return score;
    PV_Restore(&found[0]);
    // The driver's check of the best move follows line 1, whichever pass found it.
    best_from = From_Square(found[0].moves[0]);
    best_to = To_Square(found[0].moves[0]);
    return found[0].score_move;
}

// Whether one of the lines begins with move.
bool Begins_Any(T_Move move, const T_PV* const* lines, u16 count) {
    for (u16 k = 0; k < count; ++k)
        if (lines[k]->moves[0] == move) return true;
    return false;
}

}  // namespace

i32 Root_Lines(T_Bitboard* board, T_Move_List* list, u8 depth, u16 lines) {
    lines_asked = lines;
    return board->colour_move ? Lines<WHITE>(board, list, depth, lines) : Lines<BLACK>(board, list, depth, lines);
}

void Print_Lines(u8 colour, u8 depth, double seconds, u64 nodes_iteration, u64 nodes_of_go, u64 milliseconds) {
    static const T_PV* shown[MAX_LINES];
    u16 n = 0;
    if (found_count == 0) shown[n++] = &PV_line;
    for (u16 k = 0; k < found_count; ++k) shown[n++] = &found[k];
    const u16 this_depth = n;
    // Stopped partway, the depth's lines are followed by the previous
    // depth's that begin with another move: every line is written, and no
    // move twice, so that an analysis window keeps no stale line.
    for (u16 k = 0; k < complete_count && n < lines_asked; ++k)
        if (!Begins_Any(complete[k].moves[0], shown, n)) shown[n++] = &complete[k];
    for (u16 k = 0; k < n; ++k)
        Print_Line_Info(colour, k < this_depth ? depth : (u8)(depth - 1), seconds, shown[k], (u16)(k + 1),
                        nodes_iteration, nodes_of_go, milliseconds);
}

bool Every_Line_Mates(u16 lines) {
    if (found_count < lines) return false;
    for (u16 k = 0; k < found_count; ++k)
        if (!Is_Mate_Score(found[k].score_move)) return false;
    return true;
}

void Forget_Lines() { complete_count = found_count = 0; }

u16 Complete_Lines(const T_PV** lines) {
    *lines = complete;
    return complete_count;
}
