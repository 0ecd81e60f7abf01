// The engine program: a UCI engine on standard input and output.
#include "platform/platform.h"
#include "protocol/uci.h"

int main() {
    static T_Bitboard bitboard;  // the one board record, all zero at start
    Platform_Init();
    return Command_Loop(&bitboard);
}
