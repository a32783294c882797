#pragma once

#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/sfont.h"

// One or more lines of text in a bitmap font and a colour, as a picture a scene places and draws.
class Label : public Bitmap {
 public:
  Label() = default;
  ~Label() override = default;

  // font is not owned; color is 0xRRGGBB. Visible at (x, y).
  void Init(SFont_Font* font, int x, int y, int color);
  void SetPosition(int x, int y) override { Bitmap::SetPosition(x, y); }
  void SplitLines(const std::string& text);
  // A new picture of the text, one line per '\n' part: width pixels wide (each line centred in them
  // when center is set) or, with width below 1, as wide as the widest line plus 2. An empty text
  // still gets a picture one line high, so a label placed by its height keeps its place.
  void SetText(const std::string& text, bool center, int width);

  const std::vector<std::string>& GetLines() const { return lines_; }
  int GetLineHeight() const { return lineHeight_; }

 private:
  SFont_Font* font_ = nullptr;
  int color_ = 0xFFFFFF;
  int lineHeight_ = 0;
  std::vector<std::string> lines_;
};
