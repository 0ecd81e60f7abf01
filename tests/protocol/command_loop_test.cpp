// The command loop's replies, byte for byte, and its exit statuses.
#include <gtest/gtest.h>

#include "engine_process.h"

namespace {

const std::string UCI_REPLY =
    "id name Quarn_j3_7_Beta_17_10_2010 XR\n"
    "id author Morvalt\n"
    "option name Hash type spin default 1 min 1 max 1024\n"
    "uciok \n";
const std::string READY = "readyok \n\n";
const std::string UNKNOWN = "WARNING ! Unknown command\n";

TEST(CommandLoop, UciAnswersFourLinesAndIsreadyAnEmptyLineAfter) {
    T_Run_Result run = Run_Engine("uci\nisready\n");
    EXPECT_EQ(run.output, UCI_REPLY + READY);
    EXPECT_EQ(run.exit_status, 0);
}

TEST(CommandLoop, RepliesToEachLine) {
    struct {
        const char* line;
        std::string reply;
    } cases[] = {
        {"", UNKNOWN},
        {"uci\r", UNKNOWN},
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

TEST(CommandLoop, LineOfMoreThan65533CharactersEndsTheProcess) {
    T_Run_Result longest = Run_Engine(std::string(65533, 'x') + "\nisready\n");
    EXPECT_EQ(longest.output, UNKNOWN + READY);
    EXPECT_EQ(longest.exit_status, 0);

    T_Run_Result too_long = Run_Engine(std::string(65534, 'x') + "\nisready\n");
    EXPECT_EQ(too_long.output, "");
    EXPECT_EQ(too_long.exit_status, 0);
}

TEST(CommandLoop, SetoptionBeforeUciIsFatalWithItsMessageBytes) {
    T_Run_Result run = Run_Engine("setoption name Hash value 16\nisready\n");
    EXPECT_EQ(run.output, "\xee\xf1\xe2\xee\xe1\xee\xe6\xe4\xe0\xf2\xfc \xed\xe5\xf7\xe5\xe3\xee \n");
    EXPECT_EQ(run.exit_status, 1);

    // Without a Hash value it changes nothing, also before uci.
    T_Run_Result harmless = Run_Engine("setoption name Hash value 0\nisready\n");
    EXPECT_EQ(harmless.output, READY);
    EXPECT_EQ(harmless.exit_status, 0);
}

TEST(CommandLoop, LargestTableCanBeChosenAndReplaced) {
    T_Run_Result run = Run_Engine(
        "uci\nsetoption name Hash value 5000\nisready\nsetoption name Hash value 2\nuci\nisready\n");
    EXPECT_EQ(run.output, UCI_REPLY + READY + UCI_REPLY + READY);
    EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
