// The moves-list reader of the position command: a move text is matched
// against the generated moves of the side to move, so that the word made
// carries the right kind, moving piece and captured piece.
#include <cstring>

#include "position/bitboard.h"
#include "position/legal_walk.h"
#include "io/io.h"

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

// In Fischer random chess castling is written as the king taking its own
// rook; the king's two steps to its castled square name it too, since a king
// never steps two squares otherwise.
int Find_Two_Step_Castling(const T_Move_List* list, u8 from, u8 to) {
    if ((from ^ to) & 56 || (from > to ? from - to : to - from) != 2) return -1;
    for (int i = 0; i < list->end_list; ++i) {
        const T_Move move = list->move[i];
        const u8 kind = Move_Kind(move);
        if (From_Square(move) != from || (kind != MOVE_CASTLING_QUEEN && kind != MOVE_CASTLING_KING)) continue;
        if ((to & 7) == (kind == MOVE_CASTLING_KING ? 6 : 2)) return i;
    }
    return -1;
}

// The generated moves of the side to move, and the entry the text names, or -1.
int Generated_Entry(const T_Bitboard* board, const char* squares, char promotion, T_Move_List* list) {
    for (int i = 0; i < 4; i += 2)
        if (squares[i] < 'a' || squares[i] > 'h' || squares[i + 1] < '1' || squares[i + 1] > '8') return -1;
    u8 from = (u8)((squares[1] - '1') * 8 + (squares[0] - 'a'));
    u8 to = (u8)((squares[3] - '1') * 8 + (squares[2] - 'a'));
    if (board->colour_move == WHITE) Generate_All<WHITE>(board, list);
    else Generate_All<BLACK>(board, list);
    const int found = Find_Move(list, from, to, promotion);
    if (found >= 0 || !board->castling_chess960 || promotion) return found;
    return Find_Two_Step_Castling(list, from, to);
}

// Whether entry index of the generated list leaves the mover's king out of check.
template <int Side> bool Entry_Is_Legal(T_Bitboard* board, T_Move_List* list, int index) {
    bool legal = false;
    Walk_Legal_Moves<Side>(board, list, [&](u8 i) { return !(legal = i == index); });
    return legal;
}

bool Entry_Is_Legal(T_Bitboard* board, T_Move_List* list, int index) {
    return board->colour_move == WHITE ? Entry_Is_Legal<WHITE>(board, list, index)
                                       : Entry_Is_Legal<BLACK>(board, list, index);
}

}  // namespace

bool Apply_Move_Text(T_Bitboard* board, const char* squares, char promotion) {
    T_Move_List list;
    const int found = Generated_Entry(board, squares, promotion, &list);
    if (found < 0) {
        Out_Text("WARNING ! moves error\n");
        return false;
    }
    u8 index = (u8)found;
    T_Undo undo;
    if (board->colour_move == WHITE) Make_Move<WHITE>(&index, &undo, list.move, board);
    else Make_Move<BLACK>(&index, &undo, list.move, board);
    return true;
}

bool Move_Is_Legal(T_Bitboard* board, T_Move move) {
    T_Move_List list;
    if (board->colour_move == WHITE) Generate_All<WHITE>(board, &list);
    else Generate_All<BLACK>(board, &list);
    for (u8 i = 0; i < list.end_list; ++i)
        if (list.move[i] == move) return Entry_Is_Legal(board, &list, i);
    return false;  // not a move of the generators
}

T_Move Legal_Move_Of_Text(T_Bitboard* board, const char* text) {
    const size_t length = strlen(text);
    if (length != 4 && length != 5) return 0;
    T_Move_List list;
    const int found = Generated_Entry(board, text, length == 5 ? text[4] : 0, &list);
    if (found < 0 || !Entry_Is_Legal(board, &list, found)) return 0;
    return list.move[found];
}
