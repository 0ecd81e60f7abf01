// The search: terminal scores at nodes and at the root, the quiescence
// search's king capture and capture pruning, the bound on the ply, the go
// limits, and whole searches through the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "hash/hash.h"
#include "io/io.h"
#include "protocol/uci.h"
#include "search/search.h"
#include "tests/unit/test_boards.h"

namespace {

const char FOOLS_MATE[] = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -";  // White is mated
const char BLACK_MATED[] = "R5k1/5ppp/8/8/8/8/8/6K1 b - -";
// The queen on f7 covers g8, g7 and h7 without attacking h8, so the king has no move and is not in
// check.
const char WHITE_STALEMATED[] = "7K/5q2/6k1/8/8/8/8/8 w - -";
const char BLACK_STALEMATED[] = "7k/5Q2/6K1/8/8/8/8/8 b - -";
const char KIWIPETE[] = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// Gives each search test the same starting state. The search works on globals (the hash table, its
// age, the stop flag, the killers, the key histories), so whatever one test leaves behind could
// change the result of the next. Set prepares a position for calling the search functions
// directly, Root runs one root iteration on it, and Go takes the longer way through the position
// and go commands.
class Search_Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The keys and the table are set up once for the whole run; later tests find the table
        // allocated and just clear it.
        if (!hash_table) {
            Zobrist_Init();
            ASSERT_TRUE(Hash_Allocate());
        }
        Hash_Clear();
        hash_age = 1;
        // A flag left at 1 would make the next search return 0 at once, as
        // StoppedNodeReturnsZeroWithoutSearching shows.
        stop_search = 0;
        nodes_entered = 0;
        null_move_enabled = 1;
        memset(killer_1, 0, sizeof(killer_1));
        memset(killer_2, 0, sizeof(killer_2));
        Output_To(OUTPUT_MEMORY);
        Output_Clear();
    }
    void TearDown() override {
        Output_To(OUTPUT_STDOUT);
        // Takes away the input that the stop and quit tests supply, so that no later search reads
        // it.
        Input_From_Memory(nullptr, 0);
    }

    // The position as the driver leaves it before its first iteration.
    void Set(const char* fen) {
        board = Board_From_Fen(fen);
        Reset_Position_Keys();
        Save_Position_Key(board.hash_key, 0);
        // Each path slot gets its own small number, so that no stale key from an earlier search
        // looks like a repetition. The root's key must be written after the loop, which also fills
        // slot 0.
        for (int i = 0; i <= MAX_PLY; ++i) path_keys[i] = (u64)i;
        path_keys[0] = board.hash_key;
    }
    // One root iteration over the whole generated list, kept in list.
    i32 Root(u8 depth) {
        // A nonzero colour_move means White. Captures are generated before the other moves, into
        // the one list that the fixture keeps, so that a test can read the sort scores after the
        // search.
        if (board.colour_move) {
            Generate_Captures_White(&board, &list);
            Generate_Moves_White(&board, &list);
            return Root_White(&board, &list, depth);
        }
        Generate_Captures_Black(&board, &list);
        Generate_Moves_Black(&board, &list);
        return Root_Black(&board, &list, depth);
    }
    // The position given to the whole program: position command, then go.
    std::string Go(const char* fen, const char* go_line) {
        Position_Command(&board, (std::string("position fen ") + fen).c_str());
        // Drops whatever the position command wrote, so the result holds the output of go alone.
        Output_Clear();
        Parse_Go(&board, go_line);
        return Output_Captured();
    }

    T_Bitboard board;
    T_Move_List list;
};

// Splits at newlines and leaves them out. An empty line is kept as an empty string, but text after
// the last newline is dropped, so every report must end with one to be seen.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A text shorter than the prefix compares unequal, so it gives false and needs no length check.
bool Begins_With(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The first move after " pv " in an iteration line.
std::string First_Pv_Move(const std::string& line) {
    // The 4 skips the characters of " pv " itself. The line must contain that text with a move and
    // a space after it, as an iteration line with at least one move does.
    const size_t start = line.find(" pv ") + 4;
    return line.substr(start, line.find(' ', start) - start);
}

TEST_F(Search_Test, NodeWithoutLegalMoveScoresMateByPlyOrStalemate) {
    struct {
        const char* fen;
        i32 score;  // at ply 3
    } cases[] = {
        {FOOLS_MATE, 3000 - 1000000},
        {BLACK_MATED, 1000000 - 3000},
        {WHITE_STALEMATED, 0},
        {BLACK_STALEMATED, 0},
    };
    for (const auto& c : cases) {
        Set(c.fen);
        // In this table the mated sides are exactly those with a nonzero score, so the score also
        // tells whether the king is in check.
        const u8 in_check = c.score != 0;
        // Ply 3 has three moves before it, in path slots 0 to 2. The marker 77 shows below that
        // the line was copied from the path up to its last slot.
        PV_path[0] = PV_path[1] = PV_path[2] = 77;
        const i32 r = board.colour_move ? Search_White(&board, -SCORE_INFINITE, SCORE_INFINITE, 5, 3, MOVE_QUIET, 1, in_check, 0)
                                        : Search_Black(&board, -SCORE_INFINITE, SCORE_INFINITE, 5, 3, MOVE_QUIET, 1, in_check, 0);
        // A mate costs 1000 per ply from the root, seen from White: White mated at ply 3 scores
        // 3000 - 1000000 = -997000, and Black mated there 997000. Stalemate is 0 at any ply.
        EXPECT_EQ(r, c.score) << c.fen;
        // The line ends here: the path to this node, with its score.
        EXPECT_EQ(PV_line.length, 3) << c.fen;
        EXPECT_EQ(PV_line.score_move, c.score) << c.fen;
        EXPECT_EQ(PV_line.moves[2], 77u) << c.fen;
    }
}

TEST_F(Search_Test, RootWithoutLegalMoveReportsNothingAndStoresNothing) {
    struct {
        const char* fen;
        i32 score;
    } cases[] = {
        {FOOLS_MATE, -1000000},
        {BLACK_MATED, 1000000},
        {WHITE_STALEMATED, 0},
        {BLACK_STALEMATED, 0},
    };
    for (const auto& c : cases) {
        Set(c.fen);
        // SetUp does not reset this counter, so it is cleared for each row.
        nodes_root = 0;
        Output_Clear();
        const i32 r = Root(3);
        // The root is ply 0, so a mate has its full value of 1000000 with nothing taken off.
        EXPECT_EQ(r, c.score) << c.fen;
        EXPECT_EQ(PV_line.length, 0) << c.fen;
        EXPECT_EQ(PV_line.score_move, c.score) << c.fen;
        EXPECT_EQ(nodes_root, 0u) << c.fen;
        EXPECT_STREQ(Output_Captured(), "") << c.fen;
        // The table was cleared in SetUp, so a zero here means that the root wrote no entry for
        // this position.
        EXPECT_EQ(Hash_Slot(board.hash_key)->lock_move, 0u) << c.fen;
    }
}

TEST_F(Search_Test, RootCountsAndAnnouncesOnlyLegalMoves) {
    // The king is in check from h1; of the rook's and king's moves only
    // e1d2 and e1f2 are legal.
    Set("3k4/8/8/8/8/8/4R3/4K2r w - -");
    nodes_root = 0;
    Root(2);
    EXPECT_EQ(nodes_root, 2u);
    int illegal = 0;
    // The root marks an illegal move by the sort score -1000000, so all but the two legal moves
    // must carry it.
    for (u8 i = 0; i < list.end_list; ++i)
        if (list.sort_score[i] == -1000000) ++illegal;
    EXPECT_EQ(illegal, list.end_list - 2);
    const std::string output = Output_Captured();
    // The numbers count legal moves, not places in the list: illegal moves such as e1d1 use up no
    // number, and the first legal one is 1.
    EXPECT_NE(output.find("info currmove e1d2 currmovenumber 1 depth 2\n"), std::string::npos) << output;
    EXPECT_NE(output.find("info currmove e1f2 currmovenumber 2 depth 2\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("currmovenumber 3"), std::string::npos) << output;
}

TEST_F(Search_Test, RootFindsMateInOneForEitherSide) {
    struct {
        // The rook goes from a1 (square 0) to a8 (square 56), or the reverse for Black. The mated
        // side has no move at ply 1, so the score is 1000000 - 1000 = 999000 for White and its
        // negative for Black.
        const char* fen;
        i32 score;
        T_Move move;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", 1000000 - 1000, Move_Word(0, MOVE_QUIET, 0, 56, ROOK)},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - -", 1000 - 1000000, Move_Word(0, MOVE_QUIET, 56, 0, ROOK)},
    };
    for (const auto& c : cases) {
        Set(c.fen);
        const i32 r = Root(1);
        EXPECT_EQ(r, c.score) << c.fen;
        ASSERT_EQ(PV_line.length, 1) << c.fen;
        EXPECT_EQ(PV_line.moves[0], c.move) << c.fen;
        // The best move is also kept as two separate squares, which must agree with the first move
        // of the line.
        EXPECT_EQ(best_from, From_Square(c.move)) << c.fen;
        EXPECT_EQ(best_to, To_Square(c.move)) << c.fen;
    }
}

TEST_F(Search_Test, QuiescenceTakesTheKingAsMateAtItsPly) {
    // The Black king stands attacked with White to move.
    Set("4k3/8/8/8/8/8/8/4RK2 w - -");
    // The rook on e1 can take the king on e8. The score counts from the node's own ply: 1000000 -
    // 7 * 1000 = 993000, and the line ends at this node with length 7.
    EXPECT_EQ(Quiescence_White(&board, -SCORE_INFINITE, SCORE_INFINITE, 7, 1), 1000000 - 7000);
    EXPECT_EQ(PV_line.length, 7);
    EXPECT_EQ(PV_line.score_move, 1000000 - 7000);
    Set("3kr3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(Quiescence_Black(&board, -SCORE_INFINITE, SCORE_INFINITE, 7, 0), 7000 - 1000000);
}

TEST_F(Search_Test, QuiescenceStandsPatAtTheFarBound) {
    Set("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
    // The static score from White's view: the material difference plus the evaluation, the value a
    // side may stand pat on.
    const i32 s = (i32)board.value_white_material - (i32)board.value_black_material + Evaluate(&board);
    // The far bound is beta for White and alpha for Black. The static score already equals it, so
    // it is returned as it stands although e4 can take d5.
    EXPECT_EQ(Quiescence_White(&board, s - 10, s, 1, 0), s);
    EXPECT_EQ(Quiescence_Black(&board, s, s + 10, 1, 0), s);
}

TEST_F(Search_Test, QuiescenceDropsCapturesThatCannotReachTheBound) {
    // The only capture takes a piece of a class that is dropped at this
    // distance from the bound: it is not tried, and the result is the stand
    // pat plus the pawn allowance.
    struct {
        const char* fen;
        // Offsets from the static score s. In the first row the window is s + 200 to s + 300 and
        // the result s + 160, still below alpha, so the node fails low. Black's rows are mirrored:
        // the window lies below s, and s - 160 is above beta. The allowance stays 160 whether a
        // pawn, a bishop or a rook could be taken.
        i32 alpha_offset, beta_offset, expected_offset;
    } cases[] = {
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", 200, 300, 160},
        {"4k3/8/8/4p3/3P4/8/8/4K3 b - -", -300, -200, -160},
        {"4k3/8/8/3b4/8/8/8/3RK3 w - -", 600, 700, 160},
        {"3rk3/8/8/8/3B4/8/8/4K3 b - -", -700, -600, -160},
        {"4k3/8/8/3r4/8/8/8/3QK3 w - -", 800, 900, 160},
    };
    for (const auto& c : cases) {
        Set(c.fen);
        const i32 s = (i32)board.value_white_material - (i32)board.value_black_material + Evaluate(&board);
        const i32 r = board.colour_move ? Quiescence_White(&board, s + c.alpha_offset, s + c.beta_offset, 1, 0)
                                        : Quiescence_Black(&board, s + c.alpha_offset, s + c.beta_offset, 1, 0);
        EXPECT_EQ(r, s + c.expected_offset) << c.fen;
    }
}

TEST_F(Search_Test, DeepestPlyReturnsTheStaticScoreWithItsPath) {
    Set("4k3/8/8/8/8/8/8/4RK2 w - -");  // a king capture waits
    const i32 s = (i32)board.value_white_material - (i32)board.value_black_material + Evaluate(&board);
    // The bound on the ply comes before the captures: one ply earlier the rook would take the king
    // for a mate score, here the plain static score is returned.
    EXPECT_EQ(Quiescence_White(&board, -SCORE_INFINITE, SCORE_INFINITE, MAX_PLY, 1), s);
    EXPECT_EQ(PV_line.length, MAX_PLY);
    EXPECT_EQ(PV_line.score_move, s);
    // The depth left is far from used up, so it is the ply alone that ends this search.
    EXPECT_EQ(Search_White(&board, -SCORE_INFINITE, SCORE_INFINITE, MAX_PLY + 20, MAX_PLY, MOVE_QUIET, 1, 0, 0), s);
    EXPECT_EQ(PV_line.length, MAX_PLY);
}

TEST_F(Search_Test, SearchNearTheDeepestPlyKeepsItsLineInBounds) {
    // Checks and captures everywhere: extensions and the quiescence search
    // both run into the bound. (The sanitizer build sees any stray index.)
    Set("r1b1k2r/ppppqppp/2n2n2/2b1p1Q1/2B1P3/2N2N2/PPPP1PPP/R1B1K2R w KQkq -");
    // Just five plies remain before the bound while the depth asks for many more, so the lines run
    // into MAX_PLY. The value must still lie strictly between the mate scores, and the line must
    // fit.
    const i32 r = Search_White(&board, -SCORE_INFINITE, SCORE_INFINITE, MAX_PLY - 1, MAX_PLY - 5, MOVE_QUIET, 1, 0, 0);
    EXPECT_GT(r, -SCORE_MATE);
    EXPECT_LT(r, SCORE_MATE);
    EXPECT_LE(PV_line.length, MAX_PLY);
}

TEST_F(Search_Test, StoppedNodeReturnsZeroWithoutSearching) {
    Set(KIWIPETE);
    stop_search = 1;
    // The stop is looked at before the node is counted, so the counter stays at 0 and even this
    // narrow window gets the neutral 0.
    EXPECT_EQ(Search_White(&board, -5, 5, 1, 1, MOVE_QUIET, 0, 0, 0), 0);
    EXPECT_EQ(nodes_entered, 0u);
}

TEST(Go_Limits, ReadsEveryKeywordAndItsValue) {
    struct {
        const char* line;
        struct {
            // For depth and movestogo 255 means not given. Depth is held in 8 bits: 300 becomes
            // 300 - 256 = 44, and both 255 and -1 read as not given.
            u8 depth, movestogo, infinite;
            // Times are in seconds, read from whole milliseconds: 1500.9 is cut to 1500 and gives
            // 1.5. A clock or movetime that was not given is -1, an increment 0. Negative values
            // and text that is no number become 0, which differs from not given.
            double wtime, btime, winc, binc, movetime;
            u8 ponder = 0;
            // Zero means no node limit, and a negative count reads the same.
            u64 nodes = 0;
            const char* searchmoves = "";  // the texts, one space between
        } limits;
    } cases[] = {
        {"go wtime 900 btime 800 winc 20 binc 10", {255, 255, 0, 0.9, 0.8, 0.02, 0.01, -1}},
        {"go depth 6", {6, 255, 0, -1, -1, 0, 0, -1}},
        {"go movetime 5000", {255, 255, 0, -1, -1, 0, 0, 5.0}},
        {"go infinite", {255, 255, 1, -1, -1, 0, 0, -1}},
        {"go ponder wtime 1000 btime 1000", {255, 255, 0, 1.0, 1.0, 0, 0, -1, 1}},
        {"go depth 300", {44, 255, 0, -1, -1, 0, 0, -1}},
        {"go depth 255", {255, 255, 0, -1, -1, 0, 0, -1}},
        {"go depth 5 depth 7", {7, 255, 0, -1, -1, 0, 0, -1}},
        {"go movestogo 30 wtime 1500.9", {255, 30, 0, 1.5, -1, 0, 0, -1}},
        {"go wtime -20 btime abc", {255, 255, 0, 0, 0, 0, 0, -1}},
        {"go wtime -1000 btime -1000 movetime -1000", {255, 255, 0, 0, 0, 0, 0, 0}},
        {"go depth -1", {255, 255, 0, -1, -1, 0, 0, -1}},
        {"go   depth   4  ", {4, 255, 0, -1, -1, 0, 0, -1}},
        {"go depth\t5", {255, 255, 0, -1, -1, 0, 0, -1}},      // a tab is part of the token
        {"go searchmoves e2e4 nodes 5 mate 2 depth 3", {3, 255, 0, -1, -1, 0, 0, -1, 0, 5, "e2e4"}},
        // The moves run to the next keyword, valueless ones too, or to the end.
        {"go searchmoves a2a3 b2b3 wtime 3000 btime 3000", {255, 255, 0, 3.0, 3.0, 0, 0, -1, 0, 0, "a2a3 b2b3"}},
        {"go depth 8 searchmoves a2a3 h2h3", {8, 255, 0, -1, -1, 0, 0, -1, 0, 0, "a2a3 h2h3"}},
        {"go searchmoves e7e8q x ponder infinite", {255, 255, 1, -1, -1, 0, 0, -1, 1, 0, "e7e8q x"}},
        {"go searchmoves", {255, 255, 0, -1, -1, 0, 0, -1}},
        {"go nodes 300000 movetime 50", {255, 255, 0, -1, -1, 0, 0, 0.05, 0, 300000}},
        {"go nodes -5", {255, 255, 0, -1, -1, 0, 0, -1}},
        {"go mate 3", {255, 255, 0, -1, -1, 0, 0, -1}},
        // A keyword where a value should be is read as a keyword.
        {"go depth infinite", {255, 255, 1, -1, -1, 0, 0, -1}},
        {"go infinite depth", {255, 255, 1, -1, -1, 0, 0, -1}},  // a keyword without its value
        {"go mate depth 5", {5, 255, 0, -1, -1, 0, 0, -1}},
        {"go nodes depth 5", {5, 255, 0, -1, -1, 0, 0, -1}},
        {"go wtime btime 2000 winc binc 30", {255, 255, 0, -1, 2.0, 0, 0.03, -1}},
        {"go movetime ponder", {255, 255, 0, -1, -1, 0, 0, -1, 1}},
        {"go depth searchmoves e2e4", {255, 255, 0, -1, -1, 0, 0, -1, 0, 0, "e2e4"}},
        {"go wtime", {255, 255, 0, -1, -1, 0, 0, -1}},
        {"godepth 5", {255, 255, 0, -1, -1, 0, 0, -1}},
        {"go", {255, 255, 0, -1, -1, 0, 0, -1}},
    };
    for (const auto& c : cases) {
        T_Go_Limits got;
        Parse_Go_Limits(c.line, &got);
        EXPECT_EQ(got.depth, c.limits.depth) << c.line;
        EXPECT_EQ(got.movestogo, c.limits.movestogo) << c.line;
        EXPECT_EQ(got.infinite, c.limits.infinite) << c.line;
        EXPECT_DOUBLE_EQ(got.wtime, c.limits.wtime) << c.line;
        EXPECT_DOUBLE_EQ(got.btime, c.limits.btime) << c.line;
        EXPECT_DOUBLE_EQ(got.winc, c.limits.winc) << c.line;
        EXPECT_DOUBLE_EQ(got.binc, c.limits.binc) << c.line;
        EXPECT_DOUBLE_EQ(got.movetime, c.limits.movetime) << c.line;
        EXPECT_EQ(got.ponder, c.limits.ponder) << c.line;
        EXPECT_EQ(got.nodes, c.limits.nodes) << c.line;
        std::string moves;
        // The moves are joined with single spaces, so one string checks their count, order and
        // text; no moves give the empty string.
        for (u16 i = 0; i < got.searchmoves_count; ++i) moves += (i ? " " : "") + std::string(got.searchmoves[i]);
        EXPECT_EQ(moves, c.limits.searchmoves) << c.line;
    }
}

TEST_F(Search_Test, EveryGoAdvancesTheTableAge) {
    struct {
        // The age runs from 1 to 251 and skips 0: 250 goes to 251, then 251 goes back to 1, as
        // does the larger value 255.
        u8 before, after;
    } cases[] = {{0, 1}, {250, 251}, {251, 1}, {255, 1}};
    for (const auto& c : cases) {
        hash_age = c.before;
        // Depth 0 answers without a deep search, yet it must advance the age like any other go.
        Go("4k3/8/8/8/8/8/8/4K3 w - -", "go depth 0");
        EXPECT_EQ(hash_age, c.after);
    }
}

TEST_F(Search_Test, DepthZeroAnswersTheFirstLegalMoveInListOrder) {
    // e1d1 comes first in the list but stays in check.
    EXPECT_EQ(Go("3k4/8/8/8/8/8/4R3/4K2r w - -", "go depth 0"), "bestmove e1d2\n");
    // With no legal move in the list the answer is the null move.
    EXPECT_EQ(Go(FOOLS_MATE, "go depth 0"), "bestmove 0000\n");
}

TEST_F(Search_Test, UnsearchablePositionGetsAReasonAndNoMove) {
    // A board without kings cannot be searched. The answer is still complete, one line with the
    // reason and one with bestmove, so a program waiting for the move is not left hanging.
    const std::string output = Go("8/8/8/8/8/8/8/8 w - -", "go depth 3");
    EXPECT_TRUE(Begins_With(output, "info string ")) << output;
    EXPECT_EQ(Lines(output).size(), 2u) << output;
    EXPECT_EQ(Lines(output).back(), "bestmove 0000") << output;
}

TEST_F(Search_Test, SearchLeavesTheBoardAsFoundAndWritesNoDiagnostic) {
    Set(KIWIPETE);
    const T_Bitboard before = board;
    T_Go_Limits limits;
    limits.depth = 5;
    // Calls the driver directly, past the parsing of go; Set has already prepared the histories.
    // Just the depth is changed, the other limits keep their defaults.
    Iterative_Deepening(&board, limits);
    // Compares the whole record, so each move made in the search must have been taken back in
    // full, including sets, mailboxes, sums and key.
    EXPECT_EQ(memcmp(&before, &board, sizeof(board)), 0);
    const std::string output = Output_Captured();
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_EQ(output.find("white test_"), std::string::npos) << output;
    const std::vector<std::string> lines = Lines(output);
    ASSERT_FALSE(lines.empty());
    // The line before bestmove is the last iteration's report, and the answer must be the first
    // move of its line.
    EXPECT_EQ(lines.back(), "bestmove " + First_Pv_Move(lines[lines.size() - 2]));
}

TEST_F(Search_Test, StopDropsTheUnfinishedRootMoveAndAnswersWithACompleteOne) {
    // The poll reads the stop at its first look, after 1024 nodes.
    const char input[] = "stop\n";
    // The input must be in place before go starts. The length leaves out the zero byte that ends
    // the string.
    Input_From_Memory(input, sizeof(input) - 1);
    const std::vector<std::string> lines = Lines(Go(KIWIPETE, "go depth 30"));
    ASSERT_GE(lines.size(), 2u);
    // At the end come the announcement of the interrupted root move, the iteration line and
    // bestmove, in that order, so the lines are counted from the back.
    const std::string& last_iteration = lines[lines.size() - 2];
    ASSERT_TRUE(Begins_With(last_iteration, "info  nps ")) << last_iteration;
    // Depth 30 is out of reach in so few nodes, so a report of it would mean that the stop had not
    // worked.
    EXPECT_EQ(last_iteration.find(" depth 30 "), std::string::npos);
    // The root move under way at the stop gets no line of its own.
    EXPECT_TRUE(Begins_With(lines[lines.size() - 3], "info currmove ")) << lines[lines.size() - 3];
    EXPECT_EQ(lines.back(), "bestmove " + First_Pv_Move(last_iteration));
}

TEST_F(Search_Test, QuitWritesNothingOnceRead) {
    // The poll reads the quit at its first look; the root move under way
    // was announced before that, and no other line follows it.
    const char input[] = "quit\n";
    Input_From_Memory(input, sizeof(input) - 1);
    const std::vector<std::string> lines = Lines(Go(KIWIPETE, "go depth 30"));
    EXPECT_EQ(quit_requested, 1);
    // SetUp does not clear this flag, so it is put back here once it has been checked.
    quit_requested = 0;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(Begins_With(lines.back(), "info currmove ")) << lines.back();
    // The line before the last announcement must be of another kind, so just one root move was
    // left without its result.
    const std::string before = lines[lines.size() - 2];
    EXPECT_FALSE(Begins_With(before, "info currmove ")) << before;
}

}  // namespace
