// pipe_relay: starts a Windows program with a pipe of Windows' own as its
// standard input, and copies this program's standard input into that pipe.
// A Windows front end hands the engine such a pipe; under wine a program
// started from Linux gets a Linux pipe instead, which wine cannot peek, so
// the engine's input poll would never see a line. With the relay between
// them the tests drive the Windows programs as a front end would. Standard
// output and error pass through, and the program's exit status is the
// relay's.
//
//   pipe_relay PROGRAM [ARGUMENTS]      (Windows paths)
#include <windows.h>

#include <cstring>

namespace {

constexpr DWORD NO_PIPE = 126, NO_PROGRAM = 127;

HANDLE pipe_write = nullptr;

bool Write_All(const char* data, DWORD length) {
    while (length > 0) {
        DWORD written = 0;
        if (!WriteFile(pipe_write, data, length, &written, nullptr) || written == 0) return false;
        data += written;
        length -= written;
    }
    return true;
}

// Copies standard input into the pipe; the end of input closes the pipe,
// which the program sees as a broken pipe, as under a front end that quits.
DWORD WINAPI Copy_Input(LPVOID) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(input, buffer, sizeof(buffer), &got, nullptr) && got > 0 && Write_All(buffer, got)) {}
    CloseHandle(pipe_write);
    return 0;
}

// The command line after the relay's own name: the program and its arguments.
const char* Program_Command_Line() {
    const char* line = GetCommandLineA();
    if (*line == '"') {
        for (++line; *line && *line != '"'; ++line) {}
        if (*line) ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

// The handle as a copy that the program inherits.
HANDLE Inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, handle, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) return handle;
    return copy;
}

}  // namespace

int main() {
    SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
    HANDLE pipe_read = nullptr;
    if (!CreatePipe(&pipe_read, &pipe_write, &inherited, 0)) return NO_PIPE;
    SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = pipe_read;
    startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    static char command[32768];
    strncpy(command, Program_Command_Line(), sizeof(command) - 1);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return NO_PROGRAM;
    CloseHandle(pipe_read);

    CreateThread(nullptr, 0, Copy_Input, nullptr, 0, nullptr);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = NO_PROGRAM;
    GetExitCodeProcess(process.hProcess, &status);
    // The copying thread may still wait for input that will never matter now.
    ExitProcess(status);
}
