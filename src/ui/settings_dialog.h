#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "gfx/sfont.h"
#include "ui/list_dialog.h"

class AssetManager;

// The page of eight on/off options of the running game, opened from the garage's options: one row per
// option with a tick picture at its right end. A click on a row flips the option at once, applies it
// and writes the configuration file; "Defaults" restores the built-in values, "Save" closes the page,
// "Forget it" puts back the values the page was opened with and closes it. The options are the
// flags of the installed UiServices' asset manager.

struct SettingRow {
  const char* label;
  // The option's flag.
  bool& (*flag)(AssetManager& assets);
  bool defaultValue;
  // Called with the new value whenever the option changes; null for none.
  void (*apply)(bool value);
};

// The eight rows, in row order.
const std::vector<SettingRow>& SettingRows();

// The caller shows it through its scene's dialog slot and owns it; onClose runs on "Save" and after
// "Forget it".
std::unique_ptr<ListDialog, DialogDeleter> MakeSettingsDialog(SFont_Font* font,
                                                              std::function<void()> onClose);
// Frees the two tick pictures. A dialog that holds them must be gone first.
void FreeSettingsCheckboxArt();
// Makes each tick picture not made yet; the unchecked one, or NULL (logged) when either is missing.
SDL_Surface* EnsureSettingsCheckboxArt();
// The row's option flag; a shared dummy without an asset manager or for a row outside 0..7.
bool& GetSetting(int row);
// The flag = value, then the row's apply operation.
void SetSetting(int row, bool value);
// The checked picture when the option is on, else the unchecked one (NULL when not made).
SDL_Surface* CheckboxArtFor(int row);
