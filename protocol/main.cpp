// The engine program: a UCI engine on standard input and output; started as
// "ENGINE bench [DEPTH]", the bench for testing frameworks; as
// "ENGINE --version", its name and the version it was built from.
#include <cstring>

#include "engine_version.h"
#include "io/io.h"
#include "platform/platform.h"
#include "protocol/uci.h"

int main(int argc, char** argv) {
    static T_Bitboard bitboard;  // the one board record, all zero at start
    Platform_Init();
    if (argc > 1 && strcmp(argv[1], "bench") == 0) return Bench_Command(argc, argv);
    if (argc > 1 && strcmp(argv[1], "--version") == 0) {
        Out_Text("quarn " ENGINE_VERSION "\n");
        return 0;
    }
    return Command_Loop(&bitboard);
}
