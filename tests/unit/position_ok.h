// A from-scratch consistency check of the board record for tests: the sets
// against each other and against the mailboxes, the flags, the material sums
// and the key. Header-only, so that any test can use it.
#pragma once

#include "position/bitboard.h"

// The material sums from the piece sets, as the deepening driver recounts
// them before a search.
inline void Recount_Material(T_Bitboard* b) {
    b->value_white_material = b->value_black_material = 0;
    for (int code = 1; code <= KING; ++code) {
        b->value_white_material += (u16)(value_material[code] * Pop_Count(b->white_piece[code]));
        b->value_black_material += (u16)(value_material[code] * Pop_Count(b->black_piece[code]));
    }
}

// Null when the record is consistent, else what is wrong.
inline const char* Position_Fault(const T_Bitboard* b) {
    u64 white = 0, black = 0;
    for (int code = 1; code <= KING; ++code) {
        if ((white & b->white_piece[code]) || (black & b->black_piece[code])) return "piece sets of one colour overlap";
        white |= b->white_piece[code];
        black |= b->black_piece[code];
    }
    if (b->white_piece[0] || b->black_piece[0]) return "a piece set of code 0 is not empty";
    if (white != b->all_white_piece) return "all_white_piece is not the union of the white sets";
    if (black != b->all_black_piece) return "all_black_piece is not the union of the black sets";
    if (white & black) return "a square holds both colours";
    if (b->all_piece != (white | black)) return "all_piece is not the union of the colours";
    for (int s = 0; s < 64; ++s) {
        u8 w = b->white_name_from_coord[s], k = b->black_name_from_coord[s];
        if (w > KING || k > KING) return "a mailbox holds a code above the king";
        bool on_white = (white >> s) & 1, on_black = (black >> s) & 1;
        if ((w != 0) != on_white || (w && !((b->white_piece[w] >> s) & 1))) return "white mailbox disagrees with the sets";
        if ((k != 0) != on_black || (k && !((b->black_piece[k] >> s) & 1))) return "black mailbox disagrees with the sets";
    }
    if (b->colour_move > 1 || b->taking_passage_yes > 1) return "a flag is neither 0 nor 1";
    if (b->castling_Q > 1 || b->castling_K > 1 || b->castling_q > 1 || b->castling_k > 1) return "a castling field is neither 0 nor 1";
    const bool rooks_home = (!b->castling_Q || b->white_name_from_coord[b->castling_rook_Q] == ROOK) &&
                            (!b->castling_K || b->white_name_from_coord[b->castling_rook_K] == ROOK) &&
                            (!b->castling_q || b->black_name_from_coord[b->castling_rook_q] == ROOK) &&
                            (!b->castling_k || b->black_name_from_coord[b->castling_rook_k] == ROOK);
    if (!rooks_home) return "a castling right stands without its rook";
    T_Bitboard scratch = *b;
    Recount_Material(&scratch);
    if (scratch.value_white_material != b->value_white_material || scratch.value_black_material != b->value_black_material)
        return "material sums differ from the recount";
    Start_Position_Key(&scratch);
    if (scratch.hash_key != b->hash_key) return "hash_key differs from the key computed from scratch";
    return nullptr;
}
