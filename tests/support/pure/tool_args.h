#pragma once

#include <cstdlib>
#include <cstring>

#include "data/formats/art_source.h"

// Command-line arguments of the test tools.

// A whole decimal or 0x-prefixed number in lo..hi, nothing after it.
inline bool ParseIntArg(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 0);
  return end != text && *end == '\0' && out >= lo && out <= hi;
}

// "amiga", "dos1" or "dos2".
inline bool ParseArtArg(const char* text, ArtSource& out) {
  if (std::strcmp(text, "amiga") == 0) {
    out = ART_AMIGA;
  } else if (std::strcmp(text, "dos1") == 0) {
    out = ART_DOS_FIRST;
  } else if (std::strcmp(text, "dos2") == 0) {
    out = ART_DOS_SECOND;
  } else {
    return false;
  }
  return true;
}
