// The search state shared by the driver, the root and the node search.
#include "search/search.h"

u8 stop_search;
u64 nodes_root;
u64 nodes_search;
u64 nodes_previous;
u64 nodes_total;
u64 nodes_null_start = NO_NULL_SEARCH;
u64 nodes_entered;
u64 path_keys[MAX_PLY + 1];
u8 best_from;
u8 best_to;
u8 null_move_enabled;
