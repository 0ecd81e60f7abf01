// Runs a real program as a child process over pipes, for the protocol tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Paths given on the command line of the protocol test program.
const std::string& Engine_Path();                 // --engine=PATH
std::string Tool_Path(const std::string& name);   // --tools=DIR and --suffix=32 or empty

// The lines of a file of tests/data, without comments (#) and empty lines.
std::vector<std::string> Data_Lines(const std::string& name);

struct T_Run_Result {
    std::string output;
    int exit_status;  // -1 when the program did not end in time and was killed
};

// Feeds all of input to the program's standard input, closes it, and
// collects everything the program writes until it ends.
T_Run_Result Run_Program(const std::vector<std::string>& argv, const std::string& input,
                         double timeout_seconds = 20);
inline T_Run_Result Run_Engine(const std::string& input, double timeout_seconds = 20) {
    return Run_Program({Engine_Path()}, input, timeout_seconds);
}

// A running engine to talk to line by line.
class Engine_Session {
public:
    explicit Engine_Session(const std::string& program = Engine_Path());
    ~Engine_Session();
    Engine_Session(const Engine_Session&) = delete;
    Engine_Session& operator=(const Engine_Session&) = delete;

    void Send(const std::string& text);  // written as given; add the "\n" yourself
    void Close_Input();
    // Next line without its line feed; false when none came in time or the output ended.
    bool Read_Line(std::string* line, double timeout_seconds = 20);
    // Reads lines up to and including the first that begins with prefix;
    // all lines read (with their line feeds) go to *seen when given.
    bool Read_Until(const std::string& prefix, std::string* seen = nullptr, double timeout_seconds = 20);
    // Exit status, or -1 when the program did not end in time (it is killed).
    int Wait(double timeout_seconds = 20);

    // What the machine took from the engine: the seconds its process has
    // waited, ready to run, for a processor since it started.
    double Engine_Waited_Seconds() const;
    // What the machine took from this test in reading the engine: the seconds
    // it waited for a processor between the send or read before the last read
    // of output and that read.
    double Reader_Waited_Seconds() const { return reader_waited_; }

private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string pending_;
    double reader_mark_ = 0;  // this program's waited seconds at the last send or read
    double reader_waited_ = 0;
};

// How long the engine took to answer, in milliseconds: the wall time from the
// timer's start, just before the lines are sent, to the reading of the
// answer, less the time that the machine held the engine or this test back
// (each one's wait, ready to run, for a processor). What is left is the time
// that the engine itself spent, which it controls; on an idle machine it is
// the wall time.
class Answer_Timer {
public:
    explicit Answer_Timer(const Engine_Session& engine);
    // Once the answer is read: the engine's own milliseconds.
    double Stop();
    // The figures behind it, for a failure message.
    std::string Account() const;

private:
    const Engine_Session& engine_;
    double start_;
    double engine_waited_start_;
    double wall_ms_ = 0, engine_held_ms_ = 0, reader_held_ms_ = 0;
};

// Seconds that a thread has waited, ready to run, for a processor: the second
// figure of the kernel's schedstat of the thread (0 where the kernel keeps none).
double Run_Queue_Seconds(pid_t pid);  // pid 0: this program

// The engine's output with the figures that depend on the clock masked:
// every nodes-per-second figure written as N and every time figure as T.
std::string Timed_Figures_Masked(std::string text);

// What the engine writes after uci for the rest of the input, its timed
// figures masked; its exit status must be 0.
std::string Search_Output(const std::string& commands);
// The lines of text that begin with one of the prefixes, without line feeds.
std::vector<std::string> Lines_Beginning(const std::string& text, const std::vector<std::string>& prefixes);

// Seconds on a monotonic clock, for measuring replies.
double Wall_Seconds();
