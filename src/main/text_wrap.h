#pragma once

#include <cstddef>
#include <string>

// The text with every line longer than `columns` characters broken into lines of at most that many:
// at the last space that fits (the space dropped), else after the last '/' that fits (a long path),
// else at the column. A broken line's continuations keep its leading spaces. Line ends stay as they
// are; a text without a line too long comes back unchanged.
std::string WrapLines(const std::string& text, size_t columns);
