#pragma once

#include <array>
#include <cstdint>

// Records of the game data file that the career tables hold. Stand-ins: raw bytes.
struct HmCarSpecEntry {
  std::array<uint8_t, 32> bytes{};
  // The big-endian price at bytes 0-1 is not 0.
  bool HasPrice() const { return bytes[0] != 0 || bytes[1] != 0; }
};

struct HmDriverData {
  std::array<uint8_t, 8> bytes{};
};
