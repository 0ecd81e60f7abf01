// Side-generic names for the White/Black routine pairs that the search
// calls, so that each search routine is written once as a template on the
// side to move. Every dispatcher is resolved at compile time; make, unmake,
// the generators, the king test and the key update come inline from their
// own headers.
#pragma once

#include "eval/eval.h"
#include "hash/hash.h"
#include "movegen/generate.h"
#include "position/key_update.h"
#include "position/make_move.h"
#include "search/search.h"

template <int Side> inline constexpr int OPPONENT = Side == WHITE ? BLACK : WHITE;

template <int Side> inline bool Hash_Probe_Score(u64 key, i32 alpha, i32 beta, u8 remaining_depth, i32* score) {
    if constexpr (Side == WHITE) return Hash_Probe_Score_White(key, alpha, beta, remaining_depth, score);
    else return Hash_Probe_Score_Black(key, alpha, beta, remaining_depth, score);
}
template <int Side> inline i32 Null_Move(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply, u8 previous_kind,
                                         u8 pv_node, u8 in_check, u8 under_null, u8 child_ply, u64 node_key) {
    if constexpr (Side == WHITE)
        return Null_Move_White(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null, child_ply, node_key);
    else
        return Null_Move_Black(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null, child_ply, node_key);
}
template <int Side> inline i32 Search(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                                      u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null) {
    if constexpr (Side == WHITE) return Search_White(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null);
    else return Search_Black(board, alpha, beta, depth, ply, previous_kind, pv_node, in_check, under_null);
}
template <int Side> inline i32 Quiescence(T_Bitboard* board, i32 alpha, i32 beta, u8 ply, u8 pv_node) {
    if constexpr (Side == WHITE) return Quiescence_White(board, alpha, beta, ply, pv_node);
    else return Quiescence_Black(board, alpha, beta, ply, pv_node);
}

// The score of Side being mated at this ply, from White's point of view.
template <int Side> constexpr i32 Mated_Score(int ply) {
    return Side == WHITE ? 1000 * ply - SCORE_MATE : SCORE_MATE - 1000 * ply;
}

// The static score: the material balance plus the positional evaluation,
// and at a level the drive against a bare king.
inline i32 Static_Score(const T_Bitboard* board) {
    const i32 score = (i32)board->value_white_material - (i32)board->value_black_material + Evaluate(board);
    return drive_bare_king ? score + Bare_King_Drive(board) : score;
}
