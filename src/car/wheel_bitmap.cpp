/*
 * Draws one car's wheel animation, either from a copied strip whose grid cells are the frames or
 * from a list of separate pictures. SetStrip or SetFrames picks the mode and resets to frame 0,
 * SetFrame wraps the index, and DrawAt draws the picture the mode points at.
 */
#include "car/wheel_bitmap.h"

#include <algorithm>
#include <utility>

void WheelBitmap::SetStrip(const AnimatedBitmap* strip, int w, int h) {
  if (!strip) return;
  AnimatedBitmap::operator=(*strip);
  singleStrip_ = true;
  frames_.clear();
  frameCount_ = std::max(1, strip->GetGridRows() * strip->GetGridColumns());
  frameWidth_ = w;
  frameHeight_ = h;
  SetVisible(true);
  SetSize(w, h);
  SetFrame(0);
}

void WheelBitmap::SetFrames(std::vector<Bitmap*> frames) {
  singleStrip_ = false;
  frames_ = std::move(frames);
  frameCount_ = static_cast<int>(frames_.size());
  frameWidth_ = 0;
  frameHeight_ = 0;
  for (Bitmap* frame : frames_) {
    // Null pictures still count as frames; they add no size and DrawAt skips them.
    if (!frame) continue;
    frame->SetVisible(true);
    frameWidth_ = std::max(frameWidth_, frame->GetRect().w);
    frameHeight_ = std::max(frameHeight_, frame->GetRect().h);
  }
  SetFrame(0);
}

void WheelBitmap::SetFrame(int i) {
  if (frameCount_ < 1) return;
  // The double modulo keeps negatives in range: i = -1 with 4 frames gives -1, then 3.
  current_ = ((i % frameCount_) + frameCount_) % frameCount_;
  if (singleStrip_) SelectCellIndex(current_);
}

void WheelBitmap::DrawAt(int x, int y) {
  if (frameCount_ < 1) return;
  if (singleStrip_) {
    SetPosition(x, y);
    Draw();
    return;
  }
  if (current_ >= static_cast<int>(frames_.size())) return;
  // The frame pictures belong to the asset manager's cache; every user places them before drawing.
  if (Bitmap* frame = frames_[static_cast<size_t>(current_)]) {
    frame->SetPosition(x, y);
    frame->Draw();
  }
}
