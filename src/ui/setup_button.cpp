/*
 * Draws a framed button on the renderer and tracks a left-button press on it. The label is
 * rendered once, on the first Draw, into a texture the size of the button and is reused after
 * that. HandleEvent sets pressed_ on a press inside the button, and Draw shows that state with a
 * grey fill.
 */
#include "ui/setup_button.h"

#include "ui/setup_font.h"

namespace {

void Fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(r, &rect);
}

}  // namespace

SetupButton::~SetupButton() {
  if (label_) SDL_DestroyTexture(label_);
}

void SetupButton::HandleEvent(const SDL_Event& e) {
  if (!config_.onClick) return;
  // A press starts only inside the rect; pressed_ is what lets the matching release count.
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    const SDL_Point p{e.button.x, e.button.y};
    if (SDL_PointInRect(&p, &config_.rect)) pressed_ = true;
  } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && pressed_) {
    // Any left release ends the press, but only a release inside the rect runs the action.
    pressed_ = false;
    const SDL_Point p{e.button.x, e.button.y};
    if (SDL_PointInRect(&p, &config_.rect)) config_.onClick();
  }
}

void SetupButton::Click() {
  if (config_.onClick) config_.onClick();
}

void SetupButton::MakeLabel(SDL_Renderer* renderer) {
  const SDL_Rect& r = config_.rect;
  // Without a font or with an empty rect, no texture is made and Draw tries again next frame.
  if (!config_.font || r.w <= 0 || r.h <= 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  // Centres the text, e.g. a rect 90 wide and a text 50 wide give x = 20.
  const int x = (r.w - config_.font->TextWidth(config_.label)) / 2;
  const int y = (r.h - config_.font->TextHeight()) / 2;
  config_.font->Write(s, x, y, config_.label);
  label_ = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (!label_) return;
  SDL_SetTextureBlendMode(label_, SDL_BLENDMODE_BLEND);
  // The font writes white glyphs, so the colour mod turns them into textColor.
  SDL_SetTextureColorMod(label_, config_.textColor.r, config_.textColor.g, config_.textColor.b);
}

void SetupButton::Draw(SDL_Renderer* renderer) {
  const SDL_Rect& r = config_.rect;
  // The outline lies one pixel inside the edge, with the fill colour around and inside it.
  Fill(renderer, r, config_.fillColor);
  SDL_SetRenderDrawColor(renderer, config_.outlineColor.r, config_.outlineColor.g, config_.outlineColor.b,
                         255);
  const SDL_Rect outline{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  SDL_RenderDrawRect(renderer, &outline);
  // The grey fill sits inside the outline and under the label.
  if (pressed_) Fill(renderer, SDL_Rect{r.x + 2, r.y + 2, r.w - 4, r.h - 4}, SDL_Color{177, 177, 177, 255});
  // The texture is built here because only Draw has the renderer.
  if (!label_) MakeLabel(renderer);
  // The texture matches the rect's size, so it is copied unscaled.
  if (label_) SDL_RenderCopy(renderer, label_, nullptr, &r);
}
