// The UCI options: one table serves both the option lines of the uci reply
// and setoption, whose option names are matched without regard to case.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "hash/hash.h"
#include "io/io.h"
#include "platform/platform.h"
#include "protocol/uci.h"

i32 option_multipv = 1;
i32 option_ponder = 0;
i32 option_limit_strength = 0;
i32 option_elo = LEVEL_MAX_ELO;
i32 option_skill = SKILL_LEVELS;
i32 option_seed = 0;
i32 option_own_book = 0;
i32 option_pace = 1;

namespace {

enum T_Option_Type : u8 { OPTION_SPIN, OPTION_CHECK, OPTION_STRING };

struct T_Option {
    const char* name;
    T_Option_Type type;
    i32 default_value;  // a check's default: 0 false, 1 true
    i32 min;
    i32 max;
    // Where the option keeps its value: a spin's number, kept in its range,
    // or a check's 0 or 1. Null for an option that keeps nothing.
    i32* value;
    // Acts on the value text, once kept; false after a fatal table error.
    // Null: nothing to do. A string option keeps its text itself.
    bool (*apply)(const char* value);
    // A string's default text.
    const char* (*text_default)();
};

// The Debian book of played games, the default book where it is installed.
constexpr const char* DEBIAN_BOOK = "/usr/share/games/gnuchess/book.bin";

const char* Default_Book_File() {
    static int installed = -1;
    if (installed < 0) {
        FILE* file = fopen(DEBIAN_BOOK, "rb");
        installed = file != nullptr;
        if (file) fclose(file);
    }
    return installed ? DEBIAN_BOOK : "";
}

// The Book File option: its text, and whether the book must be opened
// (again) before it is next used.
char book_file[LINE_CAPACITY];
bool book_file_set = false;
bool book_file_changed = true;

// A GUI clears a string option by sending the text that the uci reply shows for an empty default.
constexpr const char* EMPTY_TEXT = "<empty>";

bool Apply_Book_File(const char* value) {
    snprintf(book_file, sizeof(book_file), "%s", strcmp(value, EMPTY_TEXT) == 0 ? "" : value);
    book_file_set = true;
    book_file_changed = true;
    return true;
}

bool Apply_Hash(const char* value) {
    const u16 megabytes = Hash_Option_Value(value);
    if (megabytes == 0) return true;
    if (!Hash_Resize(megabytes)) return false;
    Hash_Clear();
    return true;
}

// Fischer random chess: the positions set up from now on castle as it does.
i32 option_chess960 = 0;
bool Apply_Chess960(const char*) {
    chess960 = (u8)option_chess960;
    return true;
}

bool Apply_Seed(const char*) {
    Seed_Levels();
    return true;
}

const T_Option options[] = {
    {"Hash", OPTION_SPIN, HASH_DEFAULT_MB, 1, HASH_MAX_MB, nullptr, Apply_Hash, nullptr},
    {"MultiPV", OPTION_SPIN, 1, 1, MAX_LINES, &option_multipv, nullptr, nullptr},
    {"Ponder", OPTION_CHECK, 0, 0, 1, &option_ponder, nullptr, nullptr},
    // There is one search thread; the option is there for the interfaces that set it.
    {"Threads", OPTION_SPIN, 1, 1, 1, nullptr, nullptr, nullptr},
    {"UCI_LimitStrength", OPTION_CHECK, 0, 0, 1, &option_limit_strength, nullptr, nullptr},
    {"UCI_Elo", OPTION_SPIN, LEVEL_MAX_ELO, LEVEL_MIN_ELO, LEVEL_MAX_ELO, &option_elo, nullptr, nullptr},
    {"Skill Level", OPTION_SPIN, SKILL_LEVELS, 0, SKILL_LEVELS, &option_skill, nullptr, nullptr},
    {"Level Seed", OPTION_SPIN, 0, 0, 2147483647, &option_seed, Apply_Seed, nullptr},
    {"Level Pace", OPTION_CHECK, 1, 0, 1, &option_pace, nullptr, nullptr},
    {"OwnBook", OPTION_CHECK, 0, 0, 1, &option_own_book, nullptr, nullptr},
    {"Book File", OPTION_STRING, 0, 0, 0, nullptr, Apply_Book_File, Default_Book_File},
    {"UCI_Chess960", OPTION_CHECK, 0, 0, 1, &option_chess960, Apply_Chess960, nullptr},
};

// The number a spin's value text gives, kept in its range: values beyond it
// give its nearest end.
i32 Spin_Value(const T_Option& option, const char* text) {
    const i64 number = Read_Decimal(text);
    return (i32)(number < option.min ? option.min : number > option.max ? option.max : number);
}

// Whether a spin's value text is a number: digits after an optional sign.
// Anything else leaves the option as it is: "abc" or "1e3" read as the
// digits they begin with would set the option's far end.
bool Is_Number(const char* text) { return All_Digits(*text == '+' || *text == '-' ? text + 1 : text); }

// A check's value text: "true" or "false" in any case; -1 for anything else,
// which leaves the option as it is.
i32 Check_Value(const char* text) {
    if (strcasecmp(text, "true") == 0) return 1;
    if (strcasecmp(text, "false") == 0) return 0;
    return -1;
}

bool Is_Space(char c) { return c == ' ' || c == '\t'; }

// The value text without the white space around it.
char value_text[LINE_CAPACITY];

// The next word of text: its start, and its length in *length (0 at the end).
const char* Next_Word(const char* text, size_t* length) {
    while (Is_Space(*text)) ++text;
    size_t n = 0;
    while (text[n] != 0 && !Is_Space(text[n])) ++n;
    *length = n;
    return text;
}

bool Word_Is(const char* word, size_t length, const char* expected) {
    return length == strlen(expected) && strncmp(word, expected, length) == 0;
}

// Whether the words of name, between "name" and "value", spell option_name
// in any case, one space between words however many were sent.
bool Name_Matches(const char* name, const char* end, const char* option_name) {
    for (;;) {
        size_t length;
        const char* word = Next_Word(name, &length);
        if (word >= end || length == 0) return *option_name == 0;
        if (strncasecmp(word, option_name, length) != 0) return false;
        option_name += length;
        name = word + length;
        if (*option_name == ' ') ++option_name;
        else if (*option_name != 0) return false;
    }
}

}  // namespace

bool Setoption_Value(const char* line, const char* option_name, const char** value) {
    size_t length;
    const char* word = Next_Word(line, &length);
    if (!Word_Is(word, length, "setoption")) return false;
    word = Next_Word(word + length, &length);
    if (!Word_Is(word, length, "name")) return false;
    const char* name = word + length;
    // The name runs to the word "value", or to the end for an option without one.
    const char* end = name;
    *value = "";
    for (word = Next_Word(name, &length); length != 0; word = Next_Word(word + length, &length)) {
        end = word;
        if (Word_Is(word, length, "value")) {
            *value = word + length;
            break;
        }
        end = word + length;
    }
    return Name_Matches(name, end, option_name);
}

void Print_Options() {
    for (const T_Option& option : options) {
        Out_Text("option name ");
        Out_Text(option.name);
        if (option.type == OPTION_CHECK) {
            Out_Text(" type check default ");
            Out_Text(option.default_value ? "true" : "false");
        } else if (option.type == OPTION_STRING) {
            const char* text = option.text_default();
            Out_Text(" type string default ");
            Out_Text(*text ? text : EMPTY_TEXT);
        } else {
            Out_Text(" type spin default ");
            Out_Int(option.default_value);
            Out_Text(" min ");
            Out_Int(option.min);
            Out_Text(" max ");
            Out_Int(option.max);
        }
        Out_Char('\n');
    }
}

bool Setoption_Command(const char* line) {
    const char* value;
    for (const T_Option& option : options) {
        if (!Setoption_Value(line, option.name, &value)) continue;
        while (Is_Space(*value)) ++value;
        size_t length = strnlen(value, sizeof(value_text) - 1);
        while (length > 0 && Is_Space(value[length - 1])) --length;
        // An empty value changes nothing.
        if (length == 0) return true;
        memcpy(value_text, value, length);
        value_text[length] = 0;
        if (option.type == OPTION_SPIN && !Is_Number(value_text)) {
            Out_Text("info string ");
            Out_Text(option.name);
            Out_Char(' ');
            Out_Text(value_text);
            Out_Text(": is not a number; the option is unchanged\n");
            return true;
        }
        if (option.value) {
            const i32 number = option.type == OPTION_CHECK ? Check_Value(value_text) : Spin_Value(option, value_text);
            if (number < 0) return true;
            *option.value = number;
        }
        return option.apply ? option.apply(value_text) : true;
    }
    return true;  // an option the engine does not have
}

i32 Strength_Elo() {
    if (option_limit_strength) return option_elo;
    return LEVEL_MIN_ELO + option_skill * (LEVEL_MAX_ELO - LEVEL_MIN_ELO) / SKILL_LEVELS;
}

void Seed_Levels() { Level_Seed(option_seed ? (u64)option_seed : (u64)Platform_Wall_Microseconds()); }

bool Book_Ready() {
    if (book_file_changed) {
        book_file_changed = false;
        Book_Close();
        const char* path = book_file_set ? book_file : Default_Book_File();
        if (*path == 0) return false;
        if (const char* problem = Book_Open(path)) {
            Out_Text("info string Book File ");
            Out_Text(path);
            Out_Text(": ");
            Out_Text(problem);
            Out_Text("; playing on without the book\n");
        }
    }
    return Book_Is_Open();
}
