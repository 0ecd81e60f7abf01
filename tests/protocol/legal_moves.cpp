/*
 * Lists the legal moves of a position command by trying out the engine's generated moves: each is
 * made, kept only if the mover's own king is not in check, and unmade. The texts come from the
 * engine's own move printer, so its output is switched to memory during the call and back to
 * stdout before returning.
 */
#include "legal_moves.h"

#include "position/bitboard.h"
#include "io/io.h"
#include "protocol/uci.h"

namespace {

template <int Side>
std::vector<std::string> Legal_Moves_Of(T_Bitboard* board) {
    T_Move_List list;
    if constexpr (Side == WHITE) {
        Generate_Captures_White(board, &list);
        Generate_Moves_White(board, &list);
    } else {
        Generate_Captures_Black(board, &list);
        Generate_Moves_Black(board, &list);
    }
    std::vector<std::string> moves;
    for (u8 i = 0; i < list.end_list; ++i) {
        T_Undo undo;
        bool legal;
        if constexpr (Side == WHITE) {
            Make_Move_White(&i, &undo, list.move, board);
            legal = King_Check_White(board) == 0;
            // Taken back before the verdict is used, so the next move starts from the same board
            // even when this one is skipped.
            Unmake_Move_White(&i, &undo, list.move, board);
        } else {
            Make_Move_Black(&i, &undo, list.move, board);
            legal = King_Check_Black(board) == 0;
            Unmake_Move_Black(&i, &undo, list.move, board);
        }
        if (!legal) continue;
        // Emptied for each move, or the captured text would also hold the moves before it.
        Output_Clear();
        Print_Move_Text(list.move[i]);
        moves.push_back(Output_Captured());
    }
    return moves;
}

}  // namespace

std::vector<std::string> Legal_Moves(const std::string& position_line) {
    static T_Bitboard board;
    Output_To(OUTPUT_MEMORY);
    Output_Clear();
    // The engine's reader drops one carriage return before the line feed.
    std::string line = position_line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Position_Command(&board, line.c_str());
    std::vector<std::string> moves = board.colour_move ? Legal_Moves_Of<WHITE>(&board) : Legal_Moves_Of<BLACK>(&board);
    Output_To(OUTPUT_STDOUT);
    return moves;
}
