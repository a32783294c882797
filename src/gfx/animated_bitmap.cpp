/*
 * Frame stepping and grid-cell selection for a sprite bitmap. Every mode fills frames_ with source
 * rectangles on the inherited surface and sets currentFrame_, and Draw copies that rectangle to
 * rect_. SetFramesFromGrid and SetAnimation restart at frame 0 and also set the inherited source
 * rectangle, after which Update advances currentFrame_ by elapsed time while playing. SelectCell
 * replaces the whole frame list with the one chosen cell, so grid selection and animation share
 * frames_ and the last call wins.
 */
#include "gfx/animated_bitmap.h"

#include "data/formats/sprite_animation_info.h"
#include "gfx/sdl_globals.h"

// The copy constructor brings b's picture, visibility and rects along. Position and size are then
// taken from r, and the bitmap is shown even if b was hidden.
AnimatedBitmap::AnimatedBitmap(const Bitmap& b, const SDL_Rect& r) : Bitmap(b) {
  SetPosition(r.x, r.y);
  SetSize(r.w, r.h);
  SetVisible(true);
}

void AnimatedBitmap::Draw() {
  if (!visible_ || !texture_ || !gRenderer) return;
  // frameCount_ and frames_.size() can differ: the count starts at 1 with an empty list, and
  // SetFrames keeps the current index. Both are checked before indexing.
  if (frameCount_ <= 0 || currentFrame_ < 0 || currentFrame_ >= static_cast<int>(frames_.size())) return;
  SDL_RenderCopy(gRenderer, texture_, &frames_[currentFrame_], &rect_);
}

void AnimatedBitmap::SetFrame(int i) {
  if (i >= 0 && i < frameCount_) currentFrame_ = i;
}

void AnimatedBitmap::SetFrames(const std::vector<SDL_Rect>& frames) {
  frames_ = frames;
  frameCount_ = static_cast<int>(frames_.size());
}

void AnimatedBitmap::SetFramesFromGrid(int frameW, int frameH, int columns, int rows) {
  frames_.clear();
  // A non-positive dimension gives count 0, and the loops then add nothing. Example: 4 columns and
  // 2 rows of 16x16 give 8 frames, with frame 5 at {16, 16, 16, 16}.
  frameCount_ = columns > 0 && rows > 0 ? columns * rows : 0;
  currentFrame_ = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      frames_.push_back({column * frameW, row * frameH, frameW, frameH});
    }
  }
  if (frameCount_ > 0) SetSourceRect(frames_[0]);
}

void AnimatedBitmap::SetAnimation(const SpriteAnimationInfo* info) {
  if (!info) return;
  frames_.clear();
  for (uint8_t i = 0; i < info->frameCount; ++i) {
    const SpriteAnimationFrame& f = info->frames[i];
    frames_.push_back({f.x, f.y, f.w, f.h});
  }
  frameCount_ = info->frameCount;
  loop_ = info->loop != 0;
  currentFrame_ = 0;
  // frameTimeMs 100 gives 0.1 seconds per frame.
  frameTime_ = static_cast<float>(info->frameTimeMs) / 1000.0f;
  if (frameCount_ > 0) SetSourceRect(frames_[0]);
}

void AnimatedBitmap::Update(float dt) {
  // A single frame never advances. A run that has stopped stays put until Play sets playing_
  // again.
  if (!playing_ || frameCount_ < 2) return;
  elapsed_ += dt;
  if (elapsed_ < frameTime_) return;
  // The excess is dropped: a long frame advances the animation by one step only.
  elapsed_ = 0.0f;
  ++currentFrame_;
  if (currentFrame_ >= frameCount_) {
    if (loop_) {
      currentFrame_ = 0;
    } else {
      // A non-looping run holds its last frame and clears playing_, so IsPlaying reports false
      // from then on.
      currentFrame_ = frameCount_ - 1;
      playing_ = false;
    }
  }
}

void AnimatedBitmap::SetGrid(int rows, int columns) {
  gridRows_ = rows;
  gridColumns_ = columns;
  cellRow_ = 0;
  cellColumn_ = 0;
}

void AnimatedBitmap::SelectCell(int row, int column) {
  if (gridRows_ < 1 || gridColumns_ < 1 || !surface_) return;
  cellRow_ = row;
  cellColumn_ = column;
  // Cells split the surface evenly and integer division drops leftover pixels. A 100-pixel-wide
  // surface in 3 columns gives 33-pixel cells, with column 2 starting at x 66.
  const int cellW = surface_->w / gridColumns_;
  const int cellH = surface_->h / gridRows_;
  frames_ = {{column * cellW, row * cellH, cellW, cellH}};
  frameCount_ = 1;
  currentFrame_ = 0;
  // The draw size follows the cell, so a bitmap shown at another size goes back to the cell size.
  SetSize(cellW, cellH);
}

void AnimatedBitmap::SelectCellIndex(int i) {
  if (gridColumns_ < 1) return;
  // Index in row order: with 4 columns, index 6 is row 1, column 2.
  SelectCell(i / gridColumns_, i % gridColumns_);
}

void AnimatedBitmap::NextCell() {
  if (gridRows_ < 1 || gridColumns_ < 1) return;
  if (cellColumn_ + 1 >= gridColumns_) {
    cellColumn_ = 0;
    // Past the last column the row advances, and past the last row it wraps to (0, 0).
    // PreviousCell mirrors this.
    cellRow_ = cellRow_ + 1 >= gridRows_ ? 0 : cellRow_ + 1;
  } else {
    ++cellColumn_;
  }
  SelectCell(cellRow_, cellColumn_);
}

void AnimatedBitmap::PreviousCell() {
  if (gridRows_ < 1 || gridColumns_ < 1) return;
  if (cellColumn_ > 0) {
    --cellColumn_;
  } else {
    cellColumn_ = gridColumns_ - 1;
    cellRow_ = cellRow_ > 0 ? cellRow_ - 1 : gridRows_ - 1;
  }
  SelectCell(cellRow_, cellColumn_);
}

SDL_Rect AnimatedBitmap::GetCurrentFrameRect() const {
  if (frames_.empty() || currentFrame_ < 0 || currentFrame_ >= static_cast<int>(frames_.size())) {
    return {0, 0, 0, 0};
  }
  return frames_[currentFrame_];
}
