// Zobrist piece keys and the key of a position computed from scratch.
#include "position/bitboard.h"

u64 zobrist_piece[2][7][64];

namespace {

constexpr u32 SEED_MODULUS = 2147483647;  // 2^31 - 1
constexpr u32 SEED_MULTIPLIER = 16807;
constexpr int LAG = 31;
constexpr int SHORT_LAG = 3;
constexpr int FIRST_OUTPUT = 344;  // the terms before it only warm the sequence up

// The one source of the process, started at its first use.
T_Key_Source key_source;
bool key_source_started = false;

}  // namespace

// The sequence: r[0] = 1, r[i] = 16807 r[i-1] mod (2^31 - 1) up to r[30],
// r[31..33] = r[0..2], then r[i] = r[i-31] + r[i-3] mod 2^32; value k is
// r[344 + k] shifted right by one.
void Key_Source_Start(T_Key_Source* source) {
    source->ring[0] = 1;
    for (int i = 1; i < LAG; ++i) source->ring[i] = (u32)((u64)SEED_MULTIPLIER * source->ring[i - 1] % SEED_MODULUS);
    // r[31..33] copy r[0..2], which their slots already hold; sums begin at r[34].
    source->at = 3;
    for (int i = LAG + 3; i < FIRST_OUTPUT; ++i) Key_Source_Next(source);
}

u32 Key_Source_Next(T_Key_Source* source) {
    // The slot holds r[i-31]; r[i-3] lies three slots back.
    u32& term = source->ring[source->at];
    term += source->ring[(source->at + LAG - SHORT_LAG) % LAG];
    source->at = (u8)((source->at + 1) % LAG);
    return term >> 1;
}

void Zobrist_Init() {
    if (!key_source_started) {
        Key_Source_Start(&key_source);
        key_source_started = true;
    }
    for (int colour = 0; colour < 2; ++colour)
        for (int piece = 1; piece <= 6; ++piece)
            for (int square = 0; square < 64; ++square) {
                T_Key_Source* s = &key_source;
                u64 r1 = Key_Source_Next(s), r2 = Key_Source_Next(s), r3 = Key_Source_Next(s),
                    r4 = Key_Source_Next(s), r5 = Key_Source_Next(s);
                zobrist_piece[colour][piece][square] = r1 ^ (r2 << 15) ^ (r3 << 31) ^ (r4 << 47) ^ (r5 << 59);
            }
}

void Start_Position_Key(T_Bitboard* board) {
    u64 key = 0;
    for (int square = 0; square < 64; ++square) {
        key ^= zobrist_piece[WHITE][board->white_name_from_coord[square]][square];
        key ^= zobrist_piece[BLACK][board->black_name_from_coord[square]][square];
    }
    if (board->colour_move) key ^= KEY_SIDE;
    if (board->castling_K) key ^= Castling_Key<WHITE, true>(board);
    if (board->castling_Q) key ^= Castling_Key<WHITE, false>(board);
    if (board->castling_k) key ^= Castling_Key<BLACK, true>(board);
    if (board->castling_q) key ^= Castling_Key<BLACK, false>(board);
    if (board->taking_passage_yes) key ^= Passage_Key(board->taking_passage_x, board->taking_passage_y);
    board->hash_key = key;
}
