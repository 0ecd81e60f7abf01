// The system calls on Windows. The bytes in and out go through the standard
// handles unchanged, so that the engine sends exactly what it sends on Linux.
#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

constexpr int64_t MICROSECONDS = 1000000;
constexpr DWORD MOST_AT_ONCE = 1 << 30;  // one ReadFile or WriteFile takes a DWORD count

HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

// A pipe has input when bytes are in it; once the writer has gone, the next
// read returns the end of input at once, so that counts as waiting too.
bool Pipe_Waiting(HANDLE input) {
    DWORD available = 0;
    if (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return available > 0;
    return GetLastError() == ERROR_BROKEN_PIPE;
}

// A console hands over its input a line at a time, once Enter is pressed,
// so it has input when a key press of Enter is among its events. Events
// ahead of the first character (key releases, mouse, focus, resizing) would
// never reach a read, so they are taken out of the queue first.
bool Console_Waiting(HANDLE input) {
    INPUT_RECORD records[512];
    DWORD got = 0;
    for (;;) {
        if (!PeekConsoleInput(input, records, 1, &got)) return false;
        if (got == 0) return false;
        const KEY_EVENT_RECORD& key = records[0].Event.KeyEvent;
        if (records[0].EventType == KEY_EVENT && key.bKeyDown && key.uChar.AsciiChar != 0) break;
        if (!ReadConsoleInput(input, records, 1, &got)) return false;
    }
    if (!PeekConsoleInput(input, records, sizeof(records) / sizeof(records[0]), &got)) return false;
    for (DWORD i = 0; i < got; ++i) {
        const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        if (records[i].EventType == KEY_EVENT && key.bKeyDown && key.uChar.AsciiChar == '\r') return true;
    }
    return false;
}

int64_t Hundred_Nanoseconds(const FILETIME& t) { return (int64_t)(((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime); }

}  // namespace

void Platform_Init() {
    // Binary, so that the C library never turns a line feed into CR LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stdin, nullptr, _IONBF, 0);
}

size_t Platform_Read(char* buffer, size_t room) {
    DWORD got = 0;
    // A failed read (also the broken pipe of an ended input) is the end of input.
    if (!ReadFile(Input(), buffer, room < MOST_AT_ONCE ? (DWORD)room : MOST_AT_ONCE, &got, nullptr)) return 0;
    return got;
}

bool Platform_Input_Waiting() {
    HANDLE input = Input();
    DWORD mode;
    switch (GetFileType(input)) {
    case FILE_TYPE_PIPE: return Pipe_Waiting(input);
    case FILE_TYPE_DISK: return true;
    // A character device that is no console (NUL) answers a read at once.
    case FILE_TYPE_CHAR: return GetConsoleMode(input, &mode) ? Console_Waiting(input) : true;
    default: return false;
    }
}

// Neither a pipe nor a console can be waited on for bytes alone: the wait
// looks again after each millisecond.
bool Platform_Wait_Input(int64_t microseconds) {
    const ULONGLONG end = GetTickCount64() + (ULONGLONG)(microseconds > 0 ? (microseconds + 999) / 1000 : 0);
    for (;;) {
        if (Platform_Input_Waiting()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(1);
    }
}

namespace {

void Write_All(DWORD handle, const char* data, size_t length) {
    HANDLE output = GetStdHandle(handle);
    while (length > 0) {
        DWORD written = 0;
        if (!WriteFile(output, data, length < MOST_AT_ONCE ? (DWORD)length : MOST_AT_ONCE, &written, nullptr) ||
            written == 0)
            return;
        data += written;
        length -= written;
    }
}

}  // namespace

void Platform_Write(const char* data, size_t length) { Write_All(STD_OUTPUT_HANDLE, data, length); }

void Platform_Write_Error(const char* data, size_t length) { Write_All(STD_ERROR_HANDLE, data, length); }

bool Platform_Program_Path(char* buffer, size_t room) {
    const DWORD size = room < MOST_AT_ONCE ? (DWORD)room : MOST_AT_ONCE;
    const DWORD length = GetModuleFileNameA(nullptr, buffer, size);
    return length > 0 && length < size;  // a full buffer means the path was cut
}

int64_t Platform_Process_Microseconds() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    return (Hundred_Nanoseconds(kernel) + Hundred_Nanoseconds(user)) / 10;
}

int64_t Platform_Wall_Microseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Whole seconds and the rest apart, so that a long uptime cannot overflow.
    const int64_t ticks = now.QuadPart, rate = frequency.QuadPart;
    return ticks / rate * MICROSECONDS + ticks % rate * MICROSECONDS / rate;
}
