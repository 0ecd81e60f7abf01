// The opening book through the protocol: OwnBook and the levels play its
// moves, a bad book is named in an info string and play goes on without it,
// and without OwnBook and a level the book changes no byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine_process.h"
#include "legal_moves.h"

namespace {

constexpr char DEBIAN_BOOK[] = "/usr/share/games/gnuchess/book.bin";
// The Polyglot key of the start position.
constexpr unsigned long long START_KEY = 0x463b96181691fc9cULL;
const std::string START = "position startpos";

// The move field of a text such as "e2e4".
unsigned Field(const std::string& text) {
    return (unsigned)((text[1] - '1') * 8 + (text[0] - 'a')) << 6 | (unsigned)((text[3] - '1') * 8 + (text[2] - 'a'));
}

std::string Entry(unsigned long long key, const std::string& move, unsigned weight) {
    std::string bytes;
    for (int shift = 56; shift >= 0; shift -= 8) bytes += (char)(key >> shift);
    const unsigned field = Field(move);
    bytes += {(char)(field >> 8), (char)field, (char)(weight >> 8), (char)weight, 0, 0, 0, 0};
    return bytes;
}

std::string Write_Book(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "book_protocol_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Book(const std::string& path) { return "setoption name Book File value " + path + "\n"; }

const std::string LEVEL = "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1400\n"
                          "setoption name Level Pace value false\n";

std::string Bestmove(const std::string& output) {
    const size_t at = output.rfind("bestmove ");
    return at == std::string::npos ? "" : output.substr(at + 9, output.find_first_of(" \n", at + 9) - at - 9);
}

// A book move needs no search: bestmove alone, with OwnBook at full strength and at a level.
TEST(Book, OwnBookAndLevelsPlayTheBookMove) {
    // e2e4 is the one move with a weight; d2d4's 0 means never to be played.
    const std::string path = Write_Book("good", Entry(START_KEY, "d2d4", 0) + Entry(START_KEY, "e2e4", 1));
    for (const std::string& options : {std::string("setoption name OwnBook value true\n"), LEVEL})
        EXPECT_EQ(Search_Output(Book(path) + options + START + "\ngo wtime 60000 btime 60000\n"), "bestmove e2e4\n");
    // "<empty>", as a GUI shows an empty default, clears the book.
    const std::string cleared = Search_Output(Book(path) + Book("<empty>") + LEVEL + START + "\ngo depth 3\n");
    EXPECT_NE(cleared.find("info  nps"), std::string::npos) << cleared;
    EXPECT_EQ(cleared.find("info string"), std::string::npos) << cleared;
    // Out of the book the level searches.
    const std::string after = Search_Output(Book(path) + LEVEL + START + " moves e2e4\ngo wtime 60000 btime 60000\n");
    EXPECT_NE(after.find("info  nps"), std::string::npos) << after;
    // Analysis is no place for the book, nor a restricted root.
    const std::string analysis = Search_Output(Book(path) + "setoption name OwnBook value true\n" + START +
                                               "\ngo depth 3 searchmoves d2d4\n");
    EXPECT_EQ(Bestmove(analysis), "d2d4") << analysis;
}

// Without OwnBook and without a level the book changes no byte.
TEST(Book, NoOwnBookNoLevelWritesTheBytesOfNoBook) {
    const std::string path = Write_Book("plain", Entry(START_KEY, "e2e4", 1));
    const std::string plain = Search_Output(START + "\ngo depth 5\n");
    EXPECT_EQ(Search_Output(Book(path) + START + "\ngo depth 5\n"), plain);
    EXPECT_EQ(Search_Output(Book(path) + "setoption name OwnBook value false\n" + START + "\ngo depth 5\n"), plain);
}

// A bad book: an info string naming the file and its problem, then a searched move.
TEST(Book, BadBooksAreNamedAndPlayGoesOn) {
    const struct {
        const char* name;
        std::string bytes;  // none: the file is not written
        const char* problem;
    } cases[] = {
        {"missing", "", "cannot be opened"},
        {"empty", "", "is empty"},
        {"truncated", Entry(START_KEY, "e2e4", 1) + "x", "is truncated: 17 bytes is not a multiple of 16"},
        {"unsorted", Entry(START_KEY + 1, "e2e4", 1) + Entry(START_KEY, "d2d4", 1), "is not sorted by key (entry 2)"},
        {"foreign", "# not a book, but a text of thirty-two bytes\n", "is not a Polyglot book"},
        {"illegal", Entry(START_KEY, "e2e5", 1), "a move of the book is not legal in its position"},
    };
    for (const auto& c : cases) {
        const std::string path = ::testing::TempDir() + "book_protocol_bad_" + c.name;
        std::remove(path.c_str());
        if (std::string(c.name) != "missing") Write_Book(std::string("bad_") + c.name, c.bytes);
        for (const std::string& options : {std::string("setoption name OwnBook value true\n"), LEVEL}) {
            const std::string output = Search_Output(Book(path) + options + START + "\ngo depth 3\n" + START +
                                                     " moves e2e4\ngo depth 3\n");
            const std::string said = "info string Book File " + path + ": " + c.problem;
            EXPECT_NE(output.find(said), std::string::npos) << c.name << "\n" << output;
            EXPECT_EQ(output.find(said), output.rfind(said)) << "said once: " << output;
            EXPECT_NE(output.find("playing on without the book\n"), std::string::npos) << output;
            EXPECT_NE(output.find("info  nps"), std::string::npos) << c.name << ": searched\n" << output;
            const std::vector<std::string> legal = Legal_Moves(START + " moves e2e4");
            EXPECT_NE(std::find(legal.begin(), legal.end(), Bestmove(output)), legal.end()) << output;
        }
    }
}

// A level opens with the moves people play, in their proportions, and a
// seed replays its choice.
TEST(Book, LevelsOpenFromTheDebianBookUnderASeed) {
    if (!std::ifstream(DEBIAN_BOOK)) GTEST_SKIP() << "needs the Debian book: apt-get install gnuchess-book";
    std::set<std::string> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        const std::string game = LEVEL + "setoption name Level Seed value " + std::to_string(seed) + "\nucinewgame\n" +
                                 START + "\ngo wtime 60000 btime 60000\n";
        const std::string output = Search_Output(game);
        EXPECT_EQ(Search_Output(game), output) << "the same seed, the same move";
        // The book's move is played without a search.
        EXPECT_EQ(output.find("info"), std::string::npos) << output;
        seen.insert(Bestmove(output));
    }
    // People's first moves, never a rook's pawn.
    for (const std::string& move : seen) {
        EXPECT_EQ(move.find_first_of("ah"), std::string::npos) << move;
        EXPECT_TRUE(move == "e2e4" || move == "d2d4" || move == "c2c4" || move == "g1f3" || move == "b2b3" ||
                    move == "g2g3" || move == "f2f4" || move == "b1c3" || move == "e2e3" || move == "d2d3" ||
                    move == "c2c3" || move == "b2b4")
            << move;
    }
    EXPECT_GE(seen.size(), 2u);
}

}  // namespace
