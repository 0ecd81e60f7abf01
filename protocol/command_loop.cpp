// The command loop: reads the protocol one line at a time, answers the
// commands with a fixed reply and hands position, go and setoption on.
#include <cstring>

#include "hash/hash.h"
#include "io/io.h"
#include "protocol/uci.h"

char command_line[LINE_CAPACITY];

namespace {

bool Begins_With(const char* line, const char* prefix) { return strncmp(line, prefix, strlen(prefix)) == 0; }

// The set-up of uci without its lines: fresh piece keys and a cleared
// table, of 1 MB when there is none yet. A table that exists keeps its size:
// some interfaces choose it before they send uci. False when the table
// could not be obtained.
bool Set_Up_Engine() {
    Zobrist_Init();
    if (!hash_table && !Hash_Allocate()) return false;
    Hash_Clear();
    hash_age = 0;
    Seed_Levels();
    return true;
}

constexpr int KEEP_GOING = -1;
constexpr int STATUS_END_OF_INPUT = 0;
constexpr int STATUS_QUIT = 1;

}  // namespace

void Reply_Isready() { Out_Text("readyok\n"); }

void Warn_Line_Too_Long() {
    Out_Text("info string line dropped: longer than ");
    Out_Int(LINE_CAPACITY - 1);
    Out_Text(" characters\n");
}

int Dispatch_Command(T_Bitboard* board, const char* line) {
    if (strcmp(line, "uci") == 0) {
        Out_Text("id name Quarn_j3_7_Beta_17_10_2010 XR\n");
        Out_Text("id author Morvalt\n");
        Print_Options();
        if (!Set_Up_Engine()) return STATUS_QUIT;
        Out_Text("uciok\n");
    } else if (Begins_With(line, "setoption ")) {
        // A setoption before uci gets uci's set-up first, as go does: some
        // interfaces set their options before they send uci.
        if (!hash_table && !Set_Up_Engine()) return STATUS_QUIT;
        if (!Setoption_Command(line)) return STATUS_QUIT;
    } else if (strcmp(line, "isready") == 0) {
        Reply_Isready();
    } else if (Begins_With(line, "position ")) {
        Position_Command(board, line);
    } else if (Begins_With(line, "go")) {
        // A go before uci gets uci's set-up first: the search needs keys and a table.
        if (!hash_table && !Set_Up_Engine()) return STATUS_QUIT;
        Parse_Go(board, line);
        if (quit_requested) {
            Hash_Free();
            return STATUS_QUIT;
        }
    } else if (strcmp(line, "quit") == 0) {
        Hash_Free();
        return STATUS_QUIT;
    } else if (strcmp(line, "ucinewgame") == 0) {
        hash_age = 0;
        Hash_Clear();
        Seed_Levels();
        Ponder_Record_Clear();
    } else if (Begins_With(line, "debug ") || strcmp(line, "ponderhit") == 0 || strcmp(line, "stop") == 0) {
        // Nothing to do: no search is running while the loop reads a line.
    } else {
        Out_Text("WARNING ! Unknown command\n");
    }
    return KEEP_GOING;
}

int Command_Loop(T_Bitboard* board) {
    for (;;) {
        const int got = Read_Command_Line(command_line, LINE_CAPACITY);
        if (got == LINE_TOO_LONG) {
            Warn_Line_Too_Long();
            continue;
        }
        if (got < 0) return STATUS_END_OF_INPUT;
        int status = Dispatch_Command(board, command_line);
        if (status != KEEP_GOING) return status;
    }
}
