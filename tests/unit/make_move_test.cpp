// Make and unmake, the incremental key, the moves-list reader and the
// unsearchable-position test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io/io.h"
#include "tests/unit/test_boards.h"
#include "tests/unit/tree_walk.h"

namespace {

u8 Square(const char* name) { return (u8)((name[1] - '1') * 8 + (name[0] - 'a')); }

// The index of the generated move with these squares and kind.
u8 Index_Of(const T_Bitboard& b, T_Move_List* list, const char* squares, u8 kind) {
    if (b.colour_move == WHITE) {
        Generate_Captures_White(&b, list);
        Generate_Moves_White(&b, list);
    } else {
        Generate_Captures_Black(&b, list);
        Generate_Moves_Black(&b, list);
    }
    for (u8 i = 0; i < list->end_list; ++i)
        if (From_Square(list->move[i]) == Square(squares) && To_Square(list->move[i]) == Square(squares + 2) &&
            Move_Kind(list->move[i]) == kind)
            return i;
    ADD_FAILURE() << squares << " of kind " << (int)kind << " not generated";
    return 0;
}

// Makes the move; the record must then equal the expected FEN (keys aside,
// as make leaves hash_key alone), unmake must restore it byte for byte.
struct T_Make_Case {
    const char* fen;
    const char* move;
    u8 kind;
    const char* after;  // FEN after the move, with the en-passant field as make writes it
    T_Undo undo;
};

class Make_Unmake : public testing::Test {
protected:
    static void SetUpTestSuite() { Zobrist_Init(); }
};

TEST_F(Make_Unmake, EveryKindChangesExactlyWhatItShould) {
    T_Make_Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", MOVE_QUIET,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e7e5", MOVE_QUIET,
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", {1, 4, 2, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", MOVE_QUIET, "r3k2r/8/8/8/8/8/8/R4K1R b kq - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1b1", MOVE_QUIET, "r3k2r/8/8/8/8/8/8/1R2K2R b Kkq - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8g8", MOVE_QUIET, "r3k1r1/8/8/8/8/8/8/R3K2R w KQq - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        // Rook takes rook in the corner: both king-side rights fall.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", MOVE_CAPTURE, "r3k2R/8/8/8/8/8/8/R3K3 b Qq - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", MOVE_CAPTURE, "4k2r/8/8/8/8/8/8/r3K2R w Kk - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", MOVE_CASTLING_KING, "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", MOVE_CASTLING_QUEEN, "r3k2r/8/8/8/8/8/8/2KR3R b kq - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", MOVE_CASTLING_KING, "r4rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", MOVE_CASTLING_QUEEN, "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 0 1", {0, 0, 0, 1, 1, 1, 1}},
        // En passant for both sides: the pawn beside the target disappears.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MOVE_TAKING_PASSAGE, "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1", {1, 3, 5, 0, 0, 0, 0}},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "d4e3", MOVE_TAKING_PASSAGE,
         "rnbqkbnr/ppp1pppp/8/8/8/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1", {1, 4, 2, 1, 1, 1, 1}},
        // Promotions: a capture of the rook on a8 takes Black's queen-side right.
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7a8", MOVE_CAPTURE_PROMOTION_QUEEN, "Q3k3/8/8/8/8/8/8/4K3 b - - 0 1", {0, 0, 0, 0, 0, 1, 0}},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7b8", MOVE_PROMOTION_KNIGHT, "rN2k3/8/8/8/8/8/8/4K3 b q - 0 1", {0, 0, 0, 0, 0, 1, 0}},
        {"4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2b1", MOVE_CAPTURE_PROMOTION_BISHOP, "4k3/8/8/8/8/8/8/1b2K3 w - - 0 1", {0, 0, 0, 0, 0, 0, 0}},
        {"4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2a1", MOVE_PROMOTION_ROOK, "4k3/8/8/8/8/8/8/rR2K3 w - - 0 1", {0, 0, 0, 0, 0, 0, 0}},
        // A move into check is made like any other; only the check test tells.
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1d1", MOVE_QUIET, "4k3/8/8/8/8/8/8/r2K4 b - - 0 1", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const T_Make_Case& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen), start;
        memcpy(&start, &b, sizeof(b));
        T_Move_List list;
        u8 index = Index_Of(b, &list, c.move, c.kind);
        T_Undo undo;
        memset(&undo, 0x5a, sizeof(undo));
        bool white = b.colour_move == WHITE;
        if (white) Make_Move_White(&index, &undo, list.move, &b);
        else Make_Move_Black(&index, &undo, list.move, &b);

        EXPECT_EQ(memcmp(&undo, &c.undo, sizeof(undo)), 0) << c.fen << " " << c.move;
        T_Bitboard expected = Board_From_Fen(c.after);
        // The FEN reader drops what make keeps: stale en-passant squares.
        if (!expected.taking_passage_yes) {
            expected.taking_passage_x = b.taking_passage_x;
            expected.taking_passage_y = b.taking_passage_y;
        }
        expected.hash_key = b.hash_key;
        EXPECT_EQ(memcmp(&b, &expected, sizeof(b)), 0) << c.fen << " " << c.move;

        if (white) Unmake_Move_White(&index, &undo, list.move, &b);
        else Unmake_Move_Black(&index, &undo, list.move, &b);
        EXPECT_EQ(memcmp(&b, &start, sizeof(b)), 0) << c.fen << " " << c.move << " unmade";
    }
}

TEST_F(Make_Unmake, MaterialFollowsCapturesAndPromotions) {
    struct {
        const char* fen;
        const char* move;
        u8 kind;
        int white_change, black_change;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", MOVE_CAPTURE, 0, -600},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7a8", MOVE_CAPTURE_PROMOTION_QUEEN, 1100, -600},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7b8", MOVE_PROMOTION_ROOK, 500, 0},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7b8", MOVE_PROMOTION_BISHOP, 300, 0},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7a8", MOVE_CAPTURE_PROMOTION_KNIGHT, 300, -600},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "d4e3", MOVE_TAKING_PASSAGE, -100, 0},
        {"4k3/8/8/8/8/8/p7/1Q2K3 b - - 0 1", "a2b1", MOVE_CAPTURE_PROMOTION_QUEEN, -1200, 1100},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        u16 white = b.value_white_material, black = b.value_black_material;
        T_Move_List list;
        u8 index = Index_Of(b, &list, c.move, c.kind);
        T_Undo undo;
        if (b.colour_move == WHITE) Make_Move_White(&index, &undo, list.move, &b);
        else Make_Move_Black(&index, &undo, list.move, &b);
        EXPECT_EQ(b.value_white_material - white, c.white_change) << c.fen << " " << c.move;
        EXPECT_EQ(b.value_black_material - black, c.black_change) << c.fen << " " << c.move;
    }
}

TEST_F(Make_Unmake, CapturingAKnightInTheCornerKeepsTheRight) {
    // The right is trusted as it stands; only a captured rook takes it.
    T_Bitboard b = Board_From_Fen("n3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    b.castling_q = 1;
    T_Move_List list;
    u8 index = Index_Of(b, &list, "b7a8", MOVE_CAPTURE_PROMOTION_QUEEN);
    T_Undo undo;
    Make_Move_White(&index, &undo, list.move, &b);
    EXPECT_EQ(b.castling_q, 1);
}

// Positions whose trees hold castling of both kinds for both sides, en
// passant for both sides and every promotion kind, with and without capture.
const char* const ROUND_TRIP_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
};

// Along the whole tree, make then unmake restores every byte, and the key
// after each move agrees with the key from scratch; the colour-swapped twin
// of each position too.
TEST_F(Make_Unmake, RoundTripAlongPerftTrees) {
    u32 seen[2] = {0, 0};
    for (const char* fen : ROUND_TRIP_FENS) {
        T_Bitboard b = Board_From_Fen(fen);
        Walk_Legal_Tree<true>(&b, 3, seen);
        T_Bitboard twin = Mirror_Board(b);
        Walk_Legal_Tree<true>(&twin, 3, seen);
    }
    const u8 kinds[] = {MOVE_QUIET, MOVE_CAPTURE, MOVE_CASTLING_QUEEN, MOVE_CASTLING_KING, MOVE_TAKING_PASSAGE,
                        MOVE_PROMOTION_KNIGHT, MOVE_PROMOTION_BISHOP, MOVE_PROMOTION_ROOK, MOVE_PROMOTION_QUEEN,
                        MOVE_CAPTURE_PROMOTION_KNIGHT, MOVE_CAPTURE_PROMOTION_BISHOP, MOVE_CAPTURE_PROMOTION_ROOK,
                        MOVE_CAPTURE_PROMOTION_QUEEN};
    for (int side = 0; side < 2; ++side)
        for (u8 kind : kinds) EXPECT_TRUE(seen[side] >> kind & 1) << "side " << side << " never made kind " << (int)kind;
}

// ---- The moves-list reader ----------------------------------------------------

class Moves_List : public testing::Test {
protected:
    void SetUp() override {
        Output_To(OUTPUT_MEMORY);
        Output_Clear();
    }
    void TearDown() override { Output_To(OUTPUT_STDOUT); }
};

TEST_F(Moves_List, MatchesTheTextAgainstTheGeneratedMoves) {
    const char* warning = "WARNING ! moves error\n";
    struct {
        const char* fen;
        const char* squares;  // four characters, zeros allowed
        char promotion;
        const char* after;    // null: rejected, the record unchanged
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 0,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e5", 0, nullptr},
        // A move for the side not to move.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "d2d4", 0, nullptr},
        // Castling is the generated castling entry, rook and all.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 0, "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 0, "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "e1g1", 0, nullptr},
        {"r3kr2/8/8/8/8/8/8/R3K2R w KQq - 0 1", "e1g1", 0, nullptr},
        // The promotion letter picks the piece; none means the queen.
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 'q', "k3Q3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 'r', "k3R3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 'b', "k3B3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 'n', "k3N3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 0, "k3Q3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 'k', nullptr},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 'Q', nullptr},
        {"k2r4/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8", 'n', "k2N4/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2b1", 'b', "4k3/8/8/8/8/8/8/1b2K3 w - - 0 1"},
        // After a move that is no promotion, q is ignored and r, b, n reject it.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 'q',
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 'n', nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", 'r', nullptr},
        // The last entry of a list with a letter must not reach past it.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1f2", 'n', nullptr},
        // En passant: the pawn beside the target disappears.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0, "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
        // Texts that name no square.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e9", 0, nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "i2i4", 0, nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "E2E4", 0, nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2\0\0", 0, nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e0e4", 0, nullptr},
        // A kingless position still takes its moves.
        {"8/8/8/8/8/8/4P3/8 w - - 0 1", "e2e3", 0, "8/8/8/8/8/4P3/8/8 b - - 0 1"},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen), start;
        memcpy(&start, &b, sizeof(b));
        Output_Clear();
        bool made = Apply_Move_Text(&b, c.squares, c.promotion);
        std::string label = std::string(c.fen) + " " + std::string(c.squares, 4) + (c.promotion ? std::string(1, c.promotion) : "");
        EXPECT_EQ(made, c.after != nullptr) << label;
        EXPECT_STREQ(Output_Captured(), c.after ? "" : warning) << label;
        T_Bitboard expected = c.after ? Board_From_Fen(c.after) : start;
        if (!expected.taking_passage_yes) {  // stale after a move, as make leaves them
            expected.taking_passage_x = b.taking_passage_x;
            expected.taking_passage_y = b.taking_passage_y;
        }
        expected.hash_key = b.hash_key;                  // the caller recomputes the key
        EXPECT_EQ(memcmp(&b, &expected, sizeof(b)), 0) << label;
    }
}

// The legal-move readers of searchmoves and of the ponder reply: only a move
// that is generated and leaves the own king safe, and the record as found.
TEST(LegalMove, TextAndWordAreLegalMovesOnly) {
    struct {
        const char* fen;
        const char* text;
        bool legal;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e5", false},  // not generated
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e1e2", false},  // blocked
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4q", true},  // read as the moves list reads it
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e", false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4qq", false},
        {"4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", "e1g1", false},  // castling out of check
        {"4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", "e1e2", true},
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", false},  // a pinned bishop
        {"4k3/4r3/8/8/8/8/4B3/4K3 b - - 0 1", "e7e2", true},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", true},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen), start;
        memcpy(&start, &b, sizeof(b));
        const T_Move move = Legal_Move_Of_Text(&b, c.text);
        EXPECT_EQ(move != 0, c.legal) << c.fen << " " << c.text;
        EXPECT_EQ(memcmp(&b, &start, sizeof(b)), 0) << c.fen << " " << c.text;
        if (move) {
            EXPECT_TRUE(Move_Is_Legal(&b, move)) << c.fen << " " << c.text;
        }
        EXPECT_EQ(memcmp(&b, &start, sizeof(b)), 0) << c.fen << " " << c.text;
    }
    // A word no generator gives, and a move of the other side.
    T_Bitboard b = Board_From_Fen("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
    EXPECT_FALSE(Move_Is_Legal(&b, 0x12345678));
    T_Bitboard black = Board_From_Fen("4k3/4r3/8/8/8/8/4B3/4K3 b - - 0 1");
    EXPECT_FALSE(Move_Is_Legal(&b, Legal_Move_Of_Text(&black, "e7e2")));
}

// ---- Positions the search cannot take -------------------------------------------

TEST(Unsearchable, NamesTheFirstReason) {
    struct {
        const char* fen;
        const char* reason;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "white has no king"},
        {"4k3/8/8/8/8/8/8/K6K w - - 0 1", "more than one white king"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "black has no king"},
        {"k6k/8/8/8/8/8/8/4K3 b - - 0 1", "more than one black king"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on the first or last rank"},
        {"4k2p/8/8/8/8/8/8/4K3 b - - 0 1", "pawn on the first or last rank"},
        // White to move while the Black king is attacked: Black's last move
        // left it so. The side to move may be in check.
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "side not to move is in check"},
        {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", nullptr},
        {"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "side not to move is in check"},
        // Eight pawns and promoted pieces at most: nine queens and the rest is
        // possible, one piece more is not (over 255 moves would not fit a list).
        {"1nbbrrqk/qqqqqqqq/n7/8/8/7N/QQQQQQQQ/NBBRR1QK w - - 0 1", nullptr},
        {"1nbbrrqk/qqqqqqqq/n7/8/8/7N/QQQQQQQQ/NBBRRQQK w - - 0 1", "impossible material for white"},
        {"knQQQQQQ/nnQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1", "impossible material for white"},
        {"4k3/pppppppp/8/8/8/8/8/RN2K3 b - - 0 1", nullptr},
        {"3nk3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", nullptr},
        {"2nnk3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", nullptr},
        {"1nnnk3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", "impossible material for black"},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        const char* reason = Position_Unsearchable(&b);
        if (c.reason) EXPECT_STREQ(reason, c.reason) << c.fen;
        else EXPECT_EQ(reason, nullptr) << c.fen << ": " << reason;
    }
}

}  // namespace
