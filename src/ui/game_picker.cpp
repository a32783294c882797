/*
 * Runs a modal picker screen with one button per game choice, set in two columns (Amiga at left,
 * DOS at right) under a title line for each game. Keyboard, controller and mouse move a focus ring
 * and click buttons. Each button's click writes its choice back, sets the result and ends the
 * loop; Escape, B or a failed event poll ends the loop with no pick. The fonts and the 320x200
 * surface are made first and freed after the buttons. The renderer's logical size is set for the
 * loop and reset on return.
 */
#include "ui/game_picker.h"

#include <memory>

#include "ui/button.h"
#include "ui/screen_loop.h"
#include "ui/setup_fonts.h"
#include "ui/setup_screen.h"

bool RunGamePicker(SDL_Renderer* renderer, const std::vector<GameChoice>& choices, GameChoice* choice) {
  // Nothing to offer, or nowhere to write the pick: the function answers as if the user had backed
  // out.
  if (choices.empty() || !choice) return false;
  SFont_Font* title = MakeSetupFont(SetupFontId::Bee, nullptr);
  SFont_Font* text = MakeSetupFont(SetupFontId::G1, nullptr);
  SDL_Surface* surface =
      title && text ? SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!surface) {
    SFont_FreeFont(text);
    SFont_FreeFont(title);
    // Without the fonts or the surface the picker is skipped with true, so the preselected version
    // stands.
    return true;
  }
  SDL_RenderSetLogicalSize(renderer, 320, 200);

  const int a = SFont_TextHeight(title);
  // The three title lines of height a are centred in the top 102 pixels: with a 14, y0 =
  // (102-42)/2 = 30, y1 = 64 and y2 = 128.
  const int y0 = (102 - 3 * a) / 2;
  const int y1 = y0 + a + 20;
  const int y2 = y1 + a + 50;

  bool running = true;
  bool result = false;
  const int n = static_cast<int>(choices.size());
  int selected = 0;
  std::vector<std::unique_ptr<Button>> buttons;
  for (int i = 0; i < n; ++i) {
    const GameChoice c = choices[i];
    ButtonConfig config;
    // DOS buttons go at x 164 and Amiga buttons at x 20, each 136 wide, 8 pixels below their
    // title; game 1 goes under the second title, any other game under the first.
    config.rect = {c.dos ? 164 : 20, (c.game == 1 ? y2 : y1) + a + 8, 136, 20};
    config.label = c.dos ? " DOS" : " Amiga";
    config.font = text;
    config.textColor = {255, 255, 255, 255};
    config.outlineColor = {255, 255, 255, 255};
    // c is copied; result and running are captured by reference and outlive the buttons, which are
    // cleared before this function returns.
    config.onClick = [c, choice, &result, &running] {
      *choice = c;
      result = true;
      running = false;
    };
    buttons.push_back(std::make_unique<Button>(config));
    // Focus starts on the preselected version, or on the first button if no choice matches it.
    if (c.game == choice->game && c.dos == choice->dos) selected = i;
  }

  // Wraps both ways; adding n before % keeps the result non-negative. For example, n 4, selected 0
  // and d -1 give 3.
  auto move = [&](int d) { selected = (selected + d + n) % n; };
  int lastStick = 0;
  for (int frame = 0; running; ++frame) {
    auto handle = [&](const SDL_Event& e) {
      if (e.type == SDL_KEYDOWN) {
        switch (e.key.keysym.scancode) {
          case SDL_SCANCODE_ESCAPE:
            running = false;
            break;
          case SDL_SCANCODE_RETURN:
          case SDL_SCANCODE_KP_ENTER:
            buttons[selected]->Click();
            break;
          case SDL_SCANCODE_TAB:
          case SDL_SCANCODE_RIGHT:
          case SDL_SCANCODE_DOWN:
            move(1);
            break;
          case SDL_SCANCODE_LEFT:
          case SDL_SCANCODE_UP:
            move(-1);
            break;
          default:
            break;
        }
      } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_A:
          case SDL_CONTROLLER_BUTTON_START:
            buttons[selected]->Click();
            break;
          case SDL_CONTROLLER_BUTTON_B:
            running = false;
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP:
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            move(-1);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            move(1);
            break;
          default:
            break;
        }
      } else if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // lastStick carries the stick's state between events into StickStep; a non-zero step moves
        // the focus.
        if (const int step = StickStep(e.caxis.value, &lastStick)) move(step);
      }
      // Every event also reaches every button, so mouse clicks work alongside the keyboard and
      // controller focus.
      for (auto& button : buttons) button->HandleEvent(e);
    };
    // A false poll ends the loop with result still false.
    if (!PollScreenEvents(frame, handle)) running = false;

    // The titles go on the surface, which is copied to the renderer; the buttons and focus ring
    // are then drawn on top of it.
    DrawSetupFrame(surface);
    SFont_WriteCenter(surface, title, y0, "Pick a game");
    SFont_WriteCenter(surface, title, y1, "Hollowmere 1");
    SFont_WriteCenter(surface, title, y2, "Hollowmere 2");
    CopyScreenSurface(renderer, surface);
    for (auto& button : buttons) button->Draw();
    DrawFocusRing(renderer, buttons[selected]->GetRect());
    SDL_RenderPresent(renderer);
    // Paces the loop at roughly 60 frames a second.
    SDL_Delay(16);
  }

  // The buttons, which write with text, are destroyed before that font is freed.
  buttons.clear();
  SDL_FreeSurface(surface);
  SFont_FreeFont(text);
  SFont_FreeFont(title);
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  return result;
}
