// The FEN reader: lenient, it never rejects a text and reports nothing, but
// it only ever produces a record that make and the generators can trust.
#include "position/bitboard.h"

#include <cstring>

namespace {

// The reader addresses the first 256 characters of its text; what lies
// beyond counts as the end of the text.
constexpr int FEN_TEXT_LIMIT = 256;

struct T_Fen_Text {
    const char* text;
    int length;
    char At(int i) const { return i < length ? text[i] : 0; }
};

int Piece_Code(char c) {
    switch (c) {
    case 'P': case 'p': return PAWN;
    case 'N': case 'n': return KNIGHT;
    case 'B': case 'b': return BISHOP;
    case 'R': case 'r': return ROOK;
    case 'Q': case 'q': return QUEEN;
    case 'K': case 'k': return KING;
    default: return NO_PIECE;
    }
}

u8 File_Of_Char(char c) { return c >= 'a' && c <= 'h' ? (u8)(c - 'a') : (u8)255; }
u8 Rank_Of_Char(char c) { return c >= '1' && c <= '8' ? (u8)(c - '1') : (u8)255; }

void Put_Piece(T_Bitboard* board, char letter, int square) {
    u8 code = (u8)Piece_Code(letter);
    u64 bit = 1ULL << square;
    if (letter >= 'A' && letter <= 'Z') {
        board->all_white_piece |= bit;
        board->white_piece[code] |= bit;
        board->white_name_from_coord[square] = code;
    } else {
        board->all_black_piece |= bit;
        board->black_piece[code] |= bit;
        board->black_name_from_coord[square] = code;
    }
}

// Reads the board field from position i; returns the position after it.
// Squares outside the board are skipped, never indexed.
int Read_Board_Field(T_Bitboard* board, const T_Fen_Text& fen, int i) {
    int row = 0, file = 0;
    for (char c; (c = fen.At(i)) != 0 && c != ' '; ++i) {
        if (Piece_Code(c) != NO_PIECE) {
            if (row < 8 && file < 8) Put_Piece(board, c, 56 - 8 * row + file);
            ++file;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (c == '/') {
            ++row;
            file = 0;
            if (fen.At(i + 1) == ' ') { ++i; break; }
        } else {
            ++file;
        }
        if (file > 64) file = 64;  // keeps the counter bounded on absurd texts
        if (row > 64) row = 64;
    }
    board->all_piece = board->all_white_piece | board->all_black_piece;
    return i;
}

// A castling right survives only with the king and that rook at home.
void Keep_Possible_Castling(T_Bitboard* board) {
    bool white_king = board->white_name_from_coord[E1] == KING;
    bool black_king = board->black_name_from_coord[E8] == KING;
    board->castling_K &= white_king && board->white_name_from_coord[H1] == ROOK;
    board->castling_Q &= white_king && board->white_name_from_coord[A1] == ROOK;
    board->castling_k &= black_king && board->black_name_from_coord[H8] == ROOK;
    board->castling_q &= black_king && board->black_name_from_coord[A8] == ROOK;
}

// An en-passant square survives only where the last move can have been the
// double push over it: an empty square on rank 3 with Black to move (rank 6
// with White to move) and the pawn that passed over it just beyond.
void Keep_Possible_Passage(T_Bitboard* board) {
    u8 x = board->taking_passage_x, y = board->taking_passage_y;
    bool possible = false;
    if (board->taking_passage_yes && x < 8) {
        int target = y * 8 + x;
        if (y == 2 && board->colour_move == BLACK)
            possible = board->white_name_from_coord[target + 8] == PAWN;
        else if (y == 5 && board->colour_move == WHITE)
            possible = board->black_name_from_coord[target - 8] == PAWN;
        possible = possible && !(board->all_piece & (1ULL << target));
    }
    if (!possible) board->taking_passage_yes = board->taking_passage_x = board->taking_passage_y = 0;
}

}  // namespace

void Read_Fen(T_Bitboard* board, const char* text) {
    board->all_piece = board->all_white_piece = board->all_black_piece = 0;
    memset(board->white_piece, 0, sizeof(board->white_piece));
    memset(board->black_piece, 0, sizeof(board->black_piece));
    memset(board->white_name_from_coord, 0, sizeof(board->white_name_from_coord));
    memset(board->black_name_from_coord, 0, sizeof(board->black_name_from_coord));

    size_t text_length = strlen(text);
    T_Fen_Text fen = {text, text_length < FEN_TEXT_LIMIT ? (int)text_length : FEN_TEXT_LIMIT};
    int i = 0;
    if (fen.At(0) != ' ')
        while (fen.At(i) != 0 && fen.At(i) != ' ') ++i;
    while (fen.At(i) == ' ') ++i;

    i = Read_Board_Field(board, fen, i);

    while (fen.At(i) == ' ') ++i;
    char side = fen.At(i);
    if (side == 'w') board->colour_move = WHITE;
    if (side == 'b') board->colour_move = BLACK;

    // The castling field starts two characters after the side letter.
    board->castling_Q = board->castling_K = board->castling_q = board->castling_k = 0;
    if (side != 0 && fen.At(i + 1) != 0) {
        i += 2;
        for (char c; (c = fen.At(i)) != 0 && c != ' '; ++i) {
            if (c == 'K') board->castling_K = 1;
            if (c == 'Q') board->castling_Q = 1;
            if (c == 'k') board->castling_k = 1;
            if (c == 'q') board->castling_q = 1;
        }
    } else if (side != 0) {
        ++i;
    }

    while (fen.At(i) == ' ') ++i;
    board->taking_passage_yes = board->taking_passage_x = board->taking_passage_y = 0;
    char file = fen.At(i);
    if (file != 0 && file != '-') {
        board->taking_passage_yes = 1;
        board->taking_passage_x = File_Of_Char(file);
        board->taking_passage_y = Rank_Of_Char(fen.At(i + 1));
    }

    Keep_Possible_Castling(board);
    Keep_Possible_Passage(board);
}
