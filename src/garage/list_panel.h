#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/sfont.h"
#include "ui/dialog_config.h"

class ListDialog;
class Zone;

// The green list panels of the garage's part lists: a title over the rows, the selected row repeated
// below them, two buttons (ids 0 and 1, the first one pressed by Enter) and the four scroll buttons.
struct ListPanelGeometry {
  SDL_Rect dialog, listBox, buttonBox, title, separator, list, echo, button0, button1, top, up, down, bottom;
};

struct ListPanelButtons {
  const char* label0;
  const char* label1;
  // Appended to the panel's zone prefix.
  const char* zone0;
  const char* zone1;
  // Escape presses button 1; otherwise the list hides itself on Escape.
  bool button1IsCancel;
};

// A click area without frame or label, for buttons that the picture behind them shows; it reports
// its id to the dialog.
ButtonConfig InvisibleButton(SDL_Rect rect, const char* label, int id, bool isDefault, bool isCancel);

// A new hidden list panel (the caller owns it). Its zones are prefix + the button zones and
// prefix + "_scroll_top", "_scroll_down", "_scroll_up", "_scroll_bottom".
ListDialog* MakeListPanel(SFont_Font* font, const ListPanelGeometry& g, const std::string& title,
                          const std::string& prefix, const ListPanelButtons& buttons,
                          const std::vector<std::string>& rows, std::function<void(int)> onButton,
                          std::function<void(Zone&)> onHover, std::function<void(int)> onRow);
