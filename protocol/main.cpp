// The engine program: a UCI engine on standard input and output, or, started
// as "ENGINE bench [DEPTH]", the bench for testing frameworks.
#include <cstring>

#include "platform/platform.h"
#include "protocol/uci.h"

int main(int argc, char** argv) {
    static T_Bitboard bitboard;  // the one board record, all zero at start
    Platform_Init();
    if (argc > 1 && strcmp(argv[1], "bench") == 0) return Bench_Command(argc, argv);
    return Command_Loop(&bitboard);
}
