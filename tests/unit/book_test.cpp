// The opening book: the Polyglot key, the checks at open, the probe's moves
// (legal ones only, castling translated, cut at the capacity) and Debian's
// book as a real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/polyglot_random.h"
#include "search/search.h"
#include "tests/unit/test_boards.h"

namespace {

constexpr char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr char DEBIAN_BOOK[] = "/usr/share/games/gnuchess/book.bin";

// The move field of a text such as "e1h1" or "a7a8q".
u16 Field(const std::string& text) {
    const int from = (text[1] - '1') * 8 + (text[0] - 'a'), to = (text[3] - '1') * 8 + (text[2] - 'a');
    const int promotion = text.size() > 4 ? (int)std::string(" nbrq").find(text[4]) : 0;
    return (u16)(promotion << 12 | from << 6 | to);
}

// The engine's move as coordinate text.
std::string Text(T_Move move) {
    std::string text = {(char)('a' + (From_Square(move) & 7)), (char)('1' + (From_Square(move) >> 3)),
                        (char)('a' + (To_Square(move) & 7)), (char)('1' + (To_Square(move) >> 3))};
    const u8 kind = Move_Kind(move);
    if (kind >= MOVE_CAPTURE_PROMOTION_KNIGHT) text += "nbrq"[kind - MOVE_CAPTURE_PROMOTION_KNIGHT];
    else if (kind >= MOVE_PROMOTION_KNIGHT) text += "nbrq"[kind - MOVE_PROMOTION_KNIGHT];
    return text;
}

std::string Entry_Bytes(u64 key, u16 move, u16 weight, u32 learn = 0) {
    std::string bytes;
    for (int shift = 56; shift >= 0; shift -= 8) bytes += (char)(key >> shift);
    bytes += {(char)(move >> 8), (char)move, (char)(weight >> 8), (char)weight};
    for (int shift = 24; shift >= 0; shift -= 8) bytes += (char)(learn >> shift);
    return bytes;
}

// Writes bytes to a file of the test's temporary folder; returns its path.
std::string Write_File(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "book_test_" + name;
    FILE* file = fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

u64 Key_Of(const std::string& fen) {
    T_Bitboard board = Board_From_Fen(fen);
    return Polyglot_Key(&board);
}

// The probe's answer as "move/weight ..." and the count of illegal entries.
std::string Probe_Text(const std::string& fen, u16 capacity, u16* illegal) {
    T_Bitboard board = Board_From_Fen(fen);
    const T_Bitboard before = board;
    std::vector<T_Book_Move> moves(capacity + 1);
    const u16 count = Book_Probe(&board, moves.data(), capacity, illegal);
    EXPECT_EQ(memcmp(&before, &board, sizeof(board)), 0) << "the probe changed the record";
    std::string text;
    for (u16 i = 0; i < count; ++i) text += (i ? " " : "") + Text(moves[i].move) + "/" + std::to_string(moves[i].weight);
    return text;
}

TEST(PolyglotKey, PublishedKeysFromFenAndFromMoves) {
    struct {
        const char* moves;
        const char* fen;
        u64 key;
    } cases[] = {
        {"", START_FEN, 0x463b96181691fc9cULL},
        {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196ULL},
        {"e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0x0756b94461c50fb0ULL},
        {"e2e4 d7d5 e4e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662fafb965db29d4ULL},
        {"e2e4 d7d5 e4e5 f7f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0x22a48b5a8e47ff78ULL},
        {"e2e4 d7d5 e4e5 f7f5 e1e2", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3", 0x652a607ca3f242c1ULL},
        {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
         0x00fdd303c946bdd9ULL},
        {"a2a4 b7b5 h2h4 b5b4 c2c4", "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
         0x3c8123ea7b067637ULL},
        {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4",
         0x5c3f9b829b279560ULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Key_Of(c.fen), c.key) << c.fen;
        T_Bitboard board = Board_From_Fen(START_FEN);
        Position_Command(&board, (std::string("position startpos moves ") + c.moves).c_str());
        EXPECT_EQ(Polyglot_Key(&board), c.key) << c.moves;
    }
}

// The en-passant file counts when a pawn of the side to move stands beside
// the pushed pawn, even when its capture would leave its king in check, and
// never through the board's edge.
TEST(PolyglotKey, EnPassantFileOnlyBesideAPawn) {
    struct {
        const char* fen;
        int file;  // the file that counts, or -1
    } cases[] = {
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 4},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 3},
        {"8/8/8/8/k2pP2R/8/8/4K3 b - e3 0 1", 4},  // dxe3 would expose the black king
        {"4k3/8/8/8/P7/7p/8/4K3 b - a3 0 1", -1},  // h3 is no neighbour of a4
        {"4k3/8/8/7P/p7/8/8/4K3 w - h6 0 1", -1},  // nor a4 of h5
        {"4k3/8/8/8/2p1P3/8/8/4K3 b - e3 0 1", -1},
    };
    for (const auto& c : cases) {
        std::string without = c.fen;
        without.replace(without.find(" - ") + 3, 2, "-");
        const u64 difference = Key_Of(c.fen) ^ Key_Of(without);
        EXPECT_EQ(difference, c.file < 0 ? 0 : polyglot_random[POLYGLOT_PASSAGE + c.file]) << c.fen;
    }
}

TEST(BookFile, RefusesBadFilesAndClosesThem) {
    const u64 start = Key_Of(START_FEN);
    const std::string two_entries = Entry_Bytes(start, Field("e2e4"), 10) + Entry_Bytes(start, Field("d2d4"), 5);
    const std::string good = Write_File("good.bin", two_entries);
    struct {
        const char* name;
        std::string bytes;  // empty name: no file at all
        const char* problem;
    } cases[] = {
        {nullptr, "", "cannot be opened"},
        {"empty.bin", "", "is empty"},
        {"truncated.bin", two_entries + "12345", "is truncated: 37 bytes is not a multiple of 16"},
        {"unsorted.bin", Entry_Bytes(1, Field("e2e4"), 1) + Entry_Bytes(3, Field("e2e4"), 1) + Entry_Bytes(2, Field("e2e4"), 1),
         "is not sorted by key (entry 3)"},
        {"text.bin", "This is not a book, only a line of text.\n", "is not a Polyglot book: entry 1 holds no move"},
        {"null_move.bin", Entry_Bytes(1, Field("e2e4"), 1) + Entry_Bytes(2, 0, 1), "is not a Polyglot book: entry 2 holds no move"},
        {"no_piece_move.bin", Entry_Bytes(1, Field("a1c4"), 1), "is not a Polyglot book: entry 1 holds no move"},
        {"bad_promotion.bin", Entry_Bytes(1, Field("e2e4q"), 1), "is not a Polyglot book: entry 1 holds no move"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Book_Open(good.c_str()), nullptr);
        ASSERT_TRUE(Book_Is_Open());
        const std::string path = c.name ? Write_File(c.name, c.bytes) : ::testing::TempDir() + "book_test_missing.bin";
        const char* problem = Book_Open(path.c_str());
        EXPECT_STREQ(problem, c.problem) << path;
        EXPECT_FALSE(Book_Is_Open()) << path;
        T_Bitboard board = Board_From_Fen(START_FEN);
        T_Book_Move moves[4];
        u16 illegal = 9;
        EXPECT_EQ(Book_Probe(&board, moves, 4, &illegal), 0) << path;
        EXPECT_EQ(illegal, 0) << path;
    }
}

// Keys at the start, in the middle and at the end of the file, and keys
// between and beyond them.
TEST(BookProbe, FindsEveryKeyOfTheFile) {
    const char* fens[] = {
        START_FEN,
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
        "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1",
    };
    const char* replies[][2] = {{"e2e4", "d2d4"}, {"d7d5", "e7e5"}, {"e4d5", "b1c3"}, {"d7d5", "g8f6"}};
    std::vector<std::pair<u64, int>> keys;
    for (int i = 0; i < 4; ++i) keys.push_back({Key_Of(fens[i]), i});
    std::sort(keys.begin(), keys.end());
    std::string bytes;
    for (const auto& [key, i] : keys)
        for (int r = 0; r < 2; ++r) bytes += Entry_Bytes(key, Field(replies[i][r]), (u16)(10 * i + r + 1));
    ASSERT_EQ(Book_Open(Write_File("four.bin", bytes).c_str()), nullptr);
    for (int i = 0; i < 4; ++i) {
        u16 illegal = 9;
        const std::string expected = std::string(replies[i][0]) + "/" + std::to_string(10 * i + 1) + " " + replies[i][1] +
                                     "/" + std::to_string(10 * i + 2);
        EXPECT_EQ(Probe_Text(fens[i], 8, &illegal), expected) << fens[i];
        EXPECT_EQ(illegal, 0);
    }
    u16 illegal = 9;
    EXPECT_EQ(Probe_Text("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", 8, &illegal), "");
    EXPECT_EQ(illegal, 0);
    T_Book_Entry entries[2];
    EXPECT_EQ(Book_Entries(0, entries, 2), 0);
    EXPECT_EQ(Book_Entries(~0ULL, entries, 2), 0);
    Book_Close();
    EXPECT_FALSE(Book_Is_Open());
}

// A copy of start entries in which some moves are not legal: the book opens,
// the probe leaves them out and counts them, keeps weight 0, and cuts at the
// capacity without losing the count.
TEST(BookProbe, LeavesOutAndCountsIllegalEntries) {
    const u64 start = Key_Of(START_FEN);
    const std::string bytes = Entry_Bytes(start, Field("e2e4"), 10) + Entry_Bytes(start, Field("e2e5"), 7) +
                              Entry_Bytes(start, Field("d2d4"), 0) + Entry_Bytes(start, Field("e7e5"), 4) +
                              Entry_Bytes(start, Field("e1h1"), 3) + Entry_Bytes(start, Field("g1f3"), 2);
    ASSERT_EQ(Book_Open(Write_File("illegal.bin", bytes).c_str()), nullptr);
    u16 illegal = 0;
    EXPECT_EQ(Probe_Text(START_FEN, 8, &illegal), "e2e4/10 d2d4/0 g1f3/2");
    EXPECT_EQ(illegal, 3);
    EXPECT_EQ(Probe_Text(START_FEN, 1, &illegal), "e2e4/10");
    EXPECT_EQ(illegal, 3);
    Book_Close();
}

// More entries for one key than a probe looks at: the first BOOK_MAX_MOVES
// in file order, never more than the capacity.
TEST(BookProbe, CutsAtTheMostEntriesOfAKey) {
    const u64 start = Key_Of(START_FEN);
    const char* moves[] = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                           "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    std::string bytes;
    for (int i = 0; i < BOOK_MAX_MOVES + 10; ++i) bytes += Entry_Bytes(start, Field(moves[i % 20]), (u16)i);
    ASSERT_EQ(Book_Open(Write_File("many.bin", bytes).c_str()), nullptr);
    T_Bitboard board = Board_From_Fen(START_FEN);
    std::vector<T_Book_Move> found(BOOK_MAX_MOVES + 20);
    u16 illegal = 9;
    ASSERT_EQ(Book_Probe(&board, found.data(), (u16)found.size(), &illegal), BOOK_MAX_MOVES);
    EXPECT_EQ(illegal, 0);
    for (int i = 0; i < BOOK_MAX_MOVES; ++i) EXPECT_EQ(Text(found[i].move) + "/" + std::to_string(found[i].weight),
                                                       std::string(moves[i % 20]) + "/" + std::to_string(i));
    EXPECT_EQ(Book_Probe(&board, found.data(), 5, &illegal), 5);
    Book_Close();
}

TEST(BookMove, ReadsFieldsAsTheEngineWritesMoves) {
    struct {
        const char* fen;
        const char* field;
        const char* move;  // empty: not a legal move here
        u8 kind;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", "e1g1", MOVE_CASTLING_KING},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1a1", "e1c1", MOVE_CASTLING_QUEEN},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8h8", "e8g8", MOVE_CASTLING_KING},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8", "e8c8", MOVE_CASTLING_QUEEN},
        // The engine's own writing of castling is a legal move too.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1g1", MOVE_CASTLING_KING},
        // No right, or the other side's corner: no castling.
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", "e1h1", "", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e1h1", "", 0},
        // A rook on e1 goes to h1 as written.
        {"4k3/8/8/8/8/8/8/K3R3 w - - 0 1", "e1h1", "e1h1", MOVE_QUIET},
        {"4k3/8/8/8/8/8/8/K3R2r w - - 0 1", "e1h1", "e1h1", MOVE_CAPTURE},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a7a8q", MOVE_PROMOTION_QUEEN},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a7a8n", MOVE_PROMOTION_KNIGHT},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r", "a7b8r", MOVE_CAPTURE_PROMOTION_ROOK},
        // A promotion needs its piece, and only a promotion has one.
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", "", 0},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "e1e2q", "", 0},
        {START_FEN, "e2e5", "", 0},
        {START_FEN, "e7e5", "", 0},
    };
    for (const auto& c : cases) {
        T_Bitboard board = Board_From_Fen(c.fen);
        const T_Move move = Book_Move(&board, Field(c.field));
        EXPECT_EQ(move ? Text(move) : "", c.move) << c.fen << " " << c.field;
        if (move) {
            EXPECT_EQ(Move_Kind(move), c.kind) << c.fen << " " << c.field;
        }
    }
}

// A small book whose castling entries come back as the engine's castling.
TEST(BookProbe, TranslatesCastlingInABook) {
    const char* fen = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
    const u64 key = Key_Of(fen);
    const std::string bytes = Entry_Bytes(key, Field("e1h1"), 3) + Entry_Bytes(key, Field("e1a1"), 2);
    ASSERT_EQ(Book_Open(Write_File("castling.bin", bytes).c_str()), nullptr);
    T_Bitboard board = Board_From_Fen(fen);
    T_Book_Move moves[4];
    u16 illegal = 9;
    ASSERT_EQ(Book_Probe(&board, moves, 4, &illegal), 2);
    EXPECT_EQ(illegal, 0);
    EXPECT_EQ(Move_Kind(moves[0].move), MOVE_CASTLING_KING);
    EXPECT_EQ(Text(moves[0].move), "e1g1");
    EXPECT_EQ(moves[0].weight, 3);
    EXPECT_EQ(Move_Kind(moves[1].move), MOVE_CASTLING_QUEEN);
    EXPECT_EQ(Text(moves[1].move), "e1c1");
    Book_Close();
}

// Debian's book: the main first moves, and along every book line of the
// first plies each entry is legal where its key leads.
TEST(DebianBook, StartMovesAndLegalEntriesAlongItsLines) {
    if (FILE* file = fopen(DEBIAN_BOOK, "rb")) fclose(file);
    else GTEST_SKIP() << DEBIAN_BOOK << " is missing: install the Debian package gnuchess-book";
    ASSERT_EQ(Book_Open(DEBIAN_BOOK), nullptr);

    T_Bitboard start = Board_From_Fen(START_FEN);
    T_Book_Move moves[BOOK_MAX_MOVES];
    u16 illegal = 9;
    const u16 count = Book_Probe(&start, moves, BOOK_MAX_MOVES, &illegal);
    EXPECT_EQ(illegal, 0);
    for (const char* main : {"e2e4", "d2d4", "c2c4", "g1f3"}) {
        bool found = false;
        for (u16 i = 0; i < count; ++i) found |= Text(moves[i].move) == main && moves[i].weight > 0;
        EXPECT_TRUE(found) << main;
    }

    std::vector<T_Bitboard> frontier = {start}, next;
    int positions = 0, entries = 0;
    for (int ply = 0; ply < 5; ++ply, frontier.swap(next)) {
        next.clear();
        for (T_Bitboard& board : frontier) {
            const u16 n = Book_Probe(&board, moves, BOOK_MAX_MOVES, &illegal);
            EXPECT_EQ(illegal, 0);
            positions += n > 0;
            entries += n;
            for (u16 i = 0; i < n; ++i) {
                T_Bitboard child = board;
                const u8 index = 0;
                T_Undo undo;
                if (child.colour_move == WHITE) Make_Move_White(&index, &undo, &moves[i].move, &child);
                else Make_Move_Black(&index, &undo, &moves[i].move, &child);
                next.push_back(child);
            }
        }
    }
    EXPECT_GT(positions, 100);
    EXPECT_GT(entries, 1000);

    // The Spanish opening's castling, written e1h1 in the book.
    T_Bitboard spanish = Board_From_Fen(START_FEN);
    Position_Command(&spanish, "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6");
    const u16 n = Book_Probe(&spanish, moves, BOOK_MAX_MOVES, &illegal);
    bool castles = false;
    for (u16 i = 0; i < n; ++i) castles |= Move_Kind(moves[i].move) == MOVE_CASTLING_KING;
    EXPECT_TRUE(castles);
    Book_Close();
}

// The book's weights are the chances of its moves: full strength keeps to
// them, a weak level spreads a share evenly over the book's moves, a weight
// of 0 is never played, and a level leaves the book after its plies.
TEST(OpeningBook, WeightsAreTheChancesAndWeakLevelsStray) {
    const u64 start = Key_Of(START_FEN);
    const std::string bytes =
        Entry_Bytes(start, Field("d2d4"), 0) + Entry_Bytes(start, Field("e2e4"), 95) + Entry_Bytes(start, Field("g2g3"), 5);
    ASSERT_EQ(Book_Open(Write_File("weights.bin", bytes).c_str()), nullptr);
    T_Bitboard board = Board_From_Fen(START_FEN);
    const u16 saved_ply = game_ply;
    auto rare = [&](const T_Level& level) {
        Level_Seed(3);
        int g3 = 0;
        for (int draw = 0; draw < 1000; ++draw) {
            const std::string move = Text(Opening_Book_Move(&board, level));
            EXPECT_TRUE(move == "e2e4" || move == "g2g3") << move;
            g3 += move == "g2g3";
        }
        return g3;
    };
    game_ply = 0;
    const int full = rare(T_Level()), beginner = rare(Level_Of_Elo(LEVEL_MIN_ELO));
    EXPECT_GT(full, 20);  // 5 % of the weight
    EXPECT_LT(full, 90);
    EXPECT_GT(beginner, 3 * full);
    game_ply = Level_Of_Elo(LEVEL_MIN_ELO).book_plies;
    EXPECT_EQ(Opening_Book_Move(&board, Level_Of_Elo(LEVEL_MIN_ELO)), 0u);
    EXPECT_NE(Opening_Book_Move(&board, Level_Of_Elo(1800)), 0u);
    game_ply = 200;
    EXPECT_NE(Opening_Book_Move(&board, T_Level()), 0u);  // full strength while the book has moves
    game_ply = saved_ply;
    Book_Close();
}

}  // namespace
