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

// Keeps the root moves that searchmoves names, captures still before the
// quiet moves as generated.
void Keep_Listed(T_Move_List* list, const T_Search_Limits& limits) {
    u8 n = 0, captures = 0;
    for (u8 i = 0; i < list->end_list; ++i) {
        bool listed = false;
        for (u16 k = 0; k < limits.root_move_count; ++k) listed |= list->move[i] == limits.root_moves[k];
        if (!listed) continue;
        if (i < list->end_captures) ++captures;
        list->move[n] = list->move[i];
        list->sort_score[n] = list->sort_score[i];
        ++n;
    }
    list->end_captures = captures;
    list->end_list = n;
}

// The root list in generation order, only the listed moves when searchmoves
// names some, and its first legal move (0 if none); *legal_count counts them.
template <int Side>
T_Move Root_Moves(T_Bitboard* board, T_Move_List* list, const T_Search_Limits& limits, u16* legal_count) {
    Generate_Captures<Side>(board, list);
    Generate_Moves<Side>(board, list);
    if (limits.root_move_count) Keep_Listed(list, limits);
    T_Move first = 0;
    *legal_count = 0;
    T_Undo undo;
    for (u8 i = 0; i < list->end_list; ++i) {
        Make_Move<Side>(&i, &undo, list->move, board);
        bool legal = !King_Check<Side>(board);
        Unmake_Move<Side>(&i, &undo, list->move, board);
        if (!legal) continue;
        if (!first) first = list->move[i];
        ++*legal_count;
    }
    return first;
}

// The reply that the line expects after best, when it is a legal move of
// the position after best: the ponder move of bestmove. 0 otherwise.
template <int Side> T_Move Expected_Reply(T_Bitboard* board, T_Move best) {
    if (PV_line.length < 2 || PV_line.moves[0] != best) return 0;
    const T_Move reply = PV_line.moves[1];
    u8 first = 0;
    T_Undo undo;
    Make_Move<Side>(&first, &undo, &best, board);
    const bool legal = Move_Is_Legal(board, reply);
    Unmake_Move<Side>(&first, &undo, &best, board);
    return legal ? reply : 0;
}

// The clocks and limits of the running go, which a ponderhit applies in
// the middle of the search.
struct T_Go_Clock {
    u8 colour, depth, movestogo, infinite;
    double wtime, btime, winc, binc, movetime;
    u64 nodes;
};
T_Go_Clock go_clock;
T_Time_Plan plan;

// The plan of the go's own limits, with the cap and the node limit counted
// from now; returns whether the go has no limit of its own.
bool Apply_Go_Limits() {
    const T_Go_Clock& g = go_clock;
    plan = Time_Plan(g.colour, Game_Ply(), g.depth, g.movestogo, g.infinite, g.wtime, g.btime, g.winc, g.binc,
                     g.movetime);
    // Analysis under go infinite ends only with stop, whatever clocks come with it.
    if (g.infinite) Wall_Cap_Rearm(g.colour, -1, -1, -1);
    else Wall_Cap_Rearm(g.colour, g.wtime, g.btime, g.movetime);
    Node_Limit_Start(g.nodes ? Nodes_Of_Go() + g.nodes : 0);
    return g.depth == 255 && plan.budget == -1 && g.nodes == 0;
}

void Check_Key(const T_Bitboard* board, u64 key_check) {
    if (board->hash_key != key_check) Out_Text("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
}

}  // namespace

u8 pondering;

bool Ponder_Hit() {
    pondering = 0;
    // The running depth's clock counts from now, like the cap.
    time_start = Process_Time();
    return Apply_Go_Limits();
}

void Iterative_Deepening(T_Bitboard* board, u8 depth, u8 movestogo, u8 infinite,
                         double wtime, double btime, double winc, double binc, double movetime,
                         const T_Search_Limits& limits) {
    const u8 colour = board->colour_move;
    go_clock = {colour, depth, movestogo, infinite, wtime, btime, winc, binc, movetime, limits.nodes};
    pondering = limits.ponder;
    nodes_root = nodes_search = nodes_total = nodes_entered = 0;
    Wall_Cap_Start(colour, -1, -1, -1);
    // Until ponderhit a ponder search keeps only its depth: it runs as go infinite would.
    bool unlimited;
    if (pondering) {
        plan = Time_Plan(colour, Game_Ply(), depth, movestogo, 1, -1, -1, 0, 0, -1);
        Node_Limit_Start(0);
        unlimited = depth == 255;
    } else {
        unlimited = Apply_Go_Limits();
    }

    board->value_white_material = Material_Count<WHITE>(board);
    board->value_black_material = Material_Count<BLACK>(board);
    const i32 eval_check = (i32)board->value_white_material - (i32)board->value_black_material;
    Start_Position_Key(board);
    const u64 key_check = board->hash_key;
    for (int i = 0; i <= MAX_PLY; ++i) path_keys[i] = (u64)i;
    path_keys[0] = key_check;
    // Neither a depth nor a budget nor a node limit: only stop, quit or the end of input ends it.
    Poll_Start(unlimited);
    stop_search = 0;

    T_Move_List list;
    u16 legal_count;
    const T_Move first_legal = colour ? Root_Moves<WHITE>(board, &list, limits, &legal_count)
                                      : Root_Moves<BLACK>(board, &list, limits, &legal_count);
    // The answer until an iteration completes a root move: the first legal move.
    PV_line.moves[0] = first_legal;
    PV_line.length = first_legal ? 1 : 0;
    PV_line.score_move = 0;
    best_from = From_Square(first_legal);
    best_to = To_Square(first_legal);
    // Several lines, as many as there are moves for them.
    const u16 lines = limits.lines < legal_count ? limits.lines : legal_count > 0 ? legal_count : 1;

    bool mate = false;
    for (u8 d = 1; d <= plan.depth_limit; ++d) {
        if (mate || d > MAX_DEPTH || stop_search) break;
        if (d > 1 && Wall_Cap_Passed()) break;
        nodes_previous = nodes_root + nodes_search;
        nodes_root = nodes_search = 0;
        if (d > 1 && Node_Limit_Passed()) break;
        time_start = Process_Time();

        const i32 score = limits.lines > 1 ? Root_Lines(board, &list, d, lines)
                          : colour         ? Root_White(board, &list, d)
                                           : Root_Black(board, &list, d);
        if (quit_requested) return;
        Clock_Depth_One_Done();
        Time_Stamp();
        const double seconds = Elapsed_Seconds();

        if ((i32)board->value_white_material - (i32)board->value_black_material != eval_check)
            Out_Text("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
        Check_Key(board, key_check);
        const u64 nodes_iteration = nodes_root + nodes_search;
        nodes_total += nodes_iteration;
        if (limits.lines > 1) Print_Lines(colour, d, seconds, nodes_iteration, nodes_total, Milliseconds_Of_Go());
        else Print_Iteration_Info(colour, d, seconds, score, nodes_iteration, nodes_total, Milliseconds_Of_Go());

        const i32 own_score = colour ? score : -score;
        mate = own_score > SCORE_MATE_REPORTED || own_score < -SCORE_MATE_REPORTED;
        if (plan.budget != -1 && seconds > plan.budget && d >= BUDGET_MIN_DEPTH) break;
    }

    // After go infinite, and before ponderhit, bestmove waits for stop even when the search is over.
    if ((infinite || pondering) && !stop_search) Wait_For_Stop(infinite);
    pondering = 0;
    if (quit_requested) return;

    Check_Key(board, key_check);
    const T_Move best = first_legal ? PV_line.moves[0] : 0;
    T_Move reply = 0;
    if (best && limits.ponder_reply)
        reply = colour ? Expected_Reply<WHITE>(board, best) : Expected_Reply<BLACK>(board, best);
    Print_Bestmove(best, reply);
    if (best) {
        if (From_Square(best) != best_from) Out_Text("ERROR from(in Iterative_Deepening)\n");
        if (To_Square(best) != best_to) Out_Text("ERROR to(in Iterative_Deepening)\n");
    }
}
