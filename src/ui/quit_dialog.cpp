/*
 * Holds the single quit-confirmation dialog and routes main-loop events around it.
 * QuitConfirmDialog builds it once, and its button and close callbacks write through the caller's
 * flags. QuitDialogTakesEvent uses gDialogHoldsPress to swallow the left release that follows a
 * press which closed the dialog. ReleaseQuitConfirmDialog deletes the dialog and clears that flag.
 */
#include "ui/quit_dialog.h"

#include <memory>

#include "ui/ui_services.h"

namespace {

std::unique_ptr<Dialog, DialogDeleter> gQuitDialog;
// The left button went down on the open dialog and has not come up yet.
bool gDialogHoldsPress = false;

ButtonConfig QuitButton(const char* label, SDL_Rect rect, int id) {
  ButtonConfig b;
  b.rect = rect;
  b.label = label;
  b.id = id;
  b.textColor = {0, 0, 0, 255};
  b.fillColor = {144, 144, 144, 255};
  b.outlineColor = {0, 0, 0, 255};
  return b;
}

}  // namespace

Dialog* QuitConfirmDialog(bool* dialogOpen, bool* quitRequested) {
  // Later calls return the existing dialog and ignore their pointer arguments.
  if (gQuitDialog) return gQuitDialog.get();
  DialogConfig config;
  config.font = UiMainFont();
  // 160x46 at (80,77) is centred on the 320x200 screen.
  config.rect = {80, 77, 160, 46};
  config.fillColor = {144, 144, 144, 255};
  config.outlineColor = {255, 255, 255, 255};
  config.colorScheme = 7;
  config.boxes = {{80, 77, 160, 46}};
  DialogTextConfig question;
  question.rect = {80, 83, 160, 10};
  question.text = "Really quit?";
  question.color = {255, 255, 255, 255};
  question.centered = true;
  config.texts = {question};
  ButtonConfig quit = QuitButton("Quit", {88, 101, 66, 16}, 0);
  quit.isDefault = true;
  ButtonConfig forget = QuitButton("Forget it", {166, 101, 66, 16}, 1);
  forget.isCancel = true;
  config.buttons = {quit, forget};
  // Every button closes the dialog; only id 0 ("Quit") also asks to quit.
  config.onButtonPressed = [dialogOpen, quitRequested](int id) {
    if (dialogOpen) *dialogOpen = false;
    if (id == 0 && quitRequested) *quitRequested = true;
  };
  config.onClose = [dialogOpen] {
    if (dialogOpen) *dialogOpen = false;
  };
  gQuitDialog.reset(new Dialog(config));
  return gQuitDialog.get();
}

bool QuitDialogTakesEvent(Dialog* dialog, bool dialogOpen, const SDL_Event& e) {
  const bool leftClick =
      (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT;
  if (dialogOpen) {
    // A left press sets the flag; a left release handled while the dialog is still open clears it.
    if (leftClick) gDialogHoldsPress = e.type == SDL_MOUSEBUTTONDOWN;
    if (dialog) dialog->HandleEvent(e);
    return true;
  }
  if (!leftClick) return false;
  // Example: a press on "Forget it" closes the dialog and the caller sets dialogOpen false. The
  // release then arrives here with the flag set and is swallowed. A left release without such a
  // press passes on.
  const bool closingRelease = gDialogHoldsPress && e.type == SDL_MOUSEBUTTONUP;
  // Cleared on any left click while the dialog is closed, so at most one release is swallowed.
  gDialogHoldsPress = false;
  return closingRelease;
}

void ReleaseQuitConfirmDialog() {
  gQuitDialog.reset();
  gDialogHoldsPress = false;
}
