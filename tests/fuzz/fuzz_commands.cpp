// Fuzz target: arbitrary bytes, split into lines, run through the command
// loop in-process, with the input polling during a search reading the same
// lines. Searches are kept small: every go gets a depth of at most 3 and
// clock values of at most 50 ms, and table sizes stay at most 16 MB.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/io.h"
#include "protocol/uci.h"

namespace {

bool Is_Number(const std::string& token) {
    size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    return i < token.size() && token[i] >= '0' && token[i] <= '9';
}

// Splits on single spaces, keeping empty tokens, so that runs of spaces survive.
std::string Bounded_Line(const std::string& line) {
    bool is_go = line.compare(0, 2, "go") == 0;
    bool is_option = line.compare(0, 10, "setoption ") == 0;
    if (!is_go && !is_option) return line;
    std::string out, previous;
    bool has_depth = false;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(' ', start);
        std::string token = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!token.empty() && Is_Number(token)) {
            long long value = atoll(token.c_str());
            if (is_go && previous == "depth") {
                token = std::to_string(llabs(value % 4));
                has_depth = true;
            }
            else if (is_go && (previous == "wtime" || previous == "btime" || previous == "winc" ||
                               previous == "binc" || previous == "movetime"))
                token = std::to_string(value > 50 ? 50 : value < -50 ? -50 : value);
            else if (is_option && previous == "value") token = std::to_string(value > 16 ? 16 : value);
        }
        out += token;
        if (!token.empty()) previous = token;
        if (end == std::string::npos) break;
        out += ' ';
        start = end + 1;
    }
    // The command loop runs any line that begins with "go" as a search; one
    // without a depth value gets one.
    if (is_go && !has_depth) out += " depth 2";
    return out;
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
