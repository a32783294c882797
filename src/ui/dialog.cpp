/*
 * Implements Dialog. The constructor paints boxes (as Rectangles), lines and texts once, takes the
 * buttons and prepares the named drawables. Draw layers the boxes, then the drawables by z, then
 * the buttons, then the canvas. HandleEvent passes input to the buttons, then handles keys,
 * outside presses and zones. Each HandleEvent call is counted by HandlingScope, so a Destroy made
 * inside a callback deletes the dialog only once the outermost scope ends. Callbacks are copied
 * into locals before they are called, which keeps the callable alive even if the config's function
 * is replaced while it runs.
 */
#include "ui/dialog.h"

#include <algorithm>

#include "gfx/animated_bitmap.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/game_palette_color.h"
#include "ui/ui_services.h"

namespace {

// A colour with zero alpha never matches, so transparent colours are never remapped.
bool Matches(SDL_Color c, Uint8 r, Uint8 g, Uint8 b) {
  return c.a != 0 && c.r == r && c.g == g && c.b == b;
}

struct Scheme {
  int text;
  int fill;
  int outline;
};

// Maps a scheme to game palette indices for text, fill and outline. For example, the default grey
// fill gives scheme 15, so fills use palette index 5 and outlines use index 4.
Scheme SchemeIndices(int scheme) {
  if (scheme == 7 || scheme == 14) return {1, 4, 1};
  if (scheme == 15) return {1, 5, 4};
  return {13, 9, 15};
}

bool IsMouseEvent(Uint32 type) {
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
         type == SDL_MOUSEWHEEL;
}

// A source rect without size means the whole drawable is stretched into rect; otherwise only that
// region is drawn.
bool NoSize(const SDL_Rect& r) {
  return r.w < 1 || r.h < 1;
}

}  // namespace

Dialog::HandlingScope::HandlingScope(Dialog* d) : dialog_(d) {
  ++dialog_->handlingDepth_;
}

// HandleEvent's result is already computed when the scope ends, so the deletion here does not
// touch the value that is returned.
Dialog::HandlingScope::~HandlingScope() {
  if (--dialog_->handlingDepth_ == 0 && dialog_->destroyPending_) delete dialog_;
}

void Dialog::Destroy(Dialog* dialog) {
  if (!dialog) return;
  if (dialog->handlingDepth_ > 0) {
    dialog->destroyPending_ = true;
    return;
  }
  delete dialog;
}

// The canvas is made first because AddLine and the text loop paint on it. A centred text starts at
// rect.x + (rect.w - width) / 2; for example, x 100, w 120 and a text 40 pixels wide give x 140.
Dialog::Dialog(const DialogConfig& cfg) : config(cfg) {
  canvas = std::make_unique<Bitmap>(320, 200, 32);
  canvas->SetPosition(0, 0);
  canvas->SetVisible(true);
  for (const SDL_Rect& r : config.boxes) AddBox(r, config.fillColor, config.outlineColor);
  for (const ButtonConfig& b : config.buttons) AddButton(b);
  for (Button* b : config.extraButtons) buttons.push_back(b);
  // The dialog owns them now; its copy of the config must not keep a second claim.
  config.extraButtons.clear();
  for (const SDL_Rect& r : config.lines) AddLine(r, config.outlineColor);
  SDL_Surface* surface = canvas->GetSurface();
  SFont_Font* font = config.font;
  for (const DialogTextConfig& t : config.texts) {
    // Without a surface or a font, no text is written at all.
    if (!surface || !font) break;
    const char* text = t.text.c_str();
    const int x = t.centered ? t.rect.x + (t.rect.w - SFont_TextWidth(font, text)) / 2 : t.rect.x;
    // Text colours are remapped only when the dialog has boxes.
    const SDL_Color c = boxes.empty() ? t.color : RemapText(t.color);
    SDL_SetSurfaceColorMod(font->Surface, c.r, c.g, c.b);
    SFont_Write(surface, font, x, t.rect.y, text);
    // The colour mod is reset to white so later writes with the same font are not tinted.
    SDL_SetSurfaceColorMod(font->Surface, 255, 255, 255);
  }
  canvas->UpdateTexture();
  // The drawables are copied from the config; the destructor deletes only the boxes and buttons,
  // never these.
  drawables = config.drawables;
  for (auto& [name, entry] : drawables) {
    if (!entry.drawable) continue;
    if (NoSize(entry.srcRect)) {
      if (auto* b = dynamic_cast<Bitmap*>(entry.drawable)) {
        b->SetPosition(entry.rect.x, entry.rect.y);
        b->SetSize(entry.rect.w, entry.rect.h);
      }
    }
    entry.drawable->SetVisible(true);
  }
}

// Frees the buttons taken from extraButtons as well; the canvas goes with its unique_ptr.
Dialog::~Dialog() {
  for (Rectangle* r : boxes) delete r;
  for (Button* b : buttons) delete b;
}

SDL_Color Dialog::RemapFill(SDL_Color c) const {
  if (!UiDosArt()) return c;
  if (Matches(c, 144, 144, 144) || Matches(c, 0, 208, 0))
    return GamePaletteColor(SchemeIndices(GetColourScheme()).fill);
  return c;
}

SDL_Color Dialog::RemapOutline(SDL_Color c) const {
  if (!UiDosArt()) return c;
  if (Matches(c, 255, 255, 255) || Matches(c, 0, 111, 239)) {
    return GamePaletteColor(SchemeIndices(GetColourScheme()).outline);
  }
  return c;
}

SDL_Color Dialog::RemapText(SDL_Color c) const {
  if (!UiDosArt()) return c;
  if (Matches(c, 0, 0, 0) || Matches(c, 255, 255, 255))
    return GamePaletteColor(SchemeIndices(GetColourScheme()).text);
  return c;
}

int Dialog::GetColourScheme() const {
  if (config.colorScheme != -1) return config.colorScheme;
  const SDL_Color f = config.fillColor;
  return (f.r == 144 && f.g == 144 && f.b == 144) ? 15 : 1;
}

void Dialog::AddButton(const ButtonConfig& b) {
  ButtonConfig copy = b;
  // The default action captures this, which works because the dialog deletes its buttons in its
  // destructor.
  if (!copy.onClick) {
    const int id = copy.id;
    copy.onClick = [this, id] { NotifyButton(id); };
  }
  buttons.push_back(new Button(copy));
}

void Dialog::AddBox(const SDL_Rect& rect, SDL_Color fill, SDL_Color outline) {
  // Colours are remapped once, when the box is made.
  boxes.push_back(new Rectangle(RectangleConfig{rect, RemapFill(fill), RemapOutline(outline), 1}));
}

void Dialog::AddLine(const SDL_Rect& rect, SDL_Color color) {
  SDL_Surface* s = canvas ? canvas->GetSurface() : nullptr;
  if (!s) return;
  const SDL_Color c = RemapOutline(color);
  SDL_Rect r = rect;
  // A line is an opaque filled rect on the canvas; each call uploads the texture again.
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
  canvas->UpdateTexture();
}

void Dialog::NotifyButton(int id) {
  if (config.onButtonPressed) {
    const std::function<void(int)> callback = config.onButtonPressed;
    callback(id);
  }
}

DialogDrawable* Dialog::GetDrawable(const std::string& name) {
  auto it = drawables.find(name);
  return it == drawables.end() ? nullptr : &it->second;
}

Zone* Dialog::GetZone(const std::string& name) {
  // Returns the first zone with that id; the pointer becomes invalid if config.zones reallocates.
  for (Zone& z : config.zones) {
    if (z.id == name) return &z;
  }
  return nullptr;
}

std::vector<SDL_Rect> Dialog::GetNavRects() const {
  std::vector<SDL_Rect> rects;
  for (const Button* b : buttons) {
    const SDL_Rect r = b->GetRect();
    if (b->IsVisible() && r.w > 0 && r.h > 0) rects.push_back(r);
  }
  for (const Zone& z : config.zones) {
    if (z.enabled) rects.push_back(z.rect);
  }
  return rects;
}

void Dialog::WriteText(const char* text, SDL_Point at) {
  if (!canvas || !canvas->GetSurface()) return;
  // Written in the font's own colour, with no remap.
  SFont_Write(canvas->GetSurface(), config.font, at.x, at.y, text);
  canvas->UpdateTexture();
}

void Dialog::Show() {
  SetShown(true);
}

void Dialog::Hide() {
  SetShown(false);
}

void Dialog::SetShown(bool on) {
  shown = on;
  canvas->SetVisible(on);
  for (Rectangle* r : boxes) r->SetVisible(on);
  for (Button* b : buttons) b->SetVisible(on);
  for (auto& [name, entry] : drawables) {
    if (entry.drawable) entry.drawable->SetVisible(on);
  }
}

void Dialog::Draw() {
  if (!shown) return;
  for (Rectangle* r : boxes) r->Draw();
  std::vector<DialogDrawable*> ordered;
  for (auto& [name, entry] : drawables) {
    if (entry.drawable) ordered.push_back(&entry);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const DialogDrawable* a, const DialogDrawable* b) { return a->z < b->z; });
  for (DialogDrawable* entry : ordered) {
    // Each animation advances a fixed 1/60 s per Draw call, whatever time has actually passed, and
    // all of them advance before any is drawn.
    if (auto* anim = dynamic_cast<AnimatedBitmap*>(entry->drawable)) anim->Update(1.0f / 60.0f);
  }
  for (DialogDrawable* entry : ordered) {
    auto* bitmap = dynamic_cast<Bitmap*>(entry->drawable);
    if (NoSize(entry->srcRect)) {
      if (bitmap) {
        bitmap->SetPosition(entry->rect.x, entry->rect.y);
        bitmap->SetSize(entry->rect.w, entry->rect.h);
      }
      entry->drawable->Draw();
    } else if (bitmap && bitmap->IsVisible()) {
      bitmap->DrawRegion(entry->srcRect, &entry->rect);
    }
  }
  for (Button* b : buttons) b->Draw();
  // The canvas is drawn last, over the buttons, and only when something was painted on it or
  // alwaysDrawCanvas is set.
  if (alwaysDrawCanvas || !boxes.empty() || !config.texts.empty() || !config.lines.empty()) canvas->Draw();
}

bool Dialog::HandleEvent(const SDL_Event& e) {
  HandlingScope scope(this);
  return HandleDialogEvent(e);
}

bool Dialog::HandleDialogEvent(const SDL_Event& e) {
  if (!shown) return false;
  // By index: an action may add buttons while the list is walked.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->HandleEvent(e);
  bool consumed = false;
  if (e.type == SDL_KEYDOWN) {
    const SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_RETURN) {
      // Return is consumed even when no button is the default.
      consumed = true;
      for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->IsDefault()) {
          buttons[i]->Click();
          break;
        }
      }
    } else if (key == SDLK_ESCAPE) {
      consumed = true;
      bool clicked = false;
      for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->IsCancel()) {
          buttons[i]->Click();
          clicked = true;
          break;
        }
      }
      if (!clicked && config.onClose) {
        const std::function<void()> close = config.onClose;
        close();
      }
    }
    // Then, for any key, the first button whose shortcut matches is clicked.
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->MatchesShortcut(key)) {
        buttons[i]->Click();
        consumed = true;
        break;
      }
    }
  }
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    const int x = e.button.x, y = e.button.y;
    const SDL_Rect& r = config.rect;
    // Example: with rect {10, 10, 100, 50}, a press at x 110 is outside because 110 >= 10 + 100.
    // Any mouse button counts, but only when onClose is set.
    if (config.onClose && (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h)) {
      const std::function<void()> close = config.onClose;
      close();
      return true;
    }
    // A left press fires only the first zone that contains it.
    if (e.button.button == SDL_BUTTON_LEFT && config.onZoneClick) {
      for (Zone& z : config.zones) {
        if (z.Contains(x, y)) {
          const std::function<void(Zone&)> click = config.onZoneClick;
          click(z);
          return true;
        }
      }
    }
  }
  if (e.type == SDL_MOUSEMOTION && config.onZoneHover) {
    for (const Zone& z : config.zones) {
      if (z.Contains(e.motion.x, e.motion.y)) {
        // Hover callbacks receive a copy, so they cannot change the stored zone; click callbacks
        // receive the zone itself.
        Zone copy = z;
        const std::function<void(Zone&)> hover = config.onZoneHover;
        hover(copy);
        break;
      }
    }
  }
  // Every mouse event is consumed while the dialog is shown; keys are consumed only when they were
  // used.
  if (IsMouseEvent(e.type)) consumed = true;
  return consumed;
}
