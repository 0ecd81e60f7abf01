// The table's sizing, the Hash option and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "hash/hash.h"
#include "io/io.h"
#include "protocol/uci.h"

namespace {

// Checks how a size in megabytes becomes an entry count, how that size is read from a setoption
// line, and how the global table is resized, cleared and freed. The last two tests share the
// globals hash_table and hash_mask, where the mask is the entry count less one, so each allocates
// or frees the table before it measures anything.
TEST(HashMemory, SizesToThePowerOfTwoBelowWhatFits) {
    struct {
        u16 megabytes;
        u64 entries;
    } cases[] = {{1, 32768}, {2, 65536}, {16, 524288}, {64, 2097152}, {1024, 33554432}, {3, 131072}};
    // The counts fit entries of more than 16 and at most 24 bytes. At 24 bytes, 3 MB holds exactly
    // 131072 and keeps them all, while 2 MB holds 87381 and drops to 65536.
    for (const auto& c : cases) EXPECT_EQ(Hash_Entries_For(c.megabytes), c.entries) << c.megabytes;
}

TEST(HashMemory, OptionValueIsTheNumberAfterHashValueInAnyCase) {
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
        {"setoption name hash value 16", 16},
        {"setoption  name   HASH   value 12", 12},
        {"setoption name Hash Size value 16", 0},
        {"setoption name Threads value 16", 0},
        {"setoption value 16 name Hash", 0},
    };
    for (const auto& c : cases) {
        const char* value;
        // A line that does not set this option yields 0 here, just as value text without a number
        // does. Larger numbers keep their low 16 bits: 65537 leaves 1 and -1 leaves 65535.
        const u16 megabytes = Setoption_Value(c.line, "Hash", &value) ? Hash_Option_Value(value) : 0;
        EXPECT_EQ(megabytes, c.megabytes) << c.line;
    }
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
    // Without the upper limit, 2000 MB would give 67108864 entries; the mask must show the count
    // for 1024 MB instead.
    ASSERT_TRUE(Hash_Resize(2000));
    EXPECT_EQ(hash_mask, 33554431u);
    Hash_Free();
    EXPECT_EQ(hash_table, nullptr);
    Hash_Clear();  // without a table: nothing to do, and no fault
}

// The table's size after each session: uci sets up a 1 MB table when there
// is none, and keeps the size of one that exists.
TEST(HashMemory, UciKeepsTheSizeOfATableThatExists) {
    struct {
        std::vector<const char*> lines;
        u64 entries;
    } cases[] = {
        {{"uci"}, 32768},
        {{"setoption name Hash value 8", "uci"}, 262144},
        {{"uci", "setoption name Hash value 2", "uci"}, 65536},
        {{"go depth 0", "uci"}, 32768},
    };
    static T_Bitboard board;
    Output_To(OUTPUT_DISCARD);
    for (const auto& c : cases) {
        // Otherwise the table of the previous session would survive and uci would keep its size.
        Hash_Free();
        for (const char* line : c.lines) EXPECT_EQ(Dispatch_Command(&board, line), -1) << line;
        EXPECT_EQ(hash_mask + 1, c.entries) << c.lines.front();
    }
    Output_To(OUTPUT_STDOUT);
}

}  // namespace
