// Principal-variation bookkeeping: the path, a line's end, save and restore.
#include <gtest/gtest.h>

#include "search/search.h"

namespace {

// The squares follow from n, so the slots can be told apart: n = 1 gives a move from square 1 to
// square 9.
T_Move Move_Number(int n) { return Move_Word(0, MOVE_QUIET, (u32)n, (u32)(n + 8), KNIGHT); }

// Sets PV_line to n moves numbered from first, with the score.
void Set_Line(int first, u8 n, i32 score) {
    for (u8 i = 0; i < n; ++i) PV_line.moves[i] = Move_Number(first + i);
    PV_line.score_move = score;
    PV_line.length = n;
}

TEST(PV, LineEndCopiesThePathFromTheRoot) {
    const T_Move e2e4 = Move_Word(0, MOVE_QUIET, 12, 28, PAWN);
    const T_Move e7e5 = Move_Word(0, MOVE_QUIET, 52, 36, PAWN);
    const T_Move g1f3 = Move_Word(0, MOVE_QUIET, 6, 21, KNIGHT);
    T_Move_List list;
    // Just the three slots that the path will name are filled, scattered and against playing
    // order, so copying the list from its start would give the wrong line.
    list.move[0] = g1f3;
    list.move[4] = e7e5;
    list.move[9] = e2e4;
    list.end_captures = 0;
    list.end_list = 10;
    // A longer line with another score goes in first, so length, score and moves must all be
    // overwritten.
    Set_Line(30, 6, 99);
    PV_Path_Set(9, 0, &list);
    PV_Path_Set(4, 1, &list);
    PV_Path_Set(0, 2, &list);
    PV_From_Path(35, 3);
    EXPECT_EQ(PV_line.length, 3);
    EXPECT_EQ(PV_line.score_move, 35);
    EXPECT_EQ(PV_line.moves[0], e2e4);
    EXPECT_EQ(PV_line.moves[1], e7e5);
    EXPECT_EQ(PV_line.moves[2], g1f3);
}

TEST(PV, EmptyLineKeepsItsScoreAndOldFirstSlot) {
    Set_Line(1, 4, 20);
    // Length 0 copies no move, so slot 0 keeps the move numbered 1, while score and length are
    // still replaced.
    PV_From_Path(-1000000, 0);
    EXPECT_EQ(PV_line.length, 0);
    EXPECT_EQ(PV_line.score_move, -1000000);
    EXPECT_EQ(PV_line.moves[0], Move_Number(1));
}

TEST(PV, SaveCopiesOnlyTheLineLength) {
    T_PV record;
    // Moves 40 to 47 serve as markers: after five moves are saved, slots 5 to 7 must still hold 45
    // to 47.
    for (int i = 0; i < 8; ++i) record.moves[i] = Move_Number(40 + i);
    record.length = 8;
    record.score_move = 1;
    Set_Line(1, 5, -70);
    PV_Save(&record);
    EXPECT_EQ(record.length, 5);
    EXPECT_EQ(record.score_move, -70);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(record.moves[i], Move_Number(1 + i)) << i;
    for (int i = 5; i < 8; ++i) EXPECT_EQ(record.moves[i], Move_Number(40 + i)) << i;
}

TEST(PV, RestoreBringsBackTheSavedLineWhateverCameBetween) {
    T_PV record;
    Set_Line(10, 7, 123);
    PV_Save(&record);
    Set_Line(50, 100, -5);  // the longest line
    PV_From_Path(8, 2);
    // Leaves length 3 and score 0, so the restore must bring back both of them as well as the
    // seven moves.
    Set_Line(20, 3, 0);
    PV_Restore(&record);
    EXPECT_EQ(PV_line.length, 7);
    EXPECT_EQ(PV_line.score_move, 123);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PV_line.moves[i], Move_Number(10 + i)) << i;
}

}  // namespace
