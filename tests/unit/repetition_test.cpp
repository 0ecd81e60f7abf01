// Repetition: which earlier positions a node is compared with, on the search
// path and in the game before the root, and the game history after 256 moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search.h"
#include "tests/unit/test_boards.h"

namespace {

// Distinct keys that no slot holds by accident.
u64 Key(int n) { return 0x9e3779b97f4a7c15ULL * (u64)(n + 1000); }

// Fresh histories: path slot i holds i, game slot i holds i.
void Fresh_Histories(u16 played) {
    for (int i = 0; i <= MAX_PLY; ++i) path_keys[i] = (u64)i;
    Reset_Position_Keys();
    game_ply = played;
}

TEST(Repetition, OnThePathFourOrMoreEvenPliesBack) {
    struct {
        u8 ply;
        int earlier;  // the path slot that holds the node's key
        bool repeated;
    } cases[] = {
        {4, 0, true},   // back at the root position
        {4, 2, false},  // only two plies back
        {4, 1, false}, {4, 3, false},
        {5, 1, true}, {5, 3, false}, {5, 2, false}, {5, 0, false},
        {6, 2, true}, {6, 0, true}, {6, 4, false}, {6, 1, false}, {6, 3, false},
        {9, 1, true}, {9, 5, true}, {9, 7, false},
        {100, 0, true}, {100, 96, true}, {100, 98, false}, {100, 1, false},
    };
    for (const auto& c : cases) {
        Fresh_Histories(0);
        path_keys[c.earlier] = path_keys[c.ply] = Key(7);
        EXPECT_EQ(Is_Repetition(c.ply), c.repeated) << "ply " << (int)c.ply << " against slot " << c.earlier;
    }
}

TEST(Repetition, DeepNodesIgnoreTheGame) {
    // Positions met only before the root do not count from ply 4 on.
    for (u8 ply = 4; ply <= 8; ++ply) {
        Fresh_Histories(10);
        for (int i = 0; i <= 10; ++i) game_keys[i] = Key(7);
        path_keys[ply] = Key(7);
        EXPECT_FALSE(Is_Repetition(ply)) << "ply " << (int)ply;
    }
}

TEST(Repetition, NearTheRootTheGameContinues) {
    struct {
        u8 ply;
        u16 game_ply;
        std::vector<int> compared;  // game slots compared with the node
    } cases[] = {
        {2, 10, {8, 6, 4, 2, 0}},
        {1, 10, {7, 5, 3, 1}},
        {3, 10, {9, 7, 5, 3, 1}},
        {1, 2, {}},  // g = 3 < 4: nothing to compare
        {3, 0, {}},
        {1, 3, {0}},
        {2, 2, {0}},
    };
    for (const auto& c : cases) {
        // Every slot up to the node's own index and a little beyond.
        for (int slot = 0; slot <= c.game_ply + c.ply + 2; ++slot) {
            Fresh_Histories(c.game_ply);
            // The path below ply 4 is never consulted: put the key there too.
            for (int p = 0; p < c.ply; ++p) path_keys[p] = Key(7);
            game_keys[slot] = path_keys[c.ply] = Key(7);
            bool expected = false;
            for (int s : c.compared) expected |= s == slot;
            EXPECT_EQ(Is_Repetition(c.ply), expected)
                << "ply " << (int)c.ply << ", game_ply " << c.game_ply << ", slot " << slot;
        }
    }
}

TEST(Repetition, AfterThreeHundredMovesOnlyTheLastFortyFourCount) {
    // 256 moves of king-side knight shuffles, then 44 of queen-side ones: the
    // count wraps to 44 and slots 0 .. 44 hold the keys after moves 256 .. 300,
    // while slots 45 and up still hold king-side positions from before.
    std::string line = "position startpos moves";
    const char* king_side[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    const char* queen_side[4] = {"b1c3", "b8c6", "c3b1", "c6b8"};
    for (int m = 0; m < 256; ++m) line += std::string(" ") + king_side[m % 4];
    for (int m = 0; m < 44; ++m) line += std::string(" ") + queen_side[m % 4];
    Zobrist_Init();
    T_Bitboard board{};
    Position_Command(&board, line.c_str());
    ASSERT_EQ(game_ply, 44);

    const T_Bitboard start = Board_From_Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_EQ(game_keys[44], start.hash_key);
    // The root is the start position; two plies into the search:
    const u64 queen_side_after_two =
        Board_From_Fen("r1bqkbnr/pppppppp/2n5/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 0 1").hash_key;
    const u64 king_side_after_two =
        Board_From_Fen("rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1").hash_key;
    ASSERT_EQ(game_keys[42], queen_side_after_two);
    ASSERT_EQ(game_keys[46], king_side_after_two);  // left from the first pass

    for (int i = 0; i <= MAX_PLY; ++i) path_keys[i] = (u64)i;
    path_keys[2] = queen_side_after_two;
    EXPECT_TRUE(Is_Repetition(2));
    path_keys[2] = king_side_after_two;
    EXPECT_FALSE(Is_Repetition(2));
    // One ply in, Black to move after a knight move: game slots 41, 39, ... 1.
    path_keys[1] = Board_From_Fen("rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq - 1 1").hash_key;
    EXPECT_TRUE(Is_Repetition(1));
    path_keys[1] = Board_From_Fen("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1").hash_key;
    EXPECT_FALSE(Is_Repetition(1));
}

}  // namespace
