#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/chips/c64_machine.h"
#include "audio/sound_player.h"

// The C64 version's effects: the effects program on a C64Machine, whose routines start by number,
// optionally cut off after a time, on a device of its own (44100 Hz stereo, 512 frames) that runs
// from Open on; the program's play routine is called every frame whether a routine runs or not.
//
// The main thread calls every operation; the machine and the cut-off change under the device lock,
// the gain is atomic. OpenOffline loads the program without a device: then the caller renders.
class C64Sfx : public DevicePlayer {
 public:
  C64Sfx() = default;
  ~C64Sfx() override;
  C64Sfx(const C64Sfx&) = delete;
  C64Sfx& operator=(const C64Sfx&) = delete;

  // Loads the program and opens the device, started at once.
  virtual bool Open(const std::vector<uint8_t>& program);
  bool OpenOffline(const std::vector<uint8_t>& program);
  void Close() override;
  SDL_AudioDeviceID GetDevice() const override { return device_; }
  // As the C64 music's gain.
  void SetVolume(float volume) override;
  // Starts routine `routine` in place of the running one, stopped after `seconds` (0 or less: until
  // it ends or is stopped).
  virtual void Play(int routine, double seconds);
  virtual void Stop();

  // `frames` stereo frames at 44100 Hz.
  void Render(int16_t* out, int frames);
  int Gain() const { return gain_.load(); }
  // Samples until the running routine is stopped, -1 without a limit; read while the callback cannot
  // run.
  int SamplesLeft() const { return samplesLeft_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  bool opened_ = false;
  C64Machine machine_;
  std::vector<int16_t> buffer_;
  int samplesLeft_ = -1;
  std::atomic<int> gain_{0};
};
