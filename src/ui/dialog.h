#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "ui/button.h"
#include "ui/dialog_config.h"
#include "ui/rectangle.h"

// The modal panel of the scenes: boxes, lines and texts painted once on a 320x200 canvas, buttons,
// zones and named pictures, all placed by the caller. Built hidden. While shown it swallows every
// mouse event; keys it does not use go back to the caller. With the DOS pictures the standard
// interface colours are recoloured into the game's palette.
//
// An action may hide, replace or delete the dialog from inside HandleEvent: deletion is then held
// back until HandleEvent has returned.
class Dialog {
 public:
  explicit Dialog(const DialogConfig& config);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // True when the event was consumed.
  virtual bool HandleEvent(const SDL_Event& e);
  virtual void Draw();
  virtual void Show();
  virtual void Hide();
  virtual bool IsShown() const { return shown; }

  void AddButton(const ButtonConfig& config);
  void AddBox(const SDL_Rect& rect, SDL_Color fill, SDL_Color outline);
  void AddLine(const SDL_Rect& rect, SDL_Color color);
  void NotifyButton(int id);
  // colorScheme, or when it is -1: 15 for a grey (144, 144, 144) fill, else 1.
  int GetColourScheme() const;
  DialogDrawable* GetDrawable(const std::string& name);
  Zone* GetZone(const std::string& name);
  const std::vector<Zone>& GetZones() const { return config.zones; }
  // The box outside which a press closes the dialog (when it closes on one).
  const SDL_Rect& GetRect() const { return config.rect; }
  // Visible buttons with a size, in button order, then the enabled zones: the gamepad cursor's targets.
  std::vector<SDL_Rect> GetNavRects() const;
  void WriteText(const char* text, SDL_Point at);

  // Colour remapping into the game's palette while the DOS pictures are shown.
  SDL_Color RemapFill(SDL_Color c) const;
  SDL_Color RemapOutline(SDL_Color c) const;
  SDL_Color RemapText(SDL_Color c) const;

  const std::vector<Button*>& GetButtons() const { return buttons; }
  const std::vector<DialogTextConfig>& GetTexts() const { return config.texts; }

  // Deletes the dialog now, or, while it is handling an event, as soon as that has returned. Use
  // this instead of delete where an action of the dialog may be running.
  static void Destroy(Dialog* dialog);

 protected:
  std::unique_ptr<Bitmap> canvas;
  std::map<std::string, DialogDrawable> drawables;
  std::vector<Button*> buttons;
  std::vector<Rectangle*> boxes;
  DialogConfig config;
  bool shown = false;
  bool alwaysDrawCanvas = false;

  // Runs HandleEvent's body of this class (derived handlers call it as the dialog part).
  bool HandleDialogEvent(const SDL_Event& e);
  // Counts nested event handling so that Destroy can hold the deletion back.
  class HandlingScope {
   public:
    explicit HandlingScope(Dialog* d);
    ~HandlingScope();
    HandlingScope(const HandlingScope&) = delete;
    HandlingScope& operator=(const HandlingScope&) = delete;

   private:
    Dialog* dialog_;
  };

 private:
  // shown, and the visibility of the canvas, boxes, buttons and named drawables.
  void SetShown(bool on);

  int handlingDepth_ = 0;
  bool destroyPending_ = false;
};

// For owners that hold a dialog in a std::unique_ptr: deletion goes through Dialog::Destroy.
struct DialogDeleter {
  void operator()(Dialog* dialog) const { Dialog::Destroy(dialog); }
};
