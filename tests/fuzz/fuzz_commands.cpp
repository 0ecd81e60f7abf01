// Fuzz target: arbitrary bytes, split into lines, run through the command
// loop in-process, with the input polling during a search reading the same
// lines. Searches are kept small: every go gets a depth of at most 3, and
// table sizes stay at most 16 MB.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hash/hash.h"
#include "io/io.h"
#include "protocol/uci.h"

namespace {

constexpr u8 DEPTH_ABSENT = 255;
constexpr u8 DEEPEST = 3;
constexpr u16 LARGEST_TABLE_MB = 16;

// The line as the fuzzer lets the engine see it: a go that would search
// deeper than DEEPEST gets a bounded depth as its last word (after a token
// that a keyword left without its value may take), and a Hash value above
// LARGEST_TABLE_MB is cut to it; a go perft counts to depth DEEPEST at most.
// The engine's own parsers decide.
std::string Bounded_Line(const std::string& line) {
    size_t word = line.find_first_not_of(' ', 2);
    if (line.compare(0, 2, "go") == 0 && word != std::string::npos && line.compare(word, 6, "perft ") == 0) {
        const long depth = strtol(line.c_str() + word + 6, nullptr, 10);
        return depth > DEEPEST ? "go perft " + std::to_string(DEEPEST) : line;
    }
    if (line.compare(0, 2, "go") == 0) {
        T_Go_Limits limits;
        Parse_Go_Limits(line.c_str(), &limits);
        if (limits.depth != DEPTH_ABSENT && limits.depth <= DEEPEST) return line;
        u8 depth = limits.depth == DEPTH_ABSENT ? 2 : limits.depth % (DEEPEST + 1);
        return line + " 0 depth " + std::to_string(depth);
    }
    const char* value;
    if (line.compare(0, 10, "setoption ") == 0 && Setoption_Value(line.c_str(), "Hash", &value) &&
        Hash_Option_Value(value) > LARGEST_TABLE_MB)
        return "setoption name Hash value " + std::to_string(LARGEST_TABLE_MB);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static T_Bitboard board;
    static std::string input;
    Output_To(OUTPUT_DISCARD);

    input.clear();
    std::string text((const char*)data, size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The engine sees a line only up to its first zero byte.
        input += Bounded_Line(line.substr(0, line.find('\0')));
        if (end == std::string::npos) break;
        input += '\n';
        start = end + 1;
    }

    Input_From_Memory(input.data(), input.size());
    Command_Loop(&board);  // quit and fatal table errors return a status here
    quit_requested = 0;
    Input_From_Memory(nullptr, 0);
    return 0;
}
