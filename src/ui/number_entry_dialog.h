#pragma once

#include <SDL.h>

#include <string>

#include "ui/dialog.h"

// A dialog with one input line for a whole number of at most maxDigits digits, typed through SDL's
// text input (switched on by Show, off by Hide; the on-screen keyboard shows its digits meanwhile).
// Other characters and digits beyond the limit are refused with a sound. The digits survive Hide and
// Show.
class NumberEntryDialog : public Dialog {
 public:
  NumberEntryDialog(const DialogConfig& config, std::string prompt, SDL_Rect fieldRect, int maxDigits,
                    SDL_Color color);
  ~NumberEntryDialog() override = default;

  bool HandleEvent(const SDL_Event& e) override;
  void Draw() override;
  void Show() override;
  void Hide() override;

  // 0 when empty, else the decimal value of the digits.
  int GetValue() const;
  const std::string& GetDigits() const { return digits_; }
  void ClearDigits() { digits_.clear(); }

 private:
  std::string prompt_;
  SDL_Rect fieldRect_;
  int maxDigits_;
  SDL_Color color_;
  std::string digits_;
};
