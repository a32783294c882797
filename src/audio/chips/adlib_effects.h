#pragma once

#include <vector>

#include "audio/chips/adlib_notes.h"

// The second game's fifteen AdLib sound effects: fixed scripts over named bank instruments.
namespace hm2mus {

constexpr int kEffectCount = 15;

// Register writes of effect 0..14, ordered by time; `variant` (0..7) shifts effect 1's pitch and
// `seconds` is the length of the effects that last as long as they are asked to. An effect number
// outside 0..14, or an instrument the bank lacks, adds nothing.
std::vector<RegWrite> CompileEffect(int effect, const std::vector<Patch>& patches, int variant,
                                    double seconds);

// The melodic channel on which an effect plays, and so is stopped.
int EffectChannel(int effect);

}  // namespace hm2mus
