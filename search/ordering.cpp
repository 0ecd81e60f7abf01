// Move ordering of a freshly generated list: the capture part sorted by the
// generator's scores, the two killers of the ply and the stored hash move
// brought forward. Quiet moves are never scored.
#include "hash/hash.h"
#include "search/search.h"

T_Move killer_1[MAX_PLY + 1];
T_Move killer_2[MAX_PLY + 1];

namespace {

// Position of move among positions start .. end_list - 1, or end_list. The
// move is written into the stale slot at end_list first, so the scan needs
// no bound test; 0 (an empty killer slot) is never in a list, and an empty
// range (start at or past end_list) holds nothing.
u8 Find_Move(T_Move_List* list, T_Move move, u8 start) {
    if (!move || start >= list->end_list) return list->end_list;
    list->move[list->end_list] = move;
    u8 i = start;
    while (list->move[i] != move) ++i;
    return i;
}

// Puts the entry at position from at position to (to <= from), shifting the
// entries between up by one; move and score travel together.
void Move_Entry_To(T_Move_List* list, u8 from, u8 to) {
    const T_Move move = list->move[from];
    const i32 score = list->sort_score[from];
    for (u8 i = from; i > to; --i) {
        list->move[i] = list->move[i - 1];
        list->sort_score[i] = list->sort_score[i - 1];
    }
    list->move[to] = move;
    list->sort_score[to] = score;
}

// Brings move, when it stands at start or later, to position start.
void Bring_To(T_Move_List* list, T_Move move, u8 start) {
    const u8 i = Find_Move(list, move, start);
    if (i < list->end_list) Move_Entry_To(list, i, start);
}

}  // namespace

// The exchange sort, with the entry at position i held in registers while
// it is compared with (and exchanged against) every later entry: the same
// exchanges in the same order, without a reload after every store. Each
// exchange is a selection rather than a branch: which way a comparison of
// capture scores goes cannot be predicted.
void Sort_Captures(T_Move_List* list) {
    const u8 n = list->end_captures;
    T_Move* moves = list->move;
    i32* scores = list->sort_score;
    for (u8 i = 0; i + 1 < n; ++i) {
        T_Move move = moves[i];
        i32 score = scores[i];
        for (u8 j = i + 1; j < n; ++j) {
            const T_Move other_move = moves[j];
            const i32 other_score = scores[j];
            const bool exchange = score < other_score;
            moves[j] = exchange ? move : other_move;
            scores[j] = exchange ? score : other_score;
            move = exchange ? other_move : move;
            score = exchange ? other_score : score;
        }
        moves[i] = move;
        scores[i] = score;
    }
}

void Killers_To_Front(T_Move_List* list, u8 ply, u8 start) {
    Bring_To(list, killer_1[ply], start);
    Bring_To(list, killer_2[ply], start + 1);
}

void Hash_Move_To_Front(T_Move_List* list, u64 slot_index) {
    Bring_To(list, hash_table[slot_index].move, 0);
}
