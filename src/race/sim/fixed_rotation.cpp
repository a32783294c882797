/*
 * Keeps one shared 91-byte quarter-wave sine table and builds integer rotation on it. The table is
 * either copied from the executable image by LoadSineTable or computed on first use, and
 * gSineFilled records that one is in place. SineTable and Sin8 call EnsureSineTable before
 * indexing, so ResetSineTable only makes the next load or use refill the table. Sin8 folds an
 * angle into 0..90 for the lookup, RotationFrame caches sine and cosine from it, and RotatePoint
 * and RotatedBounds work in those 8.8 values; ScanConvertQuad fills a four-corner polygon without
 * the table.
 */
#include "race/sim/fixed_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hmrace {
namespace {

// The second game's executable keeps the table at this file offset.
constexpr size_t kSineTableOffset = 261208;

uint8_t gSine[kSineEntries] = {};
bool gSineFilled = false;

}  // namespace

std::vector<uint8_t> ComputedSineTable() {
  const double pi = std::acos(-1.0);
  std::vector<uint8_t> table(kSineEntries);
  // Rounds half up and caps at 255 so each value fits a byte: i = 30 gives 0.5 + 128 = 128.5,
  // stored as 128, and i = 90 gives 256.5, capped to 255.
  for (int i = 0; i < kSineEntries; ++i)
    table[static_cast<size_t>(i)] =
        static_cast<uint8_t>(std::min(255.0, 0.5 + 256.0 * std::sin(pi * i / 180.0)));
  return table;
}

void EnsureSineTable() {
  if (gSineFilled) return;
  const std::vector<uint8_t> table = ComputedSineTable();
  std::copy(table.begin(), table.end(), gSine);
  gSineFilled = true;
}

bool LoadSineTable(const std::vector<uint8_t>& exe) {
  // The image must hold kSineEntries bytes from the offset; the shape checks then reject bytes
  // that are not a rising quarter wave, and the computed table is used instead.
  bool plausible = exe.size() > kSineTableOffset + kSineEntries - 1;
  if (plausible) {
    const uint8_t* t = exe.data() + kSineTableOffset;
    plausible = t[0] == 0 && t[kSineEntries - 1] >= 250 && std::is_sorted(t, t + kSineEntries);
  }
  if (!plausible) {
    EnsureSineTable();
    return false;
  }
  std::copy_n(exe.data() + kSineTableOffset, kSineEntries, gSine);
  gSineFilled = true;
  return true;
}

void ResetSineTable() {
  gSineFilled = false;
}

const uint8_t* SineTable() {
  EnsureSineTable();
  return gSine;
}

int Sin8(int a) {
  EnsureSineTable();
  // Only one correction is made: -400 becomes -40 and 450 becomes 90, but 800 stays at 440 and
  // reaches the last branch, giving 0. The sign is then split off and each quadrant mirrored onto
  // 0..90, so 200 reads entry 20 negated and -100 reads entry 80 negated.
  if (a < -360) {
    a += 360;
  } else if (a > 360) {
    a -= 360;
  }
  bool negative = a < 0;
  if (negative) a = -a;
  int index;
  if (a < 90) {
    index = a;
  } else if (a < 180) {
    index = 180 - a;
  } else if (a < 270) {
    index = a - 180;
    negative = !negative;
  } else if (a < 360) {
    index = 360 - a;
    negative = !negative;
  } else {
    return 0;
  }
  return negative ? -gSine[index] : gSine[index];
}

int AddHeading(int a, int b) {
  int s = a + b;
  if (s >= 360) s -= 360;
  if (s < -359) s += 360;
  return s;
}

// The cosine is the sine 90 degrees on: 300 degrees gives Sin8(390), wrapped to 30, which is half
// of full scale.
RotationFrame::RotationFrame(int x, int y, int degrees)
    : originX(x), originY(y), sin(Sin8(degrees)), cos(Sin8(degrees + 90)) {}

void RotatePoint(const RotationFrame& f, int x, int y, int& outX, int& outY) {
  // Wide products: the same results as the original's 32-bit ones for every value it could see,
  // and no overflow for the rest.
  const int64_t dx = int64_t{x} - f.originX;
  const int64_t dy = int64_t{y} - f.originY;
  // The shift divides by 256, rounding toward minus infinity, while full scale is 255, so rotating
  // (0, 10) by 90 degrees about the origin gives x = 2550 >> 8 = 9, not 10.
  outX = static_cast<int>(f.originX + ((dy * f.sin + dx * f.cos) >> 8));
  outY = static_cast<int>(f.originY + ((dy * f.cos - dx * f.sin) >> 8));
}

int ScanConvertQuad(const Quad& q, int yFrom, int yTo, int width, Span* spans, int maxSpans) {
  if (spans == nullptr || maxSpans < 1 || width < 1) return 0;
  // Only rows inside both the quad and yFrom..yTo are visited. Each row keeps the leftmost and
  // rightmost crossing of its sloped edges, so it yields at most one span, and rows with no
  // crossing or clipped away yield none.
  const int64_t yMin = std::max(*std::min_element(q.y, q.y + 4), yFrom);
  const int64_t yMax = std::min(*std::max_element(q.y, q.y + 4), yTo);
  int count = 0;
  for (int64_t y = yMin; y <= yMax && count < maxSpans; ++y) {
    bool crossed = false;
    int64_t lo = 0;
    int64_t hi = 0;
    for (int k = 0; k < 4; ++k) {
      const int64_t x1 = q.x[k], y1 = q.y[k];
      const int64_t x2 = q.x[(k + 1) % 4], y2 = q.y[(k + 1) % 4];
      if (y1 == y2 || y < std::min(y1, y2) || y > std::max(y1, y2)) continue;
      // Integer division truncates toward zero: the edge (0, 0)-(10, 4) crosses row 2 at 0 + 10 *
      // 2 / 4 = 5.
      const int64_t x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
      lo = crossed ? std::min(lo, x) : x;
      hi = crossed ? std::max(hi, x) : x;
      crossed = true;
    }
    if (!crossed) continue;
    const int64_t left = std::max<int64_t>(lo, 0);
    const int64_t right = std::min<int64_t>(hi, width - 1);
    if (left <= right)
      spans[count++] = Span{static_cast<int32_t>(y), static_cast<int32_t>(left), static_cast<int32_t>(right)};
  }
  return count;
}

void RotatedBounds(int w, int h, int degrees, int anchorX, int8_t& outX, int8_t& outY) {
  const RotationFrame f(0, 0, degrees);
  int p0x, p0y, p1x, p1y, p2x, p2y, ax, ay;
  RotatePoint(f, 0, h - 1, p0x, p0y);
  RotatePoint(f, w - 1, h - 1, p1x, p1y);
  RotatePoint(f, w - 1, 0, p2x, p2y);
  RotatePoint(f, anchorX, h - 1, ax, ay);
  // The fourth corner is the origin itself. outX is the anchor's offset from the smallest rotated
  // x, and outY is minY plus this height, less the anchor's y.
  const int height = std::max(std::abs(p2y - p0y), std::abs(p1y)) + 1;
  const int minX = std::min({0, p0x, p1x, p2x});
  const int minY = std::min({0, p0y, p1y, p2y});
  outX = static_cast<int8_t>(ax - minX);
  outY = static_cast<int8_t>(minY + height - ay);
}

}  // namespace hmrace
