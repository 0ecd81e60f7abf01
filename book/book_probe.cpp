// The book's moves for a position: each entry's move field read as a move
// text and matched against the legal moves, as the position command reads
// its moves.
#include "book/book.h"

namespace {

// The book writes castling as the king taking its own rook; the engine
// writes the king's two steps. Only a king of the side to move on its home
// square castles so: no other move of that king reaches its rook's corner.
u8 Castling_Target(const T_Bitboard* board, u8 from, u8 to) {
    const bool white = board->colour_move == WHITE;
    const u8 home = white ? E1 : E8;
    const u8* box = white ? board->white_name_from_coord : board->black_name_from_coord;
    if (from != home || box[home] != KING) return to;
    if (to == home + 3) return home + 2;
    if (to == home - 4) return home - 2;
    return to;
}

}  // namespace

T_Move Book_Move(T_Bitboard* board, u16 field) {
    const u8 from = (field >> 6) & 63, promotion = (field >> 12) & 7;
    if (field >> 15 || promotion > 4) return 0;
    const u8 to = Castling_Target(board, from, field & 63);
    const char text[6] = {(char)('a' + (from & 7)), (char)('1' + (from >> 3)), (char)('a' + (to & 7)),
                          (char)('1' + (to >> 3)), promotion ? " nbrq"[promotion] : (char)0, 0};
    const T_Move move = Legal_Move_Of_Text(board, text);
    // The move text reader is lenient: it takes a promotion without its
    // letter as the queen's, and a queen's letter after any move.
    const bool promotes = move && Move_Kind(move) >= MOVE_PROMOTION_KNIGHT;
    return promotes == (promotion != 0) ? move : 0;
}

u16 Book_Probe(T_Bitboard* board, T_Book_Move* moves, u16 capacity, u16* illegal) {
    T_Book_Entry entries[BOOK_MAX_MOVES];
    const u16 found = Book_Entries(Polyglot_Key(board), entries, BOOK_MAX_MOVES);
    u16 count = 0;
    *illegal = 0;
    for (u16 i = 0; i < found; ++i) {
        const T_Move move = Book_Move(board, entries[i].move);
        if (!move) ++*illegal;
        else if (count < capacity) moves[count++] = {move, entries[i].weight};
    }
    return count;
}
