#include "ui/bubble.h"

#include <algorithm>
#include <vector>

#include "data/asset_manager.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/ui_services.h"

namespace {

constexpr uint64_t kShowMs = 5000;
constexpr int kLineStep = 9;
constexpr int kTopMargin = 6;
constexpr int kScreenWidth = 320;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      if (start < text.size() || lines.empty()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

}  // namespace

Bubble::Bubble(const std::string& text, int style, bool visible) : visible_(visible) {
  SetStyle(style);
  RenderText(text);
  if (visible) shownAtMs_ = UiGameTicks();
}

Bubble::~Bubble() {
  if (textTexture_) SDL_DestroyTexture(textTexture_);
  if (textSurface_) SDL_FreeSurface(textSurface_);
}

void Bubble::SetStyle(int style) {
  style_ = style;
  int picture = 1;
  balloonPos_ = {80, 30};
  if (style == 1) {
    picture = 0;
    balloonPos_ = {72, 30};
  } else if (style == 2) {
    picture = 2;
    balloonPos_ = {80, 20};
  }
  Asset key;
  key.kind = 0;
  key.source = 1;
  key.id = picture;
  key.game = 0;
  // A missing balloon picture leaves the text alone at the balloon's place.
  AssetManager* assets = GetUiServices().assets;
  balloon_ = assets ? assets->GetBitmap(key) : nullptr;
  if (balloon_) {
    balloon_->SetVisible(true);
    balloon_->SetPosition(balloonPos_.x, balloonPos_.y);
  }
}

void Bubble::RenderText(const std::string& text) {
  SFont_Font* font = UiMainFont();
  const std::vector<std::string> lines = SplitLines(text);
  const int balloonW = balloon_ ? balloon_->GetRect().w : 0;
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, SFont_TextWidth(font, line.c_str()));
  widest += 2;
  const int blockW = std::max(balloonW, widest);
  const int shift = (blockW - balloonW) / 2;
  const int blockH = kLineStep * static_cast<int>(lines.size()) + kTopMargin;
  if (textTexture_) SDL_DestroyTexture(textTexture_);
  textTexture_ = nullptr;
  if (textSurface_) SDL_FreeSurface(textSurface_);
  textSurface_ = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!textSurface_) return;
  SDL_FillRect(textSurface_, nullptr, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int x = (balloonW - SFont_TextWidth(font, lines[i].c_str())) / 2 + shift;
    SFont_Write(textSurface_, font, x, kTopMargin + kLineStep * static_cast<int>(i), lines[i].c_str());
  }
  if (gRenderer) textTexture_ = SDL_CreateTextureFromSurface(gRenderer, textSurface_);
  // Black text whatever the font's colours.
  if (textTexture_) SDL_SetTextureColorMod(textTexture_, 0, 0, 0);
  // Centred on the balloon, but kept on the screen: a text wider than the balloon by more than twice
  // the balloon's x would start left of it. The balloons are the first game's pictures, so the second
  // game's Amiga version without the first game's files has none and shows the bare text.
  textRect_ = {std::max(0, std::min(balloonPos_.x - shift, kScreenWidth - blockW)), balloonPos_.y, blockW,
               blockH};
}

void Bubble::SetVisible(bool visible) {
  if (!visible_ && visible) shownAtMs_ = UiGameTicks();
  visible_ = visible;
}

void Bubble::Draw() {
  const uint64_t now = UiGameTicks();
  if (visible_ && now >= shownAtMs_ && now - shownAtMs_ > kShowMs) SetVisible(false);
  if (!visible_) return;
  if (balloon_) {
    balloon_->Draw();
  } else if (gRenderer) {
    // Black text needs the balloon's white under it to be read on any picture.
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(gRenderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(gRenderer, 255, 255, 255, 255);
    SDL_RenderFillRect(gRenderer, &textRect_);
    SDL_SetRenderDrawColor(gRenderer, r, g, b, a);
  }
  if (textTexture_ && gRenderer) SDL_RenderCopy(gRenderer, textTexture_, nullptr, &textRect_);
}
