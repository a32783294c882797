#pragma once

#include <cstddef>
#include <string>

// The text with every line longer than `columns` characters broken into lines of at most that many:
// at the last space that fits (the space dropped), else after the last '/' that fits (a long path),
// else at the column, between two characters. A line whose text begins with '/' is a path: it is
// broken only after a '/' that fits, else at the column, and keeps every character, its spaces too,
// so that its lines put together give it back. A broken line's continuations keep its leading spaces
// (unless they fill half the line or more). Characters are counted in UTF-8, a letter with the accents
// that follow it as one, a wide (CJK) letter too; none is ever cut. Line ends stay as they are; a text
// without a line too long comes back unchanged.
std::string WrapLines(const std::string& text, size_t columns);
