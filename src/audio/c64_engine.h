#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/chips/c64_machine.h"
#include "audio/sound_player.h"

// The C64 engine sound on the program "seqgar1" in a C64Machine of its own, on a device of its own
// (44100 Hz stereo, 512 frames): while racing or cruising the program is stopped and the SID is set up
// directly as a filtered pulse whose pitch follows the rpm; a scene car runs the program's motion
// routine (12 far, 16 near); the first game's engine bay its idle routine (11), tuned through the
// byte at the program's load address + 18.
//
// The main thread calls every operation; machine work happens under the device lock, the gain is
// atomic. Every operation but the volume needs Open (or OpenOffline, after which the caller renders).
class C64Engine : public EngineTonePlayer {
 public:
  C64Engine() = default;
  ~C64Engine() override;
  C64Engine(const C64Engine&) = delete;
  C64Engine& operator=(const C64Engine&) = delete;

  // Loads the program and opens the device, paused.
  virtual bool Open(const std::vector<uint8_t>& program);
  bool OpenOffline(const std::vector<uint8_t>& program);
  void Close() override;
  SDL_AudioDeviceID GetDevice() const override { return device_; }
  void SetVolume(float volume) override;
  // The direct engine set-up; the pitch follows with SetRpm.
  void Start() override;
  void SetRpm(int rpm) override;
  // The drive-in or drive-out routine; far when the car is more than 19 from its place.
  virtual void StartMotion(bool far);
  virtual void StartBayIdle(int offset);
  virtual void SetBayIdle(int offset);
  // Pauses the device, then stops the program and gates voice 1 off.
  void Stop() override;

  // `frames` stereo frames at 44100 Hz.
  void Render(int16_t* out, int frames);
  int Gain() const { return gain_.load(); }
  // Read only while the callback cannot run.
  const C64Machine& Machine() const { return machine_; }

  // (rpm clamped to 0..65535) / 4 + 256: SID registers 0 (low byte) and 1.
  static uint16_t Frequency(int rpm);
  // (11 - min(|offset|, 10)) x 4: 44 in tune, 4 at 10 or more out.
  static uint8_t BayIdleValue(int offset);

 private:
  static void Callback(void* self, Uint8* stream, int len);
  void Unpause();

  SDL_AudioDeviceID device_ = 0;
  bool opened_ = false;
  C64Machine machine_;
  std::vector<int16_t> buffer_;
  std::atomic<int> gain_{0};
};
