// Input polling during a search: the one thread looks at standard input, at
// the clocks and at the node limit every few nodes, so that stop, quit,
// isready, ponderhit and the limits act within a fraction of a millisecond.
// A search never waits for input: a line that has arrived in part stays
// buffered until it is whole. Once stop or quit has been read, the search
// reads no more: the lines after it belong to the command loop.
#include <cstring>

#include "io/io.h"
#include "platform/platform.h"
#include "protocol/uci.h"

char poll_line[LINE_CAPACITY];
u8 quit_requested;
u8 stop_requested;

namespace {

// Nodes between two looks at the clocks, interior and quiescence nodes
// alike: a fraction of a millisecond of search on any processor.
constexpr u32 POLL_NODES = 1024;
// Input is looked at no more often than every INPUT_LEAST_GAP microseconds,
// and seldom enough that looking takes at most one part in INPUT_COST_SHARE
// of the search: a system call costs a microsecond, a page's look at its
// messages far more.
constexpr i64 INPUT_LEAST_GAP = 500;
constexpr i64 INPUT_COST_SHARE = 20;
// The longest single wait of Hold_Until, in microseconds.
constexpr i64 HOLD_LONGEST_WAIT = 20000;

// A search without a limit of its own ends with the end of input: nobody is
// left to send stop.
bool stop_at_input_end;
u32 poll_countdown;
i64 next_input_look;  // wall-clock microseconds

// Acts on a line read while a search runs or while bestmove is held back:
// stop and quit end the search, isready is answered at once, also after
// kept lines (an interface may wait for readyok before it sends stop),
// ponderhit lets a ponder search's limits apply (and is dropped when no
// ponder search runs), any other line is kept for the command loop, which
// carries it out after bestmove, as a script that sends its commands at once
// expects; a line the store has no room for is refused with an info string.
void Search_Command(const char* line) {
    if (strcmp(line, "stop") == 0) {
        stop_requested = stop_search = 1;
    } else if (strcmp(line, "quit") == 0) {
        quit_requested = 1;
        stop_requested = stop_search = 1;
    } else if (strcmp(line, "isready") == 0) {
        Reply_Isready();
    } else if (strcmp(line, "ponderhit") == 0) {
        if (pondering) stop_at_input_end = Ponder_Hit();
    } else if (!Keep_Line(line)) {
        Out_Text("info string line dropped: no room to keep it until bestmove\n");
    }
}

// Acts on what a reader returned: a line, or an over-long one, dropped.
void Take_Input(int got) {
    if (got >= 0) Search_Command(poll_line);
    else if (got == LINE_TOO_LONG) Warn_Line_Too_Long();
}

// One waiting line, unless the search has been stopped or the last look was
// too recent.
void Look_For_Input() {
    if (stop_search) return;
    const i64 now = Platform_Wall_Microseconds();
    if (now < next_input_look) return;
    Take_Input(Read_Waiting_Line(poll_line, LINE_CAPACITY));
    const i64 after = Platform_Wall_Microseconds();
    const i64 gap = INPUT_COST_SHARE * (after - now);
    next_input_look = after + (gap > INPUT_LEAST_GAP ? gap : INPUT_LEAST_GAP);
}

// Nodes until the next look: POLL_NODES, or fewer when the node limit is nearer.
u32 Next_Look() {
    const u64 before_limit = Nodes_Before_Limit();
    return before_limit != 0 && before_limit < POLL_NODES ? (u32)before_limit : POLL_NODES;
}

// The look proper: the input, the end of input, the hard limit, the cap,
// the node limit and a pondered move's deadline; the next look comes before the node limit can be passed.
void Look_Around() {
    Look_For_Input();
    if (stop_at_input_end && Input_Ended()) stop_search = 1;
    if (time_limit > 0) Time_Stamp();
    if (Hard_Limit_Passed() || Wall_Cap_Passed() || Node_Limit_Passed() || Move_Deadline_Passed()) stop_search = 1;
    poll_countdown = Next_Look();
}

}  // namespace

void Poll_Start(bool unlimited) {
    poll_countdown = Next_Look();
    next_input_look = 0;
    stop_at_input_end = unlimited;
    stop_requested = 0;
}

void Poll_Node() {
    if (--poll_countdown == 0) Look_Around();
}

bool Perft_Stopped() {
    Look_For_Input();
    return stop_requested;
}

void Hold_Until(i64 wall_deadline) {
    while (!stop_requested) {
        const i64 left = wall_deadline - Platform_Wall_Microseconds();
        if (left <= 0) return;
        const int got = Read_Waiting_Line(poll_line, LINE_CAPACITY);
        if (got == LINE_END) return;  // the end of input
        if (got != LINE_NOT_YET) Take_Input(got);
        // Wakes for a line at once; the cap on one wait only bounds a look at a half line.
        else Platform_Wait_Input(left < HOLD_LONGEST_WAIT ? left : HOLD_LONGEST_WAIT);
    }
}

void Hold_Bestmove(bool infinite) {
    while (!stop_requested && (infinite || pondering)) {
        const int got = Read_Line(poll_line, LINE_CAPACITY);
        if (got == LINE_END) return;  // the end of input
        Take_Input(got);
    }
}
