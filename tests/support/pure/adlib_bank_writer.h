#pragma once

#include <cstdint>
#include <vector>

#include "audio/chips/adlib_notes.h"

// Writes an AdLib instrument bank in the layout of the second game's MHM.SND: header, 9-byte
// zero-padded names, then 28 little-endian u16 values per instrument. Names longer than 9
// characters are cut.
std::vector<uint8_t> WriteAdlibBank(const std::vector<hm2mus::Patch>& patches);

// A patch with every field set from `seed`, so that each field of a parsed bank can be checked.
hm2mus::Patch MakeTestPatch(const char* name, int seed);
