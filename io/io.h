// Standard input and output of the engine: one line reader shared by the
// command loop and the poll during a search, and one writer that hands every
// finished line to standard output at once. Both can be switched to memory,
// so that tests, tools and the fuzzer drive the command loop in-process.
// It lies under every subsystem that reads or writes a line, above platform/,
// through which the bytes themselves go.
#pragma once

#include "platform/types.h"

// ---- Output ---------------------------------------------------------------

void Out_Text(const char* text);
void Out_Char(char c);
void Out_Int(i64 value);
void Out_Unsigned(u64 value);
// Hands whatever is pending to the sink; a line feed does so by itself.
void Out_Flush();
// Writes text to standard error at once, past the sink: a usage message.
void Err_Text(const char* text);

enum T_Output_Sink : u8 { OUTPUT_STDOUT, OUTPUT_DISCARD, OUTPUT_MEMORY };
void Output_To(T_Output_Sink sink);
// What the memory sink has collected since the last Output_Clear.
const char* Output_Captured();
void Output_Clear();

// ---- Input ----------------------------------------------------------------

// What the readers return instead of a length.
inline constexpr int LINE_END = -1;       // end of input before any character, or a read error
inline constexpr int LINE_NOT_YET = -2;   // Read_Waiting_Line: no whole line has arrived yet
inline constexpr int LINE_TOO_LONG = -3;  // a line of more than capacity - 1 characters, dropped whole

// Reads one line into buffer (at most capacity - 1 characters and a
// terminating zero), without its line feed and without one carriage return
// before it. Waits until the line has arrived. Returns the length,
// LINE_END or LINE_TOO_LONG.
int Read_Line(char* buffer, int capacity);

// The same without waiting: reads only what input is waiting and keeps a
// line that has arrived in part. Returns LINE_NOT_YET while no whole line is there.
int Read_Waiting_Line(char* buffer, int capacity);

// Keeps a line that arrived during a search for the command loop, which
// reads the kept lines, in order, before any further input; the other
// readers pass them by. False when the store has no room for the line: it
// is not kept, and neither is any later line until the store has emptied,
// so that no line is carried out after one that was lost.
bool Keep_Line(const char* line);
// The command loop's reader: the next kept line, else Read_Line.
int Read_Command_Line(char* buffer, int capacity);

// True once the reader has met the end of input.
bool Input_Ended();

// Reads lines from this memory block instead of standard input (the block
// must outlive the reading); a null block returns to standard input.
void Input_From_Memory(const char* data, size_t length);

// ---- Numbers in command text ----------------------------------------------

// The decimal integer at the start of text: leading white space skipped, an
// optional sign, then digits up to the first non-digit; 0 without digits.
// Values beyond the 64-bit range saturate.
i64 Read_Decimal(const char* text);
// Whether text is one or more decimal digits and nothing else.
bool All_Digits(const char* text);
