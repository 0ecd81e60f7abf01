// The system calls in a WebAssembly host: the Node program and a web page's
// worker. The bytes go in and out through the host's JavaScript
// (platform/wasm.js), which knows where they come from: standard input and
// output under Node, messages in a page.
#include "platform/platform.h"

#include <emscripten.h>

#include <cstdio>

extern "C" {
// Defined in platform/wasm.js.
size_t Host_Read(char* buffer, size_t room);
int Host_Input_Waiting();
int Host_Wait_Input(double milliseconds);
void Host_Write(const char* data, size_t length);
int Host_Program_Path(char* buffer, size_t room);
}

void Platform_Init() {}

size_t Platform_Read(char* buffer, size_t room) { return Host_Read(buffer, room); }

bool Platform_Input_Waiting() { return Host_Input_Waiting() != 0; }

bool Platform_Wait_Input(int64_t microseconds) { return Host_Wait_Input((double)microseconds / 1000.0) != 0; }

void Platform_Write(const char* data, size_t length) { Host_Write(data, length); }

// The C library's standard error: the terminal under Node, the console in a page.
void Platform_Write_Error(const char* data, size_t length) { fwrite(data, 1, length, stderr); }

bool Platform_Program_Path(char* buffer, size_t room) { return Host_Program_Path(buffer, room) != 0; }

// The host's monotonic clock, in milliseconds with a fraction.
int64_t Platform_Wall_Microseconds() { return (int64_t)(emscripten_get_now() * 1000.0); }

// A page has no processor clock. The engine's one thread is all the work the
// module does, and it works without pause while it searches, so wall time
// stands in for it.
int64_t Platform_Process_Microseconds() { return Platform_Wall_Microseconds(); }
