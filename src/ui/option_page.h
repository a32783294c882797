#pragma once

#include <SDL.h>

#include "gfx/sfont.h"
#include "ui/dialog_config.h"
#include "ui/list_dialog.h"

// The full-screen grey pages of options (settings, controls): a white-framed 320x200 page with a
// centred white title, a rule under it and a list of 18-pixel rows with a picture at each row's right
// end, eight rows visible, and the four scroll buttons beside the list.

// The page with its title; the rule lies at rule.
DialogConfig OptionPageConfig(SFont_Font* font, const char* title, SDL_Rect rule);
// The list part: rows and pictures are the caller's.
ListDialogConfig OptionPageListConfig();
// A 66x16 button of the page's bottom row at x, in the default colours (black on grey).
ButtonConfig OptionPageButton(const char* label, int x, int id);
