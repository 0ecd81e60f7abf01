// The search reports, to the byte: the iteration line, the per-move line of
// the root, currmove, bestmove and the move texts in them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/io.h"
#include "protocol/uci.h"

namespace {

// Squares count from a1 = 0 along the ranks, so e2 is (2 - 1) * 8 + 4 = 12. The name must be a
// valid square, as nothing is checked.
u8 Square(const char* name) { return (u8)((name[1] - '1') * 8 + (name[0] - 'a')); }

T_Move Move(const char* from, const char* to, u8 kind = MOVE_QUIET, u8 piece = PAWN) {
    return Move_Word(0, kind, Square(from), Square(to), piece);
}

// Sends the output to memory, so that a test can compare the exact bytes of one report at a time.
// The per-move report also depends on the last score and depth written, which are globals and are
// therefore reset before each test.
class Reports : public testing::Test {
protected:
    void SetUp() override {
        Output_To(OUTPUT_MEMORY);
        Output_Clear();
        // A score that no test passes, so the first per-move report counts as a change and is
        // written in full.
        last_info_score = -999999999;
        last_info_depth = 0;
    }
    void TearDown() override { Output_To(OUTPUT_STDOUT); }

    // The text written since the last call.
    static std::string Written() {
        // The text is copied before the buffer is cleared, so each call returns just what was
        // written since the one before.
        std::string text = Output_Captured();
        Output_Clear();
        return text;
    }
    // Without a third argument this fills the global PV_line, which the iteration report reads;
    // the per-move report is handed its own record. Slots beyond the given moves keep their old
    // content.
    static void Set_Line(const std::vector<T_Move>& moves, i32 score, T_PV* line = &PV_line) {
        for (size_t i = 0; i < moves.size(); ++i) line->moves[i] = moves[i];
        line->length = (u8)moves.size();
        line->score_move = score;
    }
};

TEST_F(Reports, IterationLine) {
    const std::vector<T_Move> five = {Move("e2", "e4"), Move("e7", "e5"), Move("g1", "f3", MOVE_QUIET, KNIGHT),
                                      Move("b8", "c6", MOVE_QUIET, KNIGHT), Move("d2", "d4")};
    Set_Line(five, 35);
    // The rate comes from the 500 nodes and 2.0 seconds, giving 250, while 1234 and 412 are
    // printed as they are. The seldepth is the length of the line, here 5.
    Print_Iteration_Info(WHITE, 4, 2.0, 35, 500, 1234, 412);
    EXPECT_EQ(Written(), "info  nps 250 depth 4 seldepth 5 score cp 35 nodes 1234 time 412 pv e2e4 e7e5 g1f3 b8c6 d2d4 \n");
    // Scores are passed from White's view and printed from the side to move, so 35 becomes -35 for
    // Black.
    Print_Iteration_Info(BLACK, 4, 2.0, 35, 500, 1234, 412);
    EXPECT_EQ(Written(), "info  nps 250 depth 4 seldepth 5 score cp -35 nodes 1234 time 412 pv e2e4 e7e5 g1f3 b8c6 d2d4 \n");

    // nps truncated towards zero; the node figure of the whole go and its time in full.
    Set_Line({}, 0);
    // 1000 / 0.3 is 3333.3, printed as 3333. Both large figures need more than 32 bits. An empty
    // line gives seldepth 0 and nothing after pv.
    Print_Iteration_Info(WHITE, 50, 0.3, 0, 1000, 5000000000ULL, 6000000000ULL);
    EXPECT_EQ(Written(), "info  nps 3333 depth 50 seldepth 0 score cp 0 nodes 5000000000 time 6000000000 pv \n");
}

TEST_F(Reports, ScoreFigures) {
    // Beyond 900000 in either direction a score is written as a mate, counted in moves from the
    // length of the line: 3 plies give (3 + 1) / 2 = 2. The row with 900001 and two moves shows
    // that the length decides, since it reads mate 1. The sign is that of the side to move.
    struct {
        u8 colour;
        i32 white_view;
        u8 length;
        const char* score_part;
    } cases[] = {
        {WHITE, SCORE_MATE - 1000, 1, " score mate 1 "},
        {WHITE, SCORE_MATE - 3000, 3, " score mate 2 "},
        {BLACK, SCORE_MATE - 2000, 2, " score mate -1 "},
        {WHITE, 4000 - SCORE_MATE, 4, " score mate -2 "},
        {BLACK, 5000 - SCORE_MATE, 5, " score mate 3 "},
        {WHITE, -SCORE_MATE, 0, " score mate 0 "},
        {WHITE, 900000, 2, " score cp 900000 "},
        {WHITE, 900001, 2, " score mate 1 "},
        {BLACK, -900000, 2, " score cp 900000 "},
        {BLACK, -900001, 2, " score mate 1 "},
        {WHITE, -900001, 2, " score mate -1 "},
    };
    for (const auto& c : cases) {
        // The moves themselves do not matter here, as just the score part is looked for; their
        // number sets the mate count.
        std::vector<T_Move> moves(c.length, Move("a2", "a3"));
        Set_Line(moves, c.white_view);
        Print_Iteration_Info(c.colour, 3, 1.0, c.white_view, 0, 0, 0);
        EXPECT_NE(Written().find(std::string(c.score_part) + "nodes"), std::string::npos) << c.white_view;

        T_PV record;
        Set_Line(moves, c.white_view, &record);
        // The per-move report leaves its line out when score and depth repeat. The depth is 3 in
        // every row and the last two rows share the score -900001, so the stored score is made
        // different each time.
        last_info_score = -999999999;
        Print_Root_Info(c.colour, &record, 0, 0, 3, c.white_view);
        EXPECT_NE(Written().find(std::string(c.score_part) + "nodes"), std::string::npos) << c.white_view << " per move";
    }
}

// Suffixes of the move text (iteration line, bestmove) and of the per-move
// line; currmove writes the squares alone.
TEST_F(Reports, MoveTexts) {
    // In the per_move column the trailing space belongs to the move's own text: quiet moves,
    // captures and castling have it, en passant and promotions do not. The report adds one more
    // space after each move, so e2e4 is followed by two and e7e8q by one.
    struct {
        T_Move move;
        const char* text;
        const char* per_move;
    } cases[] = {
        {Move("e2", "e4"), "e2e4", "e2e4 "},
        {Move("d4", "e5", MOVE_CAPTURE), "d4e5", "d4e5 "},
        {Move("e1", "g1", MOVE_CASTLING_KING, KING), "e1g1", "e1g1 "},
        {Move("e1", "c1", MOVE_CASTLING_QUEEN, KING), "e1c1", "e1c1 "},
        {Move("e5", "d6", MOVE_TAKING_PASSAGE), "e5d6", "e5d6"},
        {Move("e7", "e8", MOVE_PROMOTION_QUEEN), "e7e8q", "e7e8q"},
        {Move("a7", "a8", MOVE_PROMOTION_ROOK), "a7a8r", "a7a8r"},
        {Move("c7", "c8", MOVE_PROMOTION_BISHOP), "c7c8b", "c7c8b"},
        {Move("h7", "h8", MOVE_PROMOTION_KNIGHT), "h7h8n", "h7h8n"},
        {Move("b2", "a1", MOVE_CAPTURE_PROMOTION_KNIGHT), "b2a1n", "b2a1n"},
        {Move("b2", "c1", MOVE_CAPTURE_PROMOTION_BISHOP), "b2c1b", "b2c1b"},
        {Move("g2", "h1", MOVE_CAPTURE_PROMOTION_ROOK), "g2h1r", "g2h1r"},
        {Move("g7", "f8", MOVE_CAPTURE_PROMOTION_QUEEN), "g7f8q", "g7f8q"},
    };
    for (const auto& c : cases) {
        Print_Move_Text(c.move);
        EXPECT_EQ(Written(), c.text);

        Print_Bestmove(c.move);
        EXPECT_EQ(Written(), std::string("bestmove ") + c.text + "\n");

        T_Move_List list;
        // Slot 3 is the one the call below names, so the rest of the list can stay unset.
        list.move[3] = c.move;
        Print_Currmove(&list, 3, 3, 6);
        EXPECT_EQ(Written(), "info currmove " + std::string(c.text, 4) + " currmovenumber 3 depth 6\n");

        T_PV record;
        Set_Line({c.move}, 20, &record);
        // Every row uses score 20 at depth 2, so without this the second row would write a bare
        // newline.
        last_info_score = -999999999;
        Print_Root_Info(WHITE, &record, 9, 15, 2, 20);
        EXPECT_EQ(Written(), std::string("info  depth 2 seldepth 1 score cp 20 nodes 9 time 15 pv ") + c.per_move + " \n");
    }
    // A zero move word stands for no move and is written as 0000.
    Print_Bestmove(0);
    EXPECT_EQ(Written(), "bestmove 0000\n");
}

TEST_F(Reports, PerMoveLineOnlyWhenScoreOrDepthChanges) {
    T_PV record;
    Set_Line({Move("e2", "e4"), Move("e7", "e5")}, 20, &record);
    const std::string full5 = "info  depth 5 seldepth 2 score cp 20 nodes 7 time 3 pv e2e4  e7e5  \n";
    Print_Root_Info(WHITE, &record, 7, 3, 5, 20);
    EXPECT_EQ(Written(), full5);
    // Other node and time figures do not count as a change, so a bare newline is all that is
    // written.
    Print_Root_Info(WHITE, &record, 8, 4, 5, 20);
    EXPECT_EQ(Written(), "\n");
    // The score repeats but the depth goes from 5 to 6, which is enough for a full line; here it
    // follows a newline.
    Print_Root_Info(WHITE, &record, 9, 5, 6, 20);
    EXPECT_EQ(Written(), "\ninfo  depth 6 seldepth 2 score cp 20 nodes 9 time 5 pv e2e4  e7e5  \n");
    EXPECT_EQ(last_info_score, 20);
    EXPECT_EQ(last_info_depth, 6);

    // A Black root: the score turned, the line matched by absolute value.
    Set_Line({Move("e7", "e5")}, -30, &record);
    // The depth stays at 6, so the new score alone brings the line.
    Print_Root_Info(BLACK, &record, 10, 6, 6, 30);
    EXPECT_EQ(Written(), "info  depth 6 seldepth 1 score cp -30 nodes 10 time 6 pv e7e5  \n");
}

TEST_F(Reports, ErrorLineWhenTheRecordScoreDisagrees) {
    T_PV record;
    Set_Line({Move("e2", "e4")}, 35, &record);
    // The record says 35 and the caller 40. The moves are then left out and both values are shown,
    // and the caller's value is the one remembered.
    Print_Root_Info(WHITE, &record, 9, 2, 3, 40);
    EXPECT_EQ(Written(),
              "info  depth 3 seldepth 1 score cp 40 nodes 9 time 2\n"
              "ERROR LINE \n"
              " value = 40\n"
              " p_PV_best_point.score_move = 35\n"
              "**********************\n"
              "  \n"
              "\n");
    EXPECT_EQ(last_info_score, 40);
}

}  // namespace
