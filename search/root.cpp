// The root search: one depth iteration over the root moves by
// principal-variation search, with a report per move, the record check
// around the loop and the store of the iteration's best move. With several
// analysis lines it is one pass of them, over the moves no line before it
// has taken.
#include "search/twins.h"

#include <cstring>

#include "io/io.h"
#include "protocol/uci.h"

namespace {

bool Taken(T_Move move, const T_Root_Pass& pass) {
    for (u16 k = 0; k < pass.index; ++k)
        if (pass.taken[k] == move) return true;
    return false;
}

template <int Side>
i32 Root_Node(T_Bitboard* board, T_Move_List* list, u8 depth, const T_Root_Pass& pass) {
    constexpr int Opp = OPPONENT<Side>;
    memset(killer_1, 0, sizeof(killer_1));
    memset(killer_2, 0, sizeof(killer_2));
    Sort_Captures(list);
    const u64 entry_key = board->hash_key;
    if (Hash_Slot(entry_key)->lock_move == Hash_Lock(entry_key)) Hash_Move_To_Front(list, entry_key & hash_mask);
    const T_Bitboard copy = *board;
    null_move_enabled = 1;

    // Until a root move of this iteration completes, the best line is the one
    // the driver left: the previous iteration's, or the first legal move.
    T_PV best_line;
    PV_Save(&best_line);
    constexpr i32 NONE_YET = Side == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    i32 best = NONE_YET;
    u8 best_index = 0, number = 1;
    bool improved = false, legal = false;
    T_Undo undo;
    for (u8 i = 0; i < list->end_list; ++i) {
        if (quit_requested) break;  // the process is ending: nothing more is written
        if (pass.index && Taken(list->move[i], pass)) continue;
        Make_Move<Side>(&i, &undo, list->move, board);
        if (King_Check<Side>(board)) {
            Unmake_Move<Side>(&i, &undo, list->move, board);
            list->sort_score[i] = Side == WHITE ? -SCORE_MATE : SCORE_MATE;
            continue;
        }
        // After the stop the moves left are announced but not counted: the
        // count stays where the stop found it, as a node limit wants.
        if (!stop_search) ++nodes_root;
        legal = true;
        if (pass.move_lines) Print_Currmove(list, number, i, depth);
        PV_path[0] = list->move[i];
        Key_After_Move(Side, i, list, board, &undo);
        path_keys[1] = board->hash_key;

        u8 child_depth = depth, gives_check;
        Check_Extension<Opp>(board, depth, &child_depth, &gives_check);
        const u8 kind = Move_Kind(list->move[i]);
        // The full window on the far side of the best score so far.
        const i32 full_alpha = Side == WHITE ? best : -SCORE_INFINITE;
        const i32 full_beta = Side == WHITE ? SCORE_INFINITE : best;
        i32 r;
        // A later pass may begin past entry 0: its first move gets the full window too.
        if (i == 0 || (pass.index && best == NONE_YET)) {
            r = Search<Opp>(board, full_alpha, full_beta, child_depth, 1, kind, 1, gives_check, 0);
        } else {
            const i32 zero_alpha = Side == WHITE ? best : best - 1;
            r = Search<Opp>(board, zero_alpha, zero_alpha + 1, child_depth, 1, kind, 0, gives_check, 0);
            if (Better<Side>(r, best)) r = Search<Opp>(board, full_alpha, full_beta, child_depth, 1, kind, 1, gives_check, 0);
        }
        Unmake_Move<Side>(&i, &undo, list->move, board);
        board->hash_key = entry_key;
        // Results that come back after the stop are discarded; the remaining
        // moves are still counted and announced, each reply returning at once.
        if (stop_search) continue;
        list->sort_score[i] = r;

        if (Better<Side>(r, best)) {
            best = r;
            best_index = i;
            best_from = From_Square(list->move[i]);
            best_to = To_Square(list->move[i]);
            PV_Save(&best_line);
            improved = true;
            if (r != PV_line.score_move) Out_Text(Side == WHITE ? "ERROR white value \n" : "ERROR black value \n");
        }
        if (pass.move_lines) Print_Root_Info(Side, &best_line, Nodes_Of_Go(), Milliseconds_Of_Go(), depth, best);
        ++number;
    }

    Self_Check_Record(&copy, board);
    if (!legal) {
        i32 score = King_Check<Side>(board) ? Mated_Score<Side>(0) : 0;
        PV_From_Path(score, 0);
        return score;
    }
    PV_Restore(&best_line);
    if (!improved) return best_line.score_move;
    // The table keeps the root's best move: line 1's.
    if (!stop_search && pass.index == 0) Hash_Save(best_index, entry_key, list, best, BOUND_ALL, 0, depth);
    return best;
}

}  // namespace

i32 Root_White(T_Bitboard* board, T_Move_List* list, u8 depth, T_Root_Pass pass) {
    return Root_Node<WHITE>(board, list, depth, pass);
}
i32 Root_Black(T_Bitboard* board, T_Move_List* list, u8 depth, T_Root_Pass pass) {
    return Root_Node<BLACK>(board, list, depth, pass);
}
