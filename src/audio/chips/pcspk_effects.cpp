/*
 * Builds PC-speaker effects as timed segment lists. ToneBuilder holds the current divisor and
 * gate/data flags, and each Append stamps them onto a new segment with its duration, so a pitch or
 * flag change only reaches segments appended after it. BuildEffect runs one effect program on a
 * fresh builder and ends it with Finish.
 */
#include "audio/chips/pcspk_effects.h"

#include <algorithm>

namespace pcspk {

namespace {
constexpr int kTimerHz = 1193180;
// Microseconds per unit of the games' delay loop, and the call overheads of a tone and a click.
constexpr double kUnitMicroseconds = 4.47;
constexpr double kToneOverhead = 20;
constexpr double kClickOverhead = 25;
}  // namespace

void ToneBuilder::SetFrequency(int f) {
  // The floor keeps the divisor in 16 bits: 1193180 / 19 = 62799, while 18 would give 66287; 25000
  // Hz gives 47.
  divisor_ = static_cast<uint16_t>(kTimerHz / std::max(f, 19));
}

void ToneBuilder::Start() {
  SetFrequency(25000);
  flags_ |= 3;
}

void ToneBuilder::Append(double units, double extra) {
  // A tone of 60 units lasts 60 x 4.47 + 20 = 288.2 microseconds.
  segments_.push_back({units * kUnitMicroseconds + extra, divisor_, flags_});
}

void ToneBuilder::Tone(int f, int n) {
  SetFrequency(f);
  Append(n, kToneOverhead);
}

void ToneBuilder::RandomTones(int lo, int hi, int n, int count) {
  for (int i = 0; i < count; ++i) Tone(lo + Random(hi - lo), n);
}

void ToneBuilder::SweepDown(int from, int to, int step, int n) {
  if (step <= 0) return;
  for (int f = from; f >= to; f -= step) Tone(f, n);
}

void ToneBuilder::Warble(int centre, int width, int step, int n, int count) {
  if (step <= 0) return;
  for (int i = 0; i < count; ++i) {
    int f = centre - width;
    int tones = 0;
    // With width 10 and step 10 each round plays 2990 and 3000 going up, then 3010 and 3000 coming
    // down.
    for (int k = 0; k < 2 * width; k += step, f += step, ++tones) Tone(f, n);
    f = centre + width;
    for (int k = 0; k < tones; ++k, f -= step) Tone(f, n);
  }
}

void ToneBuilder::Clicks(int range, int base, int count) {
  // Gate and data are both cleared, so the first toggle turns the data bit on.
  flags_ &= static_cast<uint8_t>(~3);
  for (int i = 0; i < count; ++i) {
    flags_ ^= 2;
    // The base is ORed, not added: base 2 with random 5 holds 7 units, with random 2 still 2.
    Append(base | Random(range), kClickOverhead);
  }
}

void ToneBuilder::ClickGroupsDown(int from, int to, int offset, int step, int count) {
  if (step <= 0) return;
  for (int a = from; a > to; a -= step) Clicks(a, a - offset, count);
}

void ToneBuilder::ClickGroupsUp(int from, int to, int offset, int step, int count) {
  if (step <= 0) return;
  for (int a = from; a < to; a += step) Clicks(a, a - offset, count);
}

std::vector<Segment> ToneBuilder::Finish() {
  // Clearing both bits makes the closing zero-length segment silent while keeping the last
  // divisor.
  flags_ &= static_cast<uint8_t>(~3);
  segments_.push_back({0, divisor_, flags_});
  return std::move(segments_);
}

std::vector<Segment> BuildEffect(int effect, const RandomSource& random) {
  ToneBuilder b(random);
  // Random values are drawn in the order the original programs drew them, so each is taken into a
  // local before the call that uses it.
  switch (effect) {
    case kEffectReject:
      b.Start();
      b.Warble(3000, 10, 10, 60, 9);
      break;
    case kEffectWarble: {
      b.Start();
      const int centre = 6200 + b.Random(100);
      b.Warble(centre, 40, 10, 1, 10);
      break;
    }
    case kEffectWrench:
      b.Start();
      b.Warble(5200, 40, 10, 1, 10);
      break;
    case kEffectClatter:
      b.Start();
      b.Clicks(200, 10, 60);
      break;
    case kEffectCrash:
      // Each round calls Start again because the clicks before it left the gate and data bits
      // cleared.
      for (int i = 0; i < 3; ++i) {
        b.Start();
        b.RandomTones(3000, 8000, 60, 10);
        const int down_to = 18 + b.Random(30);
        b.ClickGroupsDown(200, down_to, 15, 5, 2);
        const int range = 40 + b.Random(300);
        b.Clicks(range, 2, 30);
        const int up_to = 50 + b.Random(100);
        b.ClickGroupsUp(16, up_to, 15, 5, 4);
      }
      break;
    case kEffectImpact:
      b.Start();
      b.RandomTones(2000, 8000, 100, 10);
      b.Clicks(120, 2, 30);
      b.Start();
      b.RandomTones(4000, 9000, 100, 10);
      b.Clicks(220, 2, 20);
      break;
    case kEffectCarJack:
      b.Start();
      b.SweepDown(130, 90, 4, 1000);
      break;
    default:
      break;
  }
  return b.Finish();
}

}  // namespace pcspk
