#pragma once

#include <SDL.h>

#include <memory>

#include "gfx/bitmap.h"
#include "gfx/drawable.h"
#include "ui/dialog_config.h"
#include "ui/rectangle.h"

// The push button: a framed face, a label or picture, and a pressed look. Its action runs when the
// left button is pressed and released over it, or through Click. The label is rendered only when the
// state changes. With the DOS pictures a grey button takes the game's palette colours.
class Button : public IDrawable {
 public:
  explicit Button(const ButtonConfig& config);
  ~Button() override;
  Button(Button&&) noexcept;
  Button& operator=(Button&&) noexcept;

  // (Re)creates the frame, the pressed look and the content from the config and the pressed state.
  void Rebuild();
  void Draw() override;
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  // Left press inside: pressed; left release while pressed: released, and the action runs when the
  // release is inside. Nothing while hidden or without an action.
  void HandleEvent(const SDL_Event& e);
  // Keyboard or gamepad activation, with the pressed look while the action runs.
  void Click();
  // Right and bottom edges excluded, whatever the visibility.
  bool Contains(int x, int y) const;
  SDL_Rect GetRect() const { return config.rect; }
  bool IsDefault() const { return config.isDefault; }
  bool IsCancel() const { return config.isCancel; }
  bool IsPressed() const { return pressed_; }
  int GetId() const { return config.id; }
  const std::string& GetLabel() const { return config.label; }
  bool MatchesShortcut(int key) const { return config.shortcut != 0 && config.shortcut == key; }
  // Builds the content from the cropped part of the image.
  void CreateCroppedImage();

 protected:
  ButtonConfig config;

 private:
  std::unique_ptr<Rectangle> frame_;
  std::unique_ptr<Rectangle> pressedFrame_;
  std::unique_ptr<Bitmap> content_;
  bool pressed_ = false;
  bool visible_ = true;
};
