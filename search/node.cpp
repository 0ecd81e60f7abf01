// The node search: fixed-depth principal-variation alpha-beta between the
// root and the quiescence search, with the table probe, static pruning near
// the horizon, null move, check extensions, a one-ply late-move reduction,
// killer updates and the table store.
#include "search/twins.h"

#include "protocol/uci.h"

namespace {

// Reverse-futility margins by remaining depth (only 1 to 3 are read).
constexpr i32 futility_margin[8] = {130, 130, 300, 300, 300, 300, 300, 300};
constexpr int FUTILITY_DEPTH = 4;
constexpr int REDUCTION_DEPTH = 3;

// The zero window just beyond the bound that Side must beat.
template <int Side> inline i32 Zero_Alpha(i32 alpha, i32 beta) { return Side == WHITE ? alpha : beta - 1; }
template <int Side> inline i32 Zero_Beta(i32 alpha, i32 beta) { return Side == WHITE ? alpha + 1 : beta; }
// Whether a result beats the bound that Side must beat.
template <int Side> inline bool Beats_Bound(i32 r, i32 alpha, i32 beta) { return Side == WHITE ? r > alpha : r < beta; }

// The moves of a node in their search order: the stored move, the best
// capture when it scores 0 or more, the two killers, the other captures, the
// quiet moves. Most nodes are cut by one of the first few, so the quiet moves
// wait until the search gets past them: the killers and the stored move,
// when this position's quiet generator would list them, join the captures at
// once and are brought forward as in the whole list; the other quiet moves
// follow, in generator order, when the search reaches the end of the list
// (Add_Waiting_Moves). The order is the same, entry for entry, except in one
// case, which gets the whole list at once: with no capture at the killers'
// start, killer_1 not in the list and killer_2 a quiet move, killer_2 would be
// looked for behind the first quiet move. Returns whether moves wait; the
// joined ones are in joined[0 .. *joined_count - 1].
template <int Side>
bool Order_Moves(const T_Bitboard* board, T_Move_List* list, u8 ply, u64 node_key, T_Move* joined, u8* joined_count) {
    Generate_Captures<Side>(board, list);
    Sort_Captures(list);
    const u8 start = list->end_captures > 0 && list->sort_score[0] >= 0 ? 1 : 0;
    const T_Move first = killer_1[ply], second = killer_2[ply];
    const bool first_quiet = Quiet_Move_Generated<Side>(board, first);
    const bool second_quiet = Quiet_Move_Generated<Side>(board, second);
    const T_Hash_Entry* slot = Hash_Slot(node_key);
    const bool stored = slot->lock_move == Hash_Lock(node_key);
    const bool wait = start < list->end_captures || first_quiet || !second_quiet;
    *joined_count = 0;
    if (wait) {
        auto join = [&](T_Move move) { joined[(*joined_count)++] = list->move[list->end_list++] = move; };
        if (first_quiet) join(first);
        if (second_quiet) join(second);
        if (stored && slot->move != first && slot->move != second && Quiet_Move_Generated<Side>(board, slot->move))
            join(slot->move);
    } else {
        Generate_Moves<Side>(board, list);
    }
    Killers_To_Front(list, ply, start);
    if (stored) Hash_Move_To_Front(list, node_key & hash_mask);
    return wait;
}

// The waiting quiet moves, in generator order, after the list's entries,
// without the ones that joined early.
template <int Side>
void Add_Waiting_Moves(const T_Bitboard* board, T_Move_List* list, const T_Move* joined, u8 joined_count) {
    T_Move_List quiet;
    quiet.end_list = 0;
    Generate_Moves<Side>(board, &quiet);
    u8 n = list->end_list;
    for (u8 j = 0; j < quiet.end_list; ++j) {
        const T_Move move = quiet.move[j];
        bool early = false;
        for (u8 k = 0; k < joined_count; ++k) early |= move == joined[k];
        if (early) continue;
        list->move[n] = move;
        list->sort_score[n] = quiet.sort_score[j];
        ++n;
    }
    list->end_list = n;
}

template <int Side>
i32 Search_Node(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null) {
    constexpr int Opp = OPPONENT<Side>;
    if (stop_search) return 0;
    // The deepest ply whose children's slots still fit the ply-indexed arrays.
    if (ply >= MAX_PLY) {
        i32 s = Static_Score(board);
        if (pv_node) PV_From_Path(s, ply);
        return s;
    }
    // A horizon node is the quiescence node it hands over to: it polls there.
    if (ply >= depth) return Quiescence<Side>(board, alpha, beta, ply, pv_node);
    Poll_Node();
    // Stopped here, on the node that reached the node limit: no move of it is counted.
    if (stop_search) return 0;
    // A horizon node is the quiescence node it hands over to: counted there, once.
    ++nodes_entered;
    if (Is_Repetition(ply)) {
        if (pv_node) PV_From_Path(0, ply);
        return 0;
    }

    const u64 node_key = board->hash_key;
    const u8 remaining = (u8)(depth - ply);
    if (!pv_node) {
        i32 stored;
        if (Hash_Probe_Score<Side>(node_key, alpha, beta, remaining, &stored)) return stored;

        if (remaining < FUTILITY_DEPTH && !under_null && !in_check) {
            // The material balance alone must clear the bound before Evaluate is paid for.
            const i32 margin = futility_margin[remaining];
            const i32 material = (i32)board->value_white_material - (i32)board->value_black_material;
            if constexpr (Side == WHITE) {
                if (material - margin >= beta) {
                    i32 s = Static_Score(board);
                    if (s >= beta + margin) return s;
                }
            } else {
                if (material + margin <= alpha) {
                    i32 s = Static_Score(board);
                    if (s <= alpha - margin) return s;
                }
            }
        }
    }

    i32 null_result = Null_Move<Side>(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null,
                                      (u8)(ply + 1), node_key);
    if (null_result != NULL_NOT_TRIED) return null_result;
    // Stopped during the null move or its verification: no move of this node is counted.
    if (stop_search) return 0;

    T_Move_List list;
    T_Move joined[3];
    u8 joined_count;
    bool waiting = Order_Moves<Side>(board, &list, ply, node_key, joined, &joined_count);

    i32 best = Side == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    u8 best_index = 0, narrow_index = 0;
    bool narrowed = false, legal = false;
    T_PV line;
    T_Undo undo;
    for (u8 i = 0;; ++i) {
        if (i == list.end_list) {
            if (!waiting) break;
            Add_Waiting_Moves<Side>(board, &list, joined, joined_count);
            waiting = false;
            if (i == list.end_list) break;
        }
        Make_Move<Side>(&i, &undo, list.move, board);
        // The child probes its slot first thing: start loading it now, while
        // the legality and check tests run.
        const u64 child_key = Key_Update<Side>(node_key, list.move[i], board, &undo);
        __builtin_prefetch(Hash_Slot(child_key));
        if (King_Check<Side>(board)) {
            Unmake_Move<Side>(&i, &undo, list.move, board);
            continue;
        }
        ++nodes_search;
        legal = true;
        if (pv_node) PV_Path_Set(i, ply, &list);
        board->hash_key = path_keys[ply + 1] = child_key;

        u8 child_depth = depth, gives_check;
        Check_Extension<Opp>(board, depth, &child_depth, &gives_check);
        const u8 kind = Move_Kind(list.move[i]);
        const u8 child_ply = (u8)(ply + 1);
        const i32 zero_alpha = Zero_Alpha<Side>(alpha, beta), zero_beta = Zero_Beta<Side>(alpha, beta);
        i32 r;
        if (pv_node) {
            if (i == 0) {
                r = Search<Opp>(board, alpha, beta, child_depth, child_ply, kind, 1, gives_check, under_null);
            } else {
                r = Search<Opp>(board, zero_alpha, zero_beta, child_depth, child_ply, kind, 0, gives_check, under_null);
                if (Beats_Bound<Side>(r, alpha, beta))
                    r = Search<Opp>(board, alpha, beta, child_depth, child_ply, kind, 1, gives_check, under_null);
            }
        } else {
            // Late quiet moves are first tried one ply shallower.
            bool full = true;
            if (i > list.end_captures + 2 && !gives_check && !in_check && remaining >= REDUCTION_DEPTH) {
                r = Search<Opp>(board, zero_alpha, zero_beta, (u8)(child_depth - 1), child_ply, kind, 0, 0, under_null);
                full = Beats_Bound<Side>(r, alpha, beta);
            }
            if (full) r = Search<Opp>(board, zero_alpha, zero_beta, child_depth, child_ply, kind, 0, gives_check, under_null);
        }
        Unmake_Move<Side>(&i, &undo, list.move, board);
        board->hash_key = node_key;
        // A result cut short by the stop is worthless: keep it out of the table.
        if (stop_search) return 0;

        if (!Better<Side>(r, best)) continue;
        best = r;
        best_index = i;
        if (!Beats_Bound<Side>(r, alpha, beta)) continue;
        if (Side == WHITE ? r >= beta : r <= alpha) {
            const T_Move move = list.move[i];
            if (kind != MOVE_CAPTURE && move != killer_1[ply]) {
                killer_2[ply] = killer_1[ply];
                killer_1[ply] = move;
            }
            Hash_Save(i, node_key, &list, r, BOUND_CUT, ply, depth);
            return r;
        }
        if constexpr (Side == WHITE) alpha = r; else beta = r;
        narrow_index = i;
        narrowed = true;
        if (pv_node) PV_Save(&line);
    }

    if (!legal) {
        i32 score = King_Check<Side>(board) ? Mated_Score<Side>(ply) : 0;
        if (pv_node) PV_From_Path(score, ply);
        return score;
    }
    if (narrowed) {
        if (pv_node) PV_Restore(&line);
        Hash_Save(narrow_index, node_key, &list, Side == WHITE ? alpha : beta, BOUND_EXACT, ply, depth);
        return best;
    }
    Hash_Save(best_index, node_key, &list, best, BOUND_ALL, ply, depth);
    return best;
}

}  // namespace

i32 Search_White(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                 u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null) {
    return Search_Node<WHITE>(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null);
}
i32 Search_Black(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                 u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null) {
    return Search_Node<BLACK>(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null);
}
