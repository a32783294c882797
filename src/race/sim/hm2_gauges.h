#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The second game's cockpit dials as its Amiga executable stores them: per dial a pivot, the offset of
// the needle path's start and the path itself as runs of unit steps in eight directions. Dial 2s is
// the speedometer and dial 2s + 1 the tachometer of dashboard s (0..2).
namespace hmrace {

class Hm2Gauges {
 public:
  static constexpr int kDialCount = 6;
  // Needle values run 0..130 (mph; the tachometer takes rpm / 43).
  static constexpr int kFullScale = 130;

  struct Dial {
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    int32_t startDX = 0;        // added to pivotX
    int32_t startDY = 0;        // subtracted from pivotY
    int32_t steps = 0;          // the needle has positions 0 .. steps - 1
    std::vector<uint8_t> path;  // bits 7..5 direction, bits 4..0 run length - 1
  };

  struct Tip {
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    int32_t x = 0;
    int32_t y = 0;
  };

  // Reads the six dials; false, and nothing kept, when the executable is short, a path runs past its
  // end, or a dial's runs do not add up to its step count.
  bool Load(const std::vector<uint8_t>& exe);
  bool IsLoaded() const { return loaded; }
  // The pivot and the needle's tip for a dial (clamped to 0..5) and a value (clamped to 0..130); all
  // zero while nothing is loaded.
  Tip NeedleTip(int dial, int value) const;

  std::array<Dial, kDialCount> dials;
  bool loaded = false;
};

}  // namespace hmrace
