// Writing search results into the table and reading stored scores back. The
// move half and the score half of a slot are replaced by separate rules, so
// one slot may hold the move of one position and the score of another.
#include "hash/hash.h"

#include "search/search.h"

void Hash_Save(u8 index, u64 key, const T_Move_List* list, i32 score, u8 flag, u8 ply, u8 depth) {
    T_Hash_Entry* e = Hash_Slot(key);
    const u32 lock = Hash_Lock(key);
    const u8 stored_depth = (u8)(depth - ply);

    // A move from an earlier search is always replaceable.
    if (e->lock_move == 0 || e->age_move != hash_age || stored_depth >= e->depth_move) {
        e->lock_move = lock;
        e->move = list->move[index];
        e->depth_move = stored_depth;
        e->age_move = hash_age;
    }
    // A score only once it is two searches old; the ages are compared as
    // plain integers, without wrap-around.
    if (e->lock_score == 0 || (int)hash_age > (int)e->age_score + 1 || stored_depth >= e->depth_score) {
        e->lock_score = lock;
        e->score = score;
        e->flag_score = flag;
        e->depth_score = stored_depth;
        e->age_score = hash_age;
    }
}

namespace {

// The bound kinds are relative to the side to move: for White a cut score is
// a lower bound and the others are upper bounds, for Black the reverse. An
// exact score is used only as an upper (White) or lower (Black) bound.
template <int Side> bool Hash_Probe_Score(u64 key, i32 alpha, i32 beta, u8 remaining_depth, i32* score) {
    const T_Hash_Entry* e = Hash_Slot(key);
    if (e->lock_score != Hash_Lock(key) || e->depth_score < remaining_depth) return false;
    const i32 stored = e->score;
    if (stored == NULL_NOT_TRIED) return false;
    bool decides;
    if constexpr (Side == WHITE)
        decides = e->flag_score == BOUND_CUT ? stored >= beta : stored < alpha;
    else
        decides = e->flag_score == BOUND_CUT ? stored <= alpha : stored > beta;
    if (decides) *score = stored;
    return decides;
}

}  // namespace

bool Hash_Probe_Score_White(u64 key, i32 alpha, i32 beta, u8 remaining_depth, i32* score) {
    return Hash_Probe_Score<WHITE>(key, alpha, beta, remaining_depth, score);
}
bool Hash_Probe_Score_Black(u64 key, i32 alpha, i32 beta, u8 remaining_depth, i32* score) {
    return Hash_Probe_Score<BLACK>(key, alpha, beta, remaining_depth, score);
}
