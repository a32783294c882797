#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "gfx/bitmap.h"
#include "ui/button.h"

struct CheckboxConfig {
  // Click area, and where the tick picture is drawn at that size.
  SDL_Rect rect{0, 0, 0, 0};
  // The boolean shown and flipped; null = the box keeps its own state.
  bool* value = nullptr;
  std::function<void(bool)> onChange;
  int id = 0;
};

// An invisible button whose action flips a boolean, showing a 14x14 tick picture scaled to its rect.
class Checkbox : public Button {
 public:
  explicit Checkbox(const CheckboxConfig& config);
  ~Checkbox() override = default;
  // The action refers to this object, so it stays where it was made.
  Checkbox(const Checkbox&) = delete;
  Checkbox& operator=(const Checkbox&) = delete;

  static ButtonConfig CreateButtonConfig(const CheckboxConfig& config);
  // Flips the shown state, refreshes the picture and reports the new state.
  void Toggle();
  void SetChecked(bool checked);
  bool IsChecked() const;
  void UpdateImage();
  void Draw() override;

 private:
  bool* value_;
  bool ownState_ = false;
  std::function<void(bool)> onChange_;
  std::unique_ptr<Bitmap> tick_;
  SDL_Rect rect_;
};

// A new 14x14 surface of the built-in tick picture (grey (144, 144, 144) ground; the tick and frame
// white when checked, the frame black when not); the caller frees it. NULL when it cannot be made.
SDL_Surface* MakeCheckboxTick(bool checked);
