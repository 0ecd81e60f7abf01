// Time control: the depth limit and budget of a go, the processor-time
// clock of the iterations, and the wall-clock cap that keeps the engine
// inside the time the interface gave it.
#include "platform/platform.h"
#include "search/search.h"

i64 time_start;
i64 time_now;
double time_limit;

namespace {

constexpr i64 MICROSECONDS = 1000000;

// The wall-clock cap of the current go.
bool cap_armed = false;
bool depth_one = true;  // the first depth of the go is still running
i64 go_started;         // monotonic microseconds
i64 cap_deadline;
i64 move_clock_started;
i64 depth_one_deadline;
u64 node_limit;  // 0: none
i64 go_process_start;  // processor time when the go was read
i64 move_deadline;     // processor time at which a pondered move must end; 0: none

// Spare time: the cap is looked at every fraction of a millisecond of search,
// the search still has to unwind and write bestmove, and a busy machine may
// hold the process back for a few milliseconds at any moment.
constexpr i64 CAP_MARGIN = 20000;
// Caps beyond this many seconds are as good as none; keeps the arithmetic in range.
constexpr double CAP_LONGEST = 1e7;
// Depth 1 takes well under a millisecond in any game position, a few on a
// slow processor; this much is its own, whatever the clocks say. Below it
// only capture trees that explode are cut, so that even then the answer
// comes in time.
constexpr i64 DEPTH_ONE_LEAST = 20000;
// The ponder searches of this game and the ponderhits among them.
u32 game_ponder_searches = 0;
u32 game_ponder_hits = 0;
// The moves a clock is taken to last when the time of one move is asked for.
constexpr double MOVES_OF_A_CLOCK = 40;

}  // namespace

i64 Process_Time() { return Platform_Process_Microseconds(); }

void Time_Stamp() { time_now = Process_Time(); }

double Elapsed_Seconds() {
    double seconds = (double)(time_now - time_start) / (double)MICROSECONDS;
    return seconds < 0.01 ? 0.01 : seconds;
}

T_Time_Plan Time_Plan(u8 colour_move, u16 moves_played, const T_Go_Limits& go) {
    T_Time_Plan plan = {MAX_DEPTH, -1};
    if (go.depth != 255) {
        plan.depth_limit = go.depth;
    } else if (go.infinite) {
        // depth 50, no budget
    } else if (go.movetime != -1) {
        plan.budget = go.movetime / 3;
    } else if (go.movestogo != 255 || go.wtime != -1 || go.btime != -1) {
        // Moves still to play, estimated from the moves played so far.
        int n = 80 - moves_played / 2;
        if (n < 20) n = 20;
        plan.budget = colour_move == WHITE ? (go.winc + go.wtime / n) / 3 : (go.binc + go.btime / n) / 3;
        // An engine that ponders gets the time of each ponder hit back, for
        // it answers at once: it can afford to think longer on every move, by
        // as much as its hits in this game give back, up to twice as long.
        // Against itself it hits three ponders in four, against a stronger
        // peer one in three, where twice as long on every move ran its clock down.
        if (go.ponder_reply && game_ponder_searches != 0)
            plan.budget *= 1 + (double)game_ponder_hits / (double)game_ponder_searches;
    } else {
        plan.depth_limit = 255;
    }
    time_limit = 30 * plan.budget;
    return plan;
}

void Ponder_Record_Clear() { game_ponder_searches = game_ponder_hits = 0; }

void Ponder_Search_Counted() { ++game_ponder_searches; }

void Ponder_Hit_Counted() { ++game_ponder_hits; }

i64 Move_Milliseconds(const T_Go_Limits& go, u8 colour_move) {
    if (go.movetime != -1) return (i64)(go.movetime * 1000);
    const double clock = colour_move == WHITE ? go.wtime : go.btime;
    if (clock == -1) return 0;
    const double increment = colour_move == WHITE ? go.winc : go.binc;
    return (i64)((clock / MOVES_OF_A_CLOCK + increment) * 1000);
}

void Wall_Cap_Start(u8 colour_move, double wtime, double btime, double movetime) {
    go_started = Platform_Wall_Microseconds();
    go_process_start = Process_Time();
    move_deadline = 0;
    depth_one = true;
    Wall_Cap_Rearm(colour_move, wtime, btime, movetime);
}

void Wall_Cap_Rearm(u8 colour_move, double wtime, double btime, double movetime) {
    const i64 now = Platform_Wall_Microseconds();
    move_clock_started = now;
    const double clock_left = colour_move == WHITE ? wtime : btime;
    double cap = CAP_LONGEST;
    cap_armed = false;
    if (movetime != -1) {
        cap_armed = true;
        if (movetime < cap) cap = movetime;
    }
    if (clock_left != -1) {
        cap_armed = true;
        if (clock_left / 2 < cap) cap = clock_left / 2;
    }
    if (cap < 0) cap = 0;
    cap_deadline = now + (i64)(cap * (double)MICROSECONDS) - CAP_MARGIN;
    depth_one_deadline = cap_deadline > now + DEPTH_ONE_LEAST ? cap_deadline : now + DEPTH_ONE_LEAST;
}

bool Wall_Cap_Passed() {
    return cap_armed && Platform_Wall_Microseconds() >= (depth_one ? depth_one_deadline : cap_deadline);
}

i64 Move_Clock_Started() { return move_clock_started; }

i64 Wall_Cap_Deadline() { return cap_armed ? cap_deadline : 0; }

void Clock_Depth_One_Done() { depth_one = false; }

bool Hard_Limit_Passed() { return !depth_one && time_limit > 0 && Elapsed_Seconds() > time_limit; }

void Move_Deadline_Set(double seconds) { move_deadline = go_process_start + (i64)(seconds * (double)MICROSECONDS); }

bool Move_Deadline_Passed() { return move_deadline != 0 && !depth_one && Process_Time() >= move_deadline; }

void Node_Limit_Start(u64 nodes) { node_limit = nodes; }

bool Node_Limit_Passed() { return node_limit != 0 && !depth_one && Nodes_Of_Go() >= node_limit; }

u64 Nodes_Before_Limit() {
    if (node_limit == 0) return 0;
    const u64 count = Nodes_Of_Go();
    return count < node_limit ? node_limit - count : 1;
}

u64 Milliseconds_Of_Go() {
    // Never 0: some interfaces drop a line whose time is 0.
    const i64 elapsed = (Platform_Wall_Microseconds() - go_started) / 1000;
    return elapsed > 1 ? (u64)elapsed : 1;
}
