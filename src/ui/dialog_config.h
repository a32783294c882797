#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/drawable.h"
#include "gfx/sfont.h"
#include "ui/zone.h"

class Bitmap;
class Button;

// One push button of a dialog or scene.
struct ButtonConfig {
  SDL_Rect rect{0, 0, 0, 0};
  // Centred in the button.
  std::string label;
  // When empty in a dialog, the dialog's onButtonPressed is called with id.
  std::function<void()> onClick;
  // Enter activates it; drawn with a white outline.
  bool isDefault = false;
  int id = -1;
  SDL_Color textColor{0, 0, 0, 255};
  SDL_Color fillColor{144, 144, 144, 255};
  SDL_Color outlineColor{0, 0, 0, 255};
  // Click area only: no frame, no label.
  bool invisible = false;
  // Shown instead of the label; not owned.
  Bitmap* image = nullptr;
  // Part of the image to show; w or h 0 = the whole image.
  SDL_Rect imageCrop{0, 0, 0, 0};
  // NULL = the game's main font.
  SFont_Font* font = nullptr;
  // Escape activates it.
  bool isCancel = false;
  // SDL keycode that activates it; 0 = none.
  int shortcut = 0;
};

// A text painted on the dialog's canvas; rect.w is the width used for centring, rect.h is not read.
struct DialogTextConfig {
  SDL_Rect rect{0, 0, 0, 0};
  std::string text;
  SDL_Color color{255, 255, 255, 255};
  bool centered = false;
};

// A named picture drawn inside a dialog; not owned.
struct DialogDrawable {
  IDrawable* drawable = nullptr;
  SDL_Rect rect{0, 0, 0, 0};
  // Lower first.
  int z = 0;
  // Part of the drawable's texture; w or h < 1 = the whole drawable at rect.
  SDL_Rect srcRect{0, 0, 0, 0};

  // rect = r cut to clip, srcRect = that part relative to r's corner; both zero when they miss.
  void PlaceClipped(const SDL_Rect& clip, SDL_Rect r);
};

// Everything a dialog shows, in 320x200 coordinates chosen by the caller; copied into the dialog.
struct DialogConfig {
  // Not owned.
  SFont_Font* font = nullptr;
  // A mouse press outside it closes the dialog (see onClose).
  SDL_Rect rect{0, 0, 0, 0};
  SDL_Color fillColor{96, 96, 96, 255};
  SDL_Color outlineColor{255, 255, 255, 255};
  // -1 = derived from fillColor.
  int colorScheme = -1;
  std::vector<ButtonConfig> buttons;
  // Ready-made buttons (check boxes) that the dialog adopts and deletes.
  std::vector<Button*> extraButtons;
  std::vector<DialogTextConfig> texts;
  // Framed boxes.
  std::vector<SDL_Rect> boxes;
  // Filled with the outline colour.
  std::vector<SDL_Rect> lines;
  std::vector<Zone> zones;
  std::map<std::string, DialogDrawable> drawables;
  // Called with the id of a button that has no action of its own.
  std::function<void(int)> onButtonPressed;
  std::function<void(Zone&)> onZoneHover;
  std::function<void(Zone&)> onZoneClick;
  // Escape without a cancel button, or a press outside rect.
  std::function<void()> onClose;
};
