// Position: the board record and everything that builds, keys, changes or
// checks it: the FEN reader and position command, the Zobrist keys, the moves
// list of the position command, make and unmake, the game history of keys and
// the consistency self-check.
#pragma once

#include "movegen/moves.h"
#include "position/board_record.h"

// ---- Make and unmake ------------------------------------------------------

// The bytes make saves for unmake: the en-passant and castling fields as they
// stood before the move.
struct T_Undo {
    u8 taking_passage_yes;
    u8 taking_passage_x;
    u8 taking_passage_y;
    u8 castling_Q;
    u8 castling_K;
    u8 castling_q;
    u8 castling_k;
};
static_assert(sizeof(T_Undo) == 7, "undo record is seven bytes");

// Plays moves[*index] in place (make) or takes it back (unmake). Neither
// tests legality nor touches hash_key.
void Make_Move_White(const u8* index, T_Undo* undo, const T_Move* moves, T_Bitboard* board);
void Make_Move_Black(const u8* index, T_Undo* undo, const T_Move* moves, T_Bitboard* board);
void Unmake_Move_White(const u8* index, const T_Undo* undo, const T_Move* moves, T_Bitboard* board);
void Unmake_Move_Black(const u8* index, const T_Undo* undo, const T_Move* moves, T_Bitboard* board);

// ---- Keys -----------------------------------------------------------------

// Piece keys by colour (0 Black, 1 White), piece code and square; zero until
// the first Zobrist_Init.
extern u64 zobrist_piece[2][7][64];

inline constexpr u64 KEY_SIDE = 0x7c0228dd624ec390ULL;
inline constexpr u64 KEY_CASTLING_K = 0xb3598055ce64a656ULL;
inline constexpr u64 KEY_CASTLING_Q = 0x12a8f886af9418c2ULL;
inline constexpr u64 KEY_CASTLING_k = 0x1877b67e57a764d5ULL;
inline constexpr u64 KEY_CASTLING_q = 0xd4490ad346f14431ULL;
inline constexpr u64 KEY_PASSAGE_BASE = 0xa3853b80f17f58eeULL;
inline constexpr u64 KEY_PASSAGE_FILE = 0x5b23e522e4b1b4efULL;
inline constexpr u64 KEY_PASSAGE_RANK = 0x934e1de72d36d310ULL;

// The key of a castling right: the standard right's when its rook stands on
// the standard corner, so that every standard position keeps its key, and
// one of its own for each other rook square of Fischer random chess.
template <int Side, bool King_Side> constexpr u64 Castling_Key(u8 rook_square) {
    constexpr u64 standard = Side == WHITE ? (King_Side ? KEY_CASTLING_K : KEY_CASTLING_Q)
                                           : (King_Side ? KEY_CASTLING_k : KEY_CASTLING_q);
    if (rook_square == Relative<Side>(King_Side ? H1 : A1)) return standard;
    // The finaliser of splitmix64 over the standard key and the square.
    u64 z = standard + 0x9e3779b97f4a7c15ULL * (rook_square + 1u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
template <int Side, bool King_Side> constexpr u64 Castling_Key(const T_Bitboard* board) {
    return Castling_Key<Side, King_Side>(Castling_Rook<Side, King_Side>(board));
}

// The en-passant part of a key for the target square (x, y).
constexpr u64 Passage_Key(u8 x, u8 y) { return KEY_PASSAGE_BASE ^ (x ^ KEY_PASSAGE_FILE) ^ (y ^ KEY_PASSAGE_RANK); }

// The source of the piece keys: the sequence that glibc's rand() gives when
// never seeded (values below 2^31), made here so that every system and word
// size gets the same keys, and so the same table slots and node counts.
struct T_Key_Source {
    u32 ring[31];  // the last 31 terms of the feedback sequence
    u8 at;         // the slot of the next term: term number mod 31
};
// Starts a source at the beginning of the sequence.
void Key_Source_Start(T_Key_Source* source);
// The next value of the sequence.
u32 Key_Source_Next(T_Key_Source* source);

// Fills the piece keys with the next values of the one source of the
// process, so that a second set continues the sequence as rand() would.
void Zobrist_Init();
// Computes hash_key from scratch.
void Start_Position_Key(T_Bitboard* board);
// Brings hash_key up to date after make of list->move[index] by side.
void Key_After_Move(u8 side, u8 index, const T_Move_List* list, T_Bitboard* board, const T_Undo* undo);

// ---- FEN and the position command ------------------------------------------

// Fischer random chess (the UCI_Chess960 option): the FEN reader takes the
// castling field's file letters and KQkq as that game means them, and the
// record it fills castles and names its castling moves so.
extern u8 chess960;

// The lenient FEN reader: never rejects, never reports. The text begins with
// a word ("fen") or with spaces, then the FEN fields.
void Read_Fen(T_Bitboard* board, const char* text);

// The UCI position command, given the whole line.
void Position_Command(T_Bitboard* board, const char* line);

// Moves-list reader: finds the generated move with these squares and
// promotion letter (0 for none) and makes it; otherwise writes
// "WARNING ! moves error" and leaves the record unchanged. Returns whether
// the move was made.
bool Apply_Move_Text(T_Bitboard* board, const char* squares, char promotion);
// The move a text such as "e2e4" or "e7e8q" names, read as the moves list
// reads it, when it is legal in the position; else 0. The record is left
// as found.
T_Move Legal_Move_Of_Text(T_Bitboard* board, const char* text);
// Whether move is a move word the generators give the side to move and it
// leaves that side's king out of check. The record is left as found.
bool Move_Is_Legal(T_Bitboard* board, T_Move move);

// ---- Game history ---------------------------------------------------------

inline constexpr int GAME_KEYS = 1000;
extern u64 game_keys[GAME_KEYS];
extern u16 game_ply;

void Reset_Position_Keys();
void Save_Position_Key(u64 key, u16 index);
u16 Game_Ply();

// ---- Consistency -----------------------------------------------------------

// Writes one line for every field in which board differs from copy: the
// single fields first, then the piece sets by code (White before Black),
// then the mailboxes by square; writes nothing when they agree.
void Self_Check_Record(const T_Bitboard* copy, const T_Bitboard* board);

// Null when the search can handle the position, else a short reason: each
// side needs exactly one king, no pawn may stand on rank 1 or 8, and the
// side not to move must not be in check.
const char* Position_Unsearchable(const T_Bitboard* board);
