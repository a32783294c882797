/*
 * Maps the game's rpm and carburettor offsets to Amiga periods and levels, turns periods into rate
 * multipliers, and renders the two-head loop. The setters only store atomics, which Render loads
 * once per call, so a change takes effect from the next buffer. The sample, heads and filters are
 * written only by SetSample, Start and Render.
 */
#include "audio/chips/engine_loop.h"

#include <algorithm>
#include <cmath>

int RpmToPeriod(int rpm) {
  const int r = std::max(rpm, 0);
  // Example: 5000 rpm gives 640 - 156 = 484; 6000 rpm gives 580 - 187 = 393.
  return r > 5499 ? 580 - r / 32 : 640 - r / 32;
}

int RpmToLevel(int rpm) {
  const int r = std::max(rpm, 0);
  return r > 5499 ? (r + 19) / 256 + 6 : (r + 14) / 256 + 6;
}

int PeriodToRpm(int period) {
  if (period <= 0) return 0;
  const int t = (640 - period) * 32;
  // The threshold is tested on the lower-range result: period 484 gives t = 4992, returned
  // unchanged.
  return t > 5499 ? (580 - period) * 32 : std::max(t, 0);
}

float PeriodMultiplier(int period) {
  // Period 484: 3579545 / 484 is about 7396 Hz, a multiplier of about 0.462.
  return (kAmigaClock / static_cast<float>(period)) / kEngineLoopRate;
}

int BayPeriodLeft(int offset) {
  // Offset 2 gives 644 here and 646 on the right; offset -2 gives 690 and 692.
  return offset > 0 ? 670 - offset * 13 : 670 - offset * 10;
}

int BayPeriodRight(int offset) {
  return offset > 0 ? 670 - offset * 12 : 670 - offset * 11;
}

int BayIdleVolume(int offset) {
  return offset != 0 ? 25 : 16;
}

bool EngineLoop::SetSample(const std::vector<int8_t>& data) {
  // Equal data returns early, so a repeated call leaves the heads where they are.
  if (data.empty() || data == sample_) return false;
  sample_ = data;
  posLeft_ = 0;
  posRight_ = 0;
  return true;
}

void EngineLoop::Start() {
  posLeft_ = 0;
  posRight_ = static_cast<float>(sample_.size()) * 0.25f;
  smoothLeft_ = 0;
  smoothRight_ = 0;
  playing_.store(true);
}

void EngineLoop::SetRpm(int rpm) {
  // Past about 18500 rpm the game's rule gives no period; the highest pitch stands for it.
  const float mult = PeriodMultiplier(std::max(RpmToPeriod(rpm), 1));
  SetMultipliers(mult, mult);
  // 5000 rpm: level 5014 / 256 + 6 = 25, gain 25 / 28, about 0.89.
  gain_.store(std::min(1.0f, static_cast<float>(RpmToLevel(rpm)) / kEngineFullLevel));
}

void EngineLoop::SetPeriod(int period, int volume) {
  if (period < 1) return;
  gain_.store(volume >= 1 ? std::min(1.0f, static_cast<float>(volume) / kEngineFullLevel) : 1.0f);
  const float mult = PeriodMultiplier(period);
  SetMultipliers(mult, mult);
}

void EngineLoop::SetPeriods(int left, int right) {
  if (left <= 0 || right <= 0) return;
  SetMultipliers(PeriodMultiplier(left), PeriodMultiplier(right));
  gain_.store(1.0f);
}

void EngineLoop::SetMultipliers(float left, float right) {
  multLeft_.store(left);
  multRight_.store(right);
}

void EngineLoop::SetVolume(float volume) {
  volume_.store(std::clamp(volume, 0.0f, 1.0f));
}

namespace {

int16_t ToSample(float v) {
  return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

// The loop read at `pos` by linear interpolation, wrapping at its end.
float ReadHead(const std::vector<int8_t>& s, float pos) {
  const size_t n = s.size();
  // The min keeps i in range if rounding leaves pos at the length; Render never calls this with an
  // empty sample. At i = n - 1 the blend runs toward s[0].
  const size_t i = std::min(static_cast<size_t>(pos), n - 1);
  const float f = pos - static_cast<float>(i);
  const float a = s[i];
  const float b = s[(i + 1) % n];
  return a + (b - a) * f;
}

// A head's advance per frame; a multiplier that is not a plain rate stops the head.
float Step(float base, float mult) {
  const float step = base * mult;
  return step >= 0.0f && step < 1e6f ? step : 0.0f;
}

float Advance(float pos, float step, float length) {
  pos += step;
  // fmod rather than one subtraction, so a step longer than the loop still lands inside it.
  return pos >= length ? std::fmod(pos, length) : pos;
}

}  // namespace

void EngineLoop::Render(int16_t* out, size_t frames, int channels, int rate) {
  const int c = channels > 0 ? channels : 1;
  if (!playing_.load() || sample_.empty() || rate <= 0) {
    std::fill(out, out + frames * c, int16_t{0});
    return;
  }
  const float length = static_cast<float>(sample_.size());
  const float base = kEngineLoopRate / static_cast<float>(rate);
  const float stepLeft = Step(base, multLeft_.load(std::memory_order_relaxed));
  const float stepRight = Step(base, multRight_.load(std::memory_order_relaxed));
  // 2 pi 4400 Hz over the rate.
  const float k = std::exp(-27646.015625f / static_cast<float>(rate));
  const float scale =
      volume_.load(std::memory_order_relaxed) * 256.0f * gain_.load(std::memory_order_relaxed);
  for (size_t frame = 0; frame < frames; ++frame) {
    smoothLeft_ += (ReadHead(sample_, posLeft_) - smoothLeft_) * (1.0f - k);
    smoothRight_ += (ReadHead(sample_, posRight_) - smoothRight_) * (1.0f - k);
    const int16_t left = ToSample(smoothLeft_ * scale);
    const int16_t right = ToSample(smoothRight_ * scale);
    int16_t* o = out + frame * c;
    if (c == 1) {
      // The sum is formed in int, so two extremes cannot overflow before halving.
      o[0] = static_cast<int16_t>((left + right) / 2);
    } else {
      o[0] = left;
      o[1] = right;
      for (int ch = 2; ch < c; ++ch) o[ch] = left;
    }
    posLeft_ = Advance(posLeft_, stepLeft, length);
    posRight_ = Advance(posRight_, stepRight, length);
  }
}
