#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/sfont.h"

// Translucent panel of text lines in the top-right corner of a scene in debug mode. It is rebuilt
// only when its lines changed, and keeps its width while the lines change slightly.
class DebugOverlay : public Bitmap {
 public:
  // Draws on renderer; null means the program's renderer.
  DebugOverlay(SDL_Renderer* renderer, SFont_Font* font);
  ~DebugOverlay() override = default;

  void Clear();
  void AddLine(const std::string& line);
  void Rebuild();
  // Nothing without lines; rebuilds when the lines changed.
  void Draw() override;

  bool IsDirty() const { return dirty_; }

 private:
  SDL_Renderer* Target() const;

  SDL_Renderer* renderer_;
  SFont_Font* font_;
  std::vector<std::string> lines_;
  int margin_ = 5;
  bool dirty_ = true;
  SDL_Color background_{0, 0, 0, 150};
  int minimumWidth_ = 200;
  int currentWidth_ = 200;
};
