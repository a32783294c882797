#pragma once

// Loads challenge tables whose every value is `value`: 100 makes every race and bet welcome to every
// opponent; with 0 only a roll of 0 is taken.
#include <cstdint>
#include <vector>

#include "career/challenge_tables.h"

inline void SetChallengeAcceptance(uint16_t value) {
  std::vector<uint8_t> data(kChallengeTablesEnd, 0);
  for (size_t i = kChallengeTablesOffset; i + 1 < kChallengeTablesEnd; i += 2) {
    data[i] = static_cast<uint8_t>(value >> 8);
    data[i + 1] = static_cast<uint8_t>(value & 0xFF);
  }
  LoadChallengeTables(data);
}
