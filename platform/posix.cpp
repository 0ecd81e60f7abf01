// The system calls on Linux and other POSIX systems.
#include "platform/platform.h"
#include "platform/posix.h"

#include <sys/resource.h>
#include <sys/select.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int64_t MICROSECONDS = 1000000;

// Seconds are widened before the multiplication, so a 32-bit time_t cannot overflow it: 2 s and
// 500000 us give 2500000.
int64_t Microseconds_Of(const timeval& t) { return (int64_t)t.tv_sec * MICROSECONDS + (int64_t)t.tv_usec; }

// Processor time as the resource accounting sees it, for a system that
// refuses the process clock.
int64_t Usage_Microseconds() {
    rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // User and system time are added because the process clock this replaces counts both.
    return Microseconds_Of(usage.ru_utime) + Microseconds_Of(usage.ru_stime);
}

// The time of day, for a system without a monotonic clock.
int64_t Day_Microseconds() {
    timeval now;
    if (gettimeofday(&now, nullptr) != 0) return 0;
    return Microseconds_Of(now);
}

}  // namespace

int64_t Clock_Microseconds(clockid_t clock, int64_t (*fallback)()) {
    timespec now;
    if (clock_gettime(clock, &now) != 0) return fallback();
    // The division drops the part below a microsecond: 1 s and 2999 ns give 1000002.
    return (int64_t)now.tv_sec * MICROSECONDS + now.tv_nsec / 1000;
}

void Platform_Init() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    // Platform_Wait_Input asks the descriptor, so bytes held in a stdio buffer would be invisible
    // to it.
    setvbuf(stdin, nullptr, _IONBF, 0);
}

size_t Platform_Read(char* buffer, size_t room) {
    for (;;) {
        ssize_t got = read(STDIN_FILENO, buffer, room);
        if (got >= 0) return (size_t)got;
        // A signal that interrupts the read must not pass for the end of input, so only other
        // errors return 0.
        if (errno != EINTR) return 0;
    }
}

bool Platform_Wait_Input(int64_t microseconds) {
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(STDIN_FILENO, &read_set);
    if (microseconds < 0) microseconds = 0;
    // The timeout is split into whole seconds and a rest below one million: 2500000 becomes 2 s
    // and 500000 us.
    timeval wait = {(time_t)(microseconds / MICROSECONDS), (suseconds_t)(microseconds % MICROSECONDS)};
    if (select(STDIN_FILENO + 1, &read_set, nullptr, nullptr, &wait) < 0) return false;
    // A timeout leaves the set empty; ended input counts as readable, so it gives true.
    return FD_ISSET(STDIN_FILENO, &read_set);
}

bool Platform_Input_Waiting() { return Platform_Wait_Input(0); }

namespace {

void Write_All(int descriptor, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(descriptor, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // write may take only part of the data, so the loop goes on with the rest.
        data += written;
        length -= (size_t)written;
    }
}

}  // namespace

void Platform_Write(const char* data, size_t length) { Write_All(STDOUT_FILENO, data, length); }

void Platform_Write_Error(const char* data, size_t length) { Write_All(STDERR_FILENO, data, length); }

bool Platform_Program_Path(char* buffer, size_t room) {
    if (room == 0) return false;
    // readlink adds no ending zero, so one byte is kept for it. With room 10 it may fill 9 bytes,
    // and the longest path accepted is 8.
    const ssize_t length = readlink("/proc/self/exe", buffer, room - 1);
    if (length <= 0 || (size_t)length >= room - 1) return false;  // a full buffer may hold a cut path
    buffer[length] = 0;
    return true;
}

int64_t Platform_Process_Microseconds() { return Clock_Microseconds(CLOCK_PROCESS_CPUTIME_ID, Usage_Microseconds); }

int64_t Platform_Wall_Microseconds() { return Clock_Microseconds(CLOCK_MONOTONIC, Day_Microseconds); }
