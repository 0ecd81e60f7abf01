// The engine's standard input and output, or memory in their place.
#include "protocol/io.h"

#include <cerrno>
#include <cstring>
#include <sys/select.h>
#include <unistd.h>

namespace {

// ---- Output state ----

char out_pending[1 << 16];
// Bytes waiting in out_pending. Append empties the buffer as soon as it is full, so between calls
// there is room for at least one more.
size_t out_length = 0;
T_Output_Sink out_sink = OUTPUT_STDOUT;

char captured[1 << 22];  // memory sink; what does not fit is dropped
size_t captured_length = 0;

// write may take only part of the data, so the loop advances by what was accepted and tries again;
// a call interrupted by a signal is repeated.
void Write_All(const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // the reader has gone; nothing else can be done
        }
        data += written;
        length -= (size_t)written;
    }
}

// The sink is looked up at delivery, not when the text was appended, which is why Output_To
// flushes before it switches.
void Deliver(const char* data, size_t length) {
    switch (out_sink) {
    case OUTPUT_STDOUT: Write_All(data, length); break;
    case OUTPUT_DISCARD: break;
    case OUTPUT_MEMORY: {
        // One byte stays reserved for the closing zero, so captured is a valid string even when
        // full.
        size_t room = sizeof(captured) - 1 - captured_length;
        if (length > room) length = room;
        memcpy(captured + captured_length, data, length);
        captured_length += length;
        captured[captured_length] = 0;
        break;
    }
    }
}

// Collects text until a line feed arrives, then delivers everything pending. Text without one
// waits for a later line, a full buffer or Out_Flush.
void Append(const char* data, size_t length) {
    // Tested before the loop, which moves data and length on.
    bool line_done = memchr(data, '\n', length) != nullptr;
    while (length > 0) {
        size_t room = sizeof(out_pending) - out_length;
        size_t part = length < room ? length : room;
        memcpy(out_pending + out_length, data, part);
        out_length += part;
        data += part;
        length -= part;
        // Without this flush the next pass would find no room, copy nothing and never end.
        if (out_length == sizeof(out_pending)) Out_Flush();
    }
    if (line_done) Out_Flush();
}

// ---- Input state ----

char in_buffer[1 << 17];
// The unread bytes are those from in_start up to, not including, in_end.
size_t in_start = 0, in_end = 0;
bool in_ended = false;
const char* memory_input = nullptr;  // null: standard input
size_t memory_left = 0;

// Fills the buffer behind what it holds; false at end of input or on error.
bool Refill() {
    // Moving the unread bytes to the front invalidates earlier pointers into the buffer, so
    // Read_Line looks for the line end again after each refill.
    if (in_start > 0) {
        memmove(in_buffer, in_buffer + in_start, in_end - in_start);
        in_end -= in_start;
        in_start = 0;
    }
    // With no room left the result would be false, as at end of input. Read_Line drops over-long
    // text before that, provided its capacity is not above the buffer's 131072 bytes.
    size_t room = sizeof(in_buffer) - in_end;
    if (memory_input) {
        size_t part = memory_left < room ? memory_left : room;
        if (part == 0) return false;
        memcpy(in_buffer + in_end, memory_input, part);
        memory_input += part;
        memory_left -= part;
        in_end += part;
        return true;
    }
    for (;;) {
        ssize_t got = read(STDIN_FILENO, in_buffer + in_end, room);
        if (got > 0) { in_end += (size_t)got; return true; }
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

const char* Buffered_Line_End() {
    return (const char*)memchr(in_buffer + in_start, '\n', in_end - in_start);
}

}  // namespace

void Out_Text(const char* text) { Append(text, strlen(text)); }

void Out_Char(char c) { Append(&c, 1); }

// Digits come out lowest first and are then reversed: 407 is gathered as 7, 0, 4. The do loop runs
// once even for zero, which prints "0".
void Out_Unsigned(u64 value) {
    char digits[24];
    int n = 0;
    do { digits[n++] = (char)('0' + value % 10); value /= 10; } while (value != 0);
    char text[24];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    Append(text, (size_t)n);
}

void Out_Int(i64 value) {
    if (value < 0) {
        Out_Char('-');
        // Negating as unsigned also works for the smallest i64, whose positive counterpart does
        // not fit in i64.
        Out_Unsigned(0 - (u64)value);
    } else {
        Out_Unsigned((u64)value);
    }
}

void Out_Flush() {
    if (out_length > 0) Deliver(out_pending, out_length);
    out_length = 0;
}

void Output_To(T_Output_Sink sink) {
    Out_Flush();
    out_sink = sink;
}

// Returns the live buffer, not a copy: later memory output or Output_Clear changes what the caller
// sees.
const char* Output_Captured() {
    Out_Flush();
    return captured;
}

// Flushing first keeps text still pending from turning up in the capture after it was cleared.
void Output_Clear() {
    Out_Flush();
    captured_length = 0;
    captured[0] = 0;
}

// Returns the length without the line feed, or -1 both for a line that does not fit and for end of
// input; Input_Ended tells the two apart. An empty line gives 0.
int Read_Line(char* buffer, int capacity) {
    bool too_long = false;
    for (;;) {
        const char* end = Buffered_Line_End();
        size_t held = (end ? (size_t)(end - (in_buffer + in_start)) : in_end - in_start);
        // The closing zero needs a place: a capacity of 8 takes lines of up to 7 characters.
        if (held > (size_t)capacity - 1) {
            // Over-long line: drop what is held and go on dropping up to its end.
            too_long = true;
            in_start += held;
            if (end) { ++in_start; return -1; }
            if (!Refill()) { in_ended = true; return -1; }
            continue;
        }
        // A successful refill goes round again to search the longer text; the body runs once a
        // line end is held or no more input comes.
        if (end || in_ended || !Refill()) {
            if (!end && held == 0) { in_ended = true; return -1; }
            if (!end) in_ended = true;  // a last line without its line feed
            // What is held here is only the tail of a line whose beginning was dropped, so it must
            // not pass for a command.
            if (too_long) { in_start += held + (end ? 1 : 0); return -1; }
            memcpy(buffer, in_buffer + in_start, held);
            buffer[held] = 0;
            in_start += held + (end ? 1 : 0);
            return (int)held;
        }
    }
}

// Tells whether reading can start without waiting, which includes end of input. A readable
// descriptor may hold only part of a line, so Read_Line can still wait for the rest.
bool Input_Ready() {
    if (Buffered_Line_End() || in_ended || memory_input) return true;
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(STDIN_FILENO, &read_set);
    // A zero timeout makes select return at once; a null pointer would wait for input.
    timeval zero = {0, 0};
    if (select(STDIN_FILENO + 1, &read_set, nullptr, nullptr, &zero) < 0) return false;
    return FD_ISSET(STDIN_FILENO, &read_set);
}

bool Input_Ended() { return in_ended; }

// The data is not copied here, so it must stay valid until it has been read. Null data goes back
// to standard input; bytes already buffered are discarded either way.
void Input_From_Memory(const char* data, size_t length) {
    memory_input = data;
    memory_left = data ? length : 0;
    in_start = in_end = 0;
    in_ended = false;
}

// Reads an optional sign and digits up to the first other character: "12x" gives 12, and text
// without digits gives 0. Values out of range stick at the nearest i64 limit.
i64 Read_Decimal(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    u64 magnitude = 0;
    // The negative side reaches one further, to 2^63.
    const u64 limit = (u64)INT64_MAX + (negative ? 1 : 0);
    for (; *text >= '0' && *text <= '9'; ++text) {
        u64 digit = (u64)(*text - '0');
        // The test comes before the multiplication, so nothing wraps; once at the limit, further
        // digits leave it there.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    return negative ? (i64)(0 - magnitude) : (i64)magnitude;
}
