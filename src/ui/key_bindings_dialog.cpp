/*
 * Builds the Controls page as a list dialog. Each binding row becomes a list item with a picture
 * at its right: a section heading made by MakeSectionHeader, or a strip of key and controller
 * icons. The list dialog only points at those pictures, so Keep holds them in a function-local
 * static list. Each build frees the previous build's pictures first, and FreeKeyBindingStrips
 * frees them once the dialog is gone. The dialog's single button is both default and cancel and
 * runs onClose.
 */
#include "ui/key_bindings_dialog.h"

#include <utility>

#include "ui/option_page.h"
#include "ui/ui_services.h"

namespace {

using icons::KeyCell;
using icons::PadCell;

// Keyboard cells.
constexpr int kKeyD = 12;
constexpr int kKeyF = 13;
constexpr int kKeyG = 14;
constexpr int kKeyP = 9;
constexpr int kKeyCtrl = 48;
constexpr int kKeyEsc = 52;
constexpr int kKeyEnter = 53;
constexpr int kKeySpace = 54;
constexpr int kKeyLeft = 55;
constexpr int kKeyRight = 56;
constexpr int kKeyUp = 57;
constexpr int kKeyDown = 58;
// Controller cells.
constexpr int kPadA = 0;
constexpr int kPadX = 1;
constexpr int kPadB = 2;
constexpr int kPadY = 3;
constexpr int kPadLB = 4;
constexpr int kPadRB = 5;
constexpr int kPadLT = 6;
constexpr int kPadRT = 7;
constexpr int kPadMenu = 14;
constexpr int kPadLeftStick = 17;
constexpr int kPadDPad = 18;

// The strips on the page: the list dialog does not own its row pictures.
struct StripDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
std::vector<std::unique_ptr<SDL_Surface, StripDeleter>>& Strips() {
  // A function-local static, made on first use and kept across every dialog built here.
  static std::vector<std::unique_ptr<SDL_Surface, StripDeleter>> strips;
  return strips;
}

SDL_Surface* Keep(SDL_Surface* s) {
  // A null picture is not kept; it is still returned, so the row gets no icon.
  if (s) Strips().emplace_back(s);
  return s;
}

void FillRule(SDL_Surface* s, int x, int y, int w, Uint32 color) {
  // A title wider than the picture leaves no room for a rule and gives a width of zero or less
  // here; nothing is drawn then.
  if (w <= 0) return;
  SDL_Rect r{x, y, w, 1};
  SDL_FillRect(s, &r, color);
}

}  // namespace

std::vector<BindingRow> BuildBindingRows() {
  // Header rows carry no cells, and either cell list of an action row may be empty; the order here
  // is the order on the page.
  return {
      {"MENUS", {}, {}, true},
      {"Move the cursor", {}, {PadCell(kPadLeftStick)}, false},
      {"Next button", {}, {PadCell(kPadDPad)}, false},
      {"Click", {}, {PadCell(kPadA)}, false},
      // B goes back and X snaps, as the controller handling does.
      {"Back / close dialog", {KeyCell(kKeyEsc)}, {PadCell(kPadB)}, false},
      {"Snap to nearest", {}, {PadCell(kPadX)}, false},
      {"Confirm", {KeyCell(kKeyEnter)}, {PadCell(kPadRB)}, false},
      {"Go to the garage", {KeyCell(kKeyG)}, {PadCell(kPadLB)}, false},
      {"Go to the diner", {KeyCell(kKeyD)}, {PadCell(kPadY)}, false},
      {"DRIVING", {}, {}, true},
      {"Throttle", {KeyCell(kKeyUp)}, {PadCell(kPadRT)}, false},
      {"Brake", {KeyCell(kKeyDown)}, {PadCell(kPadLT)}, false},
      {"Steer", {KeyCell(kKeyLeft), KeyCell(kKeyRight)}, {PadCell(kPadLeftStick), PadCell(kPadDPad)}, false},
      {"Shift", {KeyCell(kKeySpace)}, {PadCell(kPadA), PadCell(kPadRB)}, false},
      {"Skip the drive", {KeyCell(kKeySpace)}, {PadCell(kPadA)}, false},
      {"ANYWHERE", {}, {}, true},
      {"Pause", {KeyCell(kKeyP)}, {PadCell(kPadMenu)}, false},
      {"Fullscreen", {KeyCell(kKeyCtrl), KeyCell(kKeyF)}, {}, false},
      // No key selects it: the last input does, and a push of the stick or a button is controller
      // input.
      {"Gamepad mode", {}, {PadCell(kPadLeftStick), PadCell(kPadA)}, false},
  };
}

SDL_Surface* MakeSectionHeader(SFont_Font* font, const char* title, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const bool dos = UiDosArt();
  SDL_FillRect(s, nullptr,
               dos ? SDL_MapRGBA(s->format, 0, 0, 0, 0) : SDL_MapRGBA(s->format, 144, 144, 144, 255));
  const int textW = font ? SFont_TextWidth(font, title) : 0;
  // Centred: width 200 with textW 60 gives x 70.
  const int x = (width - textW) / 2;
  if (font) {
    // The shared font is drawn black for DOS and set back to white afterwards.
    if (dos) SDL_SetSurfaceColorMod(font->Surface, 0, 0, 0);
    SFont_Write(s, font, x, (height - SFont_TextHeight(font)) / 2, title);
    if (dos) SDL_SetSurfaceColorMod(font->Surface, 255, 255, 255);
  }
  const Uint32 rule = dos ? SDL_MapRGBA(s->format, 0, 0, 0, 255) : SDL_MapRGBA(s->format, 255, 255, 255, 255);
  // Rules run at half height from the left edge to 4 pixels before the title, and from 4 pixels
  // past it to the right edge. With the numbers above they cover x 0..65 and x 134..199.
  FillRule(s, 0, height / 2, x - 4, rule);
  FillRule(s, x + textW + 4, height / 2, width - (x + textW + 4), rule);
  return s;
}

void FreeKeyBindingStrips() {
  Strips().clear();
}

std::unique_ptr<ListDialog, DialogDeleter> MakeKeyBindingsDialog(SFont_Font* font,
                                                                 std::function<void()> onClose) {
  // The previous dialog must already be gone, because its pictures are freed here.
  FreeKeyBindingStrips();
  ListDialogConfig list = OptionPageListConfig();
  // Headings are two pixels narrower than the list.
  const int headerWidth = list.listRect.w - 2;
  for (const BindingRow& row : BuildBindingRows()) {
    if (row.isHeader) {
      // A heading is an empty item whose title lives in its picture.
      list.items.emplace_back("");
      list.icons.push_back(Keep(MakeSectionHeader(font, row.text, headerWidth, list.rowHeight)));
      continue;
    }
    std::vector<icons::Cell> cells = row.keys;
    // When a row has both keys and pad cells, the cell {0, -1} is placed between them.
    if (!row.keys.empty() && !row.pad.empty()) cells.push_back(icons::Cell{0, -1});
    cells.insert(cells.end(), row.pad.begin(), row.pad.end());
    list.items.emplace_back(row.text);
    // Pale caps in the page's grey, outlines and labels light.
    list.icons.push_back(cells.empty() ? nullptr : Keep(MakeIconStrip(cells, 0xff909090, 0xffd1d1d1)));
  }

  DialogConfig config = OptionPageConfig(font, "Controls", {4, 12, 312, 1});
  ButtonConfig forget = OptionPageButton("Forget it", 127, 0);
  forget.isDefault = true;
  // According to the button fields, Enter and Escape both trigger this button.
  forget.isCancel = true;
  config.buttons = {forget};
  // onClose moves into the handler; only id 0 runs it, and an empty onClose does nothing.
  config.onButtonPressed = [close = std::move(onClose)](int id) {
    if (id == 0 && close) close();
  };
  return std::unique_ptr<ListDialog, DialogDeleter>(new ListDialog(config, list));
}
