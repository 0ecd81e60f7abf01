// The moves-list reader of the position command: a move text is matched
// against the generated moves of the side to move, so that the word made
// carries the right kind, moving piece and captured piece.
#include "position/bitboard.h"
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

}  // namespace

bool Apply_Move_Text(T_Bitboard* board, const char* squares, char promotion) {
    for (int i = 0; i < 4; i += 2)
        if (squares[i] < 'a' || squares[i] > 'h' || squares[i + 1] < '1' || squares[i + 1] > '8') {
            Out_Text("WARNING ! moves error\n");
            return false;
        }
    u8 from = (u8)((squares[1] - '1') * 8 + (squares[0] - 'a'));
    u8 to = (u8)((squares[3] - '1') * 8 + (squares[2] - 'a'));

    T_Move_List list;
    T_Undo undo;
    bool white = board->colour_move == WHITE;
    if (white) {
        Generate_Captures_White(board, &list);
        Generate_Moves_White(board, &list);
    } else {
        Generate_Captures_Black(board, &list);
        Generate_Moves_Black(board, &list);
    }
    int found = Find_Move(&list, from, to, promotion);
    if (found < 0) {
        Out_Text("WARNING ! moves error\n");
        return false;
    }
    u8 index = (u8)found;
    if (white) Make_Move_White(&index, &undo, list.move, board);
    else Make_Move_Black(&index, &undo, list.move, board);
    return true;
}
