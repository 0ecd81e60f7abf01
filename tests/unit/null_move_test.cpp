// Null-move pruning: when it is tried, what it leaves behind (board, key,
// node count, the path slot of the null position), and how deep it searches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hash/hash.h"
#include "protocol/uci.h"
#include "search/search.h"
#include "tests/unit/test_boards.h"

namespace {

// White far ahead, with an en-passant chance; the mirrored board is Black's.
const char* const AHEAD_FEN = "4k3/8/8/3pP3/8/8/8/QR2K2R w - d6 0 1";

struct T_Node {
    u8 depth, ply, previous_kind, pv_node, in_check, under_null;
};

// A node on the side to move of board, with its zero window just around 0:
// White must reach 1, Black must get to -1.
i32 Null_Move_At(T_Bitboard* board, const T_Node& node) {
    if (board->colour_move == WHITE)
        return Null_Move_White(board, 0, 1, node.depth, node.ply, node.previous_kind, node.pv_node, node.in_check,
                               node.under_null, (u8)(node.ply + 1), board->hash_key);
    return Null_Move_Black(board, -1, 0, node.depth, node.ply, node.previous_kind, node.pv_node, node.in_check,
                           node.under_null, (u8)(node.ply + 1), board->hash_key);
}

i32 Cut_Score(const T_Bitboard& board) { return board.colour_move == WHITE ? 1 : -1; }

class NullMove : public testing::Test {
protected:
    void SetUp() override {
        Zobrist_Init();
        ASSERT_TRUE(Hash_Allocate());
        Hash_Clear();
        boards[0] = Board_From_Fen(AHEAD_FEN);
        boards[1] = Mirror_Board(boards[0]);
    }
    // The search globals as a fresh iteration has them.
    void Fresh_Search() {
        null_move_enabled = 1;
        stop_search = 0;
        nodes_entered = 0;
        nodes_search = 0;
        for (int i = 0; i <= MAX_PLY; ++i) {
            path_keys[i] = (u64)i;
            killer_1[i] = killer_2[i] = 0;
        }
    }
    T_Bitboard boards[2];
};

TEST_F(NullMove, NotTriedLeavesEverythingAlone) {
    const T_Node tried = {9, 3, MOVE_QUIET, 0, 0, 0};
    struct {
        const char* why;
        T_Node node;
        u8 enabled;
    } cases[] = {
        {"switched off", tried, 0},
        {"inside a null-move search", {9, 3, MOVE_QUIET, 0, 0, 1}, 1},
        {"at a PV node", {9, 3, MOVE_QUIET, 1, 0, 0}, 1},
        {"in check", {9, 3, MOVE_QUIET, 0, 1, 0}, 1},
        {"after a plain capture", {9, 3, MOVE_CAPTURE, 0, 0, 0}, 1},
        {"nominal depth 4", {4, 0, MOVE_QUIET, 0, 0, 0}, 1},
        {"nominal depth 3", {3, 1, MOVE_QUIET, 0, 0, 0}, 1},
        {"remaining depth 1", {9, 8, MOVE_QUIET, 0, 0, 0}, 1},
        {"remaining depth 1 at nominal depth 5", {5, 4, MOVE_QUIET, 0, 0, 0}, 1},
    };
    for (T_Bitboard& board : boards) {
        for (const auto& c : cases) {
            Fresh_Search();
            null_move_enabled = c.enabled;
            const T_Bitboard before = board;
            EXPECT_EQ(Null_Move_At(&board, c.node), NULL_NOT_TRIED) << c.why;
            EXPECT_EQ(memcmp(&before, &board, sizeof(board)), 0) << c.why;
            EXPECT_EQ(nodes_search, 0u) << c.why;
            EXPECT_EQ(nodes_entered, 0u) << c.why;  // no search ran
            EXPECT_EQ(path_keys[c.node.ply + 1], (u64)(c.node.ply + 1)) << c.why;
        }
    }
}

TEST_F(NullMove, TriedAfterEveryOtherMoveKind) {
    const u8 kinds[] = {MOVE_QUIET, MOVE_CASTLING_QUEEN, MOVE_CASTLING_KING, MOVE_TAKING_PASSAGE,
                        MOVE_PROMOTION_QUEEN, MOVE_CAPTURE_PROMOTION_KNIGHT, MOVE_CAPTURE_PROMOTION_QUEEN};
    for (T_Bitboard& board : boards) {
        for (u8 kind : kinds) {
            Fresh_Search();
            EXPECT_EQ(Null_Move_At(&board, {5, 0, kind, 0, 0, 0}), Cut_Score(board)) << "kind " << (int)kind;
        }
    }
}

TEST_F(NullMove, ShallowCutSearchesTheNullPositionOnly) {
    // Nominal depth 5 at ply 3: the null-move search is called with depth 1 at
    // ply 4, which is its horizon (straight into the quiescence search);
    // remaining depth 2 is below 6, so no verification follows.
    for (T_Bitboard& board : boards) {
        Fresh_Search();
        const T_Bitboard before = board;
        EXPECT_EQ(Null_Move_At(&board, {5, 3, MOVE_QUIET, 0, 0, 0}), Cut_Score(board));
        EXPECT_EQ(memcmp(&before, &board, sizeof(board)), 0);
        EXPECT_GT(nodes_entered, 0u);
        EXPECT_EQ(nodes_search, 0u);
        // The null position: the other side to move and no en-passant part.
        const u64 null_key = before.hash_key ^ KEY_SIDE ^
                             Passage_Key(before.taking_passage_x, before.taking_passage_y);
        ASSERT_TRUE(before.taking_passage_yes);
        EXPECT_EQ(path_keys[4], null_key);
        T_Bitboard null_board = before;
        null_board.colour_move ^= 1;
        null_board.taking_passage_yes = null_board.taking_passage_x = null_board.taking_passage_y = 0;
        Start_Position_Key(&null_board);
        EXPECT_EQ(null_board.hash_key, null_key);
    }
}

TEST_F(NullMove, NodesOfTheNullSearchAreNotCountedButTheVerificationsAre) {
    struct {
        T_Node node;
        bool verified;
    } cases[] = {
        {{8, 3, MOVE_QUIET, 0, 0, 0}, false},  // remaining 5: the cut stands unverified
        {{9, 3, MOVE_QUIET, 0, 0, 0}, true},   // remaining 6: verified at depth 4, ply 3
        {{12, 5, MOVE_QUIET, 0, 0, 0}, true},
    };
    for (T_Bitboard& board : boards) {
        for (const auto& c : cases) {
            Fresh_Search();
            Hash_Clear();
            const T_Bitboard before = board;
            EXPECT_EQ(Null_Move_At(&board, c.node), Cut_Score(board));
            EXPECT_EQ(memcmp(&before, &board, sizeof(board)), 0);
            EXPECT_EQ(nodes_search > 0, c.verified) << "depth " << (int)c.node.depth << " ply " << (int)c.node.ply;
            EXPECT_GT(nodes_entered, 0u);  // the null-move search itself did run
        }
    }
}

TEST_F(NullMove, VerificationCountsWhatASearchOfTheNodeCounts) {
    // The verification is the node itself at depth - 5 and the same ply,
    // with null moves switched off inside (under_null 1).
    for (T_Bitboard& board : boards) {
        Fresh_Search();
        Hash_Clear();
        Null_Move_At(&board, {9, 3, MOVE_QUIET, 0, 0, 0});
        const u64 verified_nodes = nodes_search;

        Fresh_Search();
        Hash_Clear();
        path_keys[3] = board.hash_key;
        if (board.colour_move == WHITE)
            Search_White(&board, 0, 1, 4, 3, MOVE_QUIET, 0, 0, 1);
        else
            Search_Black(&board, -1, 0, 4, 3, MOVE_QUIET, 0, 0, 1);
        EXPECT_EQ(verified_nodes, nodes_search);
    }
}

TEST_F(NullMove, VerificationKeepsAZugzwangFromBeingCut) {
    // White to move must give up the h-pawn; passing would keep it.
    T_Bitboard zugzwang[2];
    zugzwang[0] = Board_From_Fen("8/5k2/5p1P/7K/8/8/8/8 w - - 0 1");
    zugzwang[1] = Mirror_Board(zugzwang[0]);
    for (T_Bitboard& board : zugzwang) {
        Fresh_Search();
        EXPECT_EQ(Null_Move_At(&board, {10, 5, MOVE_QUIET, 0, 0, 0}), Cut_Score(board));  // unverified
        Fresh_Search();
        Hash_Clear();
        const T_Bitboard before = board;
        EXPECT_EQ(Null_Move_At(&board, {12, 3, MOVE_QUIET, 0, 0, 0}), NULL_NOT_TRIED);
        EXPECT_EQ(memcmp(&before, &board, sizeof(board)), 0);
    }
}

}  // namespace
