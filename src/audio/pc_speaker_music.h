#pragma once

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "audio/chips/pcspk_music.h"
#include "audio/sound_player.h"

// The DOS versions' music: one song of PC-speaker notes at a time as a plain square wave, stepped on
// the game's 72.8 Hz sound-timer tick, on a device of its own (mono, 512 frames) that runs from Open
// on. A song that ends starts over and raises the finished flag.
//
// The main thread calls every operation; SetSong and Stop change the callback's state under the
// device lock, the rest are atomics. Without Open the caller renders (at 44100 Hz).
class PCSpeaker : public MusicPlayer {
 public:
  static constexpr int kDefaultAmplitude = 8000;

  PCSpeaker() = default;
  ~PCSpeaker() override;
  PCSpeaker(const PCSpeaker&) = delete;
  PCSpeaker& operator=(const PCSpeaker&) = delete;

  // Opens the device at `rate` and starts it at once.
  virtual bool Open(int rate);
  void Close() override;
  // The next song from its first note; it sounds from the next Play.
  virtual void SetSong(const PcSpeakerSong& song);
  // Restarts the song from its first note at the next tick.
  void Play() override { restart_.store(true); }
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override { return paused_; }
  // The square wave's amplitude, 0..32767.
  virtual void SetAmplitude(uint16_t amplitude) { amplitude_.store(std::min<int>(amplitude, 32767)); }
  // Whether the song has ended since the last call.
  virtual bool TakeFinished() { return finished_.exchange(false); }

  // `frames` mono samples at the rate.
  void Render(int16_t* out, int frames);
  SDL_AudioDeviceID GetDevice() const { return device_; }
  int Rate() const { return rate_; }
  bool IsPlaying() const { return playing_.load(); }
  int NoteIndex() const { return noteIndex_.load(); }

 private:
  static void Callback(void* self, Uint8* stream, int len);
  void Tick();

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  bool paused_ = false;
  std::atomic<int> amplitude_{kDefaultAmplitude};
  float phase_ = 0;
  float frequency_ = 0;
  bool noteOn_ = false;
  float tickAccumulator_ = 0;
  std::atomic<int> noteIndex_{0};
  std::atomic<int> ticksLeft_{0};
  PcSpeakerSong song_;
  std::atomic<bool> playing_{false};
  std::atomic<bool> restart_{false};
  std::atomic<bool> finished_{false};
};
