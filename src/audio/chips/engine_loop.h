#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// The Amiga engine tone: the game's 512-byte engine sample played as an endless loop by two play
// heads, one per output channel, each at its own rate, interpolated linearly, smoothed by a one-pole
// low-pass at 4400 Hz and scaled by a volume and a gain. The rules are the Amiga game's own: the
// pitch is an Amiga period (3579545 / period samples a second), the gain a level out of 28.

// The Amiga's colour clock, Hz.
constexpr float kAmigaClock = 3579545.0f;
// The loop's own rate at a multiplier of 1.
constexpr float kEngineLoopRate = 16000.0f;
constexpr int kEngineFullLevel = 28;

// 640 - rpm / 32 below 5500 rpm, 580 - rpm / 32 from there (negative rpm counts as 0).
int RpmToPeriod(int rpm);
// (rpm + 14) / 256 + 6 below 5500 rpm, (rpm + 19) / 256 + 6 from there; full volume is 28.
int RpmToLevel(int rpm);
// The inverse of RpmToPeriod; 0 for a period of 0 or less.
int PeriodToRpm(int period);
// The rate multiplier of a period: (3579545 / period) / 16000 in single precision.
float PeriodMultiplier(int period);
// The engine bay's idle periods for a carburettor `offset` out of tune (0 in tune).
int BayPeriodLeft(int offset);
int BayPeriodRight(int offset);
// The bay idle's volume out of 64: 16 in tune, 25 otherwise.
int BayIdleVolume(int offset);

// The loop's renderer. The setters may be called from any thread while Render runs on another: the
// parameters are atomics. SetSample and Start touch the sample and the heads and must not run
// during Render (the device lock or a paused device keeps them apart).
class EngineLoop {
 public:
  // Replaces the loop and puts both heads at its start; false (nothing changed) for no data or the
  // same data.
  bool SetSample(const std::vector<int8_t>& data);
  const std::vector<int8_t>& Sample() const { return sample_; }

  // Starts sounding: left head at 0, right head a quarter of the loop ahead, filters at rest.
  void Start();
  void Stop() { playing_.store(false); }
  bool IsPlaying() const { return playing_.load(); }

  // Both heads at the period of the rpm, gain = level / 28 (at most 1).
  void SetRpm(int rpm);
  // Both heads at one period; gain = volume / 28 (at most 1) for a volume of 1 or more, else 1.
  // Periods below 1 are ignored.
  void SetPeriod(int period, int volume);
  // Each head its own period, gain 1; ignored when either is 0 or less.
  void SetPeriods(int left, int right);
  void SetMultipliers(float left, float right);
  // Clamped to 0..1.
  void SetVolume(float volume);

  float MultiplierLeft() const { return multLeft_.load(); }
  float MultiplierRight() const { return multRight_.load(); }
  float Gain() const { return gain_.load(); }
  float Volume() const { return volume_.load(); }
  float PositionLeft() const { return posLeft_; }
  float PositionRight() const { return posRight_; }

  // Fills `frames` frames of `channels` interleaved signed 16-bit values for an output at `rate` Hz;
  // silence while stopped or without a sample. Mono gets the mean of both heads; a third and
  // further channels repeat the left head.
  void Render(int16_t* out, size_t frames, int channels, int rate);

 private:
  std::vector<int8_t> sample_;
  std::atomic<bool> playing_{false};
  std::atomic<float> multLeft_{1.0f};
  std::atomic<float> multRight_{1.0f};
  std::atomic<float> volume_{0.5f};
  std::atomic<float> gain_{1.0f};
  float posLeft_ = 0;
  float posRight_ = 0;
  float smoothLeft_ = 0;
  float smoothRight_ = 0;
};
