/*
 * Wraps SDL's device calls the way every player uses them. OpenPlayerDevice fills an SDL_AudioSpec
 * for 16-bit little-endian output and opens the default device with no allowed changes.
 * PausePlayerDevice and ClosePlayerDevice turn device 0 into a no-op, so a player that failed to
 * open can still call them.
 */
#include "audio/audio_device.h"

SDL_AudioDeviceID OpenPlayerDevice(int rate, int channels, int frames, SDL_AudioCallback callback, void* self,
                                   SDL_AudioSpec* obtained) {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(channels);
  want.samples = static_cast<Uint16>(frames);
  want.callback = callback;
  want.userdata = self;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  // After a failed open the caller still gets the spec it asked for, so it can size its buffers
  // the same way in both cases.
  if (obtained) *obtained = device != 0 ? got : want;
  return device;
}

void PausePlayerDevice(SDL_AudioDeviceID device, bool pause) {
  if (device != 0) SDL_PauseAudioDevice(device, pause ? 1 : 0);
}

void ClosePlayerDevice(SDL_AudioDeviceID device) {
  if (device == 0) return;
  SDL_PauseAudioDevice(device, 1);
  SDL_CloseAudioDevice(device);
}
