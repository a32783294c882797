#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "audio/chips/adlib_notes.h"
#include "audio/sound_player.h"

struct YmfChip;

// The second game's AdLib effects, the gas-pump hum and the engine bay's tuning tone on an OPL3 of
// their own, on a device of their own (49716 Hz stereo, 512 frames). Effects arrive as compiled
// register writes; each list is merged into one queue on the sample clock, starting 256 samples
// after the last generated sample, so effects overlap freely. Writes of equal time keep the order
// in which they were queued, so a key-on never overtakes its frequency. The clock counts 64 bits.
//
// The main thread calls every operation; the queue changes under the device lock, the clock and
// gain are atomics. OpenOffline readies the same player without a device: then the caller renders.
class AdlibSfx : public DevicePlayer {
 public:
  struct TimedWrite {
    uint64_t time;  // on the sample clock
    uint16_t reg;
    uint8_t value;
  };
  // How far after the clock a newly queued list starts (about 5 ms).
  static constexpr uint64_t kQueueLead = 256;

  AdlibSfx();
  ~AdlibSfx() override;
  AdlibSfx(const AdlibSfx&) = delete;
  AdlibSfx& operator=(const AdlibSfx&) = delete;

  // Makes the chip, copies the patches and starts the device (it renders the idle chip's silence).
  // True at once when open already (the patches are then kept).
  virtual bool Open(const std::vector<hm2mus::Patch>& patches);
  bool OpenOffline(const std::vector<hm2mus::Patch>& patches);
  void Close() override;
  SDL_AudioDeviceID GetDevice() const override { return device_; }
  // gain = trunc(clamp(volume, 0, 1) x 2.9 x 256).
  void SetVolume(float volume) override;
  // Effect 0..14 for `seconds` (0 or less: held for an hour, until stopped).
  virtual void PlayEffect(int effect, double seconds);
  // Keys the effect's channel off at the next callback and drops its pending pitch writes.
  virtual void StopEffect(int effect);
  // The bay tone on channels 3 and 4 ("motor" instrument, note 24), and its tuning offset.
  virtual void StartBayTone();
  virtual void SetBayTone(int offset);
  virtual void StopBayTone();

  // `frames` stereo frames at 49716 Hz.
  void Render(int16_t* out, int frames);
  void SeedRandom(uint32_t seed) { random_.seed(seed); }
  uint64_t SampleClock() const { return clock_.load(); }
  int Gain() const { return gain_.load(); }
  // The pending writes; read only while the callback cannot run.
  const std::vector<TimedWrite>& Queue() const { return queue_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);
  bool Opened() const { return chip_ != nullptr; }
  // Queues a list from clock + kQueueLead, or from `earliest` when that is later; returns the base
  // (0 when nothing was queued).
  uint64_t Enqueue(const std::vector<hm2mus::RegWrite>& writes, uint64_t earliest = 0);
  // Drops pending writes to the frequency registers of `channels` and keys them off now.
  void Silence(std::initializer_list<int> channels);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<YmfChip> chip_;
  std::vector<hm2mus::Patch> patches_;
  std::atomic<uint64_t> clock_{0};
  std::atomic<int> gain_{0};
  std::vector<TimedWrite> queue_;
  // The clock time after the bay tone's instrument set-up.
  uint64_t bayReady_ = 0;
  std::mt19937 random_;
};
