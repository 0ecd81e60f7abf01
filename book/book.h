// The opening book: a Polyglot book file, its key of a position, and the
// book's moves for a position as the engine's move words. One book is open at
// a time; the file stays open and is searched on disk, so nothing is
// allocated. It reads the board and the legal moves and knows nothing of the
// search or the protocol.
#pragma once

#include "position/bitboard.h"

// The Polyglot key of the position: the Zobrist hash of the book format,
// which has its own numbers and counts an en-passant file only when a pawn of
// the side to move stands beside the pawn that has just made its double push.
u64 Polyglot_Key(const T_Bitboard* board);

// One entry of a book file, as its 16 bytes hold it (each field big-endian):
//
//   0                 8        10       12                16
//   +-----------------+--------+--------+-----------------+
//   |       key       |  move  | weight |      learn      |
//   +-----------------+--------+--------+-----------------+
//
// The move field, from bit 0: to file (3 bits), to row (3), from file (3),
// from row (3), promotion (3: 0 none, 1 knight, 2 bishop, 3 rook, 4 queen).
// The six low bits of each half are the square as the engine numbers it.
// Castling is written as the king taking its own rook: e1h1, e1a1, e8h8, e8a8.
struct T_Book_Entry {
    u64 key;
    u16 move;
    u16 weight;
    u32 learn;
};
static_assert(sizeof(T_Book_Entry) == 16, "a book entry is 16 bytes");

// A book move for the position: the legal move word and its weight.
struct T_Book_Move {
    T_Move move;
    u16 weight;
};
static_assert(sizeof(T_Book_Move) == 8, "a book move is a move word and a weight");

// The most entries of one key that a probe looks at; more are cut. No
// position of a real book comes near it (Debian's has at most 13).
inline constexpr u16 BOOK_MAX_MOVES = 64;

// Opens the book at path, closing any book open before, and checks it whole:
// every entry must hold a move that some piece could make, the keys must
// ascend, and the size must be a whole number of entries below 2 GB (offsets
// are long, 32 bits on 32-bit systems and on Windows). Returns nullptr when
// the book is good; it then stays open. Otherwise the book is closed and the
// problem comes back in a few words, to follow the path (entries counted from
// 1): "cannot be opened", "cannot be read", "is empty", "is 2 GB or more",
// "is truncated: 1234 bytes is not a multiple of 16",
// "is not sorted by key (entry 17)", "is not a Polyglot book: entry 3 holds no move".
const char* Book_Open(const char* path);
void Book_Close();
bool Book_Is_Open();
// The path of the open book; empty when none is open.
const char* Book_Path();

// The open book's entries for key in file order, at most capacity of them;
// returns how many were written (0 when no book is open).
u16 Book_Entries(u64 key, T_Book_Entry* entries, u16 capacity);

// The legal move of the position that a book move field names, castling
// written as the king taking its rook turned into the engine's e1g1 and the
// like; 0 when the field names no legal move. The record is left as found.
T_Move Book_Move(T_Bitboard* board, u16 field);

// The book's moves for the position in file order, of its first
// BOOK_MAX_MOVES entries, at most capacity of them. Entries whose move is not
// legal here are left out and counted in *illegal; weight-0 entries are kept
// (the caller decides). The record is left as found.
u16 Book_Probe(T_Bitboard* board, T_Book_Move* moves, u16 capacity, u16* illegal);
