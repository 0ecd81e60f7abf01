// The FEN reader and the position command's set-up (without moves).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "position/bitboard.h"

namespace {

struct T_Expected_Fields {
    u8 colour_move;
    u8 taking_passage_yes, taking_passage_x, taking_passage_y;
    u8 castling_Q, castling_K, castling_q, castling_k;
    int white_pieces, black_pieces;
};

int Count(u64 set) { return __builtin_popcountll(set); }

// Sets against mailboxes: every square agrees, the colour sets are unions.
void Expect_Consistent(const T_Bitboard& b) {
    u64 white = 0, black = 0;
    for (int code = 0; code < 7; ++code) {
        white |= b.white_piece[code];
        black |= b.black_piece[code];
    }
    EXPECT_EQ(b.white_piece[0] | b.black_piece[0], 0u);
    EXPECT_EQ(white, b.all_white_piece);
    EXPECT_EQ(black, b.all_black_piece);
    EXPECT_EQ(white & black, 0u);
    EXPECT_EQ(b.all_piece, white | black);
    for (int s = 0; s < 64; ++s) {
        EXPECT_TRUE(b.white_name_from_coord[s] == 0 || (b.white_piece[b.white_name_from_coord[s]] >> s & 1));
        EXPECT_TRUE(b.black_name_from_coord[s] == 0 || (b.black_piece[b.black_name_from_coord[s]] >> s & 1));
        EXPECT_EQ((b.all_piece >> s & 1) != 0, b.white_name_from_coord[s] + b.black_name_from_coord[s] != 0);
    }
}

TEST(FenReader, ReadsEveryFieldLeniently) {
    struct {
        const char* text;
        u8 previous_colour;
        T_Expected_Fields expected;
    } cases[] = {
        {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, {1, 0, 0, 0, 1, 1, 1, 1, 16, 16}},
        {"fen 8/8/8/8/8/8/8/8 w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fen r3k2r/8/8/8/8/8/8/R3K2R b kQ - 0 1", 1, {0, 0, 0, 0, 1, 0, 0, 1, 3, 3}},
        // A double push: e3 after 1. e4, d6 after ... d5 (without move counters).
        {"fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 1, {0, 1, 4, 2, 1, 1, 1, 1, 16, 16}},
        {"fen rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0, {1, 1, 3, 5, 1, 1, 1, 1, 16, 16}},
        // A side letter other than w or b keeps the side to move.
        {"fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1", 1, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1", 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        // Text starting with spaces instead of a word.
        {"   4k3/8/8/8/8/8/8/4K3 b - - 0 1", 1, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        // Cut after the side letter, or after the board: missing fields are absent.
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w", 0, {1, 0, 0, 0, 0, 0, 0, 0, 3, 3}},
        {"fen r3k2r/8/8/8/8/8/8/R3K2R", 1, {1, 0, 0, 0, 0, 0, 0, 0, 3, 3}},
        {"fen", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Castling rights without their king or rook at home are dropped.
        {"fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"fen r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 0, {1, 0, 0, 0, 0, 0, 1, 1, 3, 3}},
        {"fen r3k1r1/8/8/8/8/8/8/1R2K2R w KQkq - 0 1", 0, {1, 0, 0, 0, 0, 1, 1, 0, 3, 3}},
        // En-passant squares that no double push can have produced are dropped.
        {"fen 4k3/8/8/8/8/8/8/4K3 w - e6 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"fen 4k3/8/8/4p3/8/8/8/4K3 b - e6 0 1", 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"fen 4k3/8/4n3/4p3/8/8/8/4K3 w - e6 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 3}},
        {"fen 4k3/8/8/8/8/8/8/4K3 w - z9 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"fen 4k3/8/8/8/8/8/8/4K3 w - e", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        // Two spaces before the castling field: no rights, and the first
        // castling letter read as an impossible en-passant square.
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w  KQkq - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 3, 3}},
        // Too many ranks and files: what falls off the board is skipped.
        {"fen 4k3/8/8/8/8/8/8/4K3/QQQQQQQQ/QQQQQQQQ w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"fen 4k3QQQQQQQQQQQQ/8/8/8/8/8/8/4K3 w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"fen 99999999k/8/8/8/8/8/8/K7 w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        // Fewer ranks: the rest stays empty. Unknown characters count as a square.
        {"fen 4k3/8 w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"fen 4k3/8/8/8/8/8/8/x3K3 w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        // A slash followed by a space ends the board field.
        {"fen 4k3/ w - - 0 1", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        T_Bitboard b;
        memset(&b, 0xab, sizeof(b));  // the reader must not rely on a cleared record
        b.colour_move = c.previous_colour;
        Read_Fen(&b, c.text);
        const T_Expected_Fields& e = c.expected;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(b.colour_move, e.colour_move);
        EXPECT_EQ(b.taking_passage_yes, e.taking_passage_yes);
        EXPECT_EQ(b.taking_passage_x, e.taking_passage_x);
        EXPECT_EQ(b.taking_passage_y, e.taking_passage_y);
        EXPECT_EQ(b.castling_Q, e.castling_Q);
        EXPECT_EQ(b.castling_K, e.castling_K);
        EXPECT_EQ(b.castling_q, e.castling_q);
        EXPECT_EQ(b.castling_k, e.castling_k);
        EXPECT_EQ(Count(b.all_white_piece), e.white_pieces);
        EXPECT_EQ(Count(b.all_black_piece), e.black_pieces);
        Expect_Consistent(b);
    }
}

// The castling field in both usual forms: KQkq and the rooks' file letters.
// Each case gives the rights and their rooks' squares as the reader keeps
// them (Q, K, q, k; 64 for a right it drops), in standard chess and in
// Fischer random chess.
TEST(FenReader, ReadsCastlingFieldsOfBothGames) {
    constexpr u8 NONE = 64;
    struct {
        const char* fen;
        u8 chess960;
        u8 rooks[4];
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, {A1, H1, A8, H8}},
        // File letters in standard chess: H and A are K and Q, other files no right.
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", 0, {A1, H1, A8, H8}},
        {"rk2r3/8/8/8/8/8/8/RK2R3 w EAea - 0 1", 0, {NONE, NONE, NONE, NONE}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", 1, {A1, H1, A8, H8}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, {A1, H1, A8, H8}},
        // Shredder-FEN and X-FEN of one start position.
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 1, {F1, H1, 61, H8}},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", 1, {F1, H1, 61, H8}},
        // KQkq name the outermost rook; a file letter the inner one beside it.
        {"4k3/8/8/8/8/8/8/R2RK1RR w KQ - 0 1", 1, {A1, H1, NONE, NONE}},
        {"4k3/8/8/8/8/8/8/R2RK1RR w DG - 0 1", 1, {D1, G1, NONE, NONE}},
        // A letter for a file without a rook, a king off its home rank, the
        // king's own file: the right is dropped.
        {"4k3/8/8/8/8/8/8/R2RK1RR w C - 0 1", 1, {NONE, NONE, NONE, NONE}},
        {"r3r3/4k3/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, {A1, H1, NONE, NONE}},
        {"4k3/8/8/8/8/8/8/R3K2R w E - 0 1", 1, {NONE, NONE, NONE, NONE}},
        // A rook beyond the king on the wing asked for is not that wing's.
        {"4k3/8/8/8/8/8/8/4K2R w Q - 0 1", 1, {NONE, NONE, NONE, NONE}},
    };
    for (const auto& c : cases) {
        chess960 = c.chess960;
        T_Bitboard b{};
        Read_Fen(&b, (std::string("fen ") + c.fen).c_str());
        chess960 = 0;
        const u8 rights[4] = {b.castling_Q, b.castling_K, b.castling_q, b.castling_k};
        const u8 rooks[4] = {b.castling_rook_Q, b.castling_rook_K, b.castling_rook_q, b.castling_rook_k};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(rights[r], c.rooks[r] != NONE) << c.fen << " chess960 " << (int)c.chess960 << " right " << r;
            if (c.rooks[r] != NONE) EXPECT_EQ(rooks[r], c.rooks[r]) << c.fen << " right " << r;
        }
        EXPECT_EQ(b.castling_chess960, c.chess960);
    }
}

TEST(FenReader, PlacesPiecesRankEightFirst) {
    T_Bitboard b{};
    Read_Fen(&b, "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    EXPECT_EQ(b.white_name_from_coord[A1], ROOK);
    EXPECT_EQ(b.white_name_from_coord[E1], KING);
    EXPECT_EQ(b.white_name_from_coord[3 * 8 + 4], PAWN);    // e4
    EXPECT_EQ(b.white_name_from_coord[4 * 8 + 4], KNIGHT);  // e5
    EXPECT_EQ(b.black_name_from_coord[E8], KING);
    EXPECT_EQ(b.black_name_from_coord[6 * 8 + 4], QUEEN);   // e7
    EXPECT_EQ(b.black_name_from_coord[2 * 8 + 7], PAWN);    // h3
    EXPECT_EQ(b.white_piece[PAWN], 0x000000081000e700ULL);
    Expect_Consistent(b);
}

TEST(PositionKey, SideAndRightsEnterByTheirFixedKeys) {
    Zobrist_Init();
    T_Bitboard white{}, black{};
    Read_Fen(&white, "fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Read_Fen(&black, "fen r3k2r/8/8/8/8/8/8/R3K2R b Qkq - 0 1");
    Start_Position_Key(&white);
    Start_Position_Key(&black);
    EXPECT_EQ(white.hash_key ^ black.hash_key, KEY_SIDE ^ KEY_CASTLING_K);

    // A right keeps its standard key wherever its rook stands on its corner,
    // in either game; a Fischer random rook elsewhere has a key of its own.
    chess960 = 1;
    T_Bitboard corner{}, inner{};
    Read_Fen(&corner, "fen r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1");
    Read_Fen(&inner, "fen r3k1r1/8/8/8/8/8/8/R3K1R1 w GAga - 0 1");
    chess960 = 0;
    Start_Position_Key(&corner);
    Start_Position_Key(&inner);
    EXPECT_EQ(corner.hash_key, white.hash_key);
    EXPECT_NE((Castling_Key<WHITE, true>(G1)), KEY_CASTLING_K);
    EXPECT_NE((Castling_Key<WHITE, true>(G1)), (Castling_Key<WHITE, true>(F1)));

    // The en-passant part depends on x xor y only: e3 (4, 2) and d6 (3, 5) agree.
    EXPECT_EQ(Passage_Key(4, 2), Passage_Key(3, 5));
    EXPECT_EQ(Passage_Key(4, 2), KEY_PASSAGE_BASE ^ KEY_PASSAGE_FILE ^ KEY_PASSAGE_RANK ^ 6);
}

TEST(PositionKey, PieceKeysComeFromAnUnseededSequence) {
    // A second set continues the sequence, so it differs from the first.
    Zobrist_Init();
    u64 first = zobrist_piece[WHITE][PAWN][12];
    Zobrist_Init();
    EXPECT_NE(zobrist_piece[WHITE][PAWN][12], first);
    for (int colour = 0; colour < 2; ++colour)
        for (int square = 0; square < 64; ++square) EXPECT_EQ(zobrist_piece[colour][0][square], 0u);
}

// The key source must give what glibc's rand() gives unseeded (the same as
// seeded with 1), well past the 3840 values a key set takes, and a second
// source starts again at the beginning.
TEST(PositionKey, KeySourceRepeatsGlibcRand) {
    constexpr int VALUES = 100000;
    T_Key_Source source, again;
    Key_Source_Start(&source);
    srand(1);
    for (int k = 0; k < VALUES; ++k) ASSERT_EQ(Key_Source_Next(&source), (u32)rand()) << "value " << k;
    Key_Source_Start(&again);
    srand(1);
    EXPECT_EQ(Key_Source_Next(&again), (u32)rand());
}

TEST(PositionCommand, SetsTheStartPositionWithoutFenAndRecordsItsKey) {
    Zobrist_Init();
    const char* lines[] = {"position startpos", "position startpos moves", "position", "position whatever"};
    T_Bitboard reference{};
    Position_Command(&reference, "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (const char* line : lines) {
        T_Bitboard b{};
        Position_Command(&b, line);
        EXPECT_EQ(memcmp(&b, &reference, sizeof(b)), 0) << line;
        EXPECT_EQ(Game_Ply(), 0);
        EXPECT_EQ(game_keys[0], b.hash_key);
        EXPECT_EQ(game_keys[1], 1u);  // slots beyond the game hold their own index
    }
}

}  // namespace
