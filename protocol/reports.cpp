// The search's reports: the iteration line, the currmove and per-move lines
// of the root, bestmove, and the move texts inside them. Scores arrive from
// White's point of view and are written from the side to move's.
#include "io/io.h"
#include "protocol/uci.h"

i32 last_info_score = -999999999;
u8 last_info_depth = 0;

namespace {

// Letter by piece code; anything else is a space.
char Promotion_Letter(int code) { return code >= 0 && code <= KING ? "xpnbrqk"[code] : ' '; }

// The suffix letter of a move kind above 5: promotions read their piece from
// the kind (12 to 15 quiet, 22 to 25 capturing).
char Kind_Letter(u8 kind) { return Promotion_Letter(kind > 15 ? kind - 20 : kind - 10); }

void Print_Square(u8 square) {
    Out_Char((char)('a' + (square & 7)));
    Out_Char((char)('1' + (square >> 3)));
}

void Print_Squares(T_Move move) {
    Print_Square(From_Square(move));
    Print_Square(To_Square(move));
}

// " score cp N" or " score mate M", turned to the side to move; the mate
// figure is in whole moves of the line, negative when being mated.
void Print_Score(u8 colour, i32 score, u8 length) {
    const i64 seen = colour ? (i64)score : -(i64)score;
    const i64 moves = (length + 1) / 2;
    if (seen > SCORE_MATE_REPORTED) {
        Out_Text(" score mate ");
        Out_Int(moves);
    } else if (seen < -SCORE_MATE_REPORTED) {
        Out_Text(" score mate ");
        Out_Int(-moves);
    } else {
        Out_Text(" score cp ");
        Out_Int(seen);
    }
}

// The per-move line writes every move as four squares and one character:
// none for en passant, a letter for promotions, a space otherwise.
void Print_Root_Move(T_Move move) {
    Print_Squares(move);
    const u8 kind = Move_Kind(move);
    if (kind < MOVE_TAKING_PASSAGE) Out_Char(' ');
    else if (kind > MOVE_TAKING_PASSAGE) Out_Char(Kind_Letter(kind));
}

i64 Magnitude(i32 score) { return score < 0 ? -(i64)score : (i64)score; }

}  // namespace

void Print_Move_Text(T_Move move) {
    Print_Squares(move);
    const u8 kind = Move_Kind(move);
    if (kind > MOVE_TAKING_PASSAGE) Out_Char(Kind_Letter(kind));
}

void Print_Perft_Move(T_Move move, u64 count) {
    Print_Move_Text(move);
    Out_Text(": ");
    Out_Unsigned(count);
    Out_Char('\n');
}

void Print_Currmove(const T_Move_List* list, u8 number, u8 index, u8 depth) {
    Out_Text("info currmove ");
    Print_Squares(list->move[index]);
    Out_Text(" currmovenumber ");
    Out_Int(number);
    Out_Text(" depth ");
    Out_Int(depth);
    Out_Char('\n');
    Out_Flush();
}

void Print_Root_Info(u8 colour, const T_PV* record, u64 nodes, u64 milliseconds, u8 depth, i32 score) {
    if (score == last_info_score) {
        Out_Char('\n');
        if (depth == last_info_depth) {
            Out_Flush();
            return;
        }
    }
    last_info_score = score;
    last_info_depth = depth;

    Out_Text("info  depth ");
    Out_Int(depth);
    Out_Text(" seldepth ");
    Out_Int(record->length);
    Print_Score(colour, score, record->length);
    Out_Text(" nodes ");
    Out_Unsigned(nodes);
    Out_Text(" time ");
    Out_Unsigned(milliseconds);

    if (Magnitude(record->score_move) == Magnitude(score)) {
        Out_Text(" pv ");
        for (u8 i = 0; i < record->length; ++i) {
            Print_Root_Move(record->moves[i]);
            Out_Char(' ');
        }
        Out_Char('\n');
    } else {
        // The line's own score disagrees with the root's: say so instead of
        // writing a line that may not belong to the score.
        Out_Text("\nERROR LINE \n value = ");
        Out_Int(score);
        Out_Text("\n p_PV_best_point.score_move = ");
        Out_Int(record->score_move);
        Out_Text("\n**********************\n  \n\n");
    }
    Out_Flush();
}

namespace {

// The line after a completed depth; number 0 for the only line.
void Print_Depth_Line(u8 colour, u8 depth, double seconds, const T_PV* line, i32 score, u16 number,
                      u64 nodes_iteration, u64 nodes_of_go, u64 milliseconds) {
    // Truncated towards zero; kept inside the 32-bit range, where the cast of
    // a larger value would be undefined.
    const double rate = (double)nodes_iteration / seconds;
    const i32 nps = rate < 2147483647.0 ? (i32)rate : INT32_MAX;

    Out_Text("info  nps ");
    Out_Int(nps);
    Out_Text(" depth ");
    Out_Int(depth);
    Out_Text(" seldepth ");
    Out_Int(line->length);
    if (number != 0) {
        Out_Text(" multipv ");
        Out_Int(number);
    }
    Print_Score(colour, score, line->length);
    Out_Text(" nodes ");
    Out_Unsigned(nodes_of_go);
    Out_Text(" time ");
    Out_Unsigned(milliseconds);
    Out_Text(" pv ");
    for (u8 i = 0; i < line->length; ++i) {
        Print_Move_Text(line->moves[i]);
        Out_Char(' ');
    }
    Out_Char('\n');
}

}  // namespace

void Print_Iteration_Info(u8 colour, u8 depth, double seconds, i32 score, u64 nodes_iteration, u64 nodes_of_go,
                          u64 milliseconds) {
    Print_Depth_Line(colour, depth, seconds, &PV_line, score, 0, nodes_iteration, nodes_of_go, milliseconds);
}

void Print_Line_Info(u8 colour, u8 depth, double seconds, const T_PV* line, u16 number, u64 nodes_iteration,
                     u64 nodes_of_go, u64 milliseconds) {
    Print_Depth_Line(colour, depth, seconds, line, line->score_move, number, nodes_iteration, nodes_of_go,
                     milliseconds);
}

void Print_Bestmove(T_Move move, T_Move reply) {
    Out_Text("bestmove ");
    if (move == 0) Out_Text("0000");
    else Print_Move_Text(move);
    if (reply != 0) {
        Out_Text(" ponder ");
        Print_Move_Text(reply);
    }
    Out_Char('\n');
}
