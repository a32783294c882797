#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/drawable.h"
#include "gfx/lib_color.h"

// The status bar: a 320x10 bar at y 190 with the bankroll and a message in the game's main font.
// Hidden until SetVisible(true). After SetMessage it rewrites itself when the bankroll changes.
class HUD : public IDrawable {
 public:
  // Colours from the palette entries (an index outside the palette keeps a black bar or white
  // text); with the DOS pictures dark grey and light red whatever the palette.
  HUD(const std::vector<HmLibColor>& palette, int backgroundIndex, int textIndex);
  // The same with one of the game's stock palettes.
  HUD(int stockPalette, int backgroundIndex, int textIndex);
  ~HUD() override;
  HUD(const HUD&) = delete;
  HUD& operator=(const HUD&) = delete;

  void Draw() override;
  void SetVisible(bool visible) override;
  bool IsVisible() const { return visible_; }
  // "Bankroll: $<n>" at x 2 and msg at x 100.
  void SetMessage(const char* msg);
  // text at x 2, no bankroll.
  void SetText(const char* text);
  // Writes text at (x, y) of the text layer without clearing it.
  void DrawText(int x, int y, const char* text);
  // Text at (x, y) of the 320x200 screen, in the bar's font and colour, on a layer of its own for
  // words that stand over the picture above the bar; DrawScreenLayer writes and shows it.
  void DrawTextOnScreen(int x, int y, const char* text);
  // The screen layer on the current render target, when visible and written since the last Clear.
  void DrawScreenLayer();
  // Blanks the bar, its text layer and the screen layer; the bar's text on screen stays until the
  // next write.
  void Clear();
  // SetMessage with the last message.
  void Refresh();

  SDL_Color GetBackgroundColor() const { return backgroundColor_; }
  SDL_Color GetTextColor() const { return textColor_; }
  const std::string& GetMessage() const { return message_; }

 private:
  void Init(const std::vector<HmLibColor>& palette, int backgroundIndex, int textIndex);
  void Tint();

  bool visible_ = false;
  SDL_Color backgroundColor_{0, 0, 0, 255};
  SDL_Color textColor_{255, 255, 255, 255};
  std::string message_;
  std::optional<int> shownBankroll_;
  std::unique_ptr<Bitmap> barBitmap_;
  std::unique_ptr<Bitmap> textBitmap_;
  struct ScreenText {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const ScreenText& o) const { return x == o.x && y == o.y && text == o.text; }
    bool operator!=(const ScreenText& o) const { return !(*this == o); }
  };
  void RenderScreenLayer();

  // The first screenTextCount_ entries are written over the picture since the last Clear; then what
  // the layer's picture holds now (made at the first such write: most bars never have one) and the
  // box it stands in.
  std::vector<ScreenText> screenTexts_;
  size_t screenTextCount_ = 0;
  std::vector<ScreenText> shownTexts_;
  std::unique_ptr<Bitmap> screenBitmap_;
  SDL_Rect screenBox_{0, 0, 0, 0};
};

// The game's stock palette of that number; empty before the game is loaded.
std::vector<HmLibColor> UiStockPalette(int stockPalette);
