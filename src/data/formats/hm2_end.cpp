/*
 * Splits the HM2_end bytes into the fixed block of sprite-sheet rectangles and a list of frames.
 * Each frame is a run of sprite records ended by a nonzero mark, and any structural error resets
 * the result through Fail.
 */
#include "data/formats/hm2_end.h"

#include <cstddef>
#include <utility>

namespace {

constexpr size_t kRectBytes = 6;
constexpr size_t kSpritesStart = kHm2EndRectCount * kRectBytes;
constexpr size_t kSpriteBytes = 4;
constexpr uint8_t kEndByte = 0xFF;

bool Fail(Hm2End& out) {
  out = Hm2End{};
  return false;
}

}  // namespace

bool ParseHm2End(const std::vector<uint8_t>& bytes, Hm2End& out) {
  out = Hm2End{};
  if (bytes.size() < kSpritesStart) return false;
  for (size_t i = 0; i < kHm2EndRectCount; ++i) {
    const uint8_t* r = &bytes[i * kRectBytes];
    out.rects.push_back(Hm2EndRect{r[0], r[1], r[2] << 8 | r[3], r[4]});
  }
  Hm2EndFrame open;
  size_t at = kSpritesStart;
  while (at < bytes.size() && bytes[at] != kEndByte) {
    if (bytes.size() - at < kSpriteBytes || bytes[at] >= kHm2EndRectCount) return Fail(out);
    open.sprites.push_back(Hm2EndSprite{bytes[at], bytes[at + 1], bytes[at + 2]});
    if (bytes[at + 3] != 0) {
      open.mark = bytes[at + 3];
      out.frames.push_back(std::move(open));
      open = Hm2EndFrame{};
    }
    at += kSpriteBytes;
  }
  // Stopping with at at the end means no 0xFF was met; bytes after the 0xFF are ignored.
  if (at >= bytes.size() || !open.sprites.empty() || out.frames.empty()) return Fail(out);
  return true;
}
