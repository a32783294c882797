/*
 * Implements the push button. Rebuild turns the config and the pressed state into up to three
 * drawables: the frame, an inset grey pressed face, and the content. The content is the image, a
 * crop of it, or the label written into a surface the size of the button. Draw paints them in that
 * order. HandleEvent and Click set pressed_, rebuild, and run a copy of onClick. An invisible
 * button builds no pictures and only catches clicks.
 */
#include "ui/button.h"

#include "gfx/sfont.h"
#include "ui/game_palette_color.h"
#include "ui/ui_services.h"

namespace {

// A fully transparent colour never counts as grey, even with 144 in all three channels.
bool IsGrey(SDL_Color c) {
  return c.a != 0 && c.r == 144 && c.g == 144 && c.b == 144;
}

// Half-open: a 10-wide rect at x=5 takes x from 5 to 14.
bool Inside(const SDL_Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

Button::Button(const ButtonConfig& cfg) : config(cfg) {
  Rebuild();
}

Button::~Button() = default;
Button::Button(Button&&) noexcept = default;
Button& Button::operator=(Button&&) noexcept = default;

void Button::Rebuild() {
  // A pure click area has no picture at all.
  if (config.invisible) return;
  SDL_Color fill = config.fillColor;
  // A default button always gets a white outline. With the DOS pictures and a grey fill, palette
  // colours replace both the fill and the outline.
  SDL_Color outline = config.isDefault ? SDL_Color{255, 255, 255, 255} : config.outlineColor;
  if (UiDosArt() && IsGrey(config.fillColor)) {
    fill = GamePaletteColor(5);
    outline = GamePaletteColor(config.isDefault ? 4 : 1);
  }
  frame_ = std::make_unique<Rectangle>(RectangleConfig{config.rect, fill, outline, 1});
  if (pressed_) {
    const SDL_Rect r = config.rect;
    // The face is inset 2 pixels on every side: a 60x20 button at (10,10) gets a 56x16 face at
    // (12,12) with no border.
    pressedFrame_ = std::make_unique<Rectangle>(
        RectangleConfig{{r.x + 2, r.y + 2, r.w - 4, r.h - 4}, {177, 177, 177, 255}, {177, 177, 177, 255}, 0});
  } else {
    pressedFrame_.reset();
  }
  // An image wins over the label. The crop is used only when both of its sides are positive;
  // otherwise the whole image is copied.
  if (config.image) {
    if (config.imageCrop.w > 0 && config.imageCrop.h > 0) {
      CreateCroppedImage();
    } else {
      content_ = std::make_unique<Bitmap>();
      content_->CopyFrom(config.image);
      content_->SetPosition(config.rect.x, config.rect.y);
      content_->SetVisible(true);
    }
    return;
  }
  // Negative sizes become 0 so the surface can still be made.
  const int w = config.rect.w > 0 ? config.rect.w : 0;
  const int h = config.rect.h > 0 ? config.rect.h : 0;
  content_ = std::make_unique<Bitmap>(w, h, 32);
  content_->SetPosition(config.rect.x, config.rect.y);
  content_->SetVisible(true);
  SFont_Font* font = config.font ? config.font : UiMainFont();
  if (SDL_Surface* s = content_->GetSurface()) {
    const char* label = config.label.c_str();
    // Centred: a 60-wide button with a 40-wide label writes it at x=10.
    SFont_Write(s, font, (w - SFont_TextWidth(font, label)) / 2, (h - SFont_TextHeight(font)) / 2, label);
    content_->UpdateTexture();
    if (SDL_Texture* t = content_->GetTexture()) {
      SDL_SetTextureColorMod(t, config.textColor.r, config.textColor.g, config.textColor.b);
    }
  }
}

void Button::CreateCroppedImage() {
  // With no usable image or crop this returns early. If surface creation fails it only logs, and
  // content_ keeps what it held before.
  if (!config.image || !config.image->GetSurface() || config.imageCrop.w <= 0 || config.imageCrop.h <= 0)
    return;
  const SDL_Rect crop = config.imageCrop;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to create cropped surface: %s", SDL_GetError());
    return;
  }
  CopySurfacePixels(config.image->GetSurface(), &crop, s);
  content_ = std::make_unique<Bitmap>();
  content_->LoadFromSurface(s);
  content_->SetPosition(config.rect.x, config.rect.y);
  content_->SetVisible(true);
  SDL_FreeSurface(s);
}

void Button::Draw() {
  if (!visible_ || config.invisible) return;
  if (frame_) frame_->Draw();
  if (pressedFrame_) pressedFrame_->Draw();
  if (content_) content_->Draw();
}

void Button::HandleEvent(const SDL_Event& e) {
  if (!visible_ || !config.onClick) return;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    // A press outside leaves pressed_ as it was.
    if (!Inside(config.rect, e.button.x, e.button.y)) return;
    pressed_ = true;
    if (!config.invisible) Rebuild();
  } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && pressed_) {
    pressed_ = false;
    if (!config.invisible) Rebuild();
    // Releasing outside cancels: the pressed look goes, and the action does not run.
    if (Inside(config.rect, e.button.x, e.button.y)) {
      // A copy: the action may replace this button's configuration while it runs.
      const std::function<void()> action = config.onClick;
      action();
    }
  }
}

void Button::Click() {
  if (!visible_ || !config.onClick) return;
  // Unlike HandleEvent, this ignores config.invisible; for an invisible button Rebuild simply
  // returns at once.
  pressed_ = true;
  Rebuild();
  const std::function<void()> action = config.onClick;
  action();
  // The action runs while pressed_ is true, so anything drawn during it shows the pressed face.
  pressed_ = false;
  Rebuild();
}

bool Button::Contains(int x, int y) const {
  return Inside(config.rect, x, y);
}
