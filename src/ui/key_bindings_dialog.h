#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "gfx/sfont.h"
#include "ui/control_icons.h"
#include "ui/list_dialog.h"

// The "Controls" page: what the keys and the controller buttons do, in the sections MENUS, DRIVING and
// ANYWHERE, one row per action with a strip of key and button pictures at its right end.

// One row: an action with its keyboard and controller pictures, or a section heading.
struct BindingRow {
  const char* text;
  std::vector<icons::Cell> keys;
  std::vector<icons::Cell> pad;
  bool isHeader;
};

// The 19 rows in order.
std::vector<BindingRow> BuildBindingRows();
// The page, rebuilt on every call (the strips of the previous build are freed first); onClose runs
// when "Forget it" is chosen.
std::unique_ptr<ListDialog, DialogDeleter> MakeKeyBindingsDialog(SFont_Font* font,
                                                                 std::function<void()> onClose);
// A heading picture: the title centred between two rules, on the page's grey (transparent with the
// DOS pictures, where it is drawn black). The caller frees it; NULL when it cannot be made.
SDL_Surface* MakeSectionHeader(SFont_Font* font, const char* title, int width, int height);
// Frees every picture the last build made; the list dialog showing them must be gone first.
void FreeKeyBindingStrips();
