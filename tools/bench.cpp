// bench: searches the bench positions to a fixed depth, each from a cleared
// table, and prints the nodes and time of each, the speed, and as its last
// line the total node count: the signature of the search, which must not
// change unless the search is changed on purpose, and which is the same for
// both word sizes. The speed is given twice: by the search's own counters
// (the signature's nodes) and by every position the node and quiescence
// searches entered, the figure comparable with other engines.
//
//   bench [DEPTH] [POSITIONS_FILE]
//
// Without a file, tests/data/bench.epd is looked for beside the build
// directory of the program, then under the working directory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hash/hash.h"
#include "platform/platform.h"
#include "protocol/io.h"
#include "protocol/uci.h"

namespace {

constexpr int DEFAULT_DEPTH = 11;
const char POSITIONS_NAME[] = "tests/data/bench.epd";

bool All_Digits(const char* text) {
    if (*text == 0) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

FILE* Open_Positions(const char* given) {
    if (given) return fopen(given, "r");
    // The program lives in <repository>/build/ (or build-windows/, ...);
    // Windows paths may use either separator.
    char program[4096];
    if (Platform_Program_Path(program, sizeof(program))) {
        std::string path(program);
        path = path.substr(0, path.find_last_of("/\\"));
        path = path.substr(0, path.find_last_of("/\\") + 1) + POSITIONS_NAME;
        if (FILE* file = fopen(path.c_str(), "r")) return file;
    }
    return fopen(POSITIONS_NAME, "r");
}

double Per_Second(u64 count, double seconds) { return seconds > 0 ? (double)count / seconds : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    int depth = DEFAULT_DEPTH;
    const char* positions_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (All_Digits(argv[i])) depth = atoi(argv[i]);
        else positions_path = argv[i];
    }
    FILE* positions = Open_Positions(positions_path);
    if (!positions) {
        Out_Text("bench: cannot open the positions file ");
        Out_Text(positions_path ? positions_path : POSITIONS_NAME);
        Out_Text("\n");
        return 1;
    }

    static T_Bitboard board;
    Zobrist_Init();
    if (!Hash_Allocate()) return 1;
    char go_line[32];
    snprintf(go_line, sizeof(go_line), "go depth %d", depth);

    u64 nodes_all = 0, entered_all = 0;
    double seconds_all = 0;
    int number = 0;
    char line[4096], command[4200], figures[128];
    while (fgets(line, sizeof(line), positions)) {
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == 0 || line[0] == '#') continue;
        if (char* note = strchr(line, ';')) *note = 0;
        snprintf(command, sizeof(command), "position fen %s", line);

        Hash_Clear();
        hash_age = 0;
        Output_To(OUTPUT_DISCARD);
        const auto start = std::chrono::steady_clock::now();
        Position_Command(&board, command);
        Parse_Go(&board, go_line);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Output_To(OUTPUT_STDOUT);

        ++number;
        nodes_all += nodes_total;
        entered_all += nodes_entered;
        seconds_all += seconds;
        snprintf(figures, sizeof(figures), "position %2d  nodes %12llu  entered %12llu  time %8.3f s\n", number,
                 (unsigned long long)nodes_total, (unsigned long long)nodes_entered, seconds);
        Out_Text(figures);
    }
    fclose(positions);
    Hash_Free();

    snprintf(figures, sizeof(figures), "depth %d, %d positions, %.3f s, nodes per second %.0f\n", depth, number,
             seconds_all, Per_Second(nodes_all, seconds_all));
    Out_Text(figures);
    snprintf(figures, sizeof(figures), "nodes entered %llu, entered per second %.0f\n",
             (unsigned long long)entered_all, Per_Second(entered_all, seconds_all));
    Out_Text(figures);
    Out_Unsigned(nodes_all);
    Out_Text("\n");
    return 0;
}
