// The moves-list reader of the position command: a move text is matched
// against the generated moves of the side to move, so that the word made
// carries the right kind, moving piece and captured piece.
#include <cstring>

#include "movegen/generate.h"
#include "position/bitboard.h"
#include "position/make_move.h"
#include "protocol/io.h"

namespace {

bool Is_Promotion(T_Move move) { return Move_Kind(move) >= MOVE_PROMOTION_KNIGHT; }

// The entry the text names, or -1. Promotions come queen, rook, bishop,
// knight, so a letter picks its entry by its distance from the queen's; a
// missing letter or "q" takes the first match, whatever it is.
int Find_Move(const T_Move_List* list, u8 from, u8 to, char promotion) {
    for (int i = 0; i < list->end_list; ++i) {
        T_Move move = list->move[i];
        if (From_Square(move) != from || To_Square(move) != to) continue;
        switch (promotion) {
        case 0: case 'q': return i;
        case 'r': return Is_Promotion(move) ? i + 1 : -1;
        case 'b': return Is_Promotion(move) ? i + 2 : -1;
        case 'n': return Is_Promotion(move) ? i + 3 : -1;
        default: return -1;
        }
    }
    return -1;
}

// Every generated move of the side to move.
void Generate_All(const T_Bitboard* board, T_Move_List* list) {
    if (board->colour_move == WHITE) {
        Generate_Captures_White(board, list);
        Generate_Moves_White(board, list);
    } else {
        Generate_Captures_Black(board, list);
        Generate_Moves_Black(board, list);
    }
}

// The generated moves of the side to move, and the entry the text names, or -1.
int Generated_Entry(const T_Bitboard* board, const char* squares, char promotion, T_Move_List* list) {
    for (int i = 0; i < 4; i += 2)
        if (squares[i] < 'a' || squares[i] > 'h' || squares[i + 1] < '1' || squares[i + 1] > '8') return -1;
    u8 from = (u8)((squares[1] - '1') * 8 + (squares[0] - 'a'));
    u8 to = (u8)((squares[3] - '1') * 8 + (squares[2] - 'a'));
    Generate_All(board, list);
    return Find_Move(list, from, to, promotion);
}

// Makes list->move[index]; with undo_after, takes it back again and says
// whether it left Side's king out of check.
template <int Side> bool Make_Entry(T_Bitboard* board, T_Move_List* list, u8 index, bool undo_after) {
    T_Undo undo;
    Make_Move<Side>(&index, &undo, list->move, board);
    if (!undo_after) return true;
    const bool legal = !King_Check<Side>(board);
    Unmake_Move<Side>(&index, &undo, list->move, board);
    return legal;
}

bool Make_Entry(T_Bitboard* board, T_Move_List* list, u8 index, bool undo_after) {
    return board->colour_move == WHITE ? Make_Entry<WHITE>(board, list, index, undo_after)
                                       : Make_Entry<BLACK>(board, list, index, undo_after);
}

}  // namespace

bool Apply_Move_Text(T_Bitboard* board, const char* squares, char promotion) {
    T_Move_List list;
    const int found = Generated_Entry(board, squares, promotion, &list);
    if (found < 0) {
        Out_Text("WARNING ! moves error\n");
        return false;
    }
    return Make_Entry(board, &list, (u8)found, false);
}

bool Move_Is_Legal(T_Bitboard* board, T_Move move) {
    T_Move_List list;
    Generate_All(board, &list);
    for (u8 i = 0; i < list.end_list; ++i)
        if (list.move[i] == move) return Make_Entry(board, &list, i, true);
    return false;
}

T_Move Legal_Move_Of_Text(T_Bitboard* board, const char* text) {
    const size_t length = strlen(text);
    if (length != 4 && length != 5) return 0;
    T_Move_List list;
    const int found = Generated_Entry(board, text, length == 5 ? text[4] : 0, &list);
    if (found < 0 || !Make_Entry(board, &list, (u8)found, true)) return 0;
    return list.move[found];
}
