/*
 * Starts programs as child processes joined by two pipes and gathers their output, exit status and
 * timing for the protocol tests. Spawn makes the child and Reap ends it. Between them, Run_Program
 * handles one whole exchange in a single loop, while Engine_Session keeps the pipes open so a test
 * can alternate sends and reads. Answer_Timer combines the wall clock with the kernel's run queue
 * figures for both processes. The entry point stores the program paths in file-level strings
 * before any test runs, and the text helpers at the end make engine output comparable between
 * runs.
 */
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include <gtest/gtest.h>

namespace {

std::string engine_path;
std::string tools_dir;
std::string tools_suffix;

// Returns the child's pid, or -1 on failure. argv must hold at least the program path, since its
// first entry is what gets executed. A path that cannot be executed still yields a valid pid, and
// the child then ends with status 127.
pid_t Spawn(const std::vector<std::string>& argv, int* to_child, int* from_child) {
    int in_pipe[2], out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        // The child must drop its copy of the input pipe's write end, or it would never see end of
        // file on its own standard input.
        close(in_pipe[0]); close(in_pipe[1]); close(out_pipe[0]); close(out_pipe[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // _exit skips the exit handlers and stdio flushing copied from the test program, which
        // would otherwise write buffered text twice.
        _exit(127);
    }
    // While the parent held the write end of the output pipe, its reads could not reach end of
    // file after the child ends.
    close(in_pipe[0]);
    close(out_pipe[1]);
    *to_child = in_pipe[1];
    *from_child = out_pipe[0];
    return pid;
}

// Waits for the child up to the deadline; kills it after.
int Reap(pid_t pid, double deadline) {
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A death by signal is reported as 128 plus its number, so a SIGSEGV (11) gives 139. This
        // check precedes the deadline, so a child that has already ended keeps its real status
        // even when time is up.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (Wall_Seconds() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait is short; it collects the child so
            // that no zombie stays behind.
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(1000);
    }
}

// Rounds up so that poll does not spin on a zero timeout just before the deadline: 0.0004 s left
// gives 0 + 1 = 1 ms.
int Remaining_Ms(double deadline) {
    double left = deadline - Wall_Seconds();
    return left <= 0 ? 0 : (int)(left * 1000) + 1;
}

// The status that scripts/memcheck.sh gives a program in which memcheck
// found an error; no program of ours ends with it.
constexpr int MEMORY_ERROR_STATUS = 99;
// Time for an engine whose input has closed to finish: a search without a
// limit ends at once, and memcheck slows the rest down many times.
constexpr double SESSION_END_SECONDS = 30;

void Expect_No_Memory_Error(int status, const std::string& program) {
    if (status == MEMORY_ERROR_STATUS) ADD_FAILURE() << program << " reported a memory error (status 99)";
}

}  // namespace

double Run_Queue_Seconds(pid_t pid) {
    char path[64];
    snprintf(path, sizeof(path), pid == 0 ? "/proc/self/schedstat" : "/proc/%d/schedstat", (int)pid);
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    char text[128];
    const ssize_t length = read(file, text, sizeof(text) - 1);
    close(file);
    if (length <= 0) return 0;
    text[length] = 0;
    unsigned long long on_processor = 0, waiting = 0;
    // Both figures are nanoseconds; a second figure of 2500000 returns 0.0025.
    if (sscanf(text, "%llu %llu", &on_processor, &waiting) != 2) return 0;
    return (double)waiting / 1e9;
}

double Engine_Session::Engine_Waited_Seconds() const { return pid_ > 0 ? Run_Queue_Seconds(pid_) : 0; }

Answer_Timer::Answer_Timer(const Engine_Session& engine)
    : engine_(engine), start_(Wall_Seconds()), engine_waited_start_(engine.Engine_Waited_Seconds()) {}

// Call this before the session's Wait, which forgets the pid and makes the engine's figure 0. With
// 120 ms of wall time, 15 ms held from the engine and 5 ms from the reader, the result is 100 ms.
double Answer_Timer::Stop() {
    wall_ms_ = (Wall_Seconds() - start_) * 1000;
    engine_held_ms_ = (engine_.Engine_Waited_Seconds() - engine_waited_start_) * 1000;
    reader_held_ms_ = engine_.Reader_Waited_Seconds() * 1000;
    return wall_ms_ - engine_held_ms_ - reader_held_ms_;
}

std::string Answer_Timer::Account() const {
    char text[160];
    snprintf(text, sizeof(text), "wall %.1f ms, of which the machine held back the engine %.1f ms and the test %.1f ms",
             wall_ms_, engine_held_ms_, reader_held_ms_);
    return text;
}

double Wall_Seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

const std::string& Engine_Path() { return engine_path; }

std::string Tool_Path(const std::string& name) { return tools_dir + "/" + name + tools_suffix; }

T_Run_Result Run_Program(const std::vector<std::string>& argv, const std::string& input, double timeout_seconds) {
    // Writing to a program that has ended now fails with an error instead of killing the test
    // program. The setting is process-wide.
    signal(SIGPIPE, SIG_IGN);
    int to_child, from_child;
    pid_t pid = Spawn(argv, &to_child, &from_child);
    T_Run_Result result{"", -1};
    if (pid < 0) return result;
    double deadline = Wall_Seconds() + timeout_seconds;
    size_t written = 0;
    if (input.empty()) { close(to_child); to_child = -1; }
    for (;;) {
        pollfd fds[2] = {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}};
        int ready = poll(fds, to_child >= 0 ? 2 : 1, Remaining_Ms(deadline));
        // A poll interrupted early leaves revents at 0, so both branches below are skipped and the
        // loop polls again.
        if (ready <= 0 && Wall_Seconds() > deadline) break;
        if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(to_child, input.data() + written, input.size() - written);
            if (n > 0) written += (size_t)n;
            // A failed write means the program stopped reading; its output is still collected.
            if (n < 0 || written == input.size()) { close(to_child); to_child = -1; }
        }
        // Hang-up counts as readable because an ended program may signal only that; read then
        // returns 0 and ends the loop.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[65536];
            ssize_t n = read(from_child, buffer, sizeof(buffer));
            if (n <= 0) break;
            result.output.append(buffer, (size_t)n);
        }
    }
    if (to_child >= 0) close(to_child);
    close(from_child);
    // The same deadline covers the exit, so after a timeout a program still running is killed at
    // once.
    result.exit_status = Reap(pid, deadline);
    Expect_No_Memory_Error(result.exit_status, argv[0]);
    return result;
}

Engine_Session::Engine_Session(const std::string& program) {
    signal(SIGPIPE, SIG_IGN);
    pid_ = Spawn({program}, &to_child_, &from_child_);
}

// A session the test did not wait for ends with its input: the engine must
// end by itself with status 0, or 1 after a quit the test sent.
Engine_Session::~Engine_Session() {
    // Closing the input comes before reaping because end of file is what tells the engine to
    // finish.
    if (to_child_ >= 0) close(to_child_);
    if (from_child_ >= 0) close(from_child_);
    if (pid_ <= 0) return;
    const int status = Reap(pid_, Wall_Seconds() + SESSION_END_SECONDS);
    if (status != 0 && status != 1) ADD_FAILURE() << "the engine ended its session with status " << status;
}

void Engine_Session::Send(const std::string& text) {
    // Marked before writing, so waits during the write count towards the next read's figure.
    reader_mark_ = Run_Queue_Seconds(0);
    reader_waited_ = 0;
    size_t written = 0;
    while (to_child_ >= 0 && written < text.size()) {
        ssize_t n = write(to_child_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += (size_t)n;
    }
}

void Engine_Session::Close_Input() {
    if (to_child_ >= 0) close(to_child_);
    to_child_ = -1;
}

std::vector<std::string> Data_Lines(const std::string& name) {
    std::ifstream file(std::string(TEST_DATA_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// One read may bring several lines or part of one. After "id a\nuci" the caller gets "id a", and
// "uci" stays in pending_ until its line feed arrives. Buffered lines are returned without
// touching the pipe or the reader's timing.
bool Engine_Session::Read_Line(std::string* line, double timeout_seconds) {
    double deadline = Wall_Seconds() + timeout_seconds;
    for (;;) {
        size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            *line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        pollfd fd = {from_child_, POLLIN, 0};
        if (poll(&fd, 1, Remaining_Ms(deadline)) <= 0) return false;
        char buffer[65536];
        ssize_t n = read(from_child_, buffer, sizeof(buffer));
        const double waited = Run_Queue_Seconds(0);
        reader_waited_ = waited - reader_mark_;
        reader_mark_ = waited;
        if (n <= 0) return false;
        pending_.append(buffer, (size_t)n);
    }
}

bool Engine_Session::Read_Until(const std::string& prefix, std::string* seen, double timeout_seconds) {
    double deadline = Wall_Seconds() + timeout_seconds;
    std::string line;
    // Each line gets only what remains of the one deadline, so steady output cannot extend it.
    while (Read_Line(&line, deadline - Wall_Seconds())) {
        if (seen) *seen += line + "\n";
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

int Engine_Session::Wait(double timeout_seconds) {
    int status = Reap(pid_, Wall_Seconds() + timeout_seconds);
    // Tells the destructor that the child is already collected.
    pid_ = -1;
    Expect_No_Memory_Error(status, Engine_Path());
    return status;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--engine=", 0) == 0) engine_path = arg.substr(9);
        if (arg.rfind("--tools=", 0) == 0) tools_dir = arg.substr(8);
        if (arg.rfind("--suffix=", 0) == 0) tools_suffix = arg.substr(9);
    }
    if (engine_path.empty()) {
        fprintf(stderr, "usage: protocol_tests --engine=PATH --tools=DIR --suffix=[32]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}

std::string Timed_Figures_Masked(std::string text) {
    for (const auto& [field, mark] : {std::pair{" nps ", "N"}, {" time ", "T"}})
        for (size_t at = 0; (at = text.find(field, at)) != std::string::npos;) {
            at += strlen(field);
            // The space after the digits is left in place so that it can open the next field: "
            // nps 1200 time 35" becomes " nps N time T".
            const size_t end = text.find_first_not_of("0123456789", at);
            text.replace(at, (end == std::string::npos ? text.size() : end) - at, mark);
        }
    return text;
}

// What the engine writes after uci for the rest of the input, its timed
// figures masked.
std::string Search_Output(const std::string& commands) {
    T_Run_Result run = Run_Engine("uci\n" + commands);
    EXPECT_EQ(run.exit_status, 0) << commands;
    std::string text = run.output;
    const size_t handshake = text.find("uciok\n");
    // The 6 is the length of "uciok\n". Without a handshake the whole output is returned, which
    // keeps it visible in a failed comparison.
    return Timed_Figures_Masked(handshake == std::string::npos ? text : text.substr(handshake + 6));
}

std::vector<std::string> Lines_Beginning(const std::string& text, const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last line feed is not considered a line and is dropped.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        for (const std::string& prefix : prefixes)
            if (line.compare(0, prefix.size(), prefix) == 0) {
                lines.push_back(line);
                // A line matching two prefixes is listed once.
                break;
            }
    }
    return lines;
}
