#pragma once

#include <SDL.h>

#include <cstdint>

#include "audio/chips/amiga_samples.h"
#include "audio/chips/engine_loop.h"

// The Amiga engine source: the engine-loop sample played on an output device of its own (see
// EngineLoop for the sound). Every operation runs on the main thread; the device's callback renders.
// The methods are virtual so that a test can stand a recorder in its place.
class EngineSound {
 public:
  EngineSound() = default;
  virtual ~EngineSound();
  EngineSound(const EngineSound&) = delete;
  EngineSound& operator=(const EngineSound&) = delete;

  // Copies the sample's data and opens the device (22050 Hz, 16-bit, stereo), left paused. False,
  // with its reason logged, for an empty sample or a device that does not open.
  virtual bool Initialize(const AmigaSample& sample);
  // Stops, then closes the device.
  virtual void Close();
  // Starts the loop from its start (right head a quarter ahead) and unpauses the device; nothing
  // while playing or without a device.
  virtual void Start();
  // Pauses the device; nothing unless playing.
  virtual void Stop();
  // A new loop, ignored when it has no data or the same data.
  virtual void SetSample(const AmigaSample& sample);
  virtual void SetRpm(int16_t rpm);
  // Both heads at one Amiga period; volume on the scale of 28.
  virtual void SetPeriod(int16_t period, int volume);
  virtual void SetPeriods(int16_t left, int16_t right);
  virtual void SetVolume(float volume);
  virtual SDL_AudioDeviceID GetDevice() const { return device_; }
  bool IsPlaying() const { return loop_.IsPlaying(); }

 private:
  static void Callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec obtained_{};
  EngineLoop loop_;
  int16_t rpm_ = 1500;
};
