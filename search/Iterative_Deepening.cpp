// The iterative deepening driver: one go from set-up to bestmove. It
// searches depth 1, 2, 3, ... with the root search, writes a line after every
// depth, decides between depths whether to go on, and checks afterwards that
// the search left the material balance, the key and the best move intact.
#include "search/twins.h"

#include "protocol/io.h"
#include "protocol/uci.h"

namespace {

// Depths from 1 to 3 are never cut by the budget.
constexpr u8 BUDGET_MIN_DEPTH = 4;

template <int Side> u16 Material_Count(const T_Bitboard* board) {
    u16 sum = 0;
    for (int piece = PAWN; piece <= QUEEN; ++piece)
        sum = (u16)(sum + value_material[piece] * Pop_Count(Pieces<Side>(board)[piece]));
    return sum;
}

// The root list in generation order, and its first legal move (0 if none).
template <int Side> T_Move Root_Moves(T_Bitboard* board, T_Move_List* list) {
    Generate_Captures<Side>(board, list);
    Generate_Moves<Side>(board, list);
    T_Undo undo;
    for (u8 i = 0; i < list->end_list; ++i) {
        Make_Move<Side>(&i, &undo, list->move, board);
        bool legal = !King_Check<Side>(board);
        Unmake_Move<Side>(&i, &undo, list->move, board);
        if (legal) return list->move[i];
    }
    return 0;
}

void Check_Key(const T_Bitboard* board, u64 key_check) {
    if (board->hash_key != key_check) Out_Text("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
}

}  // namespace

void Iterative_Deepening(T_Bitboard* board, u8 depth, u8 movestogo, u8 infinite,
                         double wtime, double btime, double winc, double binc, double movetime) {
    const u8 colour = board->colour_move;
    // Analysis under go infinite ends only with stop, whatever clocks come with it.
    if (infinite) Wall_Cap_Start(colour, -1, -1, -1);
    else Wall_Cap_Start(colour, wtime, btime, movetime);
    const T_Time_Plan plan = Time_Plan(colour, Game_Ply(), depth, movestogo, infinite, wtime, btime, winc, binc, movetime);

    board->value_white_material = Material_Count<WHITE>(board);
    board->value_black_material = Material_Count<BLACK>(board);
    const i32 eval_check = (i32)board->value_white_material - (i32)board->value_black_material;
    Start_Position_Key(board);
    const u64 key_check = board->hash_key;
    for (int i = 0; i <= MAX_PLY; ++i) path_keys[i] = (u64)i;
    path_keys[0] = key_check;
    // Neither a depth nor a budget: only stop, quit or the end of input ends it.
    Poll_Start(depth == 255 && plan.budget == -1);
    stop_search = 0;

    T_Move_List list;
    const T_Move first_legal = colour ? Root_Moves<WHITE>(board, &list) : Root_Moves<BLACK>(board, &list);
    // The answer until an iteration completes a root move: the first legal move.
    PV_line.moves[0] = first_legal;
    PV_line.length = first_legal ? 1 : 0;
    PV_line.score_move = 0;
    best_from = From_Square(first_legal);
    best_to = To_Square(first_legal);

    nodes_root = nodes_search = nodes_total = nodes_entered = 0;
    bool mate = false;
    for (u8 d = 1; d <= plan.depth_limit; ++d) {
        if (mate || d > MAX_DEPTH || stop_search) break;
        if (d > 1 && Wall_Cap_Passed()) break;
        nodes_previous = nodes_root + nodes_search;
        nodes_root = nodes_search = 0;
        time_start = Process_Time();

        const i32 score = colour ? Root_White(board, &list, d) : Root_Black(board, &list, d);
        if (quit_requested) return;
        Clock_Depth_One_Done();
        Time_Stamp();
        const double seconds = Elapsed_Seconds();

        if ((i32)board->value_white_material - (i32)board->value_black_material != eval_check)
            Out_Text("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
        Check_Key(board, key_check);
        const u64 nodes_iteration = nodes_root + nodes_search;
        nodes_total += nodes_iteration;
        Print_Iteration_Info(colour, d, seconds, score, nodes_iteration, nodes_total, Milliseconds_Of_Go());

        const i32 own_score = colour ? score : -score;
        mate = own_score > SCORE_MATE_REPORTED || own_score < -SCORE_MATE_REPORTED;
        if (plan.budget != -1 && seconds > plan.budget && d >= BUDGET_MIN_DEPTH) break;
    }

    // After go infinite, bestmove waits for stop even when the search is over.
    if (infinite && !stop_search) Wait_For_Stop();
    if (quit_requested) return;

    Check_Key(board, key_check);
    const T_Move best = first_legal ? PV_line.moves[0] : 0;
    Print_Bestmove(best);
    if (best) {
        if (From_Square(best) != best_from) Out_Text("ERROR from(in Iterative_Deepening)\n");
        if (To_Square(best) != best_to) Out_Text("ERROR to(in Iterative_Deepening)\n");
    }
}
