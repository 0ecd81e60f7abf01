// The table's store and probe rules: two halves, each with its own
// replacement rule, and the score probe of a zero-window node.
#include <gtest/gtest.h>

#include "hash/hash.h"
#include "search/search.h"

namespace {

// Drives Hash_Save and the two score probes against one slot of a real table. The fixture
// allocates and empties the table, and its Store helper sets the global hash_age before saving,
// because the entry takes its age from there. One case table covers replacement, where the move
// half and the score half are judged separately; the other covers probing, where side, bound,
// depth and lock decide whether a stored score is used.
constexpr u32 SLOT = 1234;
// The low 32 bits hold the slot number, so the mask of 32767 gives index 1234. The high 32 bits
// become the lock that tells apart positions sharing a slot.
constexpr u64 KEY = 0x9e3779b900000000ULL | SLOT;
constexpr u64 OTHER_KEY = 0x7f4a7c1500000000ULL | SLOT;  // same slot, other position
// Not zero, so that storing the end ply instead of the difference would show: with d = 6 the save
// gets plies 3 and 9 and must store 6.
constexpr u8 PLY = 3;

class Hash_Store : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Hash_Allocate());
        Hash_Clear();
        list.move[0] = Move_Word(0, MOVE_QUIET, 12, 28, PAWN);
        list.move[1] = Move_Word(0, MOVE_QUIET, 6, 21, KNIGHT);
        list.end_captures = 0;
        list.end_list = 2;
    }
    void TearDown() override {
        Hash_Free();
        // The age is global and would otherwise carry over into the next test.
        hash_age = 0;
    }
    // Stores move index with remaining depth d at the given age.
    void Store(u8 age, u64 key, u8 index, i32 score, u8 flag, u8 d) {
        hash_age = age;
        Hash_Save(index, key, &list, score, flag, PLY, (u8)(PLY + d));
    }
    const T_Hash_Entry& Entry() const { return hash_table[SLOT]; }
    T_Move_List list;
};

TEST_F(Hash_Store, EmptySlotTakesBothHalvesAndMateScoresAsTheyAre) {
    Store(4, KEY, 1, SCORE_MATE - 3000, BOUND_CUT, 6);
    const T_Hash_Entry& e = Entry();
    EXPECT_EQ(e.lock_move, (u32)(KEY >> 32));
    EXPECT_EQ(e.move, list.move[1]);
    EXPECT_EQ(e.depth_move, 6);
    EXPECT_EQ(e.age_move, 4);
    EXPECT_EQ(e.lock_score, (u32)(KEY >> 32));
    EXPECT_EQ(e.score, SCORE_MATE - 3000);
    EXPECT_EQ(e.flag_score, BOUND_CUT);
    EXPECT_EQ(e.depth_score, 6);
    EXPECT_EQ(e.age_score, 4);
}

// A first store, then a second one into the same slot: which halves does
// the second replace?
struct T_Replace_Case {
    const char* name;
    u8 first_age, first_depth;
    u8 second_age, second_depth;
    bool other_position;
    bool move_replaced, score_replaced;
};

// The rows fit these rules. Within one search, both halves yield to equal or greater depth. In a
// search of another age a shallower store still takes the move half, but takes the score half only
// if its age is more than one above the old: 7 to 9 does it, 250 to 1 does not, though counting
// round 256 would make that 7 searches later.
const T_Replace_Case replace_cases[] = {
    {"shallower in the same search", 7, 5, 7, 4, false, false, false},
    {"equal depth", 7, 5, 7, 5, false, true, true},
    {"deeper", 7, 5, 7, 6, false, true, true},
    {"shallower in the next search", 7, 9, 8, 1, false, true, false},
    {"shallower two searches later", 7, 9, 9, 1, false, true, true},
    {"shallower far later", 7, 9, 200, 0, false, true, true},
    {"ages compared without wrap", 250, 9, 1, 1, false, true, false},
    {"after the age restarts", 251, 9, 2, 1, false, true, false},
    {"other position, shallower", 7, 5, 7, 4, true, false, false},
    {"other position, deeper", 7, 5, 7, 6, true, true, true},
    {"other position, next search", 7, 9, 8, 1, true, true, false},
};

TEST_F(Hash_Store, EachHalfByItsOwnRule) {
    for (const T_Replace_Case& c : replace_cases) {
        Hash_Clear();
        Store(c.first_age, KEY, 0, 35, BOUND_EXACT, c.first_depth);
        const u64 second_key = c.other_position ? OTHER_KEY : KEY;
        // Move, score and flag all differ from the first store, so they show which store won even
        // where age and depth are equal.
        Store(c.second_age, second_key, 1, -80, BOUND_ALL, c.second_depth);

        const T_Hash_Entry& e = Entry();
        const bool move_new = c.move_replaced, score_new = c.score_replaced;
        EXPECT_EQ(e.lock_move, (u32)((move_new ? second_key : KEY) >> 32)) << c.name;
        EXPECT_EQ(e.move, list.move[move_new ? 1 : 0]) << c.name;
        EXPECT_EQ(e.depth_move, move_new ? c.second_depth : c.first_depth) << c.name;
        EXPECT_EQ(e.age_move, move_new ? c.second_age : c.first_age) << c.name;
        EXPECT_EQ(e.lock_score, (u32)((score_new ? second_key : KEY) >> 32)) << c.name;
        EXPECT_EQ(e.score, score_new ? -80 : 35) << c.name;
        EXPECT_EQ(e.flag_score, score_new ? BOUND_ALL : BOUND_EXACT) << c.name;
        EXPECT_EQ(e.depth_score, score_new ? c.second_depth : c.first_depth) << c.name;
        EXPECT_EQ(e.age_score, score_new ? c.second_age : c.first_age) << c.name;
    }
}

// The score probe of a zero-window node (alpha 40, beta 41 unless given).
struct T_Probe_Case {
    const char* name;
    u8 side;
    u8 flag;
    i32 stored;
    u8 stored_depth, remaining_depth;
    bool decides;
};

// For the window 40 to 41, White accepts a cut score from 41 up, or an exact or all score from 39
// down; 40 itself is not below alpha. Black mirrors this with cut from 40 down, and exact or all
// from 42 up. The stored depth must also reach the remaining depth: 9 serves 5, 4 does not.
const T_Probe_Case probe_cases[] = {
    {"White: cut at beta", WHITE, BOUND_CUT, 41, 5, 5, true},
    {"White: cut below beta", WHITE, BOUND_CUT, 40, 5, 5, false},
    {"White: exact at beta is only an upper bound", WHITE, BOUND_EXACT, 41, 5, 5, false},
    {"White: exact below alpha", WHITE, BOUND_EXACT, 39, 5, 5, true},
    {"White: all at alpha", WHITE, BOUND_ALL, 40, 5, 5, false},
    {"White: all below alpha", WHITE, BOUND_ALL, 39, 5, 5, true},
    {"White: deeper entry serves", WHITE, BOUND_ALL, 39, 9, 5, true},
    {"White: one ply too shallow", WHITE, BOUND_ALL, 39, 4, 5, false},
    {"White: null-move marker never decides", WHITE, BOUND_ALL, NULL_NOT_TRIED, 5, 5, false},
    {"Black: cut at alpha", BLACK, BOUND_CUT, 40, 5, 5, true},
    {"Black: cut above alpha", BLACK, BOUND_CUT, 41, 5, 5, false},
    {"Black: exact at alpha is only a lower bound", BLACK, BOUND_EXACT, 40, 5, 5, false},
    {"Black: exact above beta", BLACK, BOUND_EXACT, 42, 5, 5, true},
    {"Black: all at beta", BLACK, BOUND_ALL, 41, 5, 5, false},
    {"Black: all above beta", BLACK, BOUND_ALL, 42, 5, 5, true},
    {"Black: one ply too shallow", BLACK, BOUND_CUT, 40, 4, 5, false},
    {"Black: null-move marker never decides", BLACK, BOUND_CUT, NULL_NOT_TRIED, 5, 5, false},
};

bool Probe(u8 side, u64 key, u8 remaining_depth, i32* score) {
    return side == WHITE ? Hash_Probe_Score_White(key, 40, 41, remaining_depth, score)
                         : Hash_Probe_Score_Black(key, 40, 41, remaining_depth, score);
}

TEST_F(Hash_Store, ScoreProbeOfAZeroWindowNode) {
    for (const T_Probe_Case& c : probe_cases) {
        Hash_Clear();
        Store(3, KEY, 0, c.stored, c.flag, c.stored_depth);
        hash_age = 9;  // age is not looked at when reading
        // No row stores this value, so a probe that refuses but still writes the score is caught.
        i32 score = 12345;
        EXPECT_EQ(Probe(c.side, KEY, c.remaining_depth, &score), c.decides) << c.name;
        EXPECT_EQ(score, c.decides ? c.stored : 12345) << c.name;
        // Same slot but another lock: this must be refused even in rows where the entry decides
        // for its own key.
        EXPECT_FALSE(Probe(c.side, OTHER_KEY, c.remaining_depth, &score)) << c.name << " (other position)";
    }
}

}  // namespace
