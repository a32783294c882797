#pragma once

#include <cstdlib>

// Command-line arguments of the test tools.

// A whole decimal or 0x-prefixed number in lo..hi, nothing after it.
inline bool ParseIntArg(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 0);
  return end != text && *end == '\0' && out >= lo && out <= hi;
}
