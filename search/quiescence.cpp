// The quiescence search: captures and promotions only, from a stand-pat
// score, with the captures of whole piece classes dropped when even taking
// them could not reach the window, and a king capture scored as a mate.
#include "search/twins.h"

#include "protocol/uci.h"

namespace {

// Stand-pat distance from the bound beyond which pawns, then minor pieces,
// then rooks are no longer worth capturing. The first is also the allowance
// given to the best score when anything is dropped.
constexpr i32 DELTA_PAWN = 160;
constexpr i32 DELTA_MINOR = 500;
constexpr i32 DELTA_ROOK = 700;

template <int Side>
i32 Quiescence_Node(T_Bitboard* board, i32 alpha, i32 beta, u8 ply, u8 pv_node) {
    constexpr int Opp = OPPONENT<Side>;
    ++nodes_entered;
    // A stopped search throws every result away; the caller discards this 0.
    Poll_Node();
    if (stop_search) return 0;
    i32 stand_pat = Static_Score(board);
    // The deepest ply whose path still fits the ply-indexed arrays.
    if (ply >= MAX_PLY) {
        if (pv_node) PV_From_Path(stand_pat, ply);
        return stand_pat;
    }

    bool narrowed = false;
    if constexpr (Side == WHITE) {
        if (stand_pat > alpha) {
            if (stand_pat >= beta) return stand_pat;
            alpha = stand_pat;
            narrowed = true;
        }
    } else {
        if (stand_pat < beta) {
            if (stand_pat <= alpha) return stand_pat;
            beta = stand_pat;
            narrowed = true;
        }
    }

    // Distance of the stand pat below the bound this side must beat.
    const i32 shortfall = Side == WHITE ? alpha - stand_pat : stand_pat - beta;
    i32 best = stand_pat;
    // The enemy pieces worth capturing: the classes left out are never
    // generated (en-passant captures and push promotions still are).
    const u64* victims = Pieces<Opp>(board);
    u64 targets = Occupancy<Opp>(board);
    if (shortfall > DELTA_PAWN) {
        targets ^= victims[PAWN];
        if (shortfall > DELTA_MINOR) targets ^= victims[KNIGHT] | victims[BISHOP];
        if (shortfall > DELTA_ROOK) targets ^= victims[ROOK];
        best = Side == WHITE ? stand_pat + DELTA_PAWN : stand_pat - DELTA_PAWN;
    }
    const i32 start_best = best;

    T_Move_List list;
    Generate_Captures<Side>(board, &list, targets);
    Sort_Captures(&list);

    T_PV line;
    T_Undo undo;
    for (u8 i = 0; i < list.end_captures; ++i) {
        // A capture of the king ends the game: the previous move was illegal.
        if (Captured_Piece(list.move[i]) == KING) {
            i32 mate = Mated_Score<Opp>(ply);
            if (pv_node) PV_From_Path(mate, ply);
            return mate;
        }
        Make_Move<Side>(&i, &undo, list.move, board);
        if (pv_node) PV_Path_Set(i, ply, &list);
        i32 r = Quiescence<Opp>(board, alpha, beta, ply + 1, pv_node);
        Unmake_Move<Side>(&i, &undo, list.move, board);

        if (!Better<Side>(r, best)) continue;
        best = r;
        if constexpr (Side == WHITE) {
            if (r <= alpha) continue;
            if (r >= beta) return r;
            alpha = r;
        } else {
            if (r >= beta) continue;
            if (r <= alpha) return r;
            beta = r;
        }
        narrowed = true;
        if (pv_node) PV_Save(&line);
    }

    if (narrowed && pv_node) {
        if (best == start_best) PV_From_Path(best, ply);
        else PV_Restore(&line);
    }
    return best;
}

}  // namespace

i32 Quiescence_White(T_Bitboard* board, i32 alpha, i32 beta, u8 ply, u8 pv_node) {
    return Quiescence_Node<WHITE>(board, alpha, beta, ply, pv_node);
}
i32 Quiescence_Black(T_Bitboard* board, i32 alpha, i32 beta, u8 ply, u8 pv_node) {
    return Quiescence_Node<BLACK>(board, alpha, beta, ply, pv_node);
}
