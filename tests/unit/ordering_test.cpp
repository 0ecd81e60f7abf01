// Move ordering: the exchange sort of the capture part, the killers brought
// forward behind the best capture, and the hash move put first.
#include <gtest/gtest.h>

#include <vector>

#include "hash/hash.h"
#include "search/search.h"

namespace {

// Move number n (1 to 255) is written in the from and to squares of the
// word; its score is 10 n, so the tests see moves and scores travel together.
T_Move Move_Number(int n) { return Move_Word(0, MOVE_QUIET, (u32)(n & 63), (u32)(n >> 6), PAWN); }
int Number_Of(T_Move move) { return From_Square(move) | To_Square(move) << 6; }

void Fill(T_Move_List* list, const std::vector<int>& numbers, u8 captures) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        list->move[i] = Move_Number(numbers[i]);
        list->sort_score[i] = 10 * numbers[i];
    }
    list->end_captures = captures;
    list->end_list = (u8)numbers.size();
}

std::vector<int> Numbers(const T_Move_List& list) {
    std::vector<int> numbers;
    for (u8 i = 0; i < list.end_list; ++i) {
        numbers.push_back(Number_Of(list.move[i]));
        EXPECT_EQ(list.sort_score[i], 10 * numbers.back()) << "score left its move at position " << (int)i;
    }
    return numbers;
}

TEST(Ordering, ExchangeSortOfTheCapturePartOnly) {
    T_Move_List list;
    const int moves[] = {1, 2, 3, 4, 5, 6};
    const i32 scores[] = {5, 9, 9, 34, 100, 200};  // the last two are quiet moves
    for (int i = 0; i < 6; ++i) {
        list.move[i] = Move_Number(moves[i]);
        list.sort_score[i] = scores[i];
    }
    list.end_captures = 4;
    list.end_list = 6;
    Sort_Captures(&list);
    const i32 sorted_scores[] = {34, 9, 9, 5, 100, 200};
    // Not stable: the two 9s come out in the opposite order.
    const int sorted_moves[] = {4, 3, 2, 1, 5, 6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.sort_score[i], sorted_scores[i]) << i;
        EXPECT_EQ(Number_Of(list.move[i]), sorted_moves[i]) << i;
    }
}

TEST(Ordering, EmptyCapturePartSortsNothing) {
    T_Move_List list;
    Fill(&list, {3, 1, 2}, 0);
    Sort_Captures(&list);
    EXPECT_EQ(Numbers(list), (std::vector<int>{3, 1, 2}));
}

// Killers_To_Front for the ply, then (when a move is stored) the hash move.
struct T_Order_Case {
    const char* name;
    std::vector<int> list;
    u8 captures;
    u8 start;
    int killer_1, killer_2;  // 0: a cleared slot
    int hash_move;           // 0: no stored move
    std::vector<int> expected;
};

const T_Order_Case order_cases[] = {
    {"no captures: killers first", {1, 2, 3, 4, 5, 6}, 0, 0, 4, 6, 0, {4, 6, 1, 2, 3, 5}},
    {"no captures: hash move before both killers", {1, 2, 3, 4, 5, 6}, 0, 0, 4, 6, 5, {5, 4, 6, 1, 2, 3}},
    {"captures: killers behind the best capture", {1, 2, 3, 11, 12, 13, 14}, 3, 1, 13, 12, 0, {1, 13, 12, 2, 3, 11, 14}},
    {"captures: hash move, best capture, killers, rest", {1, 2, 3, 11, 12, 13, 14}, 3, 1, 13, 12, 14, {14, 1, 13, 12, 2, 3, 11}},
    {"killer_1 absent: killer_2 still goes behind start", {1, 2, 3, 4}, 0, 0, 9, 3, 0, {1, 3, 2, 4}},
    {"killer_2 absent", {1, 2, 3, 4}, 0, 0, 3, 9, 0, {3, 1, 2, 4}},
    {"cleared killers change nothing", {1, 2, 3, 4}, 0, 0, 0, 0, 0, {1, 2, 3, 4}},
    {"a killer before start stays there", {1, 2, 3, 11}, 3, 1, 1, 11, 0, {1, 2, 11, 3}},
    {"killer_2 already at start is not looked for there", {1, 2, 3, 4}, 0, 0, 9, 1, 0, {1, 2, 3, 4}},
    {"killer that is also the hash move comes once, first", {1, 2, 3, 4}, 0, 0, 3, 4, 3, {3, 4, 1, 2}},
    {"hash move not in the list changes nothing", {1, 2, 3, 4}, 0, 0, 0, 0, 9, {1, 2, 3, 4}},
    {"hash move already first", {1, 2, 3, 4}, 0, 0, 0, 0, 1, {1, 2, 3, 4}},
    {"hash move last of a full list", {}, 0, 0, 0, 0, 255, {}},
};

class Ordering_Table : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Hash_Allocate()); }
    void TearDown() override {
        Hash_Free();
        killer_1[PLY] = killer_2[PLY] = 0;
    }
    static constexpr u8 PLY = 7;
};

TEST_F(Ordering_Table, KillersThenHashMove) {
    for (T_Order_Case c : order_cases) {
        if (c.list.empty()) {  // the full list of 255 entries
            for (int n = 1; n <= 255; ++n) c.list.push_back(n);
            c.expected.push_back(255);
            for (int n = 1; n <= 254; ++n) c.expected.push_back(n);
        }
        T_Move_List list;
        Fill(&list, c.list, c.captures);
        killer_1[PLY] = c.killer_1 ? Move_Number(c.killer_1) : 0;
        killer_2[PLY] = c.killer_2 ? Move_Number(c.killer_2) : 0;
        Killers_To_Front(&list, PLY, c.start);
        if (c.hash_move) {
            const u64 slot = 77;
            hash_table[slot].lock_move = 1;
            hash_table[slot].move = Move_Number(c.hash_move);
            Hash_Move_To_Front(&list, slot);
        }
        EXPECT_EQ(Numbers(list), c.expected) << c.name;
        EXPECT_EQ(list.end_list, c.expected.size()) << c.name;
        EXPECT_EQ(list.end_captures, c.captures) << c.name;
    }
}

// A stored move is put first even where its score half is too shallow to
// decide the node.
TEST_F(Ordering_Table, ShallowEntryStillOrdersItsMove) {
    const u64 key = 0x5555aaaa00000000ULL | 321;
    T_Move_List list;
    Fill(&list, {1, 2, 3}, 0);
    hash_age = 1;
    Hash_Save(2, key, &list, 10, BOUND_ALL, 2, 2 + 4);
    i32 score = 0;
    EXPECT_FALSE(Hash_Probe_Score_White(key, 40, 41, 5, &score));
    ASSERT_EQ(Hash_Slot(key)->lock_move, Hash_Lock(key));
    Hash_Move_To_Front(&list, key & hash_mask);
    EXPECT_EQ(Numbers(list), (std::vector<int>{3, 1, 2}));
    hash_age = 0;
}

}  // namespace
