// The table's sizing, the Hash option and clearing.
#include <gtest/gtest.h>

#include "hash/hash.h"

namespace {

TEST(HashMemory, SizesToThePowerOfTwoBelowWhatFits) {
    struct {
        u16 megabytes;
        u64 entries;
    } cases[] = {{1, 32768}, {2, 65536}, {16, 524288}, {64, 2097152}, {1024, 33554432}, {3, 131072}};
    for (const auto& c : cases) EXPECT_EQ(Hash_Entries_For(c.megabytes), c.entries) << c.megabytes;
}

TEST(HashMemory, OptionValueIsTheNumberAfterHashValue) {
    struct {
        const char* line;
        u16 megabytes;  // as the command loop takes it, in 16 bits
    } cases[] = {
        {"setoption name Hash value 64", 64},
        {"setoption name Hash value   32 MB", 32},
        {"setoption name Hash value +8", 8},
        {"setoption name Hash value", 0},
        {"setoption name Hash value x", 0},
        {"setoption name Hash", 0},
        {"setoption name Clear Hash", 0},
        {"setoption name Hash value 65536", 0},
        {"setoption name Hash value 65537", 1},
        {"setoption name Hash value -1", 65535},
        {"setoption name Hash value 99999999999999999999999", 65535},
    };
    for (const auto& c : cases) EXPECT_EQ((u16)Hash_Option_Value(c.line), c.megabytes) << c.line;
}

TEST(HashMemory, ResizeClampsAndClearEmptiesEveryLock) {
    ASSERT_TRUE(Hash_Allocate());
    EXPECT_EQ(hash_mask, 32767u);
    for (u64 i = 0; i <= hash_mask; ++i) hash_table[i].lock_move = hash_table[i].lock_score = 7;
    Hash_Clear();
    for (u64 i = 0; i <= hash_mask; ++i) ASSERT_EQ(hash_table[i].lock_move | hash_table[i].lock_score, 0u);

    ASSERT_TRUE(Hash_Resize(64));
    EXPECT_EQ(hash_mask, 2097151u);
    ASSERT_TRUE(Hash_Resize(0));
    EXPECT_EQ(hash_mask, 32767u);
    ASSERT_TRUE(Hash_Resize(2000));
    EXPECT_EQ(hash_mask, 33554431u);
    Hash_Free();
    EXPECT_EQ(hash_table, nullptr);
    Hash_Clear();  // without a table: nothing to do, and no fault
}

}  // namespace
