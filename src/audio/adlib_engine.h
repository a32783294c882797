#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/sound_player.h"

struct YmfChip;

// The AdLib engine sound: one FM voice on channel 3 of an OPL3 of its own, on a device of its own
// (49716 Hz stereo, 512 frames), its pitch and loudness following the rpm. The game thread changes it
// every frame, so it never takes the device lock: register writes reach the callback through a
// single-producer single-consumer ring of 64 entries (63 usable), and the callback hands them to the
// chip's buffered writes, at least 2 samples apart. A value equal to the last one pushed for its
// register is not pushed again; a write the full ring refuses is retried at the next change.
//
// The main thread is the only producer (every operation but Render); the callback is the only
// consumer. OpenOffline readies the same player without a device: then the caller renders.
class AdlibEngine : public EngineTonePlayer {
 public:
  struct RingEntry {
    uint8_t reg;
    uint8_t value;
  };
  static constexpr int kRingSize = 64;

  AdlibEngine();
  ~AdlibEngine() override;
  AdlibEngine(const AdlibEngine&) = delete;
  AdlibEngine& operator=(const AdlibEngine&) = delete;

  // Makes the chip, opens the device (paused until Start) and pushes the voice set-up.
  virtual bool Open();
  bool OpenOffline();
  void Close() override;
  SDL_AudioDeviceID GetDevice() const override { return device_; }
  void Start() override;
  // Keys the voice off and pauses the device.
  void Stop() override;
  void SetRpm(int rpm) override;
  // The tone of a scene car on its way: the motion value the facade computes.
  virtual void SetMotionFrequency(int motion);
  virtual void SetMufflerRemoved(bool removed);
  // gain = trunc(clamp(volume, 0, 1) x 6 x 256).
  void SetVolume(float volume) override;

  // `frames` stereo frames at 49716 Hz: drains the ring, then generates.
  void Render(int16_t* out, int frames);
  // One write for the callback; false when the ring is full.
  bool Push(uint8_t reg, uint8_t value);
  int Pending() const { return (head_.load() - tail_.load() + kRingSize) % kRingSize; }
  // The last value pushed for 0xA3, 0xB3 or 0x4B (255 for none); -1 for another register.
  int LastPushed(uint8_t reg) const;
  int Gain() const { return gain_.load(); }
  bool IsRunning() const { return running_; }

  // The engine's tone from an rpm: 23 Hz at 1500 (and below) to 41 Hz at 7000 (and above).
  static double EngineFrequency(int rpm);
  // F-number and block of f Hz at 49716 Hz: the lowest block that keeps F at 1023 or less.
  static void FrequencyToFnum(double f, int& fnum, int& block);
  // 127 with the muffler removed, else 80..127 rising with the rpm.
  static int EngineLevel(int rpm, bool mufflerRemoved);
  // The carrier's total level for a level 0..127: (127 - level) x 63 / 127.
  static int Attenuation(int level);

 private:
  static void Callback(void* self, Uint8* stream, int len);
  bool CreateChip();
  void PushSetup();
  void ApplyTone(int level, double frequency);
  // Pushes `value` unless it is the last value pushed for the register at `slot`.
  void PushChanged(int slot, uint8_t reg, uint8_t value);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<YmfChip> chip_;
  std::array<RingEntry, kRingSize> ring_{};
  std::atomic<int> head_{0};
  std::atomic<int> tail_{0};
  std::atomic<int> gain_{1228};
  bool running_ = false;
  bool mufflerRemoved_ = false;
  int rpm_ = 1500;
  double motionFrequency_ = 0;
  // The last values pushed for 0xA3, 0xB3 and 0x4B; 255 for none yet.
  std::array<uint8_t, 3> last_{255, 255, 255};
};
