#pragma once

#include <cstddef>
#include <string>

// Where a text stops being well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF, no cut-off sequence), or std::string::npos when all of it is. TOML documents must be
// UTF-8, and the TOML parser in use reads past its buffer when it reports a bad sequence inside a
// string, so the TOML readers refuse such text before parsing it.
size_t FindInvalidUtf8(const std::string& text);
