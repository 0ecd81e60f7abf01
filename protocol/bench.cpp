// The bench: fixed-depth searches of a list of positions, each from a
// cleared table, with the nodes and time of each. Its total node count is
// the signature of the search. The engine runs it for the command-line
// argument bench, the bench tool for its developers.
#include <cstdio>
#include <cstring>

#include "hash/hash.h"
#include "platform/platform.h"
#include "io/io.h"
#include "protocol/uci.h"

namespace {

constexpr int BENCH_DEFAULT_DEPTH = 11;

double Per_Second(u64 count, double seconds) { return seconds > 0 ? (double)count / seconds : 0.0; }

}  // namespace

T_Bench_Totals Run_Bench(const char* positions, int depth) {
    static T_Bitboard board;
    T_Bench_Totals totals = {};
    Zobrist_Init();
    if (!Hash_Allocate()) return totals;
    char go_line[32];
    snprintf(go_line, sizeof(go_line), "go depth %d", depth);

    char line[4096], command[4200], figures[128];
    while (*positions) {
        // One line of the text: the position, up to a note after ';'.
        size_t length = strcspn(positions, "\r\n");
        const size_t kept = length < sizeof(line) - 1 ? length : sizeof(line) - 1;
        memcpy(line, positions, kept);
        line[kept] = 0;
        positions += length;
        positions += strspn(positions, "\r\n");
        if (line[0] == 0 || line[0] == '#') continue;
        if (char* note = strchr(line, ';')) *note = 0;
        snprintf(command, sizeof(command), "position fen %s", line);

        Hash_Clear();
        hash_age = 0;
        Output_To(OUTPUT_DISCARD);
        const i64 start = Platform_Wall_Microseconds();
        Position_Command(&board, command);
        Parse_Go(&board, go_line);
        const double seconds = (double)(Platform_Wall_Microseconds() - start) / 1e6;
        Output_To(OUTPUT_STDOUT);

        ++totals.positions;
        totals.nodes += nodes_total;
        totals.entered += nodes_entered;
        totals.seconds += seconds;
        snprintf(figures, sizeof(figures), "position %2d  nodes %12llu  entered %12llu  time %8.3f s\n",
                 totals.positions, (unsigned long long)nodes_total, (unsigned long long)nodes_entered, seconds);
        Out_Text(figures);
    }
    Hash_Free();
    totals.ok = true;
    return totals;
}

void Print_Bench_Speed(int depth, const T_Bench_Totals& totals) {
    char figures[128];
    snprintf(figures, sizeof(figures), "depth %d, %d positions, %.3f s, nodes per second %.0f\n", depth,
             totals.positions, totals.seconds, Per_Second(totals.nodes, totals.seconds));
    Out_Text(figures);
    snprintf(figures, sizeof(figures), "nodes entered %llu, entered per second %.0f\n",
             (unsigned long long)totals.entered, Per_Second(totals.entered, totals.seconds));
    Out_Text(figures);
}

int Bench_Command(int argc, const char* const* argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 2) {
        const i64 asked = All_Digits(argv[2]) ? Read_Decimal(argv[2]) : 0;
        if (argc > 3 || asked < 1 || asked > MAX_DEPTH) {
            Err_Text("usage: bench [DEPTH]   (DEPTH from 1 to 50, 11 when not given)\n");
            return 2;
        }
        depth = (int)asked;
    }
    const T_Bench_Totals totals = Run_Bench(bench_positions, depth);
    if (!totals.ok) return 1;
    Print_Bench_Speed(depth, totals);
    // The last line as testing frameworks read it.
    Out_Unsigned(totals.nodes);
    Out_Text(" nodes ");
    Out_Unsigned((u64)Per_Second(totals.nodes, totals.seconds));
    Out_Text(" nps\n");
    return 0;
}
