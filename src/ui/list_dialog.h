#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"

struct ListDialogConfig {
  std::vector<std::string> items;
  // Picture per row, parallel to items, may be shorter; NULL = none; not owned.
  std::vector<SDL_Surface*> icons;
  // Called with the chosen row's index.
  std::function<void(int)> onSelect;
  SDL_Rect listRect{0, 0, 0, 0};
  // Where the selected row's text is repeated, centred; unused when w or h < 1.
  SDL_Rect echoRect{0, 0, 0, 0};
  SDL_Rect topButtonRect{0, 0, 0, 0};
  SDL_Rect upButtonRect{0, 0, 0, 0};
  SDL_Rect downButtonRect{0, 0, 0, 0};
  SDL_Rect bottomButtonRect{0, 0, 0, 0};
  // Tint of the canvas; alpha 0 = no tint of its own.
  SDL_Color textColor{0, 0, 0, 0};
  // Outline around the selected row; alpha 0 = none.
  SDL_Color selectionColor{0, 0, 0, 0};
  // A click on a row chooses it at once and the dialog stays open.
  bool activateOnClick = false;
  // 0 or less = the font's text height.
  int rowHeight = 0;
};

// A dialog with a scrollable list of text rows, chosen with the mouse, the wheel, Up and Down and
// Enter, and four buttons that scroll to the top, up, down and to the bottom. Enter presses the
// default button where there is one and chooses the selected row where there is none; Up and Down
// only move the selection. The rows show from the draw after the one that wrote them.
class ListDialog : public Dialog {
 public:
  ListDialog(const DialogConfig& config, const ListDialogConfig& listConfig);
  ~ListDialog() override = default;

  bool HandleEvent(const SDL_Event& e) override;
  void Draw() override;

  int GetSelectedIndex() const { return selected_; }
  // Outside the rows: no selection, top unchanged; else selects and scrolls the row into view.
  void SetSelected(int i);
  // Replaces both lists; no selection, back to the top.
  void SetItems(const std::vector<std::string>& items, const std::vector<SDL_Surface*>& icons);
  void SetItemIcon(int i, SDL_Surface* s);
  // Rectangle of a visible row; all zero otherwise.
  SDL_Rect GetItemRect(int i) const;
  // Row under the point or -1 (the list's right edge counts as inside; the bottom is not tested).
  int ItemAt(int x, int y) const;
  void Activate(int i);
  void ChooseAndClose(int i);
  void ScrollToTop();
  void ScrollUp();
  void ScrollDown();
  void ScrollToBottom();

  int GetTop() const { return top_; }
  int GetVisibleRows() const { return visibleRows_; }
  int GetRowHeight() const { return rowHeight_; }

 private:
  int ItemCount() const { return static_cast<int>(listConfig_.items.size()); }
  bool InList(int x, int y) const;
  bool HasDefaultButton() const;

  int selected_ = -1;
  int top_ = 0;
  int visibleRows_ = 10;
  int rowHeight_ = 10;
  Button* upButton_ = nullptr;
  Button* downButton_ = nullptr;
  Button* topButton_ = nullptr;
  Button* bottomButton_ = nullptr;
  ListDialogConfig listConfig_;
  int mouseX_ = 0;
  int mouseY_ = 0;
};
