// Null-move pruning: before a zero-window node generates its moves, let the
// side to move pass; if the opponent still cannot reach the node's bound at a
// depth reduced by four plies, the node is cut (at larger depths only after a
// reduced search of the node itself confirms it).
#include "search/search.h"

namespace {

template <int Side>
i32 Null_Move(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply, u8 previous_kind, u8 pv_node,
              u8 in_check, u8 under_null, u8 child_ply, u64 node_key) {
    if (!null_move_enabled || under_null || depth <= 4 || depth - ply < 2 || pv_node ||
        previous_kind == MOVE_CAPTURE || in_check)
        return NULL_NOT_TRIED;

    // The null move: the side changes, the en-passant chance is gone.
    const u8 passage_yes = board->taking_passage_yes;
    const u8 passage_x = board->taking_passage_x;
    const u8 passage_y = board->taking_passage_y;
    const u8 colour = board->colour_move;
    if (passage_yes) board->hash_key ^= Passage_Key(passage_x, passage_y);
    board->hash_key ^= KEY_SIDE;
    board->taking_passage_yes = board->taking_passage_x = board->taking_passage_y = 0;
    board->colour_move = colour == 0 ? 1 : 0;
    // The first node of the null-move search tests repetition against this slot.
    path_keys[child_ply] = board->hash_key;

    // Nodes of the null-move search itself are not counted.
    const u64 nodes_saved = nodes_null_start = nodes_search;
    i32 r;
    if constexpr (Side == WHITE)
        r = Search_Black(board, alpha, alpha + 1, depth - 4, child_ply, previous_kind, 0, 0, 1);
    else
        r = Search_White(board, beta - 1, beta, depth - 4, child_ply, previous_kind, 0, 0, 1);
    nodes_search = nodes_saved;
    nodes_null_start = NO_NULL_SEARCH;

    board->taking_passage_yes = passage_yes;
    board->taking_passage_x = passage_x;
    board->taking_passage_y = passage_y;
    board->hash_key = node_key;
    board->colour_move = colour;

    const i32 bound = Side == WHITE ? beta : alpha;
    if (Better<Side>(bound, r)) return NULL_NOT_TRIED;
    if (depth - ply < 6) return bound;

    // Verification: the node itself, five plies shallower, with no null moves inside.
    i32 v;
    if constexpr (Side == WHITE)
        v = Search_White(board, beta - 1, beta, depth - 5, ply, previous_kind, 0, 0, 1);
    else
        v = Search_Black(board, alpha, alpha + 1, depth - 5, ply, previous_kind, 0, 0, 1);
    return Better<Side>(bound, v) ? NULL_NOT_TRIED : bound;
}

}  // namespace

i32 Null_Move_White(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply, u8 previous_kind, u8 pv_node,
                    u8 in_check, u8 under_null, u8 child_ply, u64 node_key) {
    return Null_Move<WHITE>(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null,
                            child_ply, node_key);
}

i32 Null_Move_Black(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply, u8 previous_kind, u8 pv_node,
                    u8 in_check, u8 under_null, u8 child_ply, u64 node_key) {
    return Null_Move<BLACK>(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null,
                            child_ply, node_key);
}
