#pragma once

#include <cstdint>
#include <vector>

// The second game's HM2_end file: the sprite animation of its ending. 84 rectangles of the sprite
// sheet (6 bytes each: width, height, source x as a big-endian u16, source y, one unused byte), then
// 4-byte sprite records (rectangle, destination x, destination y, frame mark) closed by 0xFF. A mark
// of 0 continues the frame; any other value closes it, and 255 also switches to the alternative sheet.

constexpr int kHm2EndRectCount = 84;

struct Hm2EndRect {
  int width = 0;
  int height = 0;
  int sourceX = 0;
  int sourceY = 0;
};

struct Hm2EndSprite {
  int rect = 0;  // 0..83
  int x = 0;
  int y = 0;
};

struct Hm2EndFrame {
  std::vector<Hm2EndSprite> sprites;
  int mark = 0;  // 1..255
};

struct Hm2End {
  std::vector<Hm2EndRect> rects;
  std::vector<Hm2EndFrame> frames;
};

// Fills out from the file's bytes; false with out empty when the data is short, a record is cut off
// or names a rectangle past 83, the last frame is left open, no frame is closed, or no 0xFF ends it.
// Reads nothing past the data.
bool ParseHm2End(const std::vector<uint8_t>& bytes, Hm2End& out);
