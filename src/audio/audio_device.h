#pragma once

#include <SDL.h>

// What every player does with its output device.

// Holds the device lock for a scope, so the device's callback does not run meanwhile. Device 0 (a
// player rendered offline, by the caller's own thread) takes no lock.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Opens the default output, paused, for signed 16-bit little-endian samples at `rate` Hz in
// `channels` channels, `frames` frames per callback of `callback` with `self`. SDL converts whatever
// the hardware needs, so `obtained` (may be null) holds what was asked. 0 on failure, with SDL's
// reason in SDL_GetError().
SDL_AudioDeviceID OpenPlayerDevice(int rate, int channels, int frames, SDL_AudioCallback callback, void* self,
                                   SDL_AudioSpec* obtained = nullptr);

// Pauses (true) or unpauses a device; nothing for device 0.
void PausePlayerDevice(SDL_AudioDeviceID device, bool pause);

// Pauses and closes a device; nothing for 0. Once it returns the callback is not running.
void ClosePlayerDevice(SDL_AudioDeviceID device);
