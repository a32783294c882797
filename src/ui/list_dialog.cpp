/*
 * A dialog with a scrolling list written on its canvas. Items go in rows rowHeight_ high,
 * visibleRows_ of them starting at top_, with optional icons at each row's right end and a
 * selection outline on the renderer. The four scroll buttons added in the constructor move top_.
 * Mouse, wheel and arrow keys change selected_ and top_ in HandleEvent, after the base dialog has
 * handled the event. Choosing a row goes through Activate: with activateOnClick it calls onSelect
 * and stays open, otherwise ChooseAndClose calls onSelect and hides the dialog.
 */
#include "ui/list_dialog.h"

#include <algorithm>

#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/ui_services.h"

ListDialog::ListDialog(const DialogConfig& cfg, const ListDialogConfig& listConfig)
    : Dialog(cfg), listConfig_(listConfig) {
  alwaysDrawCanvas = true;
  // With no row height configured, one line of the dialog font is used.
  rowHeight_ = listConfig_.rowHeight > 0 ? listConfig_.rowHeight : SFont_TextHeight(config.font);
  if (rowHeight_ > 0 && listConfig_.listRect.h > 0) {
    // A list 100 high with rows of 12 shows 8 rows; a list shorter than one row still shows one.
    visibleRows_ = listConfig_.listRect.h / rowHeight_;
    if (visibleRows_ < 1) visibleRows_ = 1;
  }
  // Without a font or a row height nothing can be hit or drawn; the row height stays positive.
  if (rowHeight_ <= 0) rowHeight_ = 10;
  // Each scroll button calls a member through a pointer; the pointer returned is the button that
  // AddButton just appended.
  auto make = [this](const char* label, SDL_Rect rect, void (ListDialog::*action)()) {
    ButtonConfig b;
    b.label = label;
    b.rect = rect;
    b.textColor = {255, 255, 255, 255};
    b.fillColor = config.fillColor;
    b.outlineColor = config.outlineColor;
    b.onClick = [this, action] { (this->*action)(); };
    AddButton(b);
    return buttons.back();
  };
  topButton_ = make("\\", listConfig_.topButtonRect, &ListDialog::ScrollToTop);
  upButton_ = make("[", listConfig_.upButtonRect, &ListDialog::ScrollUp);
  downButton_ = make("]", listConfig_.downButtonRect, &ListDialog::ScrollDown);
  bottomButton_ = make("^", listConfig_.bottomButtonRect, &ListDialog::ScrollToBottom);
}

void ListDialog::SetSelected(int i) {
  // An index out of range clears the selection.
  if (i < 0 || i >= ItemCount()) {
    selected_ = -1;
    return;
  }
  selected_ = i;
  // Scrolls only as far as needed to bring i into view: top 0, 5 visible rows and i 7 give top 3.
  if (i < top_) {
    top_ = i;
  } else if (i >= top_ + visibleRows_) {
    top_ = i + 1 - visibleRows_;
  }
  if (top_ < 0) top_ = 0;
}

void ListDialog::SetItems(const std::vector<std::string>& items, const std::vector<SDL_Surface*>& icons) {
  listConfig_.items = items;
  listConfig_.icons = icons;
  // New items reset both the selection and the scroll.
  selected_ = -1;
  top_ = 0;
}

void ListDialog::SetItemIcon(int i, SDL_Surface* s) {
  // Only replaces existing icon slots; the icon list never grows here.
  if (i >= 0 && i < static_cast<int>(listConfig_.icons.size())) listConfig_.icons[i] = s;
}

SDL_Rect ListDialog::GetItemRect(int i) const {
  // A row scrolled out of view gets an empty rect.
  if (i < top_ || i >= top_ + visibleRows_ || i >= ItemCount()) return {0, 0, 0, 0};
  const SDL_Rect& l = listConfig_.listRect;
  return {l.x, l.y + (i - top_) * rowHeight_, l.w, rowHeight_};
}

int ListDialog::ItemAt(int x, int y) const {
  const SDL_Rect& l = listConfig_.listRect;
  // y has no upper bound here; the callers in this file check InList first. With top 3 and rows of
  // 12, a y 25 below the list's top gives row 5.
  if (x < l.x || x > l.x + l.w || y < l.y) return -1;
  const int row = top_ + (y - l.y) / rowHeight_;
  return row >= 0 && row < ItemCount() ? row : -1;
}

bool ListDialog::HasDefaultButton() const {
  return std::any_of(buttons.begin(), buttons.end(), [](const Button* b) { return b->IsDefault(); });
}

bool ListDialog::InList(int x, int y) const {
  const SDL_Rect& l = listConfig_.listRect;
  return x >= l.x && x <= l.x + l.w && y >= l.y && y <= l.y + l.h;
}

void ListDialog::Activate(int i) {
  if (i < 0) return;
  if (listConfig_.activateOnClick) {
    if (listConfig_.onSelect) {
      // Called through a copy, so the function survives even if the callback replaces or clears
      // onSelect while it runs.
      const std::function<void(int)> select = listConfig_.onSelect;
      select(i);
    }
    return;
  }
  ChooseAndClose(i);
}

void ListDialog::ChooseAndClose(int i) {
  if (listConfig_.onSelect && i >= 0) {
    const std::function<void(int)> select = listConfig_.onSelect;
    select(i);
  }
  // Hides even when no row is given or no onSelect is set.
  Hide();
}

void ListDialog::ScrollToTop() {
  top_ = 0;
}

void ListDialog::ScrollUp() {
  if (top_ > 0) --top_;
}

void ListDialog::ScrollDown() {
  // Stops once the last item is in view.
  if (top_ + visibleRows_ < ItemCount()) ++top_;
}

void ListDialog::ScrollToBottom() {
  // Fewer items than visible rows gives top 0.
  top_ = ItemCount() - visibleRows_;
  if (top_ < 0) top_ = 0;
}

void ListDialog::Draw() {
  Dialog::Draw();
  if (!shown) return;
  SDL_Surface* s = canvas->GetSurface();
  if (!s) return;
  SFont_Font* font = config.font;
  SDL_Rect list = listConfig_.listRect;
  // Clears the list area before the visible rows are written again.
  SDL_FillRect(s, &list, 0);
  const int end = std::min(top_ + visibleRows_, ItemCount());
  for (int i = top_; i < end; ++i) {
    SFont_Write(s, font, list.x, list.y + (i - top_) * rowHeight_, listConfig_.items[i].c_str());
  }
  const SDL_Rect& echo = listConfig_.echoRect;
  // The selected item is echoed, centred, in echoRect when that rect has a size.
  if (selected_ >= 0 && selected_ < ItemCount() && echo.w >= 1 && echo.h >= 1) {
    SDL_Rect clear = echo;
    SDL_FillRect(s, &clear, 0);
    const char* text = listConfig_.items[selected_].c_str();
    SFont_Write(s, font, echo.x + (echo.w - SFont_TextWidth(font, text)) / 2, echo.y, text);
  }
  // The canvas is uploaded after the writes; the tint below then applies to the whole canvas
  // texture.
  canvas->UpdateTexture();
  const SDL_Color textColor = listConfig_.textColor;
  // A tint is applied when textColor has alpha, or with the DOS pictures when the dialog has
  // boxes; white is used in that second case.
  if (textColor.a != 0 || (UiDosArt() && !boxes.empty())) {
    SDL_Color tint = textColor.a != 0 ? textColor : SDL_Color{255, 255, 255, 255};
    if (!boxes.empty()) tint = RemapText(tint);
    if (SDL_Texture* t = canvas->GetTexture()) SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  }
  if (!gRenderer) return;
  const int icons = static_cast<int>(listConfig_.icons.size());
  for (int i = top_; i < end && i < icons; ++i) {
    SDL_Surface* icon = listConfig_.icons[i];
    if (!icon) continue;
    // Each icon becomes a texture for this frame only and is destroyed after the copy. Icons sit 2
    // pixels in from the list's right edge.
    SDL_Texture* t = SDL_CreateTextureFromSurface(gRenderer, icon);
    if (!t) continue;
    SDL_Rect to{list.x + list.w - icon->w - 2, list.y + (i - top_) * rowHeight_, icon->w, icon->h};
    SDL_RenderCopy(gRenderer, t, nullptr, &to);
    SDL_DestroyTexture(t);
  }
  const SDL_Color sel = listConfig_.selectionColor;
  if (sel.a != 0 && selected_ >= top_ && selected_ < end) {
    const SDL_Color c = RemapOutline(sel);
    Uint8 r, g, b, a;
    // The renderer's draw colour is saved and restored around the outline.
    SDL_GetRenderDrawColor(gRenderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(gRenderer, c.r, c.g, c.b, c.a);
    // One pixel outside the row on the left, right and top; the height of rowHeight_+1 puts the
    // bottom edge on the row's last line.
    SDL_Rect outline{list.x - 1, list.y + (selected_ - top_) * rowHeight_ - 1, list.w + 2, rowHeight_ + 1};
    SDL_RenderDrawRect(gRenderer, &outline);
    SDL_SetRenderDrawColor(gRenderer, r, g, b, a);
  }
}

bool ListDialog::HandleEvent(const SDL_Event& e) {
  HandlingScope scope(this);
  bool consumed = HandleDialogEvent(e);
  // If the base dialog has closed it, the list ignores the event.
  if (!shown) return consumed;
  const int n = ItemCount();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // The wheel case below reads this position.
      mouseX_ = e.motion.x;
      mouseY_ = e.motion.y;
      break;
    case SDL_MOUSEWHEEL:
      if (InList(mouseX_, mouseY_)) {
        if (e.wheel.y > 0) {
          ScrollUp();
        } else if (e.wheel.y < 0) {
          ScrollDown();
        }
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (InList(e.button.x, e.button.y)) {
        const int r = ItemAt(e.button.x, e.button.y);
        if (r >= 0) {
          // A click selects the row; with activateOnClick it also activates it at once, otherwise
          // Enter or a button makes the choice.
          selected_ = r;
          if (listConfig_.activateOnClick) Activate(r);
        }
      }
      break;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
          // Escape hides the list whatever the base dialog did with the key.
          Hide();
          return consumed;
        case SDLK_RETURN:
          // A default button has answered Enter, and what it does decides whether the list closes:
          // choosing the row as well would close a list that the button keeps open.
          if (selected_ >= 0 && !HasDefaultButton()) Activate(selected_);
          break;
        case SDLK_UP:
          // Up stops at the first item; with no selection (-1) it does nothing, yet the key is
          // still consumed.
          if (selected_ >= 1) {
            --selected_;
            if (selected_ < top_) top_ = selected_;
          }
          return true;
        case SDLK_DOWN:
          // Down from no selection (-1) selects item 0. It scrolls so the selection is the last
          // visible row: top 0 with 5 rows and selection 4 to 5 gives top 1.
          if (selected_ < n - 1) {
            ++selected_;
            if (selected_ >= top_ + visibleRows_) top_ = selected_ - visibleRows_ + 1;
          }
          return true;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return consumed;
}
