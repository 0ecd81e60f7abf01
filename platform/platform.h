// The engine's few calls into the operating system: bytes in and out of the
// standard streams, whether input is waiting, and the two clocks. This is
// the ground layer: it knows nothing of chess or of the protocol. Each
// system has one implementation file (posix.cpp, windows.cpp, and wasm.cpp
// for a WebAssembly host); the build compiles the one that fits.
#pragma once

#include <cstddef>
#include <cstdint>

// Puts the standard streams in the state the engine speaks through: binary
// (the bytes written are the bytes sent) and without buffers of their own.
void Platform_Init();

// Reads at most room bytes of standard input, waiting for the first one.
// Returns the count; 0 at end of input and on a read error.
size_t Platform_Read(char* buffer, size_t room);

// True when Platform_Read would return without waiting: bytes are waiting,
// or the input has ended. A check that fails counts as nothing waiting.
bool Platform_Input_Waiting();

// Waits until Platform_Read would return without waiting, or until the
// microseconds have passed, whichever comes first; returns whether input is
// waiting. A host that cannot wait for input looks once and returns.
bool Platform_Wait_Input(int64_t microseconds);

// Writes all of data to standard output; gives up quietly once the reader
// has gone, as nothing else can be done then.
void Platform_Write(const char* data, size_t length);

// Writes all of data to standard error: only the usage message of a
// command-line argument goes there.
void Platform_Write_Error(const char* data, size_t length);

// The file of the running program, as a path that fopen takes, ended by a
// zero; false when the system does not tell or room is too small. The tools
// find their data beside it.
bool Platform_Program_Path(char* buffer, size_t room);

// Processor time of the process, in microseconds from a 64-bit count.
int64_t Platform_Process_Microseconds();
// A monotonic wall clock, in microseconds from an arbitrary origin.
int64_t Platform_Wall_Microseconds();
