/*
 * A dialog that collects a decimal number. Show switches on SDL text input and the keyboard's
 * digit layout. HandleEvent appends typed digits and drops the last one on Backspace. Draw
 * repaints the prompt line over the base dialog's canvas, and GetValue reads the digits collected
 * so far.
 */
#include "ui/number_entry_dialog.h"

#include <cstdlib>

#include "gfx/sfont.h"
#include "ui/on_screen_keyboard.h"
#include "ui/ui_services.h"

namespace {

// The game's refusal beep.
constexpr int kRefusalSound = 22;

void PlayRefusal() {
  UiPlaySound(kRefusalSound);
}

}  // namespace

NumberEntryDialog::NumberEntryDialog(const DialogConfig& cfg, std::string prompt, SDL_Rect fieldRect,
                                     int maxDigits, SDL_Color color)
    : Dialog(cfg), prompt_(std::move(prompt)), fieldRect_(fieldRect), maxDigits_(maxDigits), color_(color) {
  alwaysDrawCanvas = true;
}

int NumberEntryDialog::GetValue() const {
  if (digits_.empty()) return 0;
  // Saturates instead of overflowing when the limit allows more digits than an int holds.
  const long long v = std::strtoll(digits_.c_str(), nullptr, 10);
  // Only digits reach here, so v is never negative; with maxDigits 12, "999999999999" gives
  // 2147483647.
  return v > 2147483647LL ? 2147483647 : static_cast<int>(v);
}

void NumberEntryDialog::Show() {
  // The base dialog comes first, then the digit layout, which also moves the keyboard's highlight
  // to the top-left key; Hide undoes these steps in reverse order.
  Dialog::Show();
  OnScreenKeyboard::SetNumeric(true);
  SDL_StartTextInput();
}

void NumberEntryDialog::Hide() {
  SDL_StopTextInput();
  OnScreenKeyboard::SetNumeric(false);
  Dialog::Hide();
}

bool NumberEntryDialog::HandleEvent(const SDL_Event& e) {
  if (!shown) return false;
  if (e.type == SDL_TEXTINPUT) {
    // Each byte is judged on its own, so a multi-byte character beeps once per byte. With
    // maxDigits 3 and "12" already typed, typing "34" keeps "123" and beeps once for the 4.
    for (const char* c = e.text.text; *c != '\0'; ++c) {
      if (*c >= '0' && *c <= '9' && static_cast<int>(digits_.size()) < maxDigits_) {
        digits_ += *c;
      } else {
        PlayRefusal();
      }
    }
    // The event is consumed even when every character was refused.
    return true;
  }
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
    if (!digits_.empty()) digits_.pop_back();
    return true;
  }
  return Dialog::HandleEvent(e);
}

void NumberEntryDialog::Draw() {
  Dialog::Draw();
  if (!shown) return;
  SDL_Surface* s = canvas->GetSurface();
  if (!s) return;
  SDL_Rect field = fieldRect_;
  // The field is cleared to pixel value 0 before writing, so deleted digits don't linger; the
  // trailing "_" marks where the next digit goes.
  SDL_FillRect(s, &field, 0);
  const std::string line = prompt_ + digits_ + "_";
  SFont_Write(s, config.font, fieldRect_.x, fieldRect_.y, line.c_str());
  canvas->UpdateTexture();
  // The tint applies to the whole canvas texture, and it is set after the texture has been
  // refreshed from the surface.
  if (SDL_Texture* t = canvas->GetTexture()) SDL_SetTextureColorMod(t, color_.r, color_.g, color_.b);
}
