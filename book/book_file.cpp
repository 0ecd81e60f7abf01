// The book file: opened and checked whole once, then kept open and searched
// on disk by key with the standard C library's fseek and fread, which every
// host has (Linux, Windows, emscripten's file system). Offsets are long: a
// book must stay below 2 GB, which Book_Open checks.
#include <cstdio>
#include <cstdlib>

#include "book/book.h"

namespace {

constexpr int ENTRY_BYTES = 16;
constexpr long MAX_BOOK_BYTES = 0x7FFFFFF0L;  // the last whole entry below 2 GB
constexpr int CHECK_CHUNK_ENTRIES = 4096;

FILE* book_file = nullptr;
long book_entries = 0;
// The path of the open book, for the messages about it; a longer path is cut.
char book_path[4096];
// The check at open reads the book through this buffer, 64 KB at a time.
u8 check_chunk[CHECK_CHUNK_ENTRIES * ENTRY_BYTES];
// The text of a problem that names a number.
char problem_text[80];

u64 Big_Endian(const u8* bytes, int count) {
    u64 value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

T_Book_Entry Decode_Entry(const u8* bytes) {
    return {Big_Endian(bytes, 8), (u16)Big_Endian(bytes + 8, 2), (u16)Big_Endian(bytes + 10, 2),
            (u32)Big_Endian(bytes + 12, 4)};
}

// Whether some piece could play the move field on an empty board: a line or a
// knight's jump between two squares, a promotion only of a pawn stepping onto
// the last row. A file of another kind fails it within its first entries.
bool Could_Be_Move(u16 field) {
    if (field >> 15) return false;
    const int from = (field >> 6) & 63, to = field & 63, promotion = (field >> 12) & 7;
    const int file_step = abs((to & 7) - (from & 7)), row_step = abs((to >> 3) - (from >> 3));
    const bool line = file_step == 0 || row_step == 0 || file_step == row_step;
    if (from == to || !(line || file_step * row_step == 2)) return false;
    if (promotion == 0) return true;
    const bool last_row = (from >> 3 == 6 && to >> 3 == 7) || (from >> 3 == 1 && to >> 3 == 0);
    return promotion <= 4 && last_row && file_step <= 1;
}

// Reads the whole entries of the file once: null when every one holds a
// move and the keys ascend, else the problem.
const char* Check_Entries(FILE* file, long entries) {
    if (fseek(file, 0, SEEK_SET) != 0) return "cannot be read";
    u64 previous = 0;
    for (long done = 0; done < entries;) {
        const long wanted = entries - done < CHECK_CHUNK_ENTRIES ? entries - done : CHECK_CHUNK_ENTRIES;
        if (fread(check_chunk, ENTRY_BYTES, (size_t)wanted, file) != (size_t)wanted) return "cannot be read";
        for (long i = 0; i < wanted; ++i, ++done) {
            const T_Book_Entry entry = Decode_Entry(check_chunk + i * ENTRY_BYTES);
            if (!Could_Be_Move(entry.move)) {
                snprintf(problem_text, sizeof(problem_text), "is not a Polyglot book: entry %ld holds no move", done + 1);
                return problem_text;
            }
            if (done > 0 && entry.key < previous) {
                snprintf(problem_text, sizeof(problem_text), "is not sorted by key (entry %ld)", done + 1);
                return problem_text;
            }
            previous = entry.key;
        }
    }
    return nullptr;
}

const char* Check_Book(FILE* file) {
    if (fseek(file, 0, SEEK_END) != 0) return "cannot be read";
    const long bytes = ftell(file);
    if (bytes < 0) return "cannot be read";
    if (bytes == 0) return "is empty";
    if (bytes > MAX_BOOK_BYTES) return "is 2 GB or more";
    if (const char* problem = Check_Entries(file, bytes / ENTRY_BYTES)) return problem;
    if (bytes % ENTRY_BYTES != 0) {
        snprintf(problem_text, sizeof(problem_text), "is truncated: %ld bytes is not a multiple of 16", bytes);
        return problem_text;
    }
    book_entries = bytes / ENTRY_BYTES;
    return nullptr;
}

bool Read_Entry(long index, T_Book_Entry* entry) {
    u8 bytes[ENTRY_BYTES];
    if (fseek(book_file, index * ENTRY_BYTES, SEEK_SET) != 0 || fread(bytes, ENTRY_BYTES, 1, book_file) != 1) return false;
    *entry = Decode_Entry(bytes);
    return true;
}

}  // namespace

const char* Book_Open(const char* path) {
    Book_Close();
    FILE* file = fopen(path, "rb");
    if (!file) return "cannot be opened";
    if (const char* problem = Check_Book(file)) {
        fclose(file);
        return problem;
    }
    book_file = file;
    snprintf(book_path, sizeof(book_path), "%s", path);
    return nullptr;
}

void Book_Close() {
    if (book_file) fclose(book_file);
    book_file = nullptr;
    book_entries = 0;
}

bool Book_Is_Open() { return book_file != nullptr; }

const char* Book_Path() { return book_file ? book_path : ""; }

u16 Book_Entries(u64 key, T_Book_Entry* entries, u16 capacity) {
    if (!book_file) return 0;
    // The first entry whose key is not below key.
    long low = 0, high = book_entries;
    T_Book_Entry entry;
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (!Read_Entry(middle, &entry)) return 0;
        if (entry.key < key) low = middle + 1;
        else high = middle;
    }
    u16 count = 0;
    for (long index = low; count < capacity && index < book_entries; ++index) {
        if (!Read_Entry(index, &entry) || entry.key != key) break;
        entries[count++] = entry;
    }
    return count;
}
