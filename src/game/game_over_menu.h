#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "core/scene.h"
#include "ui/button.h"
#include "ui/rectangle.h"

// The menu after the hall of fame: load a saved career, start a new one, or quit. Only the mouse
// (or the gamepad cursor) chooses.
class GameOverMenu : public Scene {
 public:
  GameOverMenu();
  ~GameOverMenu() override;

  void Init(bool debug) override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  // The three buttons: the gamepad cursor's targets.
  std::vector<SDL_Rect> GetNavRects() override;

  const Button* GetLoadButton() const { return loadButton.get(); }
  const Button* GetNewButton() const { return newButton.get(); }
  const Button* GetQuitButton() const { return quitButton.get(); }

 private:
  std::unique_ptr<Rectangle> panel;
  std::unique_ptr<Button> loadButton;
  std::unique_ptr<Button> newButton;
  std::unique_ptr<Button> quitButton;
};
