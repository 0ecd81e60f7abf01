// Protocol front end: the command loop, the go command, the input polling
// during a search and the search reports.
#pragma once

#include "search/search.h"

inline constexpr int LINE_CAPACITY = 65534;  // at most 65533 characters a line

extern char command_line[LINE_CAPACITY];

// Runs the command loop on the input until end of input (status 0) or quit
// (status 1, also after a fatal table error); returns the exit status.
int Command_Loop(T_Bitboard* board);
// Executes one command line; returns -1 to go on, else the exit status.
int Dispatch_Command(T_Bitboard* board, const char* line);
// "readyok": the answer to isready, also during a search.
void Reply_Isready();
// The info string for a line of more than LINE_CAPACITY - 1 characters,
// which is dropped whole, searching or not.
void Warn_Line_Too_Long();

// ---- Options ---------------------------------------------------------------

// The values of the options the search reads: analysis lines, whether
// bestmove names the expected reply, and the strength.
extern i32 option_multipv;
extern i32 option_ponder;
// Whether full strength plays from the book (a level does by itself), and
// whether a level takes a person's time over its moves.
extern i32 option_own_book;
extern i32 option_pace;
// Skill Level runs from 0 to SKILL_LEVELS, evenly from LEVEL_MIN_ELO to full strength.
inline constexpr i32 SKILL_LEVELS = 20;
// The rating the strength options ask for: UCI_Elo when UCI_LimitStrength
// is on, else the rating of Skill Level; LEVEL_MAX_ELO is full strength.
i32 Strength_Elo();
// Restarts the levels' random choices: from the Level Seed option, or from
// the clock when it is 0, so that a game replayed does not repeat itself.
void Seed_Levels();
// Whether the book of the Book File option is open for probing; opens it
// first when the option has changed, writing an info string that names the
// file and its problem when it cannot be used.
bool Book_Ready();
// The option lines of the uci reply.
void Print_Options();
// Applies a setoption line; an option the engine does not have is ignored.
// False after a fatal table error.
bool Setoption_Command(const char* line);
// Whether line is "setoption name NAME ..." for option_name (in any case);
// *value is the text after the word "value", or empty.
bool Setoption_Value(const char* line, const char* option_name, const char** value);

// ---- Go ------------------------------------------------------------------

// The limits of a go line; searchmoves point into a copy of the line that
// lasts until the next go line is parsed. A keyword that needs a number and
// is followed by another keyword or by nothing takes no value.
void Parse_Go_Limits(const char* line, T_Go_Limits* limits);
// Reads the limits, advances hash_age and runs the search to its bestmove;
// "go perft DEPTH" counts the legal move tree instead.
void Parse_Go(T_Bitboard* board, const char* line);

// ---- Input polling during search ---------------------------------------

extern char poll_line[LINE_CAPACITY];
// Set by the poll when quit arrives during a search: the search unwinds
// without bestmove and the command loop ends the process with status 1.
extern u8 quit_requested;
// Set when stop or quit has been read during the go: a search that its own
// limits ended (a level's nodes while pondering) still holds bestmove back.
extern u8 stop_requested;

// Clears the poll's counters at the start of a search, so that no search
// depends on the ones before. An unlimited search (go infinite, or go with
// neither depth nor time nor nodes) also ends at the end of input.
void Poll_Start(bool unlimited);
// Called by every node the search enters: every POLL_NODES nodes at most,
// and before the node limit can be passed, it looks at the input, the end
// of input, the clocks and the node limit.
void Poll_Node();
// Keeps bestmove back until the interface may have it: after go infinite
// until stop, and during a ponder search until ponderhit or stop (or quit,
// or the end of input); answers isready meanwhile. Returns at once when stop
// or quit has been read already.
void Hold_Bestmove(bool infinite);
// Keeps bestmove back until the wall clock (Platform_Wall_Microseconds)
// reaches the deadline: a level's human pace. Acts on input meanwhile as a
// search does, so that stop and quit end the wait at once and isready is
// answered; returns at the end of input too.
void Hold_Until(i64 wall_deadline);
// Acts on input during go perft as during a search, at most every so often;
// whether stop or quit has ended the count.
bool Perft_Stopped();

// ---- Search reports --------------------------------------------------------

extern i32 last_info_score;
extern u8 last_info_depth;

// e2e4, e7e8q: the move text of the iteration line and bestmove.
void Print_Move_Text(T_Move move);
void Print_Currmove(const T_Move_List* list, u8 number, u8 index, u8 depth);
// nodes and milliseconds: the go's node count and wall time so far.
void Print_Root_Info(u8 colour, const T_PV* record, u64 nodes, u64 milliseconds, u8 depth, i32 score);
// The line written after a completed depth: the root's score (White's view)
// and the line of PV_line.
void Print_Iteration_Info(u8 colour, u8 depth, double seconds, i32 score, u64 nodes_iteration, u64 nodes_total,
                          u64 milliseconds);
// The same line for one of several analysis lines: the line's own moves and
// score, and " multipv " with its number after the seldepth.
void Print_Line_Info(u8 colour, u8 depth, double seconds, const T_PV* line, u16 number, u64 nodes_iteration,
                     u64 nodes_of_go, u64 milliseconds);
// "bestmove " and the move, or "bestmove 0000" for the null move 0; with a
// reply other than 0, " ponder " and the reply.
void Print_Bestmove(T_Move move, T_Move reply = 0);

// "MOVE: COUNT": a root move's line of go perft and of the perft tool.
void Print_Perft_Move(T_Move move, u64 count);

// ---- Bench -----------------------------------------------------------------

// The built-in bench positions: lines of FEN fields, a note after ';', and
// comment lines beginning with '#'.
extern const char bench_positions[];
struct T_Bench_Totals {
    u64 nodes;  // the signature
    u64 entered;
    double seconds;
    int positions;
    bool ok;    // false when the table could not be obtained
};
// Searches every position of the text to depth from a cleared table and
// writes one line of figures per position.
T_Bench_Totals Run_Bench(const char* positions, int depth);
// The depth, positions, time and both speeds.
void Print_Bench_Speed(int depth, const T_Bench_Totals& totals);
// The engine started as "ENGINE bench [DEPTH]": the built-in positions at
// depth 11 or DEPTH, then "N nodes M nps" as the last line; the exit status.
int Bench_Command(int argc, const char* const* argv);
