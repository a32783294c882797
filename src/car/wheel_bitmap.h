#pragma once

#include <vector>

#include "gfx/animated_bitmap.h"
#include "gfx/bitmap.h"

// The wheel frames of one car, drawn once for each wheel. Either one strip picture whose grid cells are
// the frames (held in the base), or separate frame pictures that the asset manager owns.
class WheelBitmap : public AnimatedBitmap {
 public:
  WheelBitmap() = default;
  // Frees the frame list, not the pictures.
  ~WheelBitmap() override = default;

  // The base becomes a copy of the strip; frames are its grid cells (at least one), shown at w x h.
  void SetStrip(const AnimatedBitmap* strip, int w, int h);
  // Frame pictures (not owned); the frame size is the largest destination size among them.
  void SetFrames(std::vector<Bitmap*> frames);
  // Any i: it wraps, so -1 is the last frame. Nothing without frames.
  void SetFrame(int i);
  void NextFrame() { SetFrame(current_ + 1); }
  void PrevFrame() { SetFrame(current_ - 1); }
  // The current frame with its top-left corner at (x, y); nothing without frames.
  void DrawAt(int x, int y);

  bool HasFrames() const { return frameCount_ > 0; }
  int GetFrameCount() const { return frameCount_; }
  int GetCurrentFrame() const { return current_; }
  int GetFrameWidth() const { return frameWidth_; }
  int GetFrameHeight() const { return frameHeight_; }
  bool IsStrip() const { return singleStrip_; }

 private:
  std::vector<Bitmap*> frames_;
  bool singleStrip_ = false;
  int frameCount_ = 0;
  int current_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
};
