/*
 * Draws the pause overlay: a translucent black wash over the frame, then a banner built once from
 * the main font. The banner is cached in gBanner until ReleasePauseBanner drops it.
 * MakePauseBanner composes the banner surface, with "PAUSED" centred on the first line and a
 * second line that places the Start button picture between two pieces of text.
 */
#include "ui/pause_banner.h"

#include <algorithm>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "ui/control_icons.h"
#include "ui/ui_services.h"

namespace {

std::unique_ptr<Bitmap> gBanner;

// The controller's menu (Start) button, light pixels white and dark pixels black.
SDL_Surface* StartButtonIcon() {
  return MakeIconStrip({icons::PadCell(14)}, 0xffffffff, 0xff000000);
}

}  // namespace

SDL_Surface* MakePauseBanner(SFont_Font* font) {
  if (!font) return nullptr;
  const int lineH = SFont_TextHeight(font);
  SDL_Surface* icon = StartButtonIcon();
  const int iconW = icon ? icon->w : 0;
  const int iconH = icon ? icon->h : 0;
  // The second line is as tall as the taller of the text and the icon.
  const int rowH = std::max(lineH, iconH);
  const char* kBefore = "Press P or ";
  const char* kAfter = " to unpause";
  const int beforeW = SFont_TextWidth(font, kBefore);
  const int total = beforeW + iconW + SFont_TextWidth(font, kAfter);
  // Example: lineH 10 and a 14-pixel icon give rowH 14 and a 30-pixel surface, with the second
  // line's text at y 10+2+6 = 18 and the icon at y 16.
  SDL_Surface* s = SDL_CreateRGBSurface(0, 320, rowH + lineH + 6, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  if (!s) {
    // The icon is freed on every path, this early return included.
    SDL_FreeSurface(icon);
    return nullptr;
  }
  // Cleared to fully transparent so only the text and the icon show.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SFont_Write(s, font, (320 - SFont_TextWidth(font, "PAUSED")) / 2, 0, "PAUSED");
  const int y2 = lineH + (rowH - lineH) / 2 + 6;
  const int x = (320 - total) / 2;
  SFont_Write(s, font, x, y2, kBefore);
  if (icon) {
    // With no blending, the icon's pixels, alpha included, are copied as they are instead of being
    // mixed with the transparent background.
    SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_NONE);
    SDL_Rect to{x + beforeW, lineH + 6 + (rowH - iconH) / 2, iconW, iconH};
    SDL_BlitSurface(icon, nullptr, s, &to);
    SDL_FreeSurface(icon);
  }
  SFont_Write(s, font, x + beforeW + iconW, y2, kAfter);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

void DrawPauseBanner() {
  if (!gRenderer) return;
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 160);
  SDL_Rect all{0, 0, 320, 200};
  SDL_RenderFillRect(gRenderer, &all);
  // Restores blend mode none for whatever draws next.
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  if (!gBanner) {
    SFont_Font* font = UiMainFont();
    if (!font) return;
    SDL_Surface* s = MakePauseBanner(font);
    // Tried again next frame.
    if (!s) return;
    auto banner = std::make_unique<Bitmap>();
    banner->LoadFromSurface(s);
    // Centred vertically; x is 0 because the surface is full width.
    banner->SetPosition(0, (200 - s->h) / 2);
    banner->SetVisible(true);
    SDL_FreeSurface(s);
    gBanner = std::move(banner);
  }
  gBanner->Draw();
}

void ReleasePauseBanner() {
  gBanner.reset();
}
