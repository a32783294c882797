#pragma once

#include <cstdint>

// Animation record of a game sprite as the race scenery keeps it: how many frames, how long each
// stays, whether it starts again, and where each frame lies in the sprite's picture.
struct SpriteAnimationFrame {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t w = 0;
  uint16_t h = 0;
};

struct SpriteAnimationInfo {
  // The count is a byte in the game's data, so a record never holds more frames than this.
  static constexpr int kMaxFrames = 255;

  uint8_t frameCount = 0;
  uint16_t frameTimeMs = 0;
  uint8_t loop = 0;  // non-zero: start again after the last frame
  SpriteAnimationFrame frames[kMaxFrames] = {};
};
