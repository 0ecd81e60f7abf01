// book_subset: a small Polyglot book cut from a large one, such as a web page
// can carry: the entries of BOOK met on the way from the start position
// within PLIES plies, following only book moves of weight MIN_WEIGHT or more.
// Every position is taken once, at the fewest plies it is reached in; the
// entries written are those followed (legal and heavy enough), sorted by key
// and, within a key, in the order of BOOK.
//
//   book_subset BOOK PLIES MIN_WEIGHT OUT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "book/book.h"
#include "io/io.h"

namespace {

constexpr int MAX_PLIES = 100;
constexpr char START_FEN[] = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int Usage() {
    Out_Text("usage: book_subset BOOK PLIES MIN_WEIGHT OUT\n");
    return 2;
}

// The entries followed from the start position, in the order met.
std::vector<T_Book_Entry> Collect_Entries(int plies, u16 min_weight) {
    std::vector<T_Book_Entry> kept;
    std::vector<u64> seen;  // sorted keys of the positions taken
    std::vector<T_Bitboard> frontier(1), next;
    Read_Fen(&frontier[0], START_FEN);
    for (int ply = 0; ply < plies && !frontier.empty(); ++ply) {
        next.clear();
        for (T_Bitboard& board : frontier) {
            const u64 key = Polyglot_Key(&board);
            const auto at = std::lower_bound(seen.begin(), seen.end(), key);
            if (at != seen.end() && *at == key) continue;
            seen.insert(at, key);
            T_Book_Entry entries[BOOK_MAX_MOVES];
            const u16 found = Book_Entries(key, entries, BOOK_MAX_MOVES);
            for (u16 i = 0; i < found; ++i) {
                T_Move move = Book_Move(&board, entries[i].move);
                if (!move || entries[i].weight < min_weight) continue;
                kept.push_back(entries[i]);
                T_Bitboard child = board;
                const u8 index = 0;
                T_Undo undo;
                if (child.colour_move == WHITE) Make_Move_White(&index, &undo, &move, &child);
                else Make_Move_Black(&index, &undo, &move, &child);
                next.push_back(child);
            }
        }
        frontier.swap(next);
    }
    return kept;
}

bool Write_Book(const char* path, const std::vector<T_Book_Entry>& entries) {
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    bool ok = true;
    for (const T_Book_Entry& entry : entries) {
        u8 bytes[16];
        for (int i = 0; i < 8; ++i) bytes[i] = (u8)(entry.key >> (56 - 8 * i));
        bytes[8] = (u8)(entry.move >> 8), bytes[9] = (u8)entry.move;
        bytes[10] = (u8)(entry.weight >> 8), bytes[11] = (u8)entry.weight;
        for (int i = 0; i < 4; ++i) bytes[12 + i] = (u8)(entry.learn >> (24 - 8 * i));
        ok = ok && fwrite(bytes, sizeof(bytes), 1, file) == 1;
    }
    return fclose(file) == 0 && ok;
}

void Fail(const char* path, const char* problem) {
    Out_Text("book_subset: ");
    Out_Text(path);
    Out_Text(" ");
    Out_Text(problem);
    Out_Text("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || !All_Digits(argv[2]) || !All_Digits(argv[3])) return Usage();
    const i64 plies = Read_Decimal(argv[2]), min_weight = Read_Decimal(argv[3]);
    if (plies > MAX_PLIES || min_weight > 0xFFFF) return Usage();
    if (const char* problem = Book_Open(argv[1])) {
        Fail(argv[1], problem);
        return 1;
    }

    std::vector<T_Book_Entry> entries = Collect_Entries((int)plies, (u16)min_weight);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const T_Book_Entry& a, const T_Book_Entry& b) { return a.key < b.key; });
    if (!Write_Book(argv[4], entries)) {
        Fail(argv[4], "cannot be written");
        return 1;
    }
    // The book written must be one that the engine opens.
    if (!entries.empty()) {
        if (const char* problem = Book_Open(argv[4])) {
            Fail(argv[4], problem);
            return 1;
        }
    }
    Out_Unsigned(entries.size());
    Out_Text(" entries, ");
    Out_Unsigned(entries.size() * 16);
    Out_Text(" bytes\n");
    return 0;
}
