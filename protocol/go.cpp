// The go command: the search limits from the line, then the search.
#include <cstdio>
#include <cstring>

#include "hash/hash.h"
#include "io/io.h"
#include "position/perft.h"
#include "protocol/uci.h"

namespace {

// A copy of the line, cut into tokens at the spaces.
char go_tokens[LINE_CAPACITY];

constexpr u8 HASH_AGE_WRAP = 250;

enum T_Go_Keyword {
    GO_DEPTH, GO_WTIME, GO_BTIME, GO_WINC, GO_BINC, GO_MOVESTOGO, GO_MOVETIME, GO_NODES, GO_MATE,
    GO_INFINITE, GO_PONDER, GO_SEARCHMOVES, GO_KEYWORDS
};
const char* const go_keywords[GO_KEYWORDS] = {"depth", "wtime", "btime", "winc", "binc", "movestogo", "movetime",
                                              "nodes", "mate", "infinite", "ponder", "searchmoves"};

int Keyword_Of(const char* token) {
    for (int k = 0; k < GO_KEYWORDS; ++k)
        if (strcmp(token, go_keywords[k]) == 0) return k;
    return GO_KEYWORDS;
}

// Ends the next token with a zero and returns it; null when none is left.
char* Next_Token(char** cursor) {
    char* p = *cursor;
    while (*p == ' ') ++p;
    if (*p == 0) return nullptr;
    char* token = p;
    while (*p != 0 && *p != ' ') ++p;
    if (*p == ' ') *p++ = 0;
    *cursor = p;
    return token;
}

// A negative time is no time at all: it must not read as the absent value -1.
double Seconds(const char* milliseconds) {
    const i64 value = Read_Decimal(milliseconds);
    return value < 0 ? 0 : (double)value / 1000;
}

// Writes why the position cannot be searched, or returns false.
bool Refused(const T_Bitboard* board) {
    const char* reason = Position_Unsearchable(board);
    if (!reason) return false;
    Out_Text("info string ");
    Out_Text(reason);
    Out_Char('\n');
    return true;
}

// go perft DEPTH: each legal root move with its count as it is done, then
// the total. Stop ends the count (the total then counts the moves written),
// quit ends it without one.
void Perft_Command(T_Bitboard* board, const char* depth_text) {
    const i64 depth = depth_text ? Read_Decimal(depth_text) : 0;
    if (depth < 1 || depth > PERFT_MAX_DEPTH) {
        Out_Text("info string perft needs a depth from 1 to ");
        Out_Int(PERFT_MAX_DEPTH);
        Out_Char('\n');
        return;
    }
    if (Refused(board)) return;
    stop_search = 0;
    Poll_Start(false);
    auto root = [](T_Move move, u64 count) {
        Print_Perft_Move(move, count);
        Out_Flush();
    };
    auto stopped = [] { return Perft_Stopped(); };
    const u64 total = board->colour_move == WHITE ? Perft_Divide<WHITE>(board, (int)depth, root, stopped)
                                                  : Perft_Divide<BLACK>(board, (int)depth, root, stopped);
    if (quit_requested) return;
    Out_Text("\nNodes searched: ");
    Out_Unsigned(total);
    Out_Char('\n');
    Out_Flush();
}

}  // namespace

void Parse_Go_Limits(const char* line, T_Go_Limits* limits) {
    *limits = T_Go_Limits();
    size_t length = strnlen(line, sizeof(go_tokens) - 1);
    memcpy(go_tokens, line, length);
    go_tokens[length] = 0;

    char* cursor = go_tokens;
    Next_Token(&cursor);  // the word go itself
    const char* word = Next_Token(&cursor);
    while (word) {
        const int keyword = Keyword_Of(word);
        word = Next_Token(&cursor);
        if (keyword == GO_SEARCHMOVES) {
            // The moves run to the next keyword or the end of the line.
            for (; word && Keyword_Of(word) == GO_KEYWORDS; word = Next_Token(&cursor))
                if (limits->searchmoves_count < MAX_ROOT_MOVES) limits->searchmoves[limits->searchmoves_count++] = word;
            continue;
        }
        if (keyword == GO_INFINITE) limits->infinite = 1;
        if (keyword == GO_PONDER) limits->ponder = 1;
        if (keyword == GO_KEYWORDS || keyword == GO_INFINITE || keyword == GO_PONDER) continue;
        // A keyword followed by another keyword, or ending the line, has no
        // value and counts as absent; the other keyword is read as such.
        if (!word || Keyword_Of(word) != GO_KEYWORDS) continue;
        const char* value = word;
        word = Next_Token(&cursor);
        switch (keyword) {
        case GO_DEPTH: limits->depth = (u8)Read_Decimal(value); break;
        case GO_WTIME: limits->wtime = Seconds(value); break;
        case GO_BTIME: limits->btime = Seconds(value); break;
        case GO_WINC: limits->winc = Seconds(value); break;
        case GO_BINC: limits->binc = Seconds(value); break;
        case GO_MOVESTOGO: limits->movestogo = (u8)Read_Decimal(value); break;
        case GO_MOVETIME: limits->movetime = Seconds(value); break;
        case GO_NODES: {
            const i64 nodes = Read_Decimal(value);
            limits->nodes = nodes > 0 ? (u64)nodes : 0;
            break;
        }
        case GO_MATE: {
            const i64 moves = Read_Decimal(value);
            limits->mate = moves <= 0 ? 0 : moves > MAX_DEPTH ? MAX_DEPTH : (u8)moves;
            break;
        }
        default: break;
        }
    }
}

void Parse_Go(T_Bitboard* board, const char* line) {
    char* cursor = go_tokens;
    snprintf(go_tokens, sizeof(go_tokens), "%s", line);
    Next_Token(&cursor);
    if (const char* word = Next_Token(&cursor); word && strcmp(word, "perft") == 0) {
        Perft_Command(board, Next_Token(&cursor));
        return;
    }
    static T_Go_Limits limits;
    Parse_Go_Limits(line, &limits);
    hash_age = hash_age > HASH_AGE_WRAP ? 1 : (u8)(hash_age + 1);
    limits.lines = (u16)option_multipv;
    limits.ponder_reply = (u8)option_ponder;
    limits.level = Level_Of_Elo(Strength_Elo());
    limits.pace = (u8)option_pace;
    // Analysis and a restricted root are no place for the book.
    const bool book_wanted = (option_own_book || limits.level.elo) && !limits.infinite && limits.searchmoves_count == 0;
    limits.book = (u8)(book_wanted && Book_Ready());

    if (Refused(board)) {
        // Analysis of any position ends with stop, this one too, and pondering with ponderhit.
        stop_requested = 0;
        pondering = limits.ponder;
        if (limits.infinite || limits.ponder) Hold_Bestmove(limits.infinite);
        pondering = 0;
        if (!quit_requested) Out_Text("bestmove 0000\n");
        return;
    }
    Iterative_Deepening(board, limits);
}
