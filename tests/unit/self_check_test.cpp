// The root's consistency check: exact lines, in their order, for every field
// of the board record that differs from the copy, and none when they agree.
#include <gtest/gtest.h>

#include <string>

#include "position/bitboard.h"
#include "io/io.h"

namespace {

// Runs Self_Check_Record on two board records and compares the text it writes, character for
// character, with the expected lines. A fixture builds one position and duplicates it, so both
// records agree until a test changes a field in one of them. Check_Output then sends the output to
// memory, runs the check and hands back what was written. The tests go from no difference, through
// one field at a time, to several at once, where the order of the lines matters too.
const char* const START_FEN = "fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// The capture is cleared on each call because one test calls this repeatedly, and text from an
// earlier check would otherwise be counted again. The result is copied into a std::string before
// output returns to stdout, so it no longer depends on the capture.
std::string Check_Output(const T_Bitboard& copy, const T_Bitboard& board) {
    Output_To(OUTPUT_MEMORY);
    Output_Clear();
    Self_Check_Record(&copy, &board);
    std::string text = Output_Captured();
    Output_To(OUTPUT_STDOUT);
    return text;
}

class SelfCheck : public testing::Test {
protected:
    void SetUp() override {
        // The position has to be rich enough for the corruptions to change something: storing 0 in
        // a castling right or in taking_passage_yes makes a difference only because the FEN grants
        // all four rights and names e3.
        Read_Fen(&board, START_FEN);
        Start_Position_Key(&board);
        // Copied last, after the key is set; an earlier copy would differ in hash_key and add a
        // line to every test.
        copy = board;
    }
    T_Bitboard board{};
    T_Bitboard copy{};
};

TEST_F(SelfCheck, AgreeingRecordsWriteNothing) { EXPECT_EQ(Check_Output(copy, board), ""); }

TEST_F(SelfCheck, EachSingleFieldHasItsLine) {
    struct {
        void (*corrupt)(T_Bitboard*);
        // For array fields the index follows the text with no separator: "[n]2" means piece code
        // 2, "[k]63" means square 63.
        const char* line;
    } cases[] = {
        {[](T_Bitboard* b) { b->all_piece ^= 1ULL << 40; }, "white test_all_piece != bitboard->all_piece\n"},
        {[](T_Bitboard* b) { b->all_white_piece ^= 1; }, "white test_all_white_piece != bitboard->all_white_piece\n"},
        {[](T_Bitboard* b) { b->all_black_piece = 0; }, "white test_all_black_piece != bitboard->all_black_piece\n"},
        {[](T_Bitboard* b) { b->colour_move ^= 1; }, "white test_colour_move != bitboard->colour_move\n"},
        {[](T_Bitboard* b) { b->taking_passage_yes = 0; },
         "white test_taking_passage_yes != bitboard->taking_passage_yes\n"},
        {[](T_Bitboard* b) { b->taking_passage_x = 3; }, "white test_taking_passage_x != bitboard->taking_passage_x\n"},
        {[](T_Bitboard* b) { b->taking_passage_y = 5; }, "white test_taking_passage_y != bitboard->taking_passage_y\n"},
        {[](T_Bitboard* b) { b->castling_Q = 0; }, "white test_castling_Q != bitboard->castling_Q\n"},
        {[](T_Bitboard* b) { b->castling_K = 0; }, "white test_castling_K != bitboard->castling_K\n"},
        {[](T_Bitboard* b) { b->castling_q = 0; }, "white test_castling_q != bitboard->castling_q\n"},
        {[](T_Bitboard* b) { b->castling_k = 0; }, "white test_castling_k != bitboard->castling_k\n"},
        // The key's line has two spaces after "!=".
        {[](T_Bitboard* b) { b->hash_key ^= 1ULL << 63; }, "white test_hash_key !=  bitboard->hash_key\n"},
        {[](T_Bitboard* b) { b->value_white_material += 256; },
         "white test_value_white_material != bitboard->value_white_material\n"},
        {[](T_Bitboard* b) { b->value_black_material += 100; },
         "white test_value_black_material != bitboard->value_black_material\n"},
        {[](T_Bitboard* b) { b->white_piece[2] ^= 1ULL << 18; },
         "white test_white_piece[n] = bitboard->white_piece[n]2\n"},
        {[](T_Bitboard* b) { b->black_piece[3] = 0; }, "white test_black_piece[n] = bitboard->black_piece[n]3\n"},
        {[](T_Bitboard* b) { b->white_piece[0] = 1; }, "white test_white_piece[n] = bitboard->white_piece[n]0\n"},
        {[](T_Bitboard* b) { b->black_piece[6] = 0; }, "white test_black_piece[n] = bitboard->black_piece[n]6\n"},
        {[](T_Bitboard* b) { b->white_name_from_coord[0] = 0; },
         "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]0\n"},
        {[](T_Bitboard* b) { b->black_name_from_coord[63] = 5; },
         "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]63\n"},
    };
    for (const auto& c : cases) {
        // A fresh duplicate for each case keeps faults from piling up, so exactly one line is
        // expected. Flipping colour_move alone, for instance, must not bring a key line with it.
        T_Bitboard corrupted = copy;
        c.corrupt(&corrupted);
        EXPECT_EQ(Check_Output(copy, corrupted), c.line);
        // The comparison is symmetric: a fault in either record is found.
        EXPECT_EQ(Check_Output(corrupted, board), c.line);
    }
}

TEST_F(SelfCheck, BothMailboxesOnOneSquareWhiteFirst) {
    // Square 12 is e2, empty here since the pawn stands on e4, so both values differ from the
    // copy.
    board.white_name_from_coord[12] = 3;
    board.black_name_from_coord[12] = 2;
    EXPECT_EQ(Check_Output(copy, board),
              "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]12\n"
              "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]12\n");
}

TEST_F(SelfCheck, ManyFaultsComeInTheRecordsOrder) {
    // A pawn that stepped e4-e5 behind the check's back, a lost king, a
    // side that did not change back and a wrong material sum.
    const u64 step = (1ULL << 28) | (1ULL << 36);
    // The XOR clears bit 28 (e4), where the pawn stands, and sets bit 36 (e5), which is empty. The
    // same mask therefore moves it in all three sets.
    board.white_piece[1] ^= step;
    board.all_white_piece ^= step;
    board.all_piece ^= step;
    board.white_name_from_coord[28] = 0;
    board.white_name_from_coord[36] = 1;
    board.black_name_from_coord[60] = 0;
    // Only the king's own set and its mailbox entry on e8 (60) are emptied; all_black_piece and
    // all_piece keep the bit, so no line is expected for the black total.
    board.black_piece[6] = 0;
    board.colour_move ^= 1;
    board.hash_key ^= KEY_SIDE;
    board.value_black_material -= 100;
    // The expected order is not the order of the edits above: single fields come first, then the
    // piece sets, then the mailboxes by square.
    EXPECT_EQ(Check_Output(copy, board),
              "white test_all_piece != bitboard->all_piece\n"
              "white test_all_white_piece != bitboard->all_white_piece\n"
              "white test_colour_move != bitboard->colour_move\n"
              "white test_hash_key !=  bitboard->hash_key\n"
              "white test_value_black_material != bitboard->value_black_material\n"
              "white test_white_piece[n] = bitboard->white_piece[n]1\n"
              "white test_black_piece[n] = bitboard->black_piece[n]6\n"
              "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]28\n"
              "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]36\n"
              "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]60\n");
}

}  // namespace
