// The bodies of the generators and the king-attacked tests, one template per
// colour pair, kept in a header so that the search and perft can inline them.
// The named White/Black routines of moves.h are thin wrappers around these.
#pragma once

#include "movegen/moves.h"

namespace movegen_detail {

typedef tables_detail::T_Square_Table T_Ray;

// A ray direction: its table and whether the nearest square on it is the
// lowest set bit (positive steps: north, east, north-east, north-west) or the
// highest (negative steps).
template <bool Forward> inline u8 Nearest(u64 blockers) {
    if constexpr (Forward) return Bit_Scan_Forward(blockers);
    else return Bit_Scan_Reverse(blockers);
}

template <int Side> constexpr int Enemy() { return Side == WHITE ? BLACK : WHITE; }

inline void Append(T_Move_List* list, u8& n, T_Move move) { list->move[n++] = move; }
inline void Append(T_Move_List* list, u8& n, T_Move move, i32 score) {
    list->move[n] = move;
    list->sort_score[n] = score;
    ++n;
}

// The capture generator takes its victims from a target set: the enemy's
// occupancy set, or a part of it when the quiescence search leaves whole
// piece classes out. Pieces left out still block lines (all_piece).

// One capture per direction at most: the first blocker, when it is a
// target. A ray with no target on it needs no scan.
template <int Side, bool Forward>
inline void Ray_Capture(const T_Bitboard* board, u64 targets, const T_Ray& ray, u8 from, u8 piece, T_Move_List* list,
                        u8& n) {
    const u64 squares = ray[from];
    if (!(squares & targets)) return;
    const u8 to = Nearest<Forward>(squares & board->all_piece);
    if (!(targets & square_bit[to])) return;
    const u8 victim = Mailbox<Enemy<Side>()>(board)[to];
    Append(list, n, Move_Word(victim, MOVE_CAPTURE, from, to, piece), 10 * victim - piece);
}

// The empty squares from the piece up to the first blocker.
template <bool Forward> inline u64 Ray_Quiet_Targets(const T_Ray& ray, u8 from, u64 all) {
    u64 targets = ray[from];
    u64 blockers = targets & all;
    if (blockers) {
        u8 b = Nearest<Forward>(blockers);
        targets ^= ray[b] ^ square_bit[b];
    }
    return targets;
}

// Quiet moves of the piece to the target squares, ascending.
inline void Append_Quiet(u64 targets, u8 from, u8 piece, T_Move_List* list, u8& n) {
    for (; targets; targets &= targets - 1) Append(list, n, Move_Word(0, MOVE_QUIET, from, Bit_Scan_Forward(targets), piece));
}

template <bool Forward>
inline void Ray_Quiet(const T_Bitboard* board, const T_Ray& ray, u8 from, u8 piece, T_Move_List* list, u8& n) {
    Append_Quiet(Ray_Quiet_Targets<Forward>(ray, from, board->all_piece), from, piece, list, n);
}

// The rook's directions in their fixed order: north, west, south, east; the
// bishop's: north-east, north-west, south-west, south-east. The same order
// for both colours. A piece with no target on any of its lines is passed
// over with one test.
template <int Side>
inline void Straight_Captures(const T_Bitboard* board, u64 targets, u8 from, u8 piece, T_Move_List* list, u8& n) {
    if (!(straight_lines[from] & targets)) return;
    Ray_Capture<Side, true>(board, targets, ray_north, from, piece, list, n);
    Ray_Capture<Side, false>(board, targets, ray_west, from, piece, list, n);
    Ray_Capture<Side, false>(board, targets, ray_south, from, piece, list, n);
    Ray_Capture<Side, true>(board, targets, ray_east, from, piece, list, n);
}
template <int Side>
inline void Diagonal_Captures(const T_Bitboard* board, u64 targets, u8 from, u8 piece, T_Move_List* list, u8& n) {
    if (!(diagonal_lines[from] & targets)) return;
    Ray_Capture<Side, true>(board, targets, ray_north_east, from, piece, list, n);
    Ray_Capture<Side, true>(board, targets, ray_north_west, from, piece, list, n);
    Ray_Capture<Side, false>(board, targets, ray_south_west, from, piece, list, n);
    Ray_Capture<Side, false>(board, targets, ray_south_east, from, piece, list, n);
}
inline void Straight_Quiet(const T_Bitboard* board, u8 from, u8 piece, T_Move_List* list, u8& n) {
    Ray_Quiet<true>(board, ray_north, from, piece, list, n);
    Ray_Quiet<false>(board, ray_west, from, piece, list, n);
    Ray_Quiet<false>(board, ray_south, from, piece, list, n);
    Ray_Quiet<true>(board, ray_east, from, piece, list, n);
}
inline void Diagonal_Quiet(const T_Bitboard* board, u8 from, u8 piece, T_Move_List* list, u8& n) {
    Ray_Quiet<true>(board, ray_north_east, from, piece, list, n);
    Ray_Quiet<true>(board, ray_north_west, from, piece, list, n);
    Ray_Quiet<false>(board, ray_south_west, from, piece, list, n);
    Ray_Quiet<false>(board, ray_south_east, from, piece, list, n);
}

template <int Side>
inline void Leaper_Captures(const T_Bitboard* board, u64 attacks, u8 from, u8 piece, T_Move_List* list, u8& n) {
    const u8* victims = Mailbox<Enemy<Side>()>(board);
    for (; attacks; attacks &= attacks - 1) {
        u8 to = Bit_Scan_Forward(attacks);
        Append(list, n, Move_Word(victims[to], MOVE_CAPTURE, from, to, piece), 10 * victims[to] - piece);
    }
}

inline void Leaper_Quiet(const T_Bitboard* board, u64 targets, u8 from, u8 piece, T_Move_List* list, u8& n) {
    Append_Quiet(targets & ~board->all_piece, from, piece, list, n);
}

// Pawns that may push: pushes onto the last rank are promotions, written by
// the capture generator, and a pawn on the last rank itself (only a FEN puts
// one there) has no push at all.
template <int Side> constexpr u64 PUSHABLE = Side == WHITE ? 0x0000FFFFFFFFFFFFULL : 0xFFFFFFFFFFFF0000ULL;

// The squares a pushable pawn on from may push to: one step when it is empty,
// and two from the start rank (rank 2 for White, rank 7 for Black) when both
// are.
template <int Side> inline u64 Pawn_Pushes(u8 from, u64 all) {
    const u8 single = Side == WHITE ? from + 8 : from - 8;
    if (all & square_bit[single]) return 0;
    const u8 twice = Side == WHITE ? from + 16 : from - 16;
    const bool start = (from >> 3) == (Side == WHITE ? 1 : 6);
    return square_bit[single] | (start && !(all & square_bit[twice]) ? square_bit[twice] : 0);
}

// The four entries of one promotion, queen first: kinds base + 5 .. base + 2.
inline void Promotions(u8 victim, u8 base, u8 from, u8 to, T_Move_List* list, u8& n) {
    for (u8 kind = base + 5; kind >= base + 2; --kind) Append(list, n, Move_Word(victim, kind, from, to, PAWN), kind);
}

template <int Side>
inline void Pawn_Captures(const T_Bitboard* board, u64 targets, u8 from, T_Move_List* list, u8& n) {
    constexpr int enemy = Enemy<Side>();
    const u8* victims = Mailbox<enemy>(board);
    u8 rank = from >> 3, file = from & 7;
    u64 attacks = (Side == WHITE ? white_pawn_attack[from] : black_pawn_attack[from]) & targets;
    if (rank == (Side == WHITE ? 6 : 1)) {
        u8 push = Side == WHITE ? from + 8 : from - 8;
        if (!(board->all_piece & square_bit[push])) Promotions(0, 10, from, push, list, n);
        for (; attacks; attacks &= attacks - 1) {
            u8 to = Bit_Scan_Forward(attacks);
            Promotions(victims[to], 20, from, to, list, n);
        }
        return;
    }
    for (; attacks; attacks &= attacks - 1) {
        u8 to = Bit_Scan_Forward(attacks);
        Append(list, n, Move_Word(victims[to], MOVE_CAPTURE, from, to, PAWN), 10 * victims[to] - PAWN);
    }
    if (board->taking_passage_yes && rank == (Side == WHITE ? 4 : 3)) {
        // The fields are trusted: the target is empty and the pawn beside it.
        int target = board->taking_passage_y * 8 + board->taking_passage_x;
        bool found;
        if constexpr (Side == WHITE) found = (target == from + 9 && file != 7) || (target == from + 7 && file != 0);
        else found = (target == from - 9 && file != 0) || (target == from - 7 && file != 7);
        if (found) {
            u8 taken = Side == WHITE ? target - 8 : target + 8;
            Append(list, n, Move_Word(victims[taken], MOVE_TAKING_PASSAGE, from, target, PAWN), 5);
        }
    }
}

// The pawns among these that attack a square of the set: the set shifted
// back along the two capture directions, the shifts that would wrap round
// an edge masked off. For pawns on ranks 2 to 7 these are the squares of
// the pawn attack tables (checked below for every square).
constexpr u64 NOT_FILE_A = 0xFEFEFEFEFEFEFEFEULL;
constexpr u64 NOT_FILE_H = 0x7F7F7F7F7F7F7F7FULL;
template <int Side> constexpr u64 Pawns_Attacking(u64 pawns, u64 squares) {
    if constexpr (Side == WHITE) return pawns & (((squares >> 7) & NOT_FILE_A) | ((squares >> 9) & NOT_FILE_H));
    else return pawns & (((squares << 9) & NOT_FILE_A) | ((squares << 7) & NOT_FILE_H));
}
constexpr bool Pawn_Shifts_Match_Tables() {
    for (int s = 8; s < 56; ++s)
        for (int t = 0; t < 64; ++t) {
            if ((Pawns_Attacking<WHITE>(1ULL << s, 1ULL << t) != 0) != ((white_pawn_attack[s] >> t & 1) != 0)) return false;
            if ((Pawns_Attacking<BLACK>(1ULL << s, 1ULL << t) != 0) != ((black_pawn_attack[s] >> t & 1) != 0)) return false;
        }
    return true;
}
static_assert(Pawn_Shifts_Match_Tables());

// The pawns' entries in their fixed order (ascending squares), visiting only
// the pawns that have any: those with a capture, those on the en-passant
// rank while a target is set, and those about to promote, which stand on the
// highest rank any White pawn visited can stand on, and on the lowest for
// Black.
template <int Side>
inline void All_Pawn_Captures(const T_Bitboard* board, u64 targets, T_Move_List* list, u8& n) {
    constexpr u64 promoting = Side == WHITE ? 0x00FF000000000000ULL : 0x000000000000FF00ULL;
    constexpr u64 passage_rank = Side == WHITE ? 0x000000FF00000000ULL : 0x00000000FF000000ULL;
    const u64 pawns = Pieces<Side>(board)[PAWN];
    const u64 promoters = pawns & promoting;
    u64 busy = Pawns_Attacking<Side>(pawns & ~promoting, targets);
    if (board->taking_passage_yes) busy |= pawns & passage_rank;
    if constexpr (Side == BLACK)
        for (u64 set = promoters; set; set &= set - 1) Pawn_Captures<Side>(board, targets, Bit_Scan_Forward(set), list, n);
    for (; busy; busy &= busy - 1) Pawn_Captures<Side>(board, targets, Bit_Scan_Forward(busy), list, n);
    if constexpr (Side == WHITE)
        for (u64 set = promoters; set; set &= set - 1) Pawn_Captures<Side>(board, targets, Bit_Scan_Forward(set), list, n);
}

// The lowest square of the king set, or 64 when the side has no king (a FEN
// may leave it out).
template <int Side> inline u8 King_Square(const T_Bitboard* board) {
    u64 king = Pieces<Side>(board)[KING];
    return king ? Bit_Scan_Forward(king) : 64;
}

}  // namespace movegen_detail

// Captures, en passant and promotions, written from index 0, of the enemy
// pieces in targets (a subset of the enemy's occupancy set). En-passant
// captures and push promotions do not depend on it.
template <int Side>
inline void Generate_Captures(const T_Bitboard* board, T_Move_List* list, u64 targets) {
    using namespace movegen_detail;
    const u64* own = Pieces<Side>(board);
    u8 n = 0;
    All_Pawn_Captures<Side>(board, targets, list, n);
    for (u64 set = own[KNIGHT]; set; set &= set - 1) {
        u8 from = Bit_Scan_Forward(set);
        Leaper_Captures<Side>(board, knight_attack[from] & targets, from, KNIGHT, list, n);
    }
    for (u64 set = own[BISHOP]; set; set &= set - 1)
        Diagonal_Captures<Side>(board, targets, Bit_Scan_Forward(set), BISHOP, list, n);
    for (u64 set = own[ROOK]; set; set &= set - 1) Straight_Captures<Side>(board, targets, Bit_Scan_Forward(set), ROOK, list, n);
    // The queen: the rook's directions, then the bishop's.
    for (u64 set = own[QUEEN]; set; set &= set - 1) {
        u8 from = Bit_Scan_Forward(set);
        Straight_Captures<Side>(board, targets, from, QUEEN, list, n);
        Diagonal_Captures<Side>(board, targets, from, QUEEN, list, n);
    }
    u8 king = King_Square<Side>(board);
    if (king < 64) Leaper_Captures<Side>(board, king_attack[king] & targets, king, KING, list, n);
    list->end_captures = list->end_list = n;
}

// Every capture: the whole enemy occupancy set is the target.
template <int Side>
inline void Generate_Captures(const T_Bitboard* board, T_Move_List* list) {
    Generate_Captures<Side>(board, list, Occupancy<movegen_detail::Enemy<Side>()>(board));
}

// Whether a piece of side Attacker attacks a square on the other side's home
// rank (rank 1 for a Black attacker, rank 8 for a White one): 0, else the
// attacker's code. Used for the castling squares only, so no ray pointing
// off the board is looked at and the pawn squares need no file guard.
template <int Attacker>
inline u8 Square_Attacked_By(u8 square, const T_Bitboard* board) {
    using namespace movegen_detail;
    const u8* attackers = Mailbox<Attacker>(board);
    u64 all = board->all_piece;
    auto line = [&](const T_Ray& ray, bool forward, u8 a, u8 b) -> u8 {
        u64 blockers = ray[square] & all;
        if (!blockers) return 0;
        u8 code = attackers[forward ? Bit_Scan_Forward(blockers) : Bit_Scan_Reverse(blockers)];
        return code == a || code == b ? code : 0;
    };
    u8 code;
    if constexpr (Attacker == BLACK) {
        if ((code = line(ray_north, true, ROOK, QUEEN))) return code;
        if ((code = line(ray_west, false, ROOK, QUEEN))) return code;
        if ((code = line(ray_east, true, ROOK, QUEEN))) return code;
        if ((code = line(ray_north_east, true, BISHOP, QUEEN))) return code;
        if ((code = line(ray_north_west, true, BISHOP, QUEEN))) return code;
    } else {
        if ((code = line(ray_south, false, ROOK, QUEEN))) return code;
        if ((code = line(ray_west, false, ROOK, QUEEN))) return code;
        if ((code = line(ray_east, true, ROOK, QUEEN))) return code;
        if ((code = line(ray_south_west, false, BISHOP, QUEEN))) return code;
        if ((code = line(ray_south_east, false, BISHOP, QUEEN))) return code;
    }
    const u64* pieces = Pieces<Attacker>(board);
    if (knight_attack[square] & pieces[KNIGHT]) return KNIGHT;
    if (king_attack[square] & pieces[KING]) return KING;
    u8 pawn_a = Attacker == BLACK ? square + 7 : square - 7;
    u8 pawn_b = Attacker == BLACK ? square + 9 : square - 9;
    if (attackers[pawn_a] == PAWN || attackers[pawn_b] == PAWN) return PAWN;
    return 0;
}

namespace movegen_detail {

// The squares from a to b on one rank, both included.
constexpr u64 Rank_Span(u8 a, u8 b) {
    const u8 low = a < b ? a : b, high = a < b ? b : a;
    return (2ULL << high) - (1ULL << low);
}

// The castling conditions for the side's king on its home square king and
// the wing's rook on rook: every square the two cross or land on is empty
// but for themselves, and no square of the king's way is attacked, its
// start and end included. The rights are trusted: make keeps them only
// while king and rook stand at home. The king's way is tested from its
// lowest square up, the first attacked one ending the test.
template <int Side, bool King_Side> inline bool Castling_Allowed(const T_Bitboard* board, u8 king, u8 rook) {
    constexpr int enemy = Enemy<Side>();
    const u64 way = Rank_Span(king, Castled_King<Side, King_Side>());
    const u64 crossed = (way | Rank_Span(rook, Castled_Rook<Side, King_Side>())) & ~(square_bit[king] | square_bit[rook]);
    if (board->all_piece & crossed) return false;
    for (u64 set = way; set; set &= set - 1)
        if (Square_Attacked_By<enemy>(Bit_Scan_Forward(set), board)) return false;
    return true;
}

// Whether the side may castle on the wing now. In standard chess king and
// rook are known to start on e1 and the corner, which leaves the test to
// constant squares.
template <int Side, bool King_Side> inline bool Castling_Possible(const T_Bitboard* board) {
    if (!Castling_Right<Side, King_Side>(board)) return false;
    if (!board->castling_chess960)
        return Castling_Allowed<Side, King_Side>(board, Relative<Side>(E1), Relative<Side>(King_Side ? H1 : A1));
    return Castling_Allowed<Side, King_Side>(board, King_Square<Side>(board), Castling_Rook<Side, King_Side>(board));
}

// The castling move word: the king's two steps in standard chess, the king
// taking its own rook in Fischer random chess, as each game writes it.
template <int Side, bool King_Side> inline T_Move Castling_Move(const T_Bitboard* board, u8 king) {
    const u8 to = board->castling_chess960 ? Castling_Rook<Side, King_Side>(board) : Castled_King<Side, King_Side>();
    return Move_Word(0, King_Side ? MOVE_CASTLING_KING : MOVE_CASTLING_QUEEN, king, to, KING);
}

}  // namespace movegen_detail

// Quiet moves and castling, appended from end_list.
template <int Side>
inline void Generate_Moves(const T_Bitboard* board, T_Move_List* list) {
    using namespace movegen_detail;
    const u64* own = Pieces<Side>(board);
    u64 all = board->all_piece;
    u8 n = list->end_list;

    u8 king = King_Square<Side>(board);
    if (king < 64) {
        Leaper_Quiet(board, king_attack[king], king, KING, list, n);
        if (Castling_Possible<Side, false>(board)) Append(list, n, Castling_Move<Side, false>(board, king), MOVE_CASTLING_QUEEN);
        if (Castling_Possible<Side, true>(board)) Append(list, n, Castling_Move<Side, true>(board, king), MOVE_CASTLING_KING);
    }
    // The queen: the rook's directions, then the bishop's.
    for (u64 set = own[QUEEN]; set; set &= set - 1) {
        u8 from = Bit_Scan_Forward(set);
        Straight_Quiet(board, from, QUEEN, list, n);
        Diagonal_Quiet(board, from, QUEEN, list, n);
    }
    for (u64 set = own[ROOK]; set; set &= set - 1) Straight_Quiet(board, Bit_Scan_Forward(set), ROOK, list, n);
    for (u64 set = own[BISHOP]; set; set &= set - 1) Diagonal_Quiet(board, Bit_Scan_Forward(set), BISHOP, list, n);
    for (u64 set = own[KNIGHT]; set; set &= set - 1) {
        u8 from = Bit_Scan_Forward(set);
        Leaper_Quiet(board, knight_attack[from], from, KNIGHT, list, n);
    }
    // Only the pawns whose next square is empty are visited; their pushes
    // come in ascending order, so White lists the single push first and
    // Black the double push.
    const u64 free_ahead = Side == WHITE ? ~all >> 8 : ~all << 8;
    for (u64 set = own[PAWN] & PUSHABLE<Side> & free_ahead; set; set &= set - 1) {
        u8 from = Bit_Scan_Forward(set);
        Append_Quiet(Pawn_Pushes<Side>(from, all), from, PAWN, list, n);
    }
    list->end_list = n;
}

// Whether the quiet generator of Side would list this exact move word in
// this position: for a move kept from elsewhere (a killer, the stored move)
// before the quiet moves are generated. Every field must be the one the
// generator writes; capture-part kinds and 0 are never quiet moves.
template <int Side>
inline bool Quiet_Move_Generated(const T_Bitboard* board, T_Move move) {
    using namespace movegen_detail;
    const u8 kind = Move_Kind(move), piece = Moving_Piece(move), from = From_Square(move), to = To_Square(move);
    if (move != Move_Word(0, kind, from, to, piece)) return false;
    const u8 king = King_Square<Side>(board);
    if (kind == MOVE_CASTLING_QUEEN)
        return king < 64 && move == Castling_Move<Side, false>(board, king) && Castling_Possible<Side, false>(board);
    if (kind == MOVE_CASTLING_KING)
        return king < 64 && move == Castling_Move<Side, true>(board, king) && Castling_Possible<Side, true>(board);
    if (kind != MOVE_QUIET || piece == NO_PIECE || Mailbox<Side>(board)[from] != piece) return false;
    const u64 all = board->all_piece;
    const u64 target = square_bit[to];
    // The one ray of from on which to lies, if any, decides a slider's move.
    auto on_ray = [&](const T_Ray& ray, bool forward) {
        if (!(ray[from] & target)) return false;
        return ((forward ? Ray_Quiet_Targets<true>(ray, from, all) : Ray_Quiet_Targets<false>(ray, from, all)) & target) != 0;
    };
    auto straight = [&] {
        return on_ray(ray_north, true) || on_ray(ray_west, false) || on_ray(ray_south, false) || on_ray(ray_east, true);
    };
    auto diagonal = [&] {
        return on_ray(ray_north_east, true) || on_ray(ray_north_west, true) || on_ray(ray_south_west, false) ||
               on_ray(ray_south_east, false);
    };
    switch (piece) {
    case PAWN: return (square_bit[from] & PUSHABLE<Side>) && (Pawn_Pushes<Side>(from, all) & target);
    case KNIGHT: return knight_attack[from] & target & ~all;
    case BISHOP: return diagonal();
    case ROOK: return straight();
    case QUEEN: return straight() || diagonal();
    case KING: return from == king && (king_attack[from] & target & ~all);
    default: return false;
    }
}

// Is the king of Side attacked? 0, else the code of the first attacker found
// (straight lines, diagonals, knights, king, pawns). A side without a king is
// never in check.
template <int Side>
inline u8 King_Check(const T_Bitboard* board) {
    using namespace movegen_detail;
    constexpr int enemy = Enemy<Side>();
    u64 king_set = Pieces<Side>(board)[KING];
    if (!king_set) return 0;
    u8 k = Bit_Scan_Forward(king_set);
    const u64* pieces = Pieces<enemy>(board);
    u64 straight = straight_lines[k] & (pieces[ROOK] | pieces[QUEEN]);
    u64 diagonal = diagonal_lines[k] & (pieces[BISHOP] | pieces[QUEEN]);
    u64 knights = knight_attack[k] & pieces[KNIGHT];
    u64 kings = king_attack[k] & pieces[KING];
    u64 pawns = (Side == WHITE ? white_king_pawn_attackers : black_king_pawn_attackers)[k] & pieces[PAWN];
    // Usually no enemy piece stands on any line or square from which it
    // could attack the king at all: one test answers.
    if (!(straight | diagonal | knights | kings | pawns)) return 0;

    const u8* attackers = Mailbox<enemy>(board);
    u64 all = board->all_piece;
    // A line is only scanned when an enemy slider of its kind stands on it.
    auto line = [&](const T_Ray& ray, bool forward, u64 sliders, u8 a) -> u8 {
        u64 r = ray[k];
        if (!(r & sliders)) return 0;
        u64 blockers = r & all;
        u8 code = attackers[forward ? Bit_Scan_Forward(blockers) : Bit_Scan_Reverse(blockers)];
        return code == a || code == QUEEN ? code : 0;
    };
    u8 code;
    if (straight) {
        if ((code = line(ray_north, true, straight, ROOK))) return code;
        if ((code = line(ray_west, false, straight, ROOK))) return code;
        if ((code = line(ray_south, false, straight, ROOK))) return code;
        if ((code = line(ray_east, true, straight, ROOK))) return code;
    }
    if (diagonal) {
        if ((code = line(ray_north_east, true, diagonal, BISHOP))) return code;
        if ((code = line(ray_north_west, true, diagonal, BISHOP))) return code;
        if ((code = line(ray_south_west, false, diagonal, BISHOP))) return code;
        if ((code = line(ray_south_east, false, diagonal, BISHOP))) return code;
    }
    if (knights) return KNIGHT;
    if (kings) return KING;
    return pawns ? PAWN : 0;
}

// The check extension for a child in which Side's king may be attacked: in
// check, the child is one ply deeper and told so; otherwise child_depth is
// left as the caller set it.
template <int Side>
inline void Check_Extension(const T_Bitboard* board, u8 depth, u8* child_depth, u8* in_check) {
    if (King_Check<Side>(board)) {
        *in_check = 1;
        *child_depth = (u8)(depth + 1);
    } else {
        *in_check = 0;
    }
}
