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

// The file of Side's king on its home rank, or -1.
template <int Side> int Home_King_File(const T_Bitboard* board) {
    for (int file = 0; file < 8; ++file)
        if (Mailbox<Side>(board)[Relative<Side>((u8)file)] == KING) return file;
    return -1;
}

// The file of Side's outermost rook on the home rank on the wing, or -1.
template <int Side, bool King_Side> int Outer_Rook_File(const T_Bitboard* board, int king_file) {
    for (int i = 0; i < 8; ++i) {
        const int file = King_Side ? 7 - i : i;
        if (King_Side ? file <= king_file : file >= king_file) break;
        if (Mailbox<Side>(board)[Relative<Side>((u8)file)] == ROOK) return file;
    }
    return -1;
}

template <int Side, bool King_Side> void Grant_Castling(T_Bitboard* board, int rook_file) {
    Castling_Right<Side, King_Side>(board) = 1;
    Castling_Rook<Side, King_Side>(board) = Relative<Side>((u8)rook_file);
}

// One letter of the castling field for Side: K and Q, and in standard chess
// the corner files H and A as well (Shredder-FEN). In Fischer random chess K
// and Q name the outermost rook on that wing (X-FEN) and a file letter the
// rook on that file, its wing being the side of the king it stands on.
template <int Side> void Read_Castling_Letter(T_Bitboard* board, char letter) {
    if (!board->castling_chess960) {
        if (letter == 'K' || letter == 'H') Grant_Castling<Side, true>(board, 7);
        if (letter == 'Q' || letter == 'A') Grant_Castling<Side, false>(board, 0);
        return;
    }
    const int king_file = Home_King_File<Side>(board);
    if (king_file < 0) return;
    if (letter == 'K' || letter == 'Q') {
        const bool king_side = letter == 'K';
        const int file = king_side ? Outer_Rook_File<Side, true>(board, king_file) : Outer_Rook_File<Side, false>(board, king_file);
        if (file < 0) return;
        if (king_side) Grant_Castling<Side, true>(board, file);
        else Grant_Castling<Side, false>(board, file);
    } else if (letter >= 'A' && letter <= 'H') {
        const int file = letter - 'A';
        if (file > king_file) Grant_Castling<Side, true>(board, file);
        if (file < king_file) Grant_Castling<Side, false>(board, file);
    }
}

// A castling right survives only with the king and that rook at home: the
// king on e1 in standard chess, anywhere between its rooks on its home rank
// in Fischer random chess.
template <int Side, bool King_Side> void Keep_Possible_Castling(T_Bitboard* board) {
    const int king_file = Home_King_File<Side>(board);
    const u8 rook = Castling_Rook<Side, King_Side>(board);
    const int rook_file = rook & 7;
    const bool king_home = board->castling_chess960 ? king_file >= 0 && (King_Side ? rook_file > king_file : rook_file < king_file)
                                                    : king_file == 4;
    Castling_Right<Side, King_Side>(board) &= king_home && Mailbox<Side>(board)[rook] == ROOK;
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

u8 chess960;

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
    board->castling_rook_Q = A1, board->castling_rook_K = H1, board->castling_rook_q = A8, board->castling_rook_k = H8;
    board->castling_chess960 = chess960;
    if (side != 0 && fen.At(i + 1) != 0) {
        i += 2;
        for (char c; (c = fen.At(i)) != 0 && c != ' '; ++i) {
            if (c >= 'A' && c <= 'Z') Read_Castling_Letter<WHITE>(board, c);
            if (c >= 'a' && c <= 'z') Read_Castling_Letter<BLACK>(board, (char)(c - 'a' + 'A'));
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

    Keep_Possible_Castling<WHITE, true>(board);
    Keep_Possible_Castling<WHITE, false>(board);
    Keep_Possible_Castling<BLACK, true>(board);
    Keep_Possible_Castling<BLACK, false>(board);
    Keep_Possible_Passage(board);
}
