/*
 * Builds the status bar from two 320x10 bitmaps: an opaque bar and a transparent text layer tinted
 * with the text colour. An optional 320x200 layer carries words drawn over the picture. SetMessage
 * and SetText rebuild the text layer through Clear and Tint. SetMessage remembers the bankroll it
 * wrote, and Draw calls Refresh when the service's bankroll no longer matches. Screen texts are
 * queued with DrawTextOnScreen after a Clear and shown by DrawScreenLayer, which redraws the layer
 * only when the queue differs from what the layer already holds.
 */
#include "ui/hud.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/asset_manager.h"
#include "gfx/sfont.h"
#include "ui/ui_services.h"

namespace {

SDL_Color PaletteEntry(const std::vector<HmLibColor>& palette, int index, SDL_Color fallback) {
  // An index outside the palette gives the fallback, and so does every index while the palette is
  // still empty.
  if (index < 0 || index >= static_cast<int>(palette.size())) return fallback;
  const HmLibColor& c = palette[index];
  return {c.r, c.g, c.b, 255};
}

}  // namespace

std::vector<HmLibColor> UiStockPalette(int stockPalette) {
  AssetManager* assets = GetUiServices().assets;
  // With no asset manager yet the palette is empty, and the HUD falls back to a black bar with
  // white text.
  return assets ? assets->GetStockPalette(stockPalette) : std::vector<HmLibColor>{};
}

HUD::HUD(const std::vector<HmLibColor>& palette, int backgroundIndex, int textIndex) {
  Init(palette, backgroundIndex, textIndex);
}

HUD::HUD(int stockPalette, int backgroundIndex, int textIndex) {
  Init(UiStockPalette(stockPalette), backgroundIndex, textIndex);
}

HUD::~HUD() = default;

void HUD::Init(const std::vector<HmLibColor>& palette, int backgroundIndex, int textIndex) {
  barBitmap_ = std::make_unique<Bitmap>(320, 10, 32);
  barBitmap_->SetPosition(0, 190);
  barBitmap_->SetVisible(true);
  textBitmap_ = std::make_unique<Bitmap>(320, 10, 32);
  // The text layer sits one pixel lower than the bar, so text written at its y 0 starts one pixel
  // below the bar's top edge.
  textBitmap_->SetPosition(0, 191);
  textBitmap_->SetVisible(true);
  if (UiDosArt()) {
    // The DOS versions draw every status bar dark grey with light red text.
    backgroundColor_ = {85, 85, 85, 255};
    textColor_ = {255, 85, 85, 255};
  } else {
    backgroundColor_ = PaletteEntry(palette, backgroundIndex, {0, 0, 0, 255});
    textColor_ = PaletteEntry(palette, textIndex, {255, 255, 255, 255});
  }
}

void HUD::SetVisible(bool visible) {
  visible_ = visible;
  barBitmap_->SetVisible(visible);
  textBitmap_->SetVisible(visible);
}

void HUD::Draw() {
  if (!visible_) return;
  if (shownBankroll_ && *shownBankroll_ != UiBankroll()) Refresh();
  barBitmap_->Draw();
  textBitmap_->Draw();
}

void HUD::Clear() {
  // The text layer becomes fully transparent, and the bar is refilled opaque with its colour.
  if (SDL_Surface* t = textBitmap_->GetSurface())
    SDL_FillRect(t, nullptr, SDL_MapRGBA(t->format, 0, 0, 0, 0));
  if (SDL_Surface* b = barBitmap_->GetSurface()) {
    SDL_FillRect(b, nullptr,
                 SDL_MapRGBA(b->format, backgroundColor_.r, backgroundColor_.g, backgroundColor_.b, 255));
  }
  // The text layer's texture stays: what is on screen remains until the next write.
  barBitmap_->UpdateTexture();
  // Drops the queued screen texts; DrawScreenLayer then shows nothing until texts are queued
  // again.
  screenTextCount_ = 0;
}

void HUD::Tint() {
  if (SDL_Surface* t = textBitmap_->GetSurface())
    SDL_SetSurfaceColorMod(t, textColor_.r, textColor_.g, textColor_.b);
}

void HUD::SetMessage(const char* msg) {
  // A copy first: msg may be this bar's own message.
  const std::string text = msg ? msg : "";
  Clear();
  message_ = text;
  Tint();
  // Remembered so that Draw can see when the bankroll has moved and write the bar again.
  shownBankroll_ = UiBankroll();
  char bankroll[30];
  // 30 bytes hold the 11-character prefix plus any int, which takes at most 11 characters with its
  // sign.
  std::snprintf(bankroll, sizeof bankroll, "Bankroll: $%d", *shownBankroll_);
  SFont_Font* font = UiMainFont();
  SDL_Surface* s = textBitmap_->GetSurface();
  SFont_Write(s, font, 2, 0, bankroll);
  SFont_Write(s, font, 100, 0, message_.c_str());
  textBitmap_->UpdateTexture();
}

void HUD::SetText(const char* text) {
  const std::string copy = text ? text : "";
  Clear();
  // With no bankroll remembered, Draw never rewrites this text.
  shownBankroll_.reset();
  Tint();
  SFont_Write(textBitmap_->GetSurface(), UiMainFont(), 2, 0, copy.c_str());
  textBitmap_->UpdateTexture();
}

void HUD::DrawText(int x, int y, const char* text) {
  // Adds to whatever the layer holds, since Clear is not called here.
  Tint();
  SFont_Write(textBitmap_->GetSurface(), UiMainFont(), x, y, text);
  textBitmap_->UpdateTexture();
}

void HUD::DrawTextOnScreen(int x, int y, const char* text) {
  // The entries are kept across frames and written over, so a frame allocates nothing.
  if (screenTextCount_ == screenTexts_.size()) screenTexts_.emplace_back();
  ScreenText& t = screenTexts_[screenTextCount_++];
  t.x = x;
  t.y = y;
  // A null text queues an empty string.
  t.text.assign(text ? text : "");
}

void HUD::DrawScreenLayer() {
  if (!visible_ || screenTextCount_ == 0) return;
  // The race writes the same words every frame: the layer is drawn anew only when they change, and
  // only the box they stand in is copied.
  if (!std::equal(screenTexts_.begin(), screenTexts_.begin() + static_cast<std::ptrdiff_t>(screenTextCount_),
                  shownTexts_.begin(), shownTexts_.end()))
    RenderScreenLayer();
  // Only screenBox_ is copied, to the same place on the target.
  if (screenBitmap_ && !SDL_RectEmpty(&screenBox_)) screenBitmap_->DrawRegion(screenBox_, &screenBox_);
}

void HUD::RenderScreenLayer() {
  // The queued texts become the shown ones, which DrawScreenLayer compares against on later
  // frames.
  shownTexts_.assign(screenTexts_.begin(),
                     screenTexts_.begin() + static_cast<std::ptrdiff_t>(screenTextCount_));
  // The box stays empty if the surface or font is missing, so DrawScreenLayer copies nothing.
  screenBox_ = {0, 0, 0, 0};
  if (!screenBitmap_) screenBitmap_ = std::make_unique<Bitmap>(320, 200, 32);
  SDL_Surface* s = screenBitmap_->GetSurface();
  SFont_Font* font = UiMainFont();
  if (!s || !font) return;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SDL_SetSurfaceColorMod(s, textColor_.r, textColor_.g, textColor_.b);
  SDL_Rect box{0, 0, 0, 0};
  for (const ScreenText& t : shownTexts_) {
    SFont_Write(s, font, t.x, t.y, t.text.c_str());
    const SDL_Rect r{t.x, t.y, SFont_TextWidth(font, t.text.c_str()), SFont_TextHeight(font)};
    // The union with the empty starting box is just r; after that the box grows to cover every
    // text. For example, (10,20,50,8) and (100,20,30,8) give (10,20,120,8).
    SDL_UnionRect(&box, &r, &box);
  }
  const SDL_Rect screen{0, 0, s->w, s->h};
  // Clipped to the layer; text wholly off the layer leaves an empty box.
  if (!SDL_IntersectRect(&box, &screen, &screenBox_)) screenBox_ = {0, 0, 0, 0};
  screenBitmap_->UpdateTexture();
}

void HUD::Refresh() {
  // SetMessage copies its argument before Clear, so passing message_ itself works.
  SetMessage(message_.c_str());
}
