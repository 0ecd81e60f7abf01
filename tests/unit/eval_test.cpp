// The static evaluation on positions that pin each of its terms. The FEN
// reader does not set the material sums, so every case gives them.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "position/bitboard.h"

namespace {

// One position with its hand-set material sums. The expected score is from White's side whoever is
// to move: a lone white passed pawn gives +105.
struct T_Eval_Case {
    const char* name;
    const char* fen;
    u16 white_material;
    u16 black_material;
    i32 expected;
};

// Material above ENDGAME_MATERIAL puts both sides in the middlegame.
constexpr u16 MIDDLEGAME = 2000;

// Neighbouring rows often differ in one thing, to isolate a term. The four rows with a lone pawn
// on e4 separate the phases: both sides in the endgame give 75, both in the middlegame 76, mixed
// phases 135 and 16. 75 + 76 and 135 + 16 are both 151, as they must be when each side's part
// depends on its own phase alone. The sums need not match the pieces on the board.
const T_Eval_Case eval_cases[] = {
    {"start position cancels", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3900, 3900, 0},
    {"e4 gains 16, loses the e2 shield", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 3900, 3900, -4},
    {"passed pawn on rank 6", "4k3/8/4P3/8/8/8/8/4K3 w - - 0 1", 100, 0, 105},
    {"1800 is still the endgame", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 1800, 1800, 75},
    {"1801 is the middlegame", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 1801, 1801, 76},
    {"White's phase follows Black's material", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 1801, 1800, 135},
    {"Black's phase follows White's material", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 1800, 1801, 16},
    {"rook file reach, knight read mirrored", "4k3/8/8/8/n7/8/8/R3K3 w - - 0 1", 600, 400, -8},
    {"White rook shut in beside the king", "6k1/5ppp/8/8/8/8/5PPP/5K1R w - - 0 1", MIDDLEGAME, MIDDLEGAME, -100},
    {"Black rook shut in beside the king", "5k1r/4ppp1/8/8/8/8/5PPP/6K1 w - - 0 1", MIDDLEGAME, MIDDLEGAME, 64},
    {"White shield wraps from a2 to h2", "4k3/3ppp2/8/8/8/8/K6P/8 w - - 0 1", MIDDLEGAME, MIDDLEGAME, -125},
    {"White shield without the h2 pawn", "4k3/3ppp2/8/8/8/8/K7/8 w - - 0 1", MIDDLEGAME, MIDDLEGAME, -165},
    {"Black shield wraps from h7 to a7", "8/p6k/8/8/8/8/8/4K3 w - - 0 1", MIDDLEGAME, MIDDLEGAME, -25},
    {"colour-swapped twin: no wrap to a2", "4k3/8/8/8/8/8/P6K/8 w - - 0 1", MIDDLEGAME, MIDDLEGAME, 5},
    {"White bishop on h5", "k7/8/8/7B/8/8/8/K7 w - - 0 1", 400, 0, 10},
    {"Black bishop on h4, the mirror square", "k7/8/8/8/7b/8/8/K7 w - - 0 1", 0, 400, 0},
    {"White bishop on h4", "k7/8/8/8/7B/8/8/K7 w - - 0 1", 400, 0, 0},
    {"queens earn nothing", "k7/8/8/8/3Q4/8/8/K6q w - - 0 1", 1200, 1200, 0},
    {"doubled pawns cost 10 once", "k7/2p5/8/8/8/2P5/2P5/K7 w - - 0 1", 200, 100, 0},
};

// Adds nothing to the base; it ties the row type to the suite, so each row runs and is reported as
// a test of its own.
class Eval_Cases : public testing::TestWithParam<T_Eval_Case> {};

TEST_P(Eval_Cases, Scores) {
    const T_Eval_Case& c = GetParam();
    // Zeroed first, so that whatever the reader leaves alone has a known value.
    T_Bitboard board = {};
    std::string text = std::string("fen ") + c.fen;
    Read_Fen(&board, text.c_str());
    // Set after reading and before Evaluate, which picks the phases from these sums.
    board.value_white_material = c.white_material;
    board.value_black_material = c.black_material;
    EXPECT_EQ(Evaluate(&board), c.expected) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Positions, Eval_Cases, testing::ValuesIn(eval_cases),
                         [](const testing::TestParamInfo<T_Eval_Case>& param_info) {
                             // Test names may hold only letters, digits and underscores, so any
                             // other character becomes an underscore: "White bishop on h5" runs as
                             // White_bishop_on_h5. Names must stay unique after this change, so
                             // two rows may not differ in punctuation alone.
                             std::string name;
                             for (const char* p = param_info.param.name; *p; ++p)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });

// Evaluate reads only the pieces and the material sums.
TEST(Eval, IgnoresSideToMoveCastlingPassageAndKey) {
    // The position starts with White to move, all four castling rights and a real en passant
    // square, e6 behind the pawn on e5, so the assignments below do change those fields. They are
    // changed together and compared once.
    T_Bitboard board = {};
    Read_Fen(&board, "fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    board.value_white_material = board.value_black_material = 3900;
    const i32 score = Evaluate(&board);
    board.colour_move = BLACK;
    board.castling_K = board.castling_Q = board.castling_k = board.castling_q = 0;
    board.taking_passage_yes = 0;
    board.hash_key = 0x123456789abcdefULL;
    EXPECT_EQ(Evaluate(&board), score);
}

}  // namespace
