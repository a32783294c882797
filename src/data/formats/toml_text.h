#pragma once

#include <cstddef>
#include <string>

// Checks made on a TOML text before the TOML parser sees it. The parser in use reads past its buffer
// when it reports a bad UTF-8 sequence inside a string, and recurses once per nested array or inline
// table until the stack runs out; the program's TOML files (saves, layouts) never nest more than a
// few levels.

// Where a text stops being well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF, no cut-off sequence), or std::string::npos when all of it is.
size_t FindInvalidUtf8(const std::string& text);

// The deepest nesting of brackets and braces outside strings and comments.
int TomlNestingDepth(const std::string& text);
constexpr int kMaxTomlNesting = 32;

// Why the text must not be handed to the parser ("not UTF-8 at byte N", "nested deeper than 32
// levels"), or "" when it may be.
std::string TomlTextProblem(const std::string& text);
