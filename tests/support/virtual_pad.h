#pragma once

// A game controller made of SDL's virtual joystick: tests plug it in, press its buttons and push its
// sticks, and the program reads it through the ordinary game-controller calls. Needs the
// game-controller subsystem started. SDL drops presses while a window of the program lacks the
// keyboard focus (as a headless window does) unless SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS is "1".
#include <SDL.h>

#include <string>

namespace padtest {

class VirtualPad {
 public:
  explicit VirtualPad(const char* name) : name_(name) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name_.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) instanceId_ = SDL_JoystickGetDeviceInstanceID(index);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return instanceId_ >= 0; }
  void Unplug() {
    if (instanceId_ < 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instanceId_) SDL_JoystickDetachVirtual(i);
    }
    instanceId_ = -1;
  }
  // Takes effect at the next joystick update (SDL_GameControllerUpdate or the event pump); the
  // controller must have been opened by someone.
  void SetButton(int button, bool down) {
    if (SDL_Joystick* j = SDL_JoystickFromInstanceID(instanceId_)) {
      SDL_JoystickSetVirtualButton(j, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
  }
  void SetAxis(int axis, Sint16 value) {
    if (SDL_Joystick* j = SDL_JoystickFromInstanceID(instanceId_)) SDL_JoystickSetVirtualAxis(j, axis, value);
  }

 private:
  std::string name_;
  SDL_JoystickID instanceId_ = -1;
};

}  // namespace padtest
