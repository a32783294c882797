#pragma once

#include <SDL.h>

#include <vector>

#include "gfx/bitmap.h"

struct SpriteAnimationInfo;

// A bitmap whose texture is a strip or sheet of frames: it draws one frame rectangle at a time and
// steps through them by elapsed time, or shows one cell of a grid. Stopped after construction.
class AnimatedBitmap : public Bitmap {
 public:
  AnimatedBitmap() = default;
  // A copy of b shown at r.
  AnimatedBitmap(const Bitmap& b, const SDL_Rect& r);
  ~AnimatedBitmap() override = default;

  // Draws the frame rectangle at the current frame; nothing when that frame does not exist.
  void Draw() override;
  void SetVisible(bool visible) override { Bitmap::SetVisible(visible); }
  void SetSize(int w, int h) override { Bitmap::SetSize(w, h); }
  void SetPosition(int x, int y) override { Bitmap::SetPosition(x, y); }
  bool IsVisible() const override { return Bitmap::IsVisible(); }

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  void SetLoop(bool loop) { loop_ = loop; }
  void SetFrameTime(float seconds) { frameTime_ = seconds; }
  // Ignored outside 0 .. frame count - 1.
  void SetFrame(int i);
  int GetCurrentFrame() const { return currentFrame_; }
  int GetFrameCount() const { return frameCount_; }
  // Frames and count from the list; the current frame is kept.
  void SetFrames(const std::vector<SDL_Rect>& frames);
  // columns x rows cells of frameW x frameH, row by row; shows the first.
  void SetFramesFromGrid(int frameW, int frameH, int columns, int rows);
  // Frames, count, loop flag and frame time of a game sprite's record; shows the first frame.
  // Whether it plays is left as it was. NULL is ignored.
  void SetAnimation(const SpriteAnimationInfo* info);
  // Advances at most one frame per call once dt seconds add up to the frame time.
  void Update(float dt);

  // Grid of equal cells over the whole surface; selects cell (0, 0) lazily (frames unchanged).
  void SetGrid(int rows, int columns);
  void SelectCell(int row, int column);
  void SelectCellIndex(int i);
  // Step the selected cell in row order, wrapping around.
  void NextCell();
  void PreviousCell();
  int GetGridRows() const { return gridRows_; }
  int GetGridColumns() const { return gridColumns_; }
  int GetCellRow() const { return cellRow_; }
  int GetCellColumn() const { return cellColumn_; }
  // {0, 0, 0, 0} when there are no frames.
  SDL_Rect GetCurrentFrameRect() const;

 private:
  int frameCount_ = 1;
  int currentFrame_ = 0;
  float frameTime_ = 0.0f;
  float elapsed_ = 0.0f;
  bool loop_ = true;
  bool playing_ = false;
  std::vector<SDL_Rect> frames_;
  int gridRows_ = 0;
  int gridColumns_ = 0;
  int cellRow_ = 0;
  int cellColumn_ = 0;
};
