// The iterative deepening driver: one go from set-up to bestmove. It
// searches depth 1, 2, 3, ... with the root search, writes a line after every
// depth, decides between depths whether to go on, and checks afterwards that
// the search left the material balance, the key and the best move intact.
#include "search/twins.h"

#include "position/legal_walk.h"

#include "io/io.h"
#include "protocol/uci.h"

namespace {

// Depths from 1 to 3 are never cut by the budget.
constexpr u8 BUDGET_MIN_DEPTH = 4;

// A mate in N moves lies 2N - 1 plies deep; the pruning of the node search
// may hide it at that depth, so a search for one goes MATE_DEPTH_SPARE
// plies further before it gives up.
constexpr int MATE_DEPTH_SPARE = 6;
u8 Mate_Depth(u8 moves) {
    const int depth = 2 * moves - 1 + MATE_DEPTH_SPARE;
    return (u8)(depth < MAX_DEPTH ? depth : MAX_DEPTH);
}

template <int Side> u16 Material_Count(const T_Bitboard* board) {
    u16 sum = 0;
    for (int piece = PAWN; piece <= QUEEN; ++piece)
        sum = (u16)(sum + value_material[piece] * Pop_Count(Pieces<Side>(board)[piece]));
    return sum;
}

// The root moves that the go's searchmoves texts name, when legal here; 0 when none.
u16 Listed_Moves(T_Bitboard* board, const T_Go_Limits& go, T_Move* listed) {
    u16 n = 0;
    for (u16 i = 0; i < go.searchmoves_count; ++i)
        if (const T_Move move = Legal_Move_Of_Text(board, go.searchmoves[i])) listed[n++] = move;
    return n;
}

// Keeps the root moves that searchmoves names, captures still before the
// quiet moves as generated.
void Keep_Listed(T_Move_List* list, const T_Move* listed, u16 listed_count) {
    u8 n = 0, captures = 0;
    for (u8 i = 0; i < list->end_list; ++i) {
        bool kept = false;
        for (u16 k = 0; k < listed_count; ++k) kept |= list->move[i] == listed[k];
        if (!kept) continue;
        if (i < list->end_captures) ++captures;
        list->move[n] = list->move[i];
        list->sort_score[n] = list->sort_score[i];
        ++n;
    }
    list->end_captures = captures;
    list->end_list = n;
}

// The root list in generation order, only the listed moves when searchmoves
// names legal ones, and its first legal move (0 if none); *legal_count counts them.
template <int Side>
T_Move Root_Moves(T_Bitboard* board, T_Move_List* list, const T_Go_Limits& go, u16* legal_count) {
    static T_Move listed[MAX_ROOT_MOVES];
    const u16 listed_count = Listed_Moves(board, go, listed);
    Generate_All<Side>(board, list);
    T_Move first = 0;
    *legal_count = 0;
    Walk_Legal_Moves<Side>(board, list, [&](u8 i) {
        if (!first) first = list->move[i];
        ++*legal_count;
        return true;
    });
    // Named moves none of which is legal leave every move to the search.
    if (go.searchmoves_count > 0 && listed_count == 0 && first)
        Out_Text("info string searchmoves names no legal move: searching every move\n");
    if (listed_count == 0) return first;
    Keep_Listed(list, listed, listed_count);
    *legal_count = list->end_list;
    return list->move[0];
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

// The running go, whose limits a ponderhit applies in the middle of the
// search; null when no search runs.
const T_Go_Limits* go_running;
// Its level: full strength for analysis (go infinite) whatever the options say.
T_Level level;
u8 go_colour;
T_Time_Plan plan;

// The plan of the go's own limits, with the cap and the node limit counted
// from now; returns whether the go has no limit of its own.
bool Apply_Go_Limits() {
    const T_Go_Limits& go = *go_running;
    plan = Time_Plan(go_colour, Game_Ply(), go);
    // Analysis under go infinite ends only with stop, whatever clocks come with it.
    if (go.infinite) Wall_Cap_Rearm(go_colour, -1, -1, -1);
    else Wall_Cap_Rearm(go_colour, go.wtime, go.btime, go.movetime);
    // A level's budget counts from the go, pondering included, so that pondering adds no strength.
    const u64 nodes = go.nodes ? Nodes_Of_Go() + go.nodes : 0;
    Node_Limit_Start(level.nodes && (nodes == 0 || level.nodes < nodes) ? level.nodes : nodes);
    return go.depth == 255 && plan.budget == -1 && go.nodes == 0 && go.mate == 0 && level.nodes == 0;
}

// A level's move: one of the lines of the last complete depth, in PV_line.
// Returns how much the second line loses against the best (-1 with one line).
i32 Play_Level_Choice(u8 colour) {
    const T_PV* lines;
    const u16 count = Complete_Lines(&lines);
    if (count == 0) return -1;  // stopped before a depth completed: the best line so far
    const T_PV& chosen = lines[Level_Choice(level, lines, count, colour, Game_Ply())];
    PV_Restore(&chosen);
    best_from = From_Square(chosen.moves[0]);
    best_to = To_Square(chosen.moves[0]);
    if (count < 2) return -1;
    const i64 spread = (i64)lines[0].score_move - (i64)lines[1].score_move;
    return (i32)(spread < 0 ? -spread : spread > SCORE_MATE ? SCORE_MATE : spread);
}

// The report of the last complete depth, kept for a level that writes only
// the line of the move it plays.
struct T_Depth_Report {
    u8 depth;
    double seconds;
    u64 nodes_iteration;
};

// A level takes a person's time over its move, counted from the start of the
// move's clock and never past the cap; stop and quit end the wait.
void Take_A_Persons_Time(const T_Go_Limits& go, u8 colour, const T_Pace_Facts& facts) {
    const i64 pace = Pace_Microseconds(go, colour, Game_Ply(), facts);
    if (pace <= 0) return;
    const i64 cap = Wall_Cap_Deadline();
    const i64 until = Move_Clock_Started() + pace;
    Hold_Until(cap != 0 && cap < until ? cap : until);
}

void Check_Key(const T_Bitboard* board, u64 key_check) {
    if (board->hash_key != key_check) Out_Text("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
}

}  // namespace

u8 pondering;

bool Ponder_Hit() {
    pondering = 0;
    if (!go_running) return false;  // a position refused before any search: nothing to apply
    Ponder_Hit_Counted();
    // The time spent pondering counts towards the move: the move ends once its
    // budget, counted from the go ponder, is used; at once when it is already.
    const bool unlimited = Apply_Go_Limits();
    if (plan.budget != -1) {
        Move_Deadline_Set(plan.budget);
        if (Move_Deadline_Passed()) stop_search = 1;
    }
    return unlimited;
}

void Iterative_Deepening(T_Bitboard* board, const T_Go_Limits& go) {
    const u8 colour = board->colour_move;
    go_running = &go;
    go_colour = colour;
    board->value_white_material = Material_Count<WHITE>(board);
    board->value_black_material = Material_Count<BLACK>(board);
    level = go.infinite ? T_Level() : go.level;
    if (level.elo) {
        level = Level_On_Clock(level, Move_Milliseconds(go, colour));
        const u16 opponent = colour ? board->value_black_material : board->value_white_material;
        if (opponent == 0) level = Level_Against_Bare_King(level);
    }
    drive_bare_king = level.elo != 0;
    pondering = go.ponder;
    nodes_root = nodes_search = nodes_total = nodes_entered = 0;
    Forget_Lines();
    Wall_Cap_Start(colour, -1, -1, -1);
    // Until ponderhit a ponder search keeps only its depth: it runs as go infinite would.
    bool unlimited;
    if (pondering) {
        Ponder_Search_Counted();
        T_Go_Limits analysis;
        analysis.depth = go.depth;
        analysis.infinite = 1;
        plan = Time_Plan(colour, Game_Ply(), analysis);
        Node_Limit_Start(level.nodes);
        unlimited = go.depth == 255;
    } else {
        unlimited = Apply_Go_Limits();
    }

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
    const T_Move first_legal = colour ? Root_Moves<WHITE>(board, &list, go, &legal_count)
                                      : Root_Moves<BLACK>(board, &list, go, &legal_count);
    // The answer until an iteration completes a root move: the first legal move.
    PV_line.moves[0] = first_legal;
    PV_line.length = first_legal ? 1 : 0;
    PV_line.score_move = 0;
    best_from = From_Square(first_legal);
    best_to = To_Square(first_legal);
    // A move from the book needs no search.
    const T_Move book_move = go.book && first_legal ? Opening_Book_Move(board, level) : 0;
    if (book_move) {
        PV_line.moves[0] = book_move;
        best_from = From_Square(book_move);
        best_to = To_Square(book_move);
    } else if (level.elo) {
        level = Level_For_Move(level, legal_count);
    }
    // Several lines, as many as there are moves for them; a level chooses among a few.
    const u16 asked = go.lines > level.lines ? go.lines : level.lines;
    const u16 lines = asked < legal_count ? asked : legal_count > 0 ? legal_count : 1;
    // A level asked for one line writes only the line of the move it plays, once it has chosen.
    const bool chosen_line_only = level.elo && go.lines == 1 && asked > 1;
    T_Depth_Report last = {0, 0, 0};

    bool mate = false;
    const u8 mate_depth = go.mate ? Mate_Depth(go.mate) : MAX_DEPTH;
    for (u8 d = 1; d <= plan.depth_limit && !book_move; ++d) {
        if (mate || d > mate_depth || stop_search) break;
        if (d > 1 && (Wall_Cap_Passed() || Move_Deadline_Passed())) break;
        nodes_previous = nodes_root + nodes_search;
        nodes_root = nodes_search = 0;
        if (d > 1 && Node_Limit_Passed()) break;
        time_start = Process_Time();

        const i32 score = asked > 1 ? Root_Lines(board, &list, d, lines)
                          : colour         ? Root_White(board, &list, d)
                                           : Root_Black(board, &list, d);
        if (quit_requested) break;
        Clock_Depth_One_Done();
        Time_Stamp();
        const double seconds = Elapsed_Seconds();

        if ((i32)board->value_white_material - (i32)board->value_black_material != eval_check)
            Out_Text("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
        Check_Key(board, key_check);
        const u64 nodes_iteration = nodes_root + nodes_search;
        nodes_total += nodes_iteration;
        last = {d, seconds, nodes_iteration};
        if (!chosen_line_only) {
            if (asked > 1) Print_Lines(colour, d, seconds, nodes_iteration, nodes_total, Milliseconds_Of_Go());
            else Print_Iteration_Info(colour, d, seconds, score, nodes_iteration, nodes_total, Milliseconds_Of_Go());
        }

        // go mate N ends on a mate in N or fewer in line 1; a longer one may
        // give way to a shorter one deeper. Otherwise the first mate score
        // ends the search, with several lines once every line has one.
        if (go.mate) mate = Mate_Moves(score, colour) != 0 && Mate_Moves(score, colour) <= go.mate;
        else mate = asked > 1 ? Every_Line_Mates(lines) : Is_Mate_Score(score);
        if (plan.budget != -1 && seconds > plan.budget && d >= BUDGET_MIN_DEPTH) break;
    }

    // After go infinite, and before ponderhit, bestmove waits for stop even when the search is over.
    if ((go.infinite || pondering) && !stop_requested) Hold_Bestmove(go.infinite);
    pondering = 0;
    go_running = nullptr;
    if (quit_requested) return;

    Check_Key(board, key_check);
    const i32 spread = level.elo && !book_move ? Play_Level_Choice(colour) : -1;
    if (chosen_line_only && last.depth)
        Print_Line_Info(colour, last.depth, last.seconds, &PV_line, 0, last.nodes_iteration, nodes_total,
                        Milliseconds_Of_Go());
    // A depth or a node count is no clock, and a stopped search is wanted at once.
    if (level.elo && go.pace && !go.infinite && go.depth == 255 && go.nodes == 0 && !stop_requested) {
        Take_A_Persons_Time(go, colour, {legal_count, (u8)(book_move != 0), spread});
        if (quit_requested) return;
    }
    const T_Move best = first_legal ? PV_line.moves[0] : 0;
    T_Move reply = 0;
    if (best && go.ponder_reply)
        reply = colour ? Expected_Reply<WHITE>(board, best) : Expected_Reply<BLACK>(board, best);
    Print_Bestmove(best, reply);
    if (best) {
        if (From_Square(best) != best_from) Out_Text("ERROR from(in Iterative_Deepening)\n");
        if (To_Square(best) != best_to) Out_Text("ERROR to(in Iterative_Deepening)\n");
    }
}
