// The generators' order and sort scores, the castling attack tests and the
// king-attacked tests with their deliberate pawn-guard asymmetry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "movegen/generate.h"
#include "position/make_move.h"
#include "tests/unit/test_boards.h"

namespace {

std::string Square_Name(u8 s) { return {(char)('a' + (s & 7)), (char)('1' + (s >> 3))}; }

// Entries first .. end-1 as "from to / kind / captured / score", the score
// left out ("-") for plain quiet moves, whose score slot is never written.
std::string Render(const T_Move_List& list, int first, int end) {
    std::string text;
    for (int i = first; i < end; ++i) {
        T_Move m = list.move[i];
        if (!text.empty()) text += ' ';
        text += Square_Name(From_Square(m)) + Square_Name(To_Square(m)) + '/' + std::to_string(Move_Kind(m)) + '/' +
                std::to_string(Captured_Piece(m)) + '/' +
                (Move_Kind(m) == MOVE_QUIET ? std::string("-") : std::to_string(list.sort_score[i]));
    }
    return text;
}

void Generate_Captures_Only(const T_Bitboard& b, T_Move_List* list) {
    if (b.colour_move == WHITE) Generate_Captures_White(&b, list);
    else Generate_Captures_Black(&b, list);
}

void Generate_All(const T_Bitboard& b, T_Move_List* list) {
    Generate_Captures_Only(b, list);
    if (b.colour_move == WHITE) Generate_Moves_White(&b, list);
    else Generate_Moves_Black(&b, list);
}

// Stale slots must not leak into a new list: fill it with junk first.
T_Move_List Dirty_List() {
    T_Move_List list;
    memset(&list, 0x5a, sizeof(list));
    return list;
}

// The 32-bit build counts and scans the two halves of a set separately:
// sets with bits in one half, in the other and in both.
TEST(Tables, BitCountAndScansOverBothHalves) {
    struct {
        u64 set;
        int count;
        u8 lowest, highest;
    } cases[] = {
        {1ULL, 1, 0, 0},
        {1ULL << 63, 1, 63, 63},
        {0x0000000080000000ULL, 1, 31, 31},
        {0x0000000100000000ULL, 1, 32, 32},
        {0x0000000180000000ULL, 2, 31, 32},
        {0xFFFFFFFFFFFFFFFFULL, 64, 0, 63},
        {0xFFFF00000000FFFFULL, 32, 0, 63},
        {0x0101010101010100ULL, 7, 8, 56},
        {0x8040201008040201ULL, 8, 0, 63},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pop_Count(c.set), c.count) << std::hex << c.set;
        EXPECT_EQ(Bit_Scan_Forward(c.set), c.lowest) << std::hex << c.set;
        EXPECT_EQ(Bit_Scan_Reverse(c.set), c.highest) << std::hex << c.set;
    }
    EXPECT_EQ(Pop_Count(0), 0);
}

TEST(Generators, CapturesComeInTheirFixedOrderWithTheirScores) {
    struct {
        const char* fen;
        const char* captures;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", ""},
        // Push promotions queen first, then the capture promotions, square by square.
        {"r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         "b7b8/15/0/15 b7b8/14/0/14 b7b8/13/0/13 b7b8/12/0/12 b7a8/25/4/25 b7a8/24/4/24 b7a8/23/4/23 b7a8/22/4/22 "
         "b7c8/25/2/25 b7c8/24/2/24 b7c8/23/2/23 b7c8/22/2/22"},
        {"rnn1k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
         "b7a8/25/4/25 b7a8/24/4/24 b7a8/23/4/23 b7a8/22/4/22 b7c8/25/2/25 b7c8/24/2/24 b7c8/23/2/23 b7c8/22/2/22"},
        {"4k3/8/8/8/8/8/1p6/R1N1K3 b - - 0 1",
         "b2b1/15/0/15 b2b1/14/0/14 b2b1/13/0/13 b2b1/12/0/12 b2a1/25/4/25 b2a1/24/4/24 b2a1/23/4/23 b2a1/22/4/22 "
         "b2c1/25/2/25 b2c1/24/2/24 b2c1/23/2/23 b2c1/22/2/22"},
        // En passant, with the victim read from beside the target.
        {"4k3/8/8/6pP/8/8/8/4K3 w - g6 0 1", "h5g6/5/1/5"},
        {"4k3/8/8/Pp6/8/8/8/4K3 w - b6 0 1", "a5b6/5/1/5"},
        {"4k3/8/8/8/pP6/8/8/4K3 b - b3 0 1", "a4b3/5/1/5"},
        // The first blocker decides: the own pawn on a2 shields the rook on a8.
        {"r3k3/8/8/8/8/8/P7/R3K3 w - - 0 1", ""},
        // Victim value first, then the cheaper attacker: queen takes pawn 5,
        // king takes pawn 4 and rook 34, pawn takes queen 49.
        {"4k3/8/8/8/8/8/3p1r2/3QK3 w - - 0 1", "d1d2/2/1/5 e1d2/2/1/4 e1f2/2/4/34"},
        {"4k3/8/8/8/8/3q4/4P3/4K3 w - - 0 1", "e2d3/2/5/49"},
        // Pieces in the order pawn, knight, bishop, rook, queen, king; the
        // queen's directions N, W, S, E, NE, NW, SW, SE; an enemy king is a victim.
        {"R7/8/1k1r4/p3p3/1p1Q4/5bb1/3nnKB1/7N w - - 0 1",
         "h1g3/2/3/28 g2f3/2/3/27 a8a5/2/1/6 d4d6/2/4/35 d4b4/2/1/5 d4d2/2/2/15 d4e5/2/1/5 d4b6/2/6/55 "
         "f2e2/2/2/14 f2f3/2/3/24 f2g3/2/3/24"},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        T_Move_List list = Dirty_List();
        Generate_Captures_Only(b, &list);
        EXPECT_EQ(Render(list, 0, list.end_list), c.captures) << c.fen;
        EXPECT_EQ(list.end_captures, list.end_list) << c.fen;
    }
}

// The quiescence search narrows the capture targets to the enemy pieces
// still worth taking: captures of the pieces left out are not generated,
// those pieces still block lines (the rook on a7 stays behind the a4 pawn),
// and en passant and push promotions do not depend on the targets.
TEST(Generators, CapturesOnlyOfTheGivenTargets) {
    const T_Bitboard b = Board_From_Fen("4kb1n/r5P1/8/1q1pP3/p7/2N5/8/R1K5 w - d6 0 1");
    const char* promotions = "g7g8/15/0/15 g7g8/14/0/14 g7g8/13/0/13 g7g8/12/0/12";
    const char* minor_promotions =
        " g7f8/25/3/25 g7f8/24/3/24 g7f8/23/3/23 g7f8/22/3/22 g7h8/25/2/25 g7h8/24/2/24 g7h8/23/2/23 g7h8/22/2/22";
    const u64* black = b.black_piece;
    struct {
        u64 left_out;
        std::string captures;
    } cases[] = {
        {0, std::string("e5d6/5/1/5 ") + promotions + minor_promotions + " c3a4/2/1/8 c3b5/2/5/48 c3d5/2/1/8 a1a4/2/1/6"},
        {black[PAWN], std::string("e5d6/5/1/5 ") + promotions + minor_promotions + " c3b5/2/5/48"},
        {black[PAWN] | black[KNIGHT] | black[BISHOP] | black[ROOK], std::string("e5d6/5/1/5 ") + promotions + " c3b5/2/5/48"},
    };
    for (const auto& c : cases) {
        T_Move_List list = Dirty_List();
        Generate_Captures<WHITE>(&b, &list, b.all_black_piece & ~c.left_out);
        EXPECT_EQ(Render(list, 0, list.end_list), c.captures) << std::hex << c.left_out;
        EXPECT_EQ(list.end_captures, list.end_list);
    }
}

// The quiet-move test against the quiet generator itself, along the move
// trees of positions with every kind of quiet move and castling: each word
// the generator lists passes, and of the words listed one and two plies up
// (the killers and stored moves the search brings along) and of their
// altered twins, exactly those the generator lists here pass.
template <int Side>
void Check_Quiet_Test(T_Bitboard* b, int depth, const std::vector<T_Move>& candidates, int* checked) {
    T_Move_List list;
    Generate_Captures<Side>(b, &list);
    Generate_Moves<Side>(b, &list);
    const std::vector<T_Move> quiet(list.move + list.end_captures, list.move + list.end_list);
    auto listed = [&](T_Move m) { return std::find(quiet.begin(), quiet.end(), m) != quiet.end(); };
    for (T_Move m : quiet) EXPECT_TRUE(Quiet_Move_Generated<Side>(b, m)) << m;
    for (u8 i = 0; i < list.end_captures; ++i) EXPECT_FALSE(Quiet_Move_Generated<Side>(b, list.move[i])) << list.move[i];
    for (T_Move m : candidates) {
        // The same squares with another piece code, kind or a stray high bit.
        for (T_Move altered : {m, m ^ (1u << 24), m ^ (3u << 24), m ^ (5u << 6), m | (1u << 27), m | 1u}) {
            EXPECT_EQ(Quiet_Move_Generated<Side>(b, altered), listed(altered)) << altered;
            ++*checked;
        }
    }
    EXPECT_FALSE(Quiet_Move_Generated<Side>(b, 0));
    if (depth == 0) return;
    std::vector<T_Move> next(quiet);
    next.insert(next.end(), candidates.begin(), candidates.begin() + std::min<size_t>(candidates.size(), 40));
    T_Undo undo;
    for (u8 i = 0; i < list.end_list; ++i) {
        Make_Move<Side>(&i, &undo, list.move, b);
        if (!King_Check<Side>(b)) Check_Quiet_Test<1 - Side>(b, depth - 1, next, checked);
        Unmake_Move<Side>(&i, &undo, list.move, b);
    }
}

TEST(Generators, QuietMoveTestAgreesWithTheGenerator) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    };
    int checked = 0;
    for (const char* fen : fens) {
        T_Bitboard b = Board_From_Fen(fen);
        if (b.colour_move == WHITE) Check_Quiet_Test<WHITE>(&b, 2, {}, &checked);
        else Check_Quiet_Test<BLACK>(&b, 2, {}, &checked);
    }
    EXPECT_GT(checked, 100000);
}

TEST(Generators, EnPassantOnlyFromTheRightRankAndFile) {
    // Fields set by hand, as the FEN reader would refuse them: the pawn on e4
    // is on the wrong rank for any target, and an a-file pawn must not wrap
    // round to the h-file (a5 + 7 is h5).
    struct {
        const char* fen;
        u8 x, y;
        int entries;
    } cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 3, 5, 0},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 5, 5, 0},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 5, 4, 0},
        {"4k3/8/8/Pp6/8/8/8/4K3 w - - 0 1", 1, 5, 1},
        {"4k3/8/8/P6p/8/8/8/4K3 w - - 0 1", 7, 4, 0},
        {"4k3/8/8/6pP/8/8/8/4K3 w - - 0 1", 0, 6, 0},
        {"4k3/8/8/8/P6p/8/8/4K3 b - - 0 1", 0, 3, 0},
        {"4k3/8/8/8/p7/8/7P/4K3 b - - 0 1", 7, 1, 0},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        b.taking_passage_yes = 1;
        b.taking_passage_x = c.x;
        b.taking_passage_y = c.y;
        T_Move_List list = Dirty_List();
        Generate_Captures_Only(b, &list);
        int passages = 0;
        for (int i = 0; i < list.end_list; ++i) passages += Move_Kind(list.move[i]) == MOVE_TAKING_PASSAGE;
        EXPECT_EQ(passages, c.entries) << c.fen << " target " << (int)c.x << "," << (int)c.y;
    }
}

TEST(Generators, QuietMovesComeInTheirFixedOrder) {
    struct {
        const char* fen;
        const char* quiet;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "b1a3/1/0/- b1c3/1/0/- g1f3/1/0/- g1h3/1/0/- a2a3/1/0/- a2a4/1/0/- b2b3/1/0/- b2b4/1/0/- c2c3/1/0/- "
         "c2c4/1/0/- d2d3/1/0/- d2d4/1/0/- e2e3/1/0/- e2e4/1/0/- f2f3/1/0/- f2f4/1/0/- g2g3/1/0/- g2g4/1/0/- "
         "h2h3/1/0/- h2h4/1/0/-"},
        // Black pawns: the double push (lower square) before the single one.
        {"4k3/1p6/8/8/8/8/8/4K3 b - - 0 1",
         "e8d7/1/0/- e8e7/1/0/- e8f7/1/0/- e8d8/1/0/- e8f8/1/0/- b7b5/1/0/- b7b6/1/0/-"},
        // A pawn on the seventh rank has no quiet move: its push is a promotion.
        {"4k3/P7/8/8/8/8/8/7K w - - 0 1", "h1g1/1/0/- h1g2/1/0/- h1h2/1/0/-"},
        // Rays ascending: the rook lists north a2..a8, then east b1..h1.
        {"8/8/8/8/8/7K/1k6/R7 w - - 0 1",
         "h3g2/1/0/- h3h2/1/0/- h3g3/1/0/- h3g4/1/0/- h3h4/1/0/- a1a2/1/0/- a1a3/1/0/- a1a4/1/0/- a1a5/1/0/- "
         "a1a6/1/0/- a1a7/1/0/- a1a8/1/0/- a1b1/1/0/- a1c1/1/0/- a1d1/1/0/- a1e1/1/0/- a1f1/1/0/- a1g1/1/0/- "
         "a1h1/1/0/-"},
        // King steps, then castling (queen-side first), then the pieces
        // queen, rook, bishop, knight; west and south rays farthest first.
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         "e1d1/1/0/- e1f1/1/0/- e1d2/1/0/- e1e2/1/0/- e1f2/1/0/- e1c1/3/0/3 e1g1/4/0/4 "
         "a1a2/1/0/- a1a3/1/0/- a1a4/1/0/- a1a5/1/0/- a1a6/1/0/- a1a7/1/0/- a1a8/1/0/- a1b1/1/0/- a1c1/1/0/- "
         "a1d1/1/0/- h1h2/1/0/- h1h3/1/0/- h1h4/1/0/- h1h5/1/0/- h1h6/1/0/- h1h7/1/0/- h1h8/1/0/- h1f1/1/0/- "
         "h1g1/1/0/-"},
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
         "e8d7/1/0/- e8e7/1/0/- e8f7/1/0/- e8d8/1/0/- e8f8/1/0/- e8c8/3/0/3 e8g8/4/0/4 "
         "a8a1/1/0/- a8a2/1/0/- a8a3/1/0/- a8a4/1/0/- a8a5/1/0/- a8a6/1/0/- a8a7/1/0/- a8b8/1/0/- a8c8/1/0/- "
         "a8d8/1/0/- h8f8/1/0/- h8g8/1/0/- h8h1/1/0/- h8h2/1/0/- h8h3/1/0/- h8h4/1/0/- h8h5/1/0/- h8h6/1/0/- "
         "h8h7/1/0/-"},
        {"4k3/8/8/8/8/8/6PP/NQ1BK2R w K - 0 1",
         "e1f1/1/0/- e1d2/1/0/- e1e2/1/0/- e1f2/1/0/- e1g1/4/0/4 b1b2/1/0/- b1b3/1/0/- b1b4/1/0/- "
         "b1b5/1/0/- b1b6/1/0/- b1b7/1/0/- b1b8/1/0/- b1c1/1/0/- b1c2/1/0/- b1d3/1/0/- b1e4/1/0/- "
         "b1f5/1/0/- b1g6/1/0/- b1h7/1/0/- b1a2/1/0/- h1f1/1/0/- h1g1/1/0/- d1e2/1/0/- d1f3/1/0/- "
         "d1g4/1/0/- d1h5/1/0/- d1c2/1/0/- d1b3/1/0/- d1a4/1/0/- a1c2/1/0/- a1b3/1/0/- g2g3/1/0/- "
         "g2g4/1/0/- h2h3/1/0/- h2h4/1/0/-"},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        T_Move_List list = Dirty_List();
        Generate_All(b, &list);
        EXPECT_EQ(Render(list, list.end_captures, list.end_list), c.quiet) << c.fen;
    }
}

// Whether the quiet list holds the castling entry of this kind.
bool Has_Castling(const char* fen, u8 kind) {
    T_Bitboard b = Board_From_Fen(fen);
    T_Move_List list = Dirty_List();
    Generate_All(b, &list);
    for (int i = list.end_captures; i < list.end_list; ++i)
        if (Move_Kind(list.move[i]) == kind) return true;
    return false;
}

TEST(Generators, CastlingNeedsTheRightEmptySquaresAndNoAttack) {
    struct {
        const char* fen;
        u8 kind;
        bool listed;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", MOVE_CASTLING_KING, true},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", MOVE_CASTLING_KING, false},
        {"4k3/8/b7/8/8/8/8/4K2R w K - 0 1", MOVE_CASTLING_KING, false},   // bishop a6 covers f1
        {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", MOVE_CASTLING_KING, false},   // g1 occupied
        {"4kr2/8/8/8/8/8/8/4K2R w K - 0 1", MOVE_CASTLING_KING, false},   // rook on the f-file
        {"4k3/8/8/8/8/8/5n2/4K2R w K - 0 1", MOVE_CASTLING_KING, true},   // knight f2 covers none of e1, f1, g1
        {"4k3/8/8/8/8/4n3/8/4K2R w K - 0 1", MOVE_CASTLING_KING, false},  // knight e3 covers f1
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", MOVE_CASTLING_QUEEN, true},
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", MOVE_CASTLING_QUEEN, true},   // only b1 attacked
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", MOVE_CASTLING_QUEEN, false},  // b1 occupied
        {"2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", MOVE_CASTLING_QUEEN, false}, // c1 attacked
        {"4k3/8/8/8/8/8/4p3/R3K3 w Q - 0 1", MOVE_CASTLING_QUEEN, false}, // pawn e2 covers d1
        {"4k3/8/8/8/8/8/3k4/R3K3 w Q - 0 1", MOVE_CASTLING_QUEEN, false}, // king d2
        {"4k3/8/8/8/8/8/8/R3K2r w Q - 0 1", MOVE_CASTLING_QUEEN, false},  // rook h1 checks along the rank
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", MOVE_CASTLING_QUEEN, true},
        {"r3k3/8/8/8/8/8/8/1R2K3 b q - 0 1", MOVE_CASTLING_QUEEN, true},   // only b8 attacked
        {"r3k3/8/8/8/8/8/8/3RK3 b q - 0 1", MOVE_CASTLING_QUEEN, false},  // d8 attacked
        {"4k2r/8/8/8/8/8/8/4K3 b k - 0 1", MOVE_CASTLING_KING, true},
        {"4k2r/6P1/8/8/8/8/8/4K3 b k - 0 1", MOVE_CASTLING_KING, false},  // pawn g7 covers f8
        {"4k2r/8/8/8/8/8/8/4K1R1 b k - 0 1", MOVE_CASTLING_KING, false},  // g8 attacked
        {"4k2r/8/8/8/8/8/8/B3K3 b k - 0 1", MOVE_CASTLING_KING, true},    // a1-h8 diagonal ends on h8
        {"4k2r/8/8/8/8/8/B7/4K3 b k - 0 1", MOVE_CASTLING_KING, false},   // a2-g8 diagonal
    };
    for (const auto& c : cases) EXPECT_EQ(Has_Castling(c.fen, c.kind), c.listed) << c.fen;
}

TEST(Generators, CastlingSquareTestsNameTheAttacker) {
    struct {
        const char* fen;
        u8 square;
        u8 attacker;
    } cases[] = {
        {"3r4/8/8/8/8/8/8/8 w - - 0 1", D1, ROOK},
        {"3q4/8/8/8/8/8/8/8 w - - 0 1", D1, QUEEN},
        {"3q4/8/8/8/8/8/3P4/8 w - - 0 1", D1, 0},
        {"8/8/8/8/8/8/8/r3K3 w - - 0 1", C1, ROOK},        // west along the rank
        {"8/8/8/8/8/8/8/2K4r w - - 0 1", G1, ROOK},        // east along the rank
        {"8/8/8/8/8/5b2/8/8 w - - 0 1", C1, 0},            // not on a diagonal of c1
        {"8/8/8/8/7b/8/8/8 w - - 0 1", E1, BISHOP},
        {"8/8/8/8/8/8/8/8 w - - 0 1", E1, 0},
        {"8/8/8/8/8/5n2/8/8 w - - 0 1", G1, KNIGHT},
        {"8/8/8/8/8/8/5k2/8 w - - 0 1", G1, KING},
        {"8/8/8/8/8/8/5p2/8 w - - 0 1", G1, PAWN},
        {"8/8/8/8/8/8/6p1/8 w - - 0 1", G1, 0},            // straight ahead of g1
        {"8/3P4/8/8/8/8/8/8 w - - 0 1", C8, PAWN},
        {"8/8/8/8/8/8/8/6Q1 w - - 0 1", G8, QUEEN},
        {"8/8/8/8/8/8/B7/8 w - - 0 1", G8, BISHOP},
        {"8/8/5N2/8/8/8/8/8 w - - 0 1", E8, KNIGHT},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        u8 found = c.square < 8 ? Square_Attacked_By_Black(c.square, &b) : Square_Attacked_By_White(c.square, &b);
        EXPECT_EQ(found, c.attacker) << c.fen << " square " << (int)c.square;
    }
}

TEST(Generators, GiveTheSameListTwice) {
    T_Bitboard b = Board_From_Fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    T_Move_List first = Dirty_List(), second;
    memset(&second, 0, sizeof(second));
    Generate_All(b, &first);
    Generate_All(b, &second);
    ASSERT_EQ(first.end_list, second.end_list);
    EXPECT_EQ(first.end_captures, second.end_captures);
    EXPECT_EQ(memcmp(first.move, second.move, first.end_list * sizeof(T_Move)), 0);
    EXPECT_EQ(memcmp(first.sort_score, second.sort_score, first.end_captures * sizeof(i32)), 0);
}

TEST(KingCheck, NamesTheFirstAttackerFound) {
    struct {
        const char* fen;
        u8 white, black;  // King_Check_White, King_Check_Black
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
        {"4q3/8/8/8/8/8/8/4K3 w - - 0 1", QUEEN, 0},
        {"4q3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, 0},
        {"4q3/8/8/8/8/8/4n3/4K3 w - - 0 1", 0, 0},  // the knight is the nearest blocker
        {"8/8/8/8/8/3n4/8/4K3 w - - 0 1", KNIGHT, 0},
        {"8/8/8/8/8/8/3p4/4K3 w - - 0 1", PAWN, 0},
        {"8/8/8/8/8/8/5p2/4K3 w - - 0 1", PAWN, 0},
        {"8/8/8/8/8/8/4p3/4K3 w - - 0 1", 0, 0},    // a pawn straight ahead does not attack
        {"8/8/8/8/8/8/4k3/4K3 w - - 0 1", KING, KING},
        {"8/8/8/8/8/8/8/r3K3 w - - 0 1", ROOK, 0},
        {"8/8/8/8/8/8/8/4K2r w - - 0 1", ROOK, 0},
        {"8/8/8/b7/8/8/8/4K3 w - - 0 1", BISHOP, 0},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0},      // Black has no king: no answer for it
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", 0, 0},      // White has no king
        // Straight lines come before the diagonals.
        {"4k3/8/8/1B6/8/8/8/4R2K w - - 0 1", 0, ROOK},
        {"4k3/8/8/1B6/8/8/8/7K w - - 0 1", 0, BISHOP},
        {"4k3/8/8/8/8/8/8/4Q2K w - - 0 1", 0, QUEEN},
        // The nearest blocker of the king's own colour ends the line.
        {"4k3/8/8/8/4b3/8/8/4R2K w - - 0 1", BISHOP, 0},
        // No wrap round the board edge for pawns.
        {"8/8/8/8/K6p/8/8/7k w - - 0 1", 0, 0},
        {"8/8/8/P6k/8/8/8/K7 w - - 0 1", 0, 0},
        {"8/8/8/8/8/1p6/K7/7k w - - 0 1", PAWN, 0},
        {"7k/6P1/8/8/8/8/8/K7 w - - 0 1", 0, PAWN},
        // The Black test's pawn guard: from g2 up a pawn on rank 1 is seen,
        // below g2 it is not.
        {"8/8/8/8/8/8/6k1/K6P w - - 0 1", 0, PAWN},
        {"8/8/8/8/8/8/2k5/KP6 w - - 0 1", 0, 0},
        {"8/8/8/8/8/8/2k5/K2P4 w - - 0 1", 0, 0},
        {"8/8/8/8/8/8/7k/K5P1 w - - 0 1", 0, PAWN},
        // The White test looks for pawns wherever the king stands below rank
        // 8, so a pawn on rank 8 is seen.
        {"8/K7/1p6/8/8/8/8/7k w - - 0 1", 0, 0},
        {"1p6/K7/8/8/8/8/8/7k w - - 0 1", PAWN, 0},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        EXPECT_EQ(King_Check_White(&b), c.white) << c.fen;
        EXPECT_EQ(King_Check_Black(&b), c.black) << c.fen;
    }
}

TEST(KingCheck, ExtensionDeepensOnlyWhenInCheck) {
    struct {
        const char* fen;
        bool black_side;
        u8 in_check, child_depth;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4R2K b - - 0 1", true, 1, 6},
        {"4k3/8/8/8/8/8/8/3R3K b - - 0 1", true, 0, 99},
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", false, 1, 6},
        {"4k3/8/8/8/8/8/8/1r2K3 w - - 0 1", false, 1, 6},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, 0, 99},
    };
    for (const auto& c : cases) {
        T_Bitboard b = Board_From_Fen(c.fen);
        u8 child_depth = 99, in_check = 7;
        if (c.black_side) Check_Extension_Black(&b, 5, &child_depth, &in_check);
        else Check_Extension_White(&b, 5, &child_depth, &in_check);
        EXPECT_EQ(in_check, c.in_check) << c.fen;
        EXPECT_EQ(child_depth, c.child_depth) << c.fen;
    }
}

}  // namespace
