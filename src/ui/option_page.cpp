/*
 * Builds the configurations shared by the option pages: the full-screen dialog with its title, the
 * list with its scroll buttons, and the bottom-row buttons. Callers supply the rows, the pictures
 * and the button ids.
 */
#include "ui/option_page.h"

DialogConfig OptionPageConfig(SFont_Font* font, const char* title, SDL_Rect rule) {
  DialogConfig config;
  config.font = font;
  config.rect = {0, 0, 320, 200};
  config.fillColor = {144, 144, 144, 255};
  config.outlineColor = {255, 255, 255, 255};
  config.boxes = {{0, 0, 320, 200}};
  DialogTextConfig text;
  text.rect = {3, 4, 314, 10};
  text.text = title;
  text.color = {255, 255, 255, 255};
  text.centered = true;
  config.texts = {text};
  config.lines = {rule};
  return config;
}

ListDialogConfig OptionPageListConfig() {
  ListDialogConfig list;
  list.listRect = {6, 20, 289, 144};
  // 144 / 18 gives eight visible rows.
  list.rowHeight = 18;
  // Beside the list's right edge: top, up, down and bottom.
  list.topButtonRect = {299, 20, 15, 15};
  list.upButtonRect = {299, 37, 15, 15};
  // The down and bottom buttons stack so the bottom one ends at y 164, the list's bottom edge (20
  // + 144).
  list.downButtonRect = {299, 132, 15, 15};
  list.bottomButtonRect = {299, 149, 15, 15};
  return list;
}

ButtonConfig OptionPageButton(const char* label, int x, int id) {
  ButtonConfig b;
  // y 182 plus height 16 ends two pixels above the bottom of the screen.
  b.rect = {x, 182, 66, 16};
  b.label = label;
  b.id = id;
  return b;
}
