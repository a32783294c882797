#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Checks made on a TOML text before the TOML parser sees it. The parser in use reads past its buffer
// when it reports a bad UTF-8 sequence inside a string; recurses once per nested array or inline
// table until the stack runs out; and follows a dotted key or table name through an array to the
// array's last element without looking whether there is one, so through an empty array it reads
// before the array's start; and doubles a signed place value once per digit of a binary number,
// which overflows from the 63rd digit on. The program's TOML files (saves, layouts) never nest more
// than a few levels, never name a table after an empty array and write no binary numbers.

// Where a text stops being well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF, no cut-off sequence), or std::string::npos when all of it is.
size_t FindInvalidUtf8(const std::string& text);

// The deepest nesting of brackets and braces outside strings and comments.
int TomlNestingDepth(const std::string& text);
constexpr int kMaxTomlNesting = 32;

// The name of a key that is given an empty array ("k = []") and also stands before a dot in a dotted
// key or a table's name ("k.x = 1", "[k.x]"), or none. Names are compared wherever
// they stand, whatever table they are in; a quoted name with an escape in it matches every name.
std::optional<std::string> FindEmptyArrayUsedAsTable(const std::string& text);

// Where a binary number ("0b" and its digits, underscores not counted) of more than 62 digits
// starts, wherever it stands (strings and comments too), or std::string::npos when there is none.
size_t FindLongBinaryNumber(const std::string& text);
constexpr int kMaxTomlBinaryDigits = 62;

// Why the text must not be handed to the parser ("not UTF-8 at byte N", "nested deeper than 32
// levels", "\"k\" is an empty array and is used as a table", "a binary number of more than 62 digits
// at byte N"), or "" when it may be.
std::string TomlTextProblem(const std::string& text);
