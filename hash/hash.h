// The transposition table: one array of two-half entries addressed by the low
// bits of the position key, with its allocation, the Hash option, and the
// store and probe rules.
#pragma once

#include "movegen/moves.h"

// One slot, 24 bytes, two independent halves:
//
//   0        4        8   9  10  12       16       20  21  22  23
//   +--------+--------+---+---+--+--------+--------+---+---+---+-+
//   |lock_mov|  move  |dep|age|  |lock_sco| score  |flg|dep|age| |
//   +--------+--------+---+---+--+--------+--------+---+---+---+-+
//
// A lock is the upper 32 bits of the key; a lock of 0 marks an empty half.
struct T_Hash_Entry {
    u32 lock_move;
    u32 move;
    u8 depth_move;
    u8 age_move;
    u32 lock_score;
    i32 score;
    u8 flag_score;
    u8 depth_score;
    u8 age_score;
};
static_assert(sizeof(T_Hash_Entry) == 24, "table entry is 24 bytes");

enum : u8 { BOUND_EXACT = 1, BOUND_CUT = 2, BOUND_ALL = 3 };

extern T_Hash_Entry* hash_table;  // null until the first allocation
extern u64 hash_mask;             // addressable entries - 1
extern u8 hash_age;               // search counter written into every entry

inline constexpr u16 HASH_DEFAULT_MB = 1;
inline constexpr u16 HASH_MAX_MB = 1024;

// Each creator returns false after writing its fatal message; the caller
// then ends the process with status 1.
bool Hash_Allocate();
bool Hash_Resize(u16 megabytes);
void Hash_Clear();
void Hash_Free();
// The megabytes of the Hash option's value text, taken as 16 bits: 0 (no
// change) without digits.
u16 Hash_Option_Value(const char* value);
// Addressable entries of a table of the given size.
u64 Hash_Entries_For(u16 megabytes);

inline T_Hash_Entry* Hash_Slot(u64 key) { return &hash_table[(u32)(key & hash_mask)]; }
inline u32 Hash_Lock(u64 key) { return (u32)(key >> 32); }

// Stores list->move[index] and the score with its bound for the position
// with this key, each half by its own replacement rule.
void Hash_Save(u8 index, u64 key, const T_Move_List* list, i32 score, u8 flag, u8 ply, u8 depth);

// Score probe of a zero-window node with Side to move: true (and the stored
// score in *score) when the stored bound decides the node.
bool Hash_Probe_Score_White(u64 key, i32 alpha, i32 beta, u8 remaining_depth, i32* score);
bool Hash_Probe_Score_Black(u64 key, i32 alpha, i32 beta, u8 remaining_depth, i32* score);
