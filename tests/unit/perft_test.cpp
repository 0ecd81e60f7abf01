// perft, the proof of move generation: the leaf counts of the legal move
// tree of the standard positions against their published values, of
// Fischer random chess positions against stockfish's, and the same counts
// for the colour-swapped twin of every position.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/test_boards.h"
#include "tests/unit/tree_walk.h"

namespace {

// Depths are taken as deep as their published count stays below this, so
// that the whole file runs in seconds, also in a sanitized build.
constexpr u64 LEAF_LIMIT = 5000000;
constexpr u64 TWIN_LEAF_LIMIT = 1000000;

struct T_Perft_Case {
    std::string fen;
    std::vector<u64> counts;  // counts[d - 1] for depth d
};

std::vector<T_Perft_Case> Read_Perft_File(const char* name = "perft.epd") {
    std::vector<T_Perft_Case> cases;
    std::ifstream file(std::string(TEST_DATA_DIR "/") + name);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        T_Perft_Case c;
        size_t cut = line.find(';');
        c.fen = line.substr(0, cut);
        std::istringstream fields(line.substr(cut));
        for (std::string tag; fields >> tag;) {
            u64 count;
            fields >> count;
            c.counts.push_back(count);
        }
        cases.push_back(c);
    }
    return cases;
}

// The deepest depth whose count is within the limit.
int Depth_Within(const T_Perft_Case& c, u64 limit) {
    int depth = 0;
    while (depth < (int)c.counts.size() && c.counts[depth] <= limit) ++depth;
    return depth;
}

TEST(Perft, StandardPositionsGiveThePublishedCounts) {
    std::vector<T_Perft_Case> cases = Read_Perft_File();
    ASSERT_EQ(cases.size(), 7u) << "tests/data/perft.epd not found or incomplete";
    for (const T_Perft_Case& c : cases) {
        T_Bitboard board = Board_From_Fen(c.fen);
        int depth = Depth_Within(c, LEAF_LIMIT);
        ASSERT_GE(depth, 3) << c.fen;
        for (int d = 1; d <= depth; ++d)
            EXPECT_EQ(Walk_Legal_Tree<false>(&board, d), c.counts[d - 1]) << c.fen << " depth " << d;
    }
}

TEST(Perft, ColourSwappedTwinsGiveTheSameCounts) {
    for (const T_Perft_Case& c : Read_Perft_File()) {
        T_Bitboard twin = Mirror_Board(Board_From_Fen(c.fen));
        int depth = Depth_Within(c, TWIN_LEAF_LIMIT);
        EXPECT_EQ(Walk_Legal_Tree<false>(&twin, depth), c.counts[depth - 1]) << "twin of " << c.fen << " depth " << depth;
    }
}

// Fischer random chess: the positions are read with its castling fields.
class Perft_Chess960 : public testing::Test {
protected:
    void SetUp() override { chess960 = 1; }
    void TearDown() override { chess960 = 0; }
};

TEST_F(Perft_Chess960, PositionsGiveTheCountsOfStockfish) {
    std::vector<T_Perft_Case> cases = Read_Perft_File("perft960.epd");
    ASSERT_EQ(cases.size(), 17u) << "tests/data/perft960.epd not found or incomplete";
    for (const T_Perft_Case& c : cases) {
        T_Bitboard board = Board_From_Fen(c.fen);
        ASSERT_TRUE(board.castling_Q | board.castling_K | board.castling_q | board.castling_k) << c.fen;
        int depth = Depth_Within(c, LEAF_LIMIT);
        ASSERT_GE(depth, 4) << c.fen;
        for (int d = 1; d <= depth; ++d)
            EXPECT_EQ(Walk_Legal_Tree<false>(&board, d), c.counts[d - 1]) << c.fen << " depth " << d;
        T_Bitboard twin = Mirror_Board(board);
        depth = Depth_Within(c, TWIN_LEAF_LIMIT);
        EXPECT_EQ(Walk_Legal_Tree<false>(&twin, depth), c.counts[depth - 1]) << "twin of " << c.fen << " depth " << depth;
    }
}

// Along the trees, make then unmake restores every byte and the key after
// each move agrees with the key from scratch, castling of both wings made.
TEST_F(Perft_Chess960, MakeUnmakeAndKeysHoldAlongTheTrees) {
    u32 seen[2] = {0, 0};
    for (const T_Perft_Case& c : Read_Perft_File("perft960.epd")) {
        T_Bitboard board = Board_From_Fen(c.fen);
        Walk_Legal_Tree<true>(&board, 3, seen);
        T_Bitboard twin = Mirror_Board(board);
        Walk_Legal_Tree<true>(&twin, 3, seen);
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(seen[side] >> MOVE_CASTLING_QUEEN & 1) << "side " << side;
        EXPECT_TRUE(seen[side] >> MOVE_CASTLING_KING & 1) << "side " << side;
    }
}

}  // namespace
