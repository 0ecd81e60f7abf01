// The keys of the positions of the game, as the last position command set it.
#include "position/bitboard.h"

u64 game_keys[GAME_KEYS];
u16 game_ply;

void Reset_Position_Keys() {
    // Distinct dummy values that no real key matches by accident.
    for (int i = 0; i < GAME_KEYS; ++i) game_keys[i] = (u64)i;
}

void Save_Position_Key(u64 key, u16 index) {
    game_ply = index;
    game_keys[index] = key;
}

u16 Game_Ply() { return game_ply; }
