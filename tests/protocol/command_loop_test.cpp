// The command loop's replies, byte for byte, and its exit statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "engine_process.h"

namespace {

const std::string UCI_REPLY =
    "id name Quarn_j3_7_Beta_17_10_2010 XR\n"
    "id author Morvalt\n"
    "option name Hash type spin default 1 min 1 max 1024\n"
    "option name MultiPV type spin default 1 min 1 max 256\n"
    "option name Ponder type check default false\n"
    "option name Threads type spin default 1 min 1 max 1\n"
    "option name UCI_LimitStrength type check default false\n"
    "option name UCI_Elo type spin default 1950 min 500 max 1950\n"
    "option name Skill Level type spin default 20 min 0 max 20\n"
    "option name Level Seed type spin default 0 min 0 max 2147483647\n"
    "option name Level Pace type check default true\n"
    "option name OwnBook type check default false\n"
    // The Debian book of played games is the default book where it is installed.
    "option name Book File type string default " +
    std::string(std::ifstream("/usr/share/games/gnuchess/book.bin") ? "/usr/share/games/gnuchess/book.bin" : "<empty>") +
    "\n"
    "option name UCI_Chess960 type check default false\n"
    "uciok\n";
const std::string READY = "readyok\n";
const std::string UNKNOWN = "WARNING ! Unknown command\n";

TEST(CommandLoop, UciAnswersIdOptionsUciokAndIsreadyOne) {
    T_Run_Result run = Run_Engine("uci\nisready\n");
    EXPECT_EQ(run.output, UCI_REPLY + READY);
    EXPECT_EQ(run.exit_status, 0);
}

// A strict client takes the last line of what has arrived, trimmed, and
// waits for it to be the reply: nothing may follow uciok or readyok.
TEST(CommandLoop, StrictClientSeesEachReplyAsTheLastLine) {
    Engine_Session engine;
    for (const auto& [command, reply] : {std::pair{"uci\n", "uciok"}, {"isready\n", "readyok"},
                                         {"setoption name Hash value 2\nisready\n", "readyok"},
                                         {"isready\n", "readyok"}}) {
        engine.Send(command);
        std::string line;
        do {
            ASSERT_TRUE(engine.Read_Line(&line)) << command;
        } while (line.rfind("id ", 0) == 0 || line.rfind("option ", 0) == 0);
        EXPECT_EQ(line, reply) << command;
    }
    engine.Send("quit\n");
    EXPECT_EQ(engine.Wait(), 1);
}

// Front ends that end their lines with CR LF get the same answers, byte
// for byte, as those that end them with LF.
TEST(CommandLoop, CarriageReturnBeforeTheLineFeedIsDropped) {
    const std::string session =
        "uci\nsetoption name Hash value 4\nisready\nucinewgame\nposition startpos moves e2e4 e7e5\n"
        "go depth 3\nposition fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 2\nisready\nquit\n";
    std::string crlf;
    for (char c : session) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    T_Run_Result lf_run = Run_Engine(session), crlf_run = Run_Engine(crlf);
    EXPECT_EQ(Timed_Figures_Masked(crlf_run.output), Timed_Figures_Masked(lf_run.output));
    EXPECT_EQ(crlf_run.exit_status, 1);
    // White moves after e2e4 e7e5: the last listed move was taken.
    EXPECT_NE(crlf_run.output.find("info currmove g1f3"), std::string::npos) << crlf_run.output;
    EXPECT_NE(crlf_run.output.find("bestmove d1d8\n"), std::string::npos) << crlf_run.output;
}

TEST(CommandLoop, RepliesToEachLine) {
    struct {
        const char* line;
        std::string reply;
    } cases[] = {
        {"", UNKNOWN},
        {"uci\r", UCI_REPLY},
        {"isready\r", READY},
        {"isready\r\r", UNKNOWN},  // one carriage return is dropped, no more
        {"\risready", UNKNOWN},
        {"Uci", UNKNOWN},
        {"isready ", UNKNOWN},
        {"debug", UNKNOWN},
        {"position", UNKNOWN},
        {"setoption", UNKNOWN},
        {"quit ", UNKNOWN},
        {"debug on", ""},
        {"stop", ""},
        {"ponderhit", ""},
        {"ucinewgame", ""},
        {"position startpos", ""},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", ""},
        {"setoption name Hash value 0", ""},
        {"setoption name Hash value", ""},
        {"setoption name Clear Hash", ""},
        {"setoption name Hash value 65536", ""},
        // Options set by frameworks and interfaces: accepted, or silently ignored when unknown.
        {"setoption name Threads value 1", ""},
        {"setoption name threads value 8", ""},
        {"setoption name MultiPV value 300", ""},
        {"setoption name Ponder value maybe", ""},
        {"setoption name UCI_AnalyseMode value true", ""},
        {"setoption name UCI_Chess960 value false", ""},
        {"setoption name Skill Level value 3", ""},
        {"setoption name OwnBook value true", ""},
        // A spin's value that is not a number changes nothing, and an info string says so.
        {"setoption name uci_elo value abc", "info string UCI_Elo abc: is not a number; the option is unchanged\n"},
        {"setoption name Hash value 16MB", "info string Hash 16MB: is not a number; the option is unchanged\n"},
        {"setoption name Skill Level value 1e3", "info string Skill Level 1e3: is not a number; the option is unchanged\n"},
        {"setoption name MultiPV value -", "info string MultiPV -: is not a number; the option is unchanged\n"},
        {"setoption name Skill Level value -5", ""},
        {"setoption name UCI_Elo value +1200", ""},
        {"setoption name", ""},
    };
    for (const auto& c : cases) {
        // After uci, so that setoption has a table to re-size.
        T_Run_Result run = Run_Engine("uci\n" + std::string(c.line) + "\nisready\n");
        EXPECT_EQ(run.output, UCI_REPLY + c.reply + READY) << "line: " << c.line;
        EXPECT_EQ(run.exit_status, 0) << "line: " << c.line;
    }
}

TEST(CommandLoop, QuitEndsWithStatusOneAndEndOfInputWithZero) {
    struct {
        const char* input;
        std::string output;
        int status;
    } cases[] = {
        {"quit\nisready\n", "", 1},
        {"uci\nquit\n", UCI_REPLY, 1},
        {"", "", 0},
        {"isready\n", READY, 0},
        {"isready", READY, 0},  // a last line without its line feed still counts
        {"isready\nucinewgame\nquit", READY, 1},
    };
    for (const auto& c : cases) {
        T_Run_Result run = Run_Engine(c.input);
        EXPECT_EQ(run.output, c.output) << "input: " << c.input;
        EXPECT_EQ(run.exit_status, c.status) << "input: " << c.input;
    }
}

// A line too long to read is dropped whole with a warning, and the engine
// reads on: with its line feed, with CR LF, or as the last line without one.
TEST(CommandLoop, LineOfMoreThan65533CharactersIsDroppedWithAWarning) {
    const std::string dropped = "info string line dropped: longer than 65533 characters\n";
    struct {
        std::string input;
        std::string output;
    } cases[] = {
        {std::string(65533, 'x') + "\nisready\n", UNKNOWN + READY},
        {std::string(65533, 'x') + "\r\nisready\n", UNKNOWN + READY},
        {std::string(65534, 'x') + "\nisready\n", dropped + READY},
        {std::string(65533, 'x') + "\r\r\nisready\n", dropped + READY},
        {std::string(200000, 'x') + "\nisready\n" + std::string(70000, 'y') + "\nisready\n",
         dropped + READY + dropped + READY},
        {"isready\n" + std::string(70000, 'x'), READY + dropped},
    };
    for (const auto& c : cases) {
        T_Run_Result run = Run_Engine(c.input);
        EXPECT_EQ(run.output, c.output) << c.input.size() << " characters";
        EXPECT_EQ(run.exit_status, 0) << c.input.size() << " characters";
    }
}

// Some interfaces set their options before they send uci: the engine sets
// itself up silently first, as it does for a go before uci.
TEST(CommandLoop, SetoptionBeforeUciSetsUpTheEngineSilently) {
    struct {
        const char* input;
        std::string output;
    } cases[] = {
        {"setoption name Hash value 16\nisready\n", READY},
        {"setoption name Hash value 1\nuci\nisready\n", UCI_REPLY + READY},
        {"setoption name Hash value 0\nisready\n", READY},
        {"setoption name Ponder value true\nisready\n", READY},
        {"setoption name Hash value 8\nposition fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 1\n",
         "bestmove d1d8\n"},
    };
    for (const auto& c : cases) {
        T_Run_Result run = Run_Engine(c.input);
        std::string output = run.output;
        if (output.find("bestmove") != std::string::npos) output = output.substr(output.find("bestmove"));
        EXPECT_EQ(output, c.output) << c.input;
        EXPECT_EQ(run.exit_status, 0) << c.input;
    }
}

TEST(CommandLoop, LargestTableCanBeChosenAndReplaced) {
    T_Run_Result run = Run_Engine(
        "uci\nsetoption name Hash value 5000\nisready\nsetoption name Hash value 2\nuci\nisready\n");
    EXPECT_EQ(run.output, UCI_REPLY + READY + UCI_REPLY + READY);
    EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
