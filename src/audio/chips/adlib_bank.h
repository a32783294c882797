#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/chips/adlib_notes.h"

// The second game's AdLib instrument bank (MHM.SND).
namespace hm2mus {

// Reads every instrument of a bank file into `patches`. False, with `patches` untouched, when the
// header is damaged or the records do not fit in `size` bytes.
bool ParseBank(const uint8_t* data, size_t size, std::vector<Patch>& patches);

}  // namespace hm2mus
