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

template <int Side>
i32 Search_Node(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null) {
    constexpr int Opp = OPPONENT<Side>;
    if (stop_search) return 0;
    Check_Cap();
    // The deepest ply whose children's slots still fit the ply-indexed arrays.
    if (ply >= MAX_PLY) {
        i32 s = Static_Score(board);
        if (pv_node) PV_From_Path(s, ply);
        return s;
    }
    if (ply >= depth) {
        Poll_Input();
        return Quiescence<Side>(board, alpha, beta, ply, pv_node);
    }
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

    T_Move_List list;
    Generate_Captures<Side>(board, &list);
    Generate_Moves<Side>(board, &list);
    Sort_Captures(&list);
    Killers_To_Front(&list, ply, list.end_captures > 0 && list.sort_score[0] >= 0 ? 1 : 0);
    if (Hash_Slot(node_key)->lock_move == Hash_Lock(node_key)) Hash_Move_To_Front(&list, node_key & hash_mask);

    i32 best = Side == WHITE ? -SCORE_INFINITE : SCORE_INFINITE;
    u8 best_index = 0, narrow_index = 0;
    bool narrowed = false, legal = false;
    T_PV line;
    T_Undo undo;
    for (u8 i = 0; i < list.end_list; ++i) {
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
