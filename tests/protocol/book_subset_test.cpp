// The book_subset tool on Debian's book: the book it writes opens, is sorted
// by key, and holds for each of its keys exactly the source's entries of
// that key heavy enough to follow, in the source's order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book/book.h"
#include "tests/protocol/engine_process.h"

namespace {

// Runs the book_subset program at two ply depths and compares the file it writes with the source
// book. The written file is decoded here independently of the book module, while the source
// entries come from Book_Entries. That call takes no book argument, so the source has to be the
// book opened last before the comparison.
constexpr char DEBIAN_BOOK[] = "/usr/share/games/gnuchess/book.bin";
constexpr u16 MIN_WEIGHT = 20;

std::vector<T_Book_Entry> Read_Book(const std::string& path) {
    std::vector<T_Book_Entry> entries;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return entries;
    // A tail shorter than 16 bytes ends the loop and is dropped.
    for (unsigned char b[16]; fread(b, 16, 1, file) == 1;) {
        // Fields are big-endian: bytes 0x00 0x14 at offsets 10 and 11 give weight 20.
        T_Book_Entry e = {0, (u16)(b[8] << 8 | b[9]), (u16)(b[10] << 8 | b[11]),
                          (u32)b[12] << 24 | (u32)b[13] << 16 | (u32)b[14] << 8 | b[15]};
        for (int i = 0; i < 8; ++i) e.key = e.key << 8 | b[i];
        entries.push_back(e);
    }
    fclose(file);
    return entries;
}

bool Same(const T_Book_Entry& a, const T_Book_Entry& b) {
    return a.key == b.key && a.move == b.move && a.weight == b.weight && a.learn == b.learn;
}

TEST(BookSubset, WritesTheFollowedEntriesOfTheSource) {
    if (FILE* file = fopen(DEBIAN_BOOK, "rb")) fclose(file);
    else GTEST_SKIP() << DEBIAN_BOOK << " is missing: install the Debian package gnuchess-book";
    // The process id keeps test processes running at once from overwriting each other's file.
    const std::string out = ::testing::TempDir() + "book_subset_" + std::to_string(getpid()) + ".bin";
    T_Bitboard start{};
    Position_Command(&start, "position startpos");
    const u64 start_key = Polyglot_Key(&start);

    for (const char* plies : {"1", "6"}) {
        SCOPED_TRACE(plies);
        const T_Run_Result run = Run_Program({Tool_Path("book_subset"), DEBIAN_BOOK, plies, std::to_string(MIN_WEIGHT), out}, "");
        ASSERT_EQ(run.exit_status, 0) << run.output;
        const std::vector<T_Book_Entry> written = Read_Book(out);
        EXPECT_EQ(run.output, std::to_string(written.size()) + " entries, " + std::to_string(16 * written.size()) + " bytes\n");
        EXPECT_EQ(Book_Open(out.c_str()), nullptr);

        ASSERT_EQ(Book_Open(DEBIAN_BOOK), nullptr);
        size_t keys = 0;
        // Each pass consumes one key's run of entries; the inner loop advances i, so keys counts
        // distinct keys.
        for (size_t i = 0; i < written.size(); ++keys) {
            const size_t first = i;
            T_Book_Entry source[BOOK_MAX_MOVES];
            const u16 n = Book_Entries(written[i].key, source, BOOK_MAX_MOVES);
            for (u16 j = 0; j < n; ++j) {
                // A weight of 20 is kept, 19 is skipped.
                if (source[j].weight < MIN_WEIGHT) continue;
                ASSERT_LT(i, written.size());
                EXPECT_TRUE(Same(written[i++], source[j])) << "entry " << i;
            }
            // Without progress the outer loop would never end, so a key with no matching source
            // entry stops the test here.
            ASSERT_GT(i, first) << "entry " << i + 1 << " is not in the source";
            // Strictly greater also catches surplus entries left under the same key.
            ASSERT_TRUE(i == written.size() || written[i].key > written[i - 1].key) << "entry " << i + 1;
        }
        // An empty result would skip the loop above unchecked and make written[0] invalid.
        ASSERT_FALSE(written.empty());
        if (plies[0] == '1') {
            EXPECT_EQ(keys, 1u);
            EXPECT_EQ(written[0].key, start_key);
        } else {
            EXPECT_GT(keys, 100u);
        }
    }
    Book_Close();
    remove(out.c_str());
}

}  // namespace
