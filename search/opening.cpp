// The opening book's move: people's choices, in the proportions in which
// they made them. A level follows the book for as many plies as its rating
// allows, and strays more often to the rarer moves of the book the weaker
// it is, as weaker players do; full strength (OwnBook) keeps to the weights
// for as long as the book has moves.
#include "book/book.h"
#include "io/io.h"
#include "search/search.h"

T_Move Opening_Book_Move(T_Bitboard* board, const T_Level& level) {
    if (level.elo && Game_Ply() >= level.book_plies) return 0;
    T_Book_Move moves[BOOK_MAX_MOVES];
    u16 illegal = 0;
    const u16 count = Book_Probe(board, moves, BOOK_MAX_MOVES, &illegal);
    if (illegal) {
        Out_Text("info string Book File ");
        Out_Text(Book_Path());
        Out_Text(": a move of the book is not legal in its position; playing on without the book\n");
        Book_Close();
        return 0;
    }
    // A weight of 0 is a move the book's makers mean never to be played.
    u64 weights = 0;
    u64 playable = 0;
    for (u16 i = 0; i < count; ++i) {
        weights += moves[i].weight;
        playable += moves[i].weight != 0;
    }
    if (playable == 0) return 0;
    // Move i's chance: (100 - stray) per cent of its weight's share, and an
    // even share of the stray per cent; in integers, times weights * playable.
    const u64 stray = level.book_stray;
    auto chance = [&](const T_Book_Move& m) {
        return m.weight == 0 ? 0 : (100 - stray) * m.weight * playable + stray * weights;
    };
    u64 total = 0;
    for (u16 i = 0; i < count; ++i) total += chance(moves[i]);
    const u64 high = Level_Random();
    u64 draw = ((high << 32) | Level_Random()) % total;
    for (u16 i = 0; i < count; ++i) {
        if (draw < chance(moves[i])) return moves[i].move;
        draw -= chance(moves[i]);
    }
    return 0;
}
