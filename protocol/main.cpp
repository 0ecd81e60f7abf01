// The engine program: a UCI engine on standard input and output.
#include <cstdio>

#include "protocol/uci.h"

int main() {
    static T_Bitboard bitboard;  // the one board record, all zero at start
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stdin, nullptr, _IONBF, 0);
    return Command_Loop(&bitboard);
}
