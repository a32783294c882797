#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

#include "audio/chips/pcspk_effects.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/sound_player.h"

// Every PC-speaker sound of the DOS versions but the music: the engine tone, the engine bay's tone,
// the siren, the screech, the looping effect tunes and the one-shot procedural effects, on a device
// of its own (44100 Hz stereo, 512 frames). It models the speaker: a square wave from the 1193182 Hz
// timer through a divisor, or the cone driven by the data bit, sampled eight times per output sample
// and passed through the high-pass (10 Hz) and low-pass (10 kHz) of a small speaker. On the game's
// 72.8 Hz sound-timer tick the sounds take turns at the speaker: a loop has it to itself; otherwise
// the engine and the siren or screech share the ticks (the first game in fours with one idle tick,
// the second game alternately). A one-shot effect overrides all of them while it lasts.
//
// The main thread writes atomics; SetLoops and Play swap their lists under the device lock. The tick,
// the loop player, the filters and the one-shot position belong to Render. Without Open (or after
// OpenOffline) the caller renders.
class PcSpeakerSfx : public DevicePlayer {
 public:
  // The speaker's state a tick chose: flags as pcspk::Segment's.
  struct SpeakerState {
    uint16_t divisor;
    uint8_t flags;
  };

  PcSpeakerSfx();
  ~PcSpeakerSfx() override;
  PcSpeakerSfx(const PcSpeakerSfx&) = delete;
  PcSpeakerSfx& operator=(const PcSpeakerSfx&) = delete;

  // Opens the device (44100 Hz asked, the rate obtained kept), paused until something starts.
  virtual bool Open();
  void OpenOffline(int rate);
  void Close() override;
  SDL_AudioDeviceID GetDevice() const override { return device_; }
  // 0..1; the output's amplitude is 14000 x volume.
  void SetVolume(float volume) override { volume_.store(volume); }
  virtual void SetLoops(const std::vector<pcspk::LoopSong>& loops);
  virtual void SetSecondGame(bool second) { secondGame_.store(second); }
  virtual void SetMufflerRemoved(bool removed) { mufflerRemoved_.store(removed); }
  // The engine tone at an rpm; ends a motion divisor.
  virtual void SetEngineRpm(int rpm);
  // A timer divisor for the engine of a car moving in a scene (0: none).
  virtual void SetEngineDivisor(uint16_t divisor) { motionDivisor_.store(divisor); }
  virtual void StartEngine();
  virtual void StopEngine();
  // Loop `index` for `seconds` (0: until stopped); nothing for a loop without notes.
  virtual void PlayLoop(int index, double seconds);
  virtual void StopLoop() { loopIndex_.store(-1); }
  // 0 ends the tone.
  virtual void SetBayTone(uint16_t divisor);
  virtual void PlaySiren(double seconds);
  virtual void PlayScreech(double seconds);
  virtual void Play(pcspk::Effect effect);

  // `frames` stereo frames at the device rate.
  void Render(int16_t* out, int frames);
  void SeedRandom(uint32_t seed) { random_.seed(seed); }
  int Rate() const { return rate_; }
  int64_t SampleClock() const { return sampleClock_.load(); }
  // What the last tick chose; read only while the callback cannot run.
  SpeakerState Background() const { return {backgroundDivisor_, backgroundFlags_}; }
  uint64_t TickCount() const { return ticks_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);
  void Unpause();
  int64_t EndAfter(double seconds) const;
  // `clock` is the sample clock of the frame that runs the tick.
  void Tick(int64_t clock);
  // The loop's part of a tick; false when no loop is active.
  bool LoopTick(int64_t clock);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  bool opened_ = false;
  std::atomic<float> volume_{0.8f};
  std::atomic<bool> engineRunning_{false};
  std::atomic<bool> secondGame_{false};
  std::atomic<bool> mufflerRemoved_{false};
  std::atomic<int> rpm_{1500};
  std::atomic<uint16_t> motionDivisor_{0};
  std::atomic<uint16_t> bayDivisor_{0};
  std::atomic<int64_t> sirenEnd_{0};
  std::atomic<int64_t> screechEnd_{0};
  std::atomic<int64_t> sampleClock_{0};
  std::vector<pcspk::LoopSong> loops_;
  std::atomic<int> loopIndex_{-1};
  std::atomic<int64_t> loopEnd_{0};
  // The loop player.
  int loopInPlay_ = -1;
  size_t notePosition_ = 0;
  int ticksLeft_ = 0;
  uint16_t noteDivisor_ = 0;
  uint16_t pitchScale_ = 0;
  int vibratoCounter_ = 0;
  // The tick.
  double tickAccumulator_ = 0;
  int tickPhase_ = 3;
  bool slotToggle_ = false;
  int sirenCounter_ = 0;
  int pulseCounter_ = 0;
  uint64_t ticks_ = 0;
  uint16_t backgroundDivisor_ = 30;
  uint8_t backgroundFlags_ = 0;
  // The one-shot effect.
  std::vector<pcspk::Segment> oneShot_;
  size_t oneShotIndex_ = 0;
  double oneShotLeft_ = 0;
  // The speaker.
  double phase_ = 0;
  double previousInput_ = 0;
  double highPass_ = 0;
  double lowPass_ = 0;
  std::mt19937 random_;
};
