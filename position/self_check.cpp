// The root's consistency check: the board record after a root iteration
// against the copy taken before it, one line for every field that differs.
#include <cstring>

#include "position/bitboard.h"
#include "io/io.h"

namespace {

// One row of the table: where a field lies in the record, how many bytes it takes and the line to
// print, so that a single loop serves fields of different widths.
struct T_Checked_Field {
    size_t offset;
    size_t size;
    const char* message;
};

// Offset and size come from the same field name, so a row cannot compare one field with the width
// of another.
#define CHECKED(field, message) {offsetof(T_Bitboard, field), sizeof(T_Bitboard::field), message}

// The single fields, in the order they are reported.
constexpr T_Checked_Field checked_fields[] = {
    CHECKED(all_piece, "white test_all_piece != bitboard->all_piece"),
    CHECKED(all_white_piece, "white test_all_white_piece != bitboard->all_white_piece"),
    CHECKED(all_black_piece, "white test_all_black_piece != bitboard->all_black_piece"),
    CHECKED(colour_move, "white test_colour_move != bitboard->colour_move"),
    CHECKED(taking_passage_yes, "white test_taking_passage_yes != bitboard->taking_passage_yes"),
    CHECKED(taking_passage_x, "white test_taking_passage_x != bitboard->taking_passage_x"),
    CHECKED(taking_passage_y, "white test_taking_passage_y != bitboard->taking_passage_y"),
    CHECKED(castling_Q, "white test_castling_Q != bitboard->castling_Q"),
    CHECKED(castling_K, "white test_castling_K != bitboard->castling_K"),
    CHECKED(castling_q, "white test_castling_q != bitboard->castling_q"),
    CHECKED(castling_k, "white test_castling_k != bitboard->castling_k"),
    CHECKED(hash_key, "white test_hash_key !=  bitboard->hash_key"),
    CHECKED(value_white_material, "white test_value_white_material != bitboard->value_white_material"),
    CHECKED(value_black_material, "white test_value_black_material != bitboard->value_black_material"),
};

#undef CHECKED

// Compares raw bytes at the same offset in both records, so the field's type need not be known
// here.
bool Field_Differs(const T_Bitboard* copy, const T_Bitboard* board, const T_Checked_Field& field) {
    return memcmp((const char*)copy + field.offset, (const char*)board + field.offset, field.size) != 0;
}

// An array entry that differs: the message, then its index.
void Report_Entry(const char* message, int index) {
    // Message and index are printed with nothing between them: a difference in entry 3 ends in
    // "[n]3". The line feed comes last because it is what sends the line out.
    Out_Text(message);
    Out_Int(index);
    Out_Char('\n');
}

}  // namespace

void Self_Check_Record(const T_Bitboard* copy, const T_Bitboard* board) {
    // The loop goes on after a difference, so one call reports every field that differs; equal
    // records print nothing.
    for (const T_Checked_Field& field : checked_fields) {
        if (!Field_Differs(copy, board, field)) continue;
        Out_Text(field.message);
        Out_Char('\n');
    }
    // Entry 0 is compared too. No piece has that code, but an exclusive-or made with the code of
    // an empty square would land there.
    for (int n = 0; n <= KING; ++n) {
        if (copy->white_piece[n] != board->white_piece[n])
            Report_Entry("white test_white_piece[n] = bitboard->white_piece[n]", n);
        if (copy->black_piece[n] != board->black_piece[n])
            Report_Entry("white test_black_piece[n] = bitboard->black_piece[n]", n);
    }
    // Each colour has its own mailbox, so one square can give two lines.
    for (int k = 0; k < 64; ++k) {
        if (copy->white_name_from_coord[k] != board->white_name_from_coord[k])
            Report_Entry("white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]", k);
        if (copy->black_name_from_coord[k] != board->black_name_from_coord[k])
            Report_Entry("white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]", k);
    }
}
