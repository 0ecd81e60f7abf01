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
// Without a file, the positions built into the program from tests/data/bench.epd.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/io.h"
#include "protocol/uci.h"

namespace {

constexpr int DEFAULT_DEPTH = 11;

bool Read_File(const char* path, std::string* text) {
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), file)) > 0;) text->append(chunk, n);
    fclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int depth = DEFAULT_DEPTH;
    const char* positions_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (All_Digits(argv[i])) depth = atoi(argv[i]);
        else positions_path = argv[i];
    }
    std::string positions = bench_positions;
    if (positions_path && !Read_File(positions_path, &(positions = ""))) {
        Out_Text("bench: cannot open the positions file ");
        Out_Text(positions_path);
        Out_Text("\n");
        return 1;
    }

    const T_Bench_Totals totals = Run_Bench(positions.c_str(), depth);
    if (!totals.ok) return 1;
    Print_Bench_Speed(depth, totals);
    Out_Unsigned(totals.nodes);
    Out_Text("\n");
    return 0;
}
