// Repetition: a position met earlier on the search path, or in the game
// before the root, with the same side to move, scores as a draw. One earlier
// occurrence is enough.
#include "search/search.h"

bool Is_Repetition(u8 ply) {
    const u64 key = path_keys[ply];
    if (ply >= 4) {
        for (int i = ply - 4; i >= 0; i -= 2)
            if (path_keys[i] == key) return true;
        return false;
    }
    // Near the root the search plies continue the game: index game_ply + ply
    // would be this node, so k plies back is game_keys[game_ply + ply - k].
    for (int i = game_ply + ply - 4; i >= 0; i -= 2)
        if (game_keys[i] == key) return true;
    return false;
}
