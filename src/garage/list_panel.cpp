/*
 * Builds the green list panel from a geometry and a button spec: two boxes, a separator, a centred
 * white title, button 0 as the Enter default and button 1 as an optional cancel. It adds six hover
 * zones whose ids join the prefix to the two button zones and the four scroll names. The list,
 * echo and scroll rects go to the ListDialog config, and the caller owns the returned panel.
 */
#include "garage/list_panel.h"

#include <utility>

#include "ui/list_dialog.h"

ButtonConfig InvisibleButton(SDL_Rect rect, const char* label, int id, bool isDefault, bool isCancel) {
  ButtonConfig b;
  b.rect = rect;
  b.label = label;
  b.id = id;
  b.isDefault = isDefault;
  b.isCancel = isCancel;
  b.invisible = true;
  return b;
}

ListDialog* MakeListPanel(SFont_Font* font, const ListPanelGeometry& g, const std::string& title,
                          const std::string& prefix, const ListPanelButtons& buttons,
                          const std::vector<std::string>& rows, std::function<void(int)> onButton,
                          std::function<void(Zone&)> onHover, std::function<void(int)> onRow) {
  DialogConfig c;
  c.font = font;
  c.rect = g.dialog;
  c.fillColor = {0, 208, 0, 255};
  c.outlineColor = {0, 111, 239, 255};
  c.colorScheme = -1;
  c.boxes = {g.listBox, g.buttonBox};
  c.lines = {g.separator};
  DialogTextConfig t;
  t.rect = g.title;
  t.text = title;
  t.color = {255, 255, 255, 255};
  t.centered = true;
  c.texts.push_back(t);
  ButtonConfig b0;
  b0.rect = g.button0;
  b0.label = buttons.label0;
  b0.id = 0;
  b0.isDefault = true;
  ButtonConfig b1;
  b1.rect = g.button1;
  b1.label = buttons.label1;
  b1.id = 1;
  b1.isCancel = buttons.button1IsCancel;
  c.buttons = {b0, b1};
  // The scroll zones carry single-character titles for ShowZoneText-style hover text, in the order
  // top, down, up, bottom.
  c.zones = {Zone(prefix + buttons.zone0, buttons.label0, g.button0, true),
             Zone(prefix + buttons.zone1, buttons.label1, g.button1, true),
             Zone(prefix + "_scroll_top", "\\", g.top, true),
             Zone(prefix + "_scroll_down", "]", g.down, true),
             Zone(prefix + "_scroll_up", "[", g.up, true),
             Zone(prefix + "_scroll_bottom", "^", g.bottom, true)};
  c.onButtonPressed = std::move(onButton);
  c.onZoneHover = std::move(onHover);
  ListDialogConfig l;
  l.items = rows;
  // An empty row callback becomes a no-op, so selecting a row never calls an empty std::function.
  l.onSelect = onRow ? std::move(onRow) : [](int) {};
  l.listRect = g.list;
  l.echoRect = g.echo;
  l.topButtonRect = g.top;
  l.upButtonRect = g.up;
  l.downButtonRect = g.down;
  l.bottomButtonRect = g.bottom;
  return new ListDialog(c, l);
}
