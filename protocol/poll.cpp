// Input polling during a search: the one thread looks at standard input and
// at the clocks every 50001 horizon calls, so that stop, quit, isready,
// ponderhit and the time limits act while the search runs. A search never
// waits for input: a line that has arrived in part stays buffered until it
// is whole. Once stop or quit has been read, the search reads no more: the
// lines after it belong to the command loop.
#include <cstring>

#include "protocol/io.h"
#include "protocol/uci.h"

u16 poll_counter;
char poll_line[LINE_CAPACITY];
u8 quit_requested;

namespace {

// Horizon calls that go by without a look; the next one polls.
constexpr u16 POLL_INTERVAL = 50000;
// The wall-clock cap and the node limit are looked at every this many nodes,
// interior and quiescence nodes alike: a poll interval can be longer than a
// short movetime, and a search cut by the table makes few horizon calls at all.
constexpr u32 CAP_CHECK_INTERVAL = 1024;

// A search without a limit of its own ends with the end of input: nobody is
// left to send stop.
bool stop_at_input_end;

// Acts on a line read while a search runs or while go infinite or go ponder
// waits: stop and quit end the search, isready is answered at once,
// ponderhit lets a ponder search's limits apply, anything else is dropped.
void Search_Command(const char* line) {
    if (strcmp(line, "stop") == 0) {
        stop_search = 1;
    } else if (strcmp(line, "quit") == 0) {
        quit_requested = 1;
        stop_search = 1;
    } else if (strcmp(line, "isready") == 0) {
        Reply_Isready();
    } else if (strcmp(line, "ponderhit") == 0 && pondering) {
        stop_at_input_end = Ponder_Hit();
    }
}

// The poll proper: one waiting line, unless the search has been stopped,
// the end of input, the hard limit and the cap.
void Look_Around() {
    if (!stop_search && Read_Waiting_Line(poll_line, LINE_CAPACITY) >= 0) Search_Command(poll_line);
    if (stop_at_input_end && Input_Ended()) stop_search = 1;
    Time_Stamp();
    if (Hard_Limit_Passed() || Wall_Cap_Passed()) stop_search = 1;
}

// Counts calls; true on every (POLL_INTERVAL + 1)-th.
bool Time_To_Look(u16* counter) {
    if (*counter <= POLL_INTERVAL) {
        ++*counter;
        return false;
    }
    *counter = 1;
    return true;
}

u16 quiescence_counter;
u32 cap_counter;

}  // namespace

void Poll_Start(bool unlimited) {
    poll_counter = 0;
    quiescence_counter = 0;
    cap_counter = 0;
    stop_at_input_end = unlimited;
}

void Poll_Input() {
    if (!Time_To_Look(&poll_counter)) return;
    Look_Around();
    // The quiescence node this horizon node hands over to is the same node:
    // its own poll, were it due there, waits one node more.
    if (quiescence_counter > POLL_INTERVAL) quiescence_counter = POLL_INTERVAL;
}

void Poll_Quiescence() {
    if (Time_To_Look(&quiescence_counter)) Look_Around();
}

void Check_Cap() {
    if (++cap_counter % CAP_CHECK_INTERVAL == 0 && (Wall_Cap_Passed() || Node_Limit_Passed())) stop_search = 1;
}

void Wait_For_Stop(bool infinite) {
    while (!stop_search && (infinite || pondering)) {
        if (Read_Line(poll_line, LINE_CAPACITY) >= 0) Search_Command(poll_line);
        else if (Input_Ended()) return;  // an over-long line is dropped and the wait goes on
    }
}
