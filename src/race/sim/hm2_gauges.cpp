/*
 * Reads six needle dials from fixed big-endian records in the executable image and replays their
 * paths on demand. Load builds all six in a local array and moves them in only when every record
 * passes. A failed load therefore clears loaded but leaves the earlier dials in place. NeedleTip
 * answers only while loaded is set: it walks a dial's run bytes from the start point until the
 * value's share of unit steps is used up.
 */
#include "race/sim/hm2_gauges.h"

#include <algorithm>

#include "data/formats/byte_reader.h"
#include "race/sim/race_math.h"

namespace hmrace {
namespace {

constexpr size_t kDialTableOffset = 259488;
constexpr size_t kDialRecordSize = 14;
constexpr size_t kDialTableEnd = kDialTableOffset + Hm2Gauges::kDialCount * kDialRecordSize;
// Path positions in the records count from the start of the program's data hunk.
constexpr size_t kPathBase = 85796;

constexpr int kStepX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kStepY[8] = {1, 1, 1, 0, 0, -1, -1, -1};

int RunLength(uint8_t b) {
  return (b & 0x1F) + 1;
}
int Direction(uint8_t b) {
  return b >> 5;
}

}  // namespace

bool Hm2Gauges::Load(const std::vector<uint8_t>& exe) {
  loaded = false;
  if (exe.size() < kDialTableEnd) return false;
  std::array<Dial, kDialCount> read;
  for (int i = 0; i < kDialCount; ++i) {
    const size_t at = kDialTableOffset + i * kDialRecordSize;
    Dial& d = read[i];
    d.pivotX = static_cast<int16_t>(ReadU16BEAt(exe, at));
    d.pivotY = static_cast<int16_t>(ReadU16BEAt(exe, at + 2));
    d.startDX = static_cast<int16_t>(ReadU16BEAt(exe, at + 4));
    d.startDY = static_cast<int16_t>(ReadU16BEAt(exe, at + 6));
    d.steps = ReadU16BEAt(exe, at + 8);
    if (d.steps == 0) return false;
    // A position near the top of the 32-bit range must not wrap around to a small offset.
    uint64_t pos = uint64_t{ReadU32BEAt(exe, at + 10)} + kPathBase;
    int covered = 0;
    while (covered < d.steps) {
      if (pos >= exe.size()) return false;
      const uint8_t b = exe[pos++];
      d.path.push_back(b);
      covered += RunLength(b);
    }
    // The last run may overshoot steps; such a table is refused, not trimmed.
    if (covered != d.steps) return false;
  }
  dials = std::move(read);
  loaded = true;
  return true;
}

Hm2Gauges::Tip Hm2Gauges::NeedleTip(int dial, int value) const {
  Tip tip;
  if (!loaded) return tip;
  const Dial& d = dials[Clamp(dial, 0, kDialCount - 1)];
  // Positions scale with the value, and the last is steps - 1: with 100 steps, 65 gives 50, and
  // 130 gives 100, capped to 99.
  int n = Clamp(value, 0, kFullScale) * d.steps / kFullScale;
  n = std::min(n, d.steps - 1);
  tip.pivotX = d.pivotX;
  tip.pivotY = d.pivotY;
  tip.x = d.pivotX + d.startDX;
  tip.y = d.pivotY - d.startDY;
  for (uint8_t b : d.path) {
    if (n <= 0) break;
    // A run longer than the steps still left is only partly taken.
    const int r = std::min(RunLength(b), n);
    tip.x += kStepX[Direction(b)] * r;
    tip.y += kStepY[Direction(b)] * r;
    n -= r;
  }
  return tip;
}

}  // namespace hmrace
