// The search: the iterative deepening driver, the root and node searches in
// minimax form (every score from White's point of view; White routines
// maximise, Black routines minimise), null-move pruning, the quiescence
// search, move ordering, the principal variation, time control and
// repetition detection.
#pragma once

#include "position/bitboard.h"

// ---- Scores and limits ------------------------------------------------------

inline constexpr i32 SCORE_INFINITE = 9999999;      // open window ends
inline constexpr i32 SCORE_MATE = 1000000;          // mated at ply p: +-(SCORE_MATE - 1000 p)
inline constexpr i32 SCORE_MATE_REPORTED = 900000;  // beyond this a score is a mate
inline constexpr i32 NULL_NOT_TRIED = -1000000000;
inline constexpr int MAX_PLY = 100;                 // ply-indexed arrays have MAX_PLY + 1 entries
inline constexpr int MAX_DEPTH = 50;

// A score that the reports write as a mate, for either side.
constexpr bool Is_Mate_Score(i32 score) { return score > SCORE_MATE_REPORTED || score < -SCORE_MATE_REPORTED; }
// The moves in which the side to move (colour) mates, by a score from
// White's point of view; 0 when the score is no mate of its own.
constexpr i32 Mate_Moves(i32 score, u8 colour) {
    const i64 seen = colour == WHITE ? (i64)score : -(i64)score;
    return seen > SCORE_MATE_REPORTED ? (i32)((SCORE_MATE - seen) / 1000 + 1) / 2 : 0;
}
static_assert(Mate_Moves(SCORE_MATE - 1000, WHITE) == 1 && Mate_Moves(-(SCORE_MATE - 3000), BLACK) == 2);
static_assert(Mate_Moves(SCORE_MATE - 3000, BLACK) == 0 && Mate_Moves(500, WHITE) == 0);

// White-view "better" for the side to move: White maximises, Black minimises.
template <int Side> constexpr bool Better(i32 a, i32 b) { return Side == WHITE ? a > b : a < b; }

// ---- Principal variation ------------------------------------------------------

struct T_PV {
    T_Move moves[MAX_PLY + 1];
    i32 score_move;
    u8 length;
};

extern T_PV PV_line;
extern T_Move PV_path[MAX_PLY + 1];

void PV_Path_Set(u8 index, u8 ply, const T_Move_List* list);
void PV_Save(T_PV* record);
void PV_Restore(const T_PV* record);
void PV_From_Path(i32 score, u8 n);

// ---- Global search state ---------------------------------------------------------

extern u8 stop_search;
extern u64 nodes_root;
extern u64 nodes_search;
extern u64 nodes_previous;
extern u64 path_keys[MAX_PLY + 1];
extern u8 best_from;
extern u8 best_to;
extern u8 null_move_enabled;
// nodes_root + nodes_search summed over the iterations of the current go.
extern u64 nodes_total;
// nodes_search when the null-move search under way began, NO_NULL_SEARCH when
// none runs: that search's nodes are taken back when it ends, so the count
// of the go leaves them out from the start, and the node limit stops on the
// figure that the reports give.
inline constexpr u64 NO_NULL_SEARCH = ~0ULL;
extern u64 nodes_null_start;
// Every position entered by the node or the quiescence search during the
// current go, each once (a horizon node counts as its quiescence node),
// null-move and verification searches included: the speed figure comparable
// with other engines. Read by the benchmark only; no decision depends on it.
extern u64 nodes_entered;

// ---- Driver, root, node, null move, quiescence ---------------------------------

inline constexpr u16 MAX_LINES = 256;       // analysis lines of one go
inline constexpr u16 MAX_ROOT_MOVES = 256;  // the capacity of a move list

// ---- Strength levels -------------------------------------------------------------

// The levels span these ratings; LEVEL_MAX_ELO is full strength, which
// plays as if no level were set.
inline constexpr i32 LEVEL_MIN_ELO = 500;
inline constexpr i32 LEVEL_MAX_ELO = 1950;

// A level below full strength: its rating, the nodes it searches a move at
// the reference clock, the loss in centipawns it may take for a gain, the
// lines it chooses from, its blunders per thousand moves, the plies of a
// game it follows the book, the per cent of its book choices spread evenly
// over the book's moves, and how its nodes grow with the time per move (in
// 256ths of a doubling of the nodes per doubling of the time).
// The default, elo 0, is full strength.
struct T_Level {
    u16 elo = 0;
    u64 nodes = 0;
    i32 weakness = 0;
    u16 lines = 1;
    u16 blunder = 0;
    u8 book_plies = 0;
    u8 book_stray = 0;
    u16 clock_growth = 0;
};
// The level of a rating; full strength from LEVEL_MAX_ELO on.
T_Level Level_Of_Elo(i32 elo);
// The level for a move with move_ms milliseconds of the clock (0: no clock,
// the table's level): a person thinks further, and blunders less, with more time.
T_Level Level_On_Clock(const T_Level& level, i64 move_ms);
// Restarts the levels' random choices and their pace: the same seed, the
// same choices.
void Level_Seed(u64 seed);
// The next number of the levels' random sequence.
u32 Level_Random();
// The level for one move: on a beginner's blunder, drawn before the search
// (once per move at a level that blunders), it searches every legal move as
// a line and may take any that is not mated.
T_Level Level_For_Move(const T_Level& level, u16 legal_count);
// Which of the lines, best first with exact scores, the level plays; colour
// is the side to move, game_ply the plies played in the game. Draws from
// the random sequence once per line.
u16 Level_Choice(const T_Level& level, const T_PV* lines, u16 count, u8 colour, u16 game_ply);

// The opening book's move for the position, drawn by the book's weights
// at this level (full strength for OwnBook), or 0 when the book has none
// for it or the level has left the book. A book move that is not legal in
// its position is reported, and the book closed.
T_Move Opening_Book_Move(T_Bitboard* board, const T_Level& level);

// xorshift64*: the same sequence on every system and word size.
inline u32 Next_Random(u64* state) {
    *state ^= *state >> 12;
    *state ^= *state << 25;
    *state ^= *state >> 27;
    return (u32)((*state * 0x2545f4914f6cdd1dULL) >> 32);
}

// A level against a bare king: it searches more and plays its best line
// (or, below BARE_KING_CAREFUL_ELO, nearly so), and the search's static
// score drives the bare king to the edge, so that a won ending is won.
inline constexpr i32 BARE_KING_CAREFUL_ELO = 1000;
T_Level Level_Against_Bare_King(const T_Level& level);
// Whether the search's static score carries the drive: set for levels only,
// so that full strength keeps its own judgement.
extern u8 drive_bare_king;
// The drive, in centipawns from White's point of view: the bare king near
// the edge and the kings near each other are worth more to the stronger side.
i32 Bare_King_Drive(const T_Bitboard* board);

// The limits of one go, from the parser to the driver. The defaults are the
// values of a go that gives none: depth and movestogo 255, times -1 (in
// seconds), increments, the node limit and the searchmoves count 0.
struct T_Go_Limits {
    u8 depth = 255;
    u8 movestogo = 255;
    u8 infinite = 0;
    u8 ponder = 0;          // search until ponderhit or stop before the limits apply
    double wtime = -1;
    double btime = -1;
    double winc = 0;
    double binc = 0;
    double movetime = -1;
    u64 nodes = 0;          // the go's node count that ends the search; 0: none
    u8 mate = 0;            // go mate N: the search ends on a mate in N moves or fewer; 0: none
    u16 lines = 1;          // analysis lines, best first (1 to MAX_LINES): the MultiPV option
    u8 ponder_reply = 0;    // bestmove names the expected reply: the Ponder option
    T_Level level;          // the strength options; analysis (go infinite) is at full strength
    u8 pace = 0;            // a level takes the time of a person on the clock: the Level Pace option
    u8 book = 0;            // the opening book may give the move: OwnBook, or a level, with a good book open
    // searchmoves: the root searches only the legal moves among these texts;
    // they point into a copy of the line that lasts until the next go is read.
    u16 searchmoves_count = 0;
    const char* searchmoves[MAX_ROOT_MOVES] = {};
};

// Searches the position within the limits of go and writes bestmove.
void Iterative_Deepening(T_Bitboard* board, const T_Go_Limits& limits);

// Set while a ponder search waits for ponderhit: the clocks and the node
// limit of its go do not apply yet.
extern u8 pondering;
// ponderhit: the limits of the go apply from now, the cap counted from now
// and the move's budget from the go ponder: the search goes on where it is
// until the budget is used, or stops at once when it is used already.
// Returns whether the go has no limit of its own, so that the end of input
// must end it.
bool Ponder_Hit();

// One pass of the root over its moves. With several lines asked for, pass p
// finds line p + 1 and leaves out the first moves of the lines before it,
// taken[0 .. p - 1]; only pass 0 stores its best move in the table, and the
// currmove and per-move lines are written only when one line is asked for.
struct T_Root_Pass {
    u16 index;
    u8 move_lines;
    const T_Move* taken;
};
i32 Root_White(T_Bitboard* board, T_Move_List* list, u8 depth, T_Root_Pass pass = {0, 1, nullptr});
i32 Root_Black(T_Bitboard* board, T_Move_List* list, u8 depth, T_Root_Pass pass = {0, 1, nullptr});

i32 Search_White(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                 u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null);
i32 Search_Black(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply,
                 u8 previous_kind, u8 pv_node, u8 in_check, u8 under_null);

i32 Null_Move_White(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply, u8 previous_kind,
                    u8 pv_node, u8 in_check, u8 under_null, u8 child_ply, u64 node_key);
i32 Null_Move_Black(T_Bitboard* board, i32 alpha, i32 beta, u8 depth, u8 ply, u8 previous_kind,
                    u8 pv_node, u8 in_check, u8 under_null, u8 child_ply, u64 node_key);

// Several lines at one depth (lines > 1): the passes of the root, the lines
// sorted best first, line 1 left in PV_line; returns line 1's score.
i32 Root_Lines(T_Bitboard* board, T_Move_List* list, u8 depth, u16 lines);
// The report of the lines of the last Root_Lines: each complete line with
// its number, or line 1 as far as it got when the stop came in its pass;
// after a stop partway, the previous depth's lines that begin with other
// moves follow, with that depth, up to the lines asked for.
void Print_Lines(u8 colour, u8 depth, double seconds, u64 nodes_iteration, u64 nodes_of_go, u64 milliseconds);
// Whether the last Root_Lines completed all its lines, each with a mate score.
bool Every_Line_Mates(u16 lines);
// The lines of the last depth of this go whose every pass completed, best
// first, and their count; none in a go that searched one line.
u16 Complete_Lines(const T_PV** lines);
// Starts a go without lines: those of the go before are not this position's.
void Forget_Lines();

i32 Quiescence_White(T_Bitboard* board, i32 alpha, i32 beta, u8 ply, u8 pv_node);
i32 Quiescence_Black(T_Bitboard* board, i32 alpha, i32 beta, u8 ply, u8 pv_node);

// ---- A level's pace ---------------------------------------------------------

// Restarts the pace's own random sequence, so that the pace never changes a move.
void Pace_Seed(u64 seed);
// What a person's time on a move depends on.
struct T_Pace_Facts {
    u16 legal_count;  // 1: a forced move
    u8 book;          // the move came from the book
    i32 spread;       // how much the second line loses against the best, in centipawns; -1: no second line
};
// The wall-clock microseconds a level takes for its move, counted from the
// start of the move's clock: the whole movetime, or on the clock a share of
// the time left as a person spends it; 0 when the go has neither.
i64 Pace_Microseconds(const T_Go_Limits& go, u8 colour, u16 game_ply, const T_Pace_Facts& facts);

// ---- Move ordering -------------------------------------------------------------

extern T_Move killer_1[MAX_PLY + 1];
extern T_Move killer_2[MAX_PLY + 1];

void Sort_Captures(T_Move_List* list);
void Killers_To_Front(T_Move_List* list, u8 ply, u8 start);
void Hash_Move_To_Front(T_Move_List* list, u64 slot_index);

// ---- Repetition ------------------------------------------------------------

bool Is_Repetition(u8 ply);

// ---- Time control ------------------------------------------------------------

extern i64 time_start;    // processor time, microseconds
extern i64 time_now;
extern double time_limit; // hard limit of one iteration in seconds; not above 0: none

// Processor time of the process in microseconds, from a 64-bit source that
// never wraps.
i64 Process_Time();
void Time_Stamp();
double Elapsed_Seconds();

// The depth limit and budget of one go (budget -1: none); also sets time_limit.
struct T_Time_Plan {
    u8 depth_limit;
    double budget;
};
T_Time_Plan Time_Plan(u8 colour_move, u16 game_ply, const T_Go_Limits& limits);
// The game's record of pondering, from which a move on the clock with the
// Ponder option on takes 1 + hits / ponder searches times its budget: cleared
// by ucinewgame, a ponder search counted as it starts, a hit at its ponderhit.
void Ponder_Record_Clear();
void Ponder_Search_Counted();
void Ponder_Hit_Counted();
// The time one move may take on average, in milliseconds: movetime, or the
// side's clock over 40 moves plus its increment; 0 when the go gives neither.
i64 Move_Milliseconds(const T_Go_Limits& go, u8 colour_move);

// Wall-clock cap of one go, measured from the moment go was read: the search
// never runs past movetime, nor past half the side's remaining clock.
// It also marks the start of the go for Milliseconds_Of_Go.
void Wall_Cap_Start(u8 colour_move, double wtime, double btime, double movetime);
bool Wall_Cap_Passed();
// The wall clock (Platform_Wall_Microseconds) at which the move's clock
// started (the go, or its ponderhit), and the cap's deadline (0: no cap).
i64 Move_Clock_Started();
i64 Wall_Cap_Deadline();
// Depth 1 gives the answer, so the clocks leave it alone: the hard limit
// waits for depth 2, and the cap's deadline for depth 1 lies at least
// DEPTH_ONE_LEAST after go, which only capture trees that explode reach.
// The driver calls this once depth 1 is complete.
void Clock_Depth_One_Done();
// time_limit against Elapsed_Seconds, from depth 2 on.
bool Hard_Limit_Passed();
// Wall-clock milliseconds since the go was read, at least 1: the time of the reports.
u64 Milliseconds_Of_Go();
// From now on, the limits of a go whose ponderhit has come: the cap as
// Wall_Cap_Start sets it, counted from this moment; the start of the go
// and the depth-1 rule stay as they are.
void Wall_Cap_Rearm(u8 colour_move, double wtime, double btime, double movetime);
// The end of a move that was pondered: the go's budget, in processor time
// counted from the go ponder, so that the time spent pondering counts
// towards the move. Like the hard limit it waits for depth 1 to complete.
void Move_Deadline_Set(double seconds);
bool Move_Deadline_Passed();
// The node limit of the go: the search stops once its node count, the
// figure of the reports, reaches nodes (0: no limit). Like the clocks it
// waits for depth 1 to complete.
void Node_Limit_Start(u64 nodes);
bool Node_Limit_Passed();
// How many more nodes the search may count before the node limit is
// reached (at least 1, also when it has been); 0 when there is no limit.
u64 Nodes_Before_Limit();
// The go's node count so far, the figure of the reports.
inline u64 Nodes_Of_Go() {
    return nodes_total + nodes_root + (nodes_search < nodes_null_start ? nodes_search : nodes_null_start);
}
