// Zobrist piece keys and the key of a position computed from scratch.
#include "position/bitboard.h"

#include <cstdlib>

u64 zobrist_piece[2][7][64];

void Zobrist_Init() {
    // Never seeded: the first set of a process is always the same.
    for (int colour = 0; colour < 2; ++colour)
        for (int piece = 1; piece <= 6; ++piece)
            for (int square = 0; square < 64; ++square) {
                u64 r1 = (u64)rand(), r2 = (u64)rand(), r3 = (u64)rand(), r4 = (u64)rand(), r5 = (u64)rand();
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
    if (board->castling_K) key ^= KEY_CASTLING_K;
    if (board->castling_Q) key ^= KEY_CASTLING_Q;
    if (board->castling_k) key ^= KEY_CASTLING_k;
    if (board->castling_q) key ^= KEY_CASTLING_q;
    if (board->taking_passage_yes) key ^= Passage_Key(board->taking_passage_x, board->taking_passage_y);
    board->hash_key = key;
}
