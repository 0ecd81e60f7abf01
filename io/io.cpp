// The engine's standard input and output, or memory in their place.
#include "io/io.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// ---- Output state ----

char out_pending[1 << 16];
size_t out_length = 0;
T_Output_Sink out_sink = OUTPUT_STDOUT;

char captured[1 << 22];  // memory sink; what does not fit is dropped
size_t captured_length = 0;

void Deliver(const char* data, size_t length) {
    switch (out_sink) {
    case OUTPUT_STDOUT: Platform_Write(data, length); break;
    case OUTPUT_DISCARD: break;
    case OUTPUT_MEMORY: {
        size_t room = sizeof(captured) - 1 - captured_length;
        if (length > room) length = room;
        memcpy(captured + captured_length, data, length);
        captured_length += length;
        captured[captured_length] = 0;
        break;
    }
    }
}

void Append(const char* data, size_t length) {
    bool line_done = memchr(data, '\n', length) != nullptr;
    while (length > 0) {
        size_t room = sizeof(out_pending) - out_length;
        size_t part = length < room ? length : room;
        memcpy(out_pending + out_length, data, part);
        out_length += part;
        data += part;
        length -= part;
        if (out_length == sizeof(out_pending)) Out_Flush();
    }
    if (line_done) Out_Flush();
}

// ---- Input state ----

char in_buffer[1 << 17];
size_t in_start = 0, in_end = 0;
bool in_ended = false;
bool in_dropping = false;  // the held text belongs to an over-long line
const char* memory_input = nullptr;  // null: standard input
size_t memory_left = 0;

// The kept lines, each ended by its zero, oldest first.
char kept[1 << 17];
size_t kept_start = 0, kept_end = 0;
bool kept_refusing = false;  // a line found no room: none is kept until the store has emptied

// Fills the buffer behind what it holds; false at end of input or on error.
bool Refill() {
    if (in_start > 0) {
        memmove(in_buffer, in_buffer + in_start, in_end - in_start);
        in_end -= in_start;
        in_start = 0;
    }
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
    size_t got = Platform_Read(in_buffer + in_end, room);
    in_end += got;
    return got > 0;
}

// True when Refill would return without waiting.
bool Refill_Ready() { return memory_input || Platform_Input_Waiting(); }

const char* Buffered_Line_End() {
    return (const char*)memchr(in_buffer + in_start, '\n', in_end - in_start);
}

// Takes the next whole line out of the buffer, without its line feed and
// without one carriage return before it (front ends that end lines with
// CR LF). Reads more input as needed: always when wait is set, otherwise
// only what is waiting. Returns the length, LINE_END at the end of input,
// LINE_TOO_LONG for an over-long line (dropped whole), or LINE_NOT_YET when
// wait is not set and the line has not fully arrived.
int Take_Line(char* buffer, int capacity, bool wait) {
    for (;;) {
        const char* end = Buffered_Line_End();
        const size_t held = end ? (size_t)(end - (in_buffer + in_start)) : in_end - in_start;
        if (end || in_ended) {
            // A line feed, or a last line without one.
            if (!end && held == 0 && !in_dropping) return LINE_END;
            size_t length = held;
            if (length > 0 && in_buffer[in_start + length - 1] == '\r') --length;
            const bool too_long = in_dropping || length > (size_t)capacity - 1;
            const char* text = in_buffer + in_start;
            in_start += held + (end ? 1 : 0);
            in_dropping = false;
            if (too_long) return LINE_TOO_LONG;
            memcpy(buffer, text, length);
            buffer[length] = 0;
            return (int)length;
        }
        if (held > (size_t)capacity) {
            // Too long already, even without a carriage return: keep none of it.
            in_start += held;
            in_dropping = true;
        }
        if (!wait && !Refill_Ready()) return LINE_NOT_YET;
        if (!Refill()) in_ended = true;
    }
}

}  // namespace

void Out_Text(const char* text) { Append(text, strlen(text)); }

void Out_Char(char c) { Append(&c, 1); }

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
        Out_Unsigned(0 - (u64)value);
    } else {
        Out_Unsigned((u64)value);
    }
}

void Err_Text(const char* text) { Platform_Write_Error(text, strlen(text)); }

void Out_Flush() {
    if (out_length > 0) Deliver(out_pending, out_length);
    out_length = 0;
}

void Output_To(T_Output_Sink sink) {
    Out_Flush();
    out_sink = sink;
}

const char* Output_Captured() {
    Out_Flush();
    return captured;
}

void Output_Clear() {
    Out_Flush();
    captured_length = 0;
    captured[0] = 0;
}

int Read_Line(char* buffer, int capacity) { return Take_Line(buffer, capacity, true); }

int Read_Waiting_Line(char* buffer, int capacity) { return Take_Line(buffer, capacity, false); }

bool Keep_Line(const char* line) {
    if (kept_start == kept_end) {
        kept_start = kept_end = 0;
        kept_refusing = false;
    }
    const size_t length = strlen(line) + 1;
    kept_refusing = kept_refusing || length > sizeof(kept) - kept_end;
    if (kept_refusing) return false;
    memcpy(kept + kept_end, line, length);
    kept_end += length;
    return true;
}

int Read_Command_Line(char* buffer, int capacity) {
    if (kept_start == kept_end) return Read_Line(buffer, capacity);
    const char* line = kept + kept_start;
    size_t length = strlen(line);
    kept_start += length + 1;
    // Kept lines were read into a buffer of the same capacity: they fit.
    if (length > (size_t)capacity - 1) length = (size_t)capacity - 1;
    memcpy(buffer, line, length);
    buffer[length] = 0;
    return (int)length;
}

bool Input_Ended() { return in_ended; }

void Input_From_Memory(const char* data, size_t length) {
    memory_input = data;
    memory_left = data ? length : 0;
    in_start = in_end = 0;
    in_ended = false;
    in_dropping = false;
    kept_start = kept_end = 0;
    kept_refusing = false;
}

i64 Read_Decimal(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    u64 magnitude = 0;
    const u64 limit = (u64)INT64_MAX + (negative ? 1 : 0);
    for (; *text >= '0' && *text <= '9'; ++text) {
        u64 digit = (u64)(*text - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    return negative ? (i64)(0 - magnitude) : (i64)magnitude;
}

bool All_Digits(const char* text) {
    if (*text == 0) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}
