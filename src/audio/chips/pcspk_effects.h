#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pcspk {

// One stretch of PC-speaker state. Divisor 0 stands for 65536. Flags: bit 0 timer gate, bit 1
// speaker data; with both set the cone follows the timer's square wave at 1193182 / divisor Hz,
// with the gate clear it rests on the data bit (toggling it makes clicks), with data clear it is
// silent.
struct Segment {
  double microseconds;
  uint16_t divisor;
  uint8_t flags;
};

// The procedural one-shot effects; the sound table says which sound plays which.
enum Effect : int {
  kEffectReject = 0,
  kEffectWarble = 1,
  kEffectWrench = 2,
  kEffectClatter = 3,
  kEffectCrash = 4,
  kEffectImpact = 5,
  kEffectCarJack = 6,
};

// A uniform integer 0..n-1 for n > 0.
using RandomSource = std::function<int(int n)>;

// Builds a segment list from the tone-and-click programs the DOS games used for their effects.
// Lengths are in units of the original delay loop (n x 4.47 microseconds).
class ToneBuilder {
 public:
  explicit ToneBuilder(RandomSource random) : random_(std::move(random)) {}

  // Divisor of the 1193180 Hz timer for f Hz, f raised to at least 19.
  void SetFrequency(int f);
  // A timer-driven tone from here on, at 25000 Hz until a tone sets its own pitch.
  void Start();
  void Tone(int f, int n);
  void RandomTones(int lo, int hi, int n, int count);
  // Tones from `from` down to `to` inclusive in steps of `step` (nothing when step is not positive).
  void SweepDown(int from, int to, int step, int n);
  // `count` times: up from centre - width in steps below centre + width, then down from
  // centre + width the same number of tones.
  void Warble(int centre, int width, int step, int n, int count);
  // Gate off; `count` toggles of the data bit, each held for (base | random(range)) units.
  void Clicks(int range, int base, int count);
  void ClickGroupsDown(int from, int to, int offset, int step, int count);
  void ClickGroupsUp(int from, int to, int offset, int step, int count);
  // Silences the speaker with a last empty segment and hands over the list.
  std::vector<Segment> Finish();

  // random(n), and 0 when n <= 0.
  int Random(int n) const { return n > 0 ? random_(n) : 0; }
  uint16_t Divisor() const { return divisor_; }
  uint8_t Flags() const { return flags_; }

 private:
  void Append(double units, double extra);

  RandomSource random_;
  std::vector<Segment> segments_;
  uint16_t divisor_ = 0;
  uint8_t flags_ = 0;
};

// The segments of effect 0..6; any other number gives only the final silent segment.
std::vector<Segment> BuildEffect(int effect, const RandomSource& random);

}  // namespace pcspk
