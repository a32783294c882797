/*
 * Holds at most one open game controller in file-level state and turns its buttons into bitmasks.
 * Poll moves the current mask to the previous one and reads every button anew. A press is
 * therefore a bit that is set now and was clear at the previous poll. Reading the masks several
 * times between polls gives the same presses each time.
 */
#include "core/gamepad.h"

#include <algorithm>
#include <cstdlib>

namespace {

// 21 buttons fit a 32-bit mask, one bit per SDL button index.
constexpr int kButtonCount = 21;
constexpr int kDeadZone = 8000;

SDL_GameController* gController = nullptr;
SDL_JoystickID gInstanceId = -1;
uint32_t gButtons = 0;
uint32_t gPreviousButtons = 0;

}  // namespace

void Gamepad::Open() {
  // The first joystick that opens as a game controller wins; any others stay unopened.
  if (gController) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Unable to open game controller %d: %s", i, SDL_GetError());
      continue;
    }
    gController = c;
    gInstanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Gamepad connected: %s", GetName().c_str());
    return;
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
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && gController && e.cdevice.which == gInstanceId) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Gamepad disconnected");
    Close();
    Open();
  }
}

void Gamepad::Poll() {
  gPreviousButtons = gButtons;
  gButtons = 0;
  // With no controller the current mask stays zero, so presses end after one poll.
  if (!gController) return;
  for (int b = 0; b < kButtonCount; ++b) {
    if (SDL_GameControllerGetButton(gController, static_cast<SDL_GameControllerButton>(b)) == 1) {
      gButtons |= 1u << b;
    }
  }
}

bool Gamepad::IsOpen() {
  return gController != nullptr;
}

bool Gamepad::IsButtonDown(int b) {
  return GetButtons().IsDown(b);
}

bool Gamepad::WasButtonPressed(int b) {
  return GetButtons().WasPressed(b);
}

PadButtons Gamepad::GetButtons() {
  // A button counts as pressed when it is down now and was not down at the previous poll.
  return PadButtons{gButtons, gButtons & ~gPreviousButtons};
}

std::string Gamepad::GetName() {
  if (!gController) return "none";
  const char* name = SDL_GameControllerName(gController);
  return name ? name : "unknown";
}

float Gamepad::GetAxis(int axis) {
  if (!gController) return 0.0f;
  const int v = SDL_GameControllerGetAxis(gController, static_cast<SDL_GameControllerAxis>(axis));
  const int m = std::abs(v);
  if (m <= kDeadZone) return 0.0f;
  // Beyond the 8000 dead zone, the remaining 24767 units scale to 0 to 1: 20383 gives (20383 -
  // 8000) / 24767, about 0.5. The negative end reaches 32768, just past 1, hence the min.
  const float scaled = std::min(1.0f, static_cast<float>((m - kDeadZone) / 24767.0));
  return v < 0 ? -scaled : scaled;
}

// Counts only the positive direction beyond the dead zone.
bool Gamepad::IsAxisPushed(int axis) {
  return gController &&
         SDL_GameControllerGetAxis(gController, static_cast<SDL_GameControllerAxis>(axis)) > kDeadZone;
}
