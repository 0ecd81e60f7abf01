// The table's memory: the one allocation of the engine, sized to a power of
// two of entries, re-sized by the Hash option, cleared and released.
#include "hash/hash.h"

#include <cstdlib>
#include <cstring>

#include "io/io.h"

T_Hash_Entry* hash_table = nullptr;
u64 hash_mask = 0;
u8 hash_age = 0;

namespace {

// Windows-1251 text: "no memory" and "nothing to release".
const char NO_MEMORY[] = "\xef\xe0\xec\xff\xf2\xe8 \xed\xe5\xf2 \n";
const char NOTHING_TO_RELEASE[] = "\xee\xf1\xe2\xee\xe1\xee\xe6\xe4\xe0\xf2\xfc \xed\xe5\xf7\xe5\xe3\xee \n";

// Two entries beyond the addressable ones are obtained and never addressed.
bool Obtain(u16 megabytes) {
    u64 entries = Hash_Entries_For(megabytes);
    hash_mask = entries - 1;
    hash_table = (T_Hash_Entry*)calloc((size_t)(entries + 2), sizeof(T_Hash_Entry));
    if (hash_table) return true;
    Out_Text(NO_MEMORY);
    return false;
}

}  // namespace

u64 Hash_Entries_For(u16 megabytes) {
    u64 fit = (u64)megabytes * 1048576 / sizeof(T_Hash_Entry);
    u64 entries = 1;
    while (entries * 2 <= fit) entries *= 2;
    return entries;
}

bool Hash_Allocate() {
    Hash_Free();
    return Obtain(HASH_DEFAULT_MB);
}

bool Hash_Resize(u16 megabytes) {
    if (!hash_table) {
        Out_Text(NOTHING_TO_RELEASE);
        return false;
    }
    Hash_Free();
    if (megabytes == 0) megabytes = 1;
    if (megabytes > HASH_MAX_MB) megabytes = HASH_MAX_MB;
    return Obtain(megabytes);
}

void Hash_Clear() {
    if (!hash_table) return;
    for (u64 i = 0; i <= hash_mask; ++i) {
        hash_table[i].lock_move = 0;
        hash_table[i].lock_score = 0;
    }
}

void Hash_Free() {
    free(hash_table);
    hash_table = nullptr;
    hash_mask = 0;
}

u16 Hash_Option_Value(const char* value) { return (u16)(i32)Read_Decimal(value); }
