#pragma once

#include <SDL.h>

#include <functional>
#include <string>

class SetupFont;

// The push button of the setup screen and the game picker: a framed box with a centred label that
// runs its action when the left button is pressed and released over it, or when Click is called.
// Drawn on the renderer, over the screen's own picture.
class SetupButton {
 public:
  struct Config {
    SDL_Rect rect{0, 0, 0, 0};
    std::string label;
    std::function<void()> onClick;
    SDL_Color textColor{0, 0, 0, 255};
    SDL_Color fillColor{144, 144, 144, 255};
    SDL_Color outlineColor{0, 0, 0, 255};
    const SetupFont* font = nullptr;
  };

  explicit SetupButton(const Config& config) : config_(config) {}
  ~SetupButton();
  SetupButton(const SetupButton&) = delete;
  SetupButton& operator=(const SetupButton&) = delete;

  // Press inside, release inside: the action. Releasing outside cancels. Without an action the
  // button ignores the mouse.
  void HandleEvent(const SDL_Event& e);
  // Keyboard or gamepad activation: the action, when there is one.
  void Click();
  void Draw(SDL_Renderer* renderer);
  SDL_Rect GetRect() const { return config_.rect; }
  bool IsPressed() const { return pressed_; }

 private:
  void MakeLabel(SDL_Renderer* renderer);

  Config config_;
  bool pressed_ = false;
  SDL_Texture* label_ = nullptr;
};
