#include "core/gamepad.h"

namespace {
SDL_GameController* gController = nullptr;
SDL_JoystickID gInstanceId = -1;
uint32_t gButtons = 0;
uint32_t gPreviousButtons = 0;
}  // namespace

void Gamepad::Open() {
  if (gController) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      gController = c;
      gInstanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      return;
    }
  }
}

void Gamepad::Close() {
  if (gController) SDL_GameControllerClose(gController);
  gController = nullptr;
  gInstanceId = -1;
  gButtons = gPreviousButtons = 0;
}

void Gamepad::HandleDeviceEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    Open();
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && e.cdevice.which == gInstanceId) {
    Close();
    Open();
  }
}

void Gamepad::Poll() {
  gPreviousButtons = gButtons;
  gButtons = 0;
  if (!gController) return;
  for (int b = 0; b <= 20; ++b) {
    if (SDL_GameControllerGetButton(gController, static_cast<SDL_GameControllerButton>(b)) == 1) {
      gButtons |= 1u << b;
    }
  }
}

bool Gamepad::IsOpen() {
  return gController != nullptr;
}
bool Gamepad::IsButtonDown(int b) {
  return b >= 0 && b < 32 && (gButtons >> b & 1u);
}
bool Gamepad::WasButtonPressed(int b) {
  return b >= 0 && b < 32 && ((gButtons & ~gPreviousButtons) >> b & 1u);
}
