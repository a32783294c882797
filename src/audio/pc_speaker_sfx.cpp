/*
 * Renders the PC-speaker effects sample by sample. Render advances a sample clock and runs Tick at
 * the sound-timer rate. A one-shot effect's segments then override what the tick chose, and the
 * speaker cone is simulated by oversampling a square wave or a held level and filtering it. Tick
 * gives the speaker to an active loop through LoopTick; otherwise it shares its slots between the
 * engine, the bay tone, the siren and the screech. Timed sounds end at a sample-clock value from
 * EndAfter and stop by comparison. Each starter unpauses the device, which Open leaves paused.
 */
#include "audio/pc_speaker_sfx.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "audio/chips/pcspk_divisors.h"
#include "data/formats/engine_seed.h"

namespace {

constexpr double kTimerClock = 1193182.0;
constexpr double kSoundTimerHz = 72.8260498046875;
constexpr int kOversampling = 8;
// The siren's two pitches and the screech's.
constexpr uint16_t kSirenHigh = 1355;
constexpr uint16_t kSirenLow = 1810;
constexpr uint16_t kScreech = 149;

}  // namespace

// The generator is seeded from NewEngineSeed; SeedRandom can reseed it so that effects repeat.
PcSpeakerSfx::PcSpeakerSfx() : random_(NewEngineSeed()) {}

PcSpeakerSfx::~PcSpeakerSfx() {
  Close();
}

bool PcSpeakerSfx::Open() {
  if (device_ != 0) return true;
  SDL_AudioSpec obtained{};
  // The rate SDL returns replaces the requested 44100, so the tick timing and the filters match
  // the real device.
  device_ = OpenPlayerDevice(44100, 2, 512, &PcSpeakerSfx::Callback, this, &obtained);
  if (device_ == 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "PcSpeakerSfx: SDL_OpenAudioDevice failed: %s",
                 SDL_GetError());
    return false;
  }
  rate_ = obtained.freq;
  opened_ = true;
  return true;
}

// Marks the player open at a rate without any device, so Play accepts effects and the caller
// drives Render.
void PcSpeakerSfx::OpenOffline(int rate) {
  rate_ = rate;
  opened_ = true;
}

void PcSpeakerSfx::Close() {
  ClosePlayerDevice(device_);
  device_ = 0;
  opened_ = false;
}

void PcSpeakerSfx::Unpause() {
  PausePlayerDevice(device_, false);
}

int64_t PcSpeakerSfx::EndAfter(double seconds) const {
  // End times are absolute sample-clock values: at 44100 Hz, 2 seconds asked at clock 1000 end at
  // clock 89200.
  return sampleClock_.load() + static_cast<int64_t>(rate_ * seconds);
}

void PcSpeakerSfx::SetLoops(const std::vector<pcspk::LoopSong>& loops) {
  DeviceLock lock(device_);
  loops_ = loops;
  // Resetting loopInPlay_ makes the next LoopTick start the requested loop afresh from the new
  // list.
  loopInPlay_ = -1;
}

void PcSpeakerSfx::SetEngineRpm(int rpm) {
  rpm_.store(rpm);
  // A new rpm clears the motion divisor, because a non-zero one would take precedence over the rpm
  // in Tick.
  motionDivisor_.store(0);
}

void PcSpeakerSfx::StartEngine() {
  engineRunning_.store(true);
  Unpause();
}

void PcSpeakerSfx::StopEngine() {
  engineRunning_.store(false);
  motionDivisor_.store(0);
}

void PcSpeakerSfx::PlayLoop(int index, double seconds) {
  // The main thread is the only writer of the list.
  if (index < 0 || index >= static_cast<int>(loops_.size()) ||
      loops_[static_cast<size_t>(index)].notes.empty())
    return;
  // Zero or negative seconds play until StopLoop, through an end the clock never reaches.
  loopEnd_.store(seconds > 0 ? EndAfter(seconds) : std::numeric_limits<int64_t>::max());
  loopIndex_.store(index);
  Unpause();
}

void PcSpeakerSfx::SetBayTone(uint16_t divisor) {
  bayDivisor_.store(divisor);
  if (divisor != 0) Unpause();
}

void PcSpeakerSfx::PlaySiren(double seconds) {
  sirenEnd_.store(EndAfter(seconds));
  Unpause();
}

void PcSpeakerSfx::PlayScreech(double seconds) {
  screechEnd_.store(EndAfter(seconds));
  Unpause();
}

void PcSpeakerSfx::Play(pcspk::Effect effect) {
  if (!opened_) return;
  std::vector<pcspk::Segment> segments = pcspk::BuildEffect(
      effect, [this](int n) { return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(random_) : 0; });
  {
    DeviceLock lock(device_);
    oneShot_ = std::move(segments);
    oneShotIndex_ = 0;
    // Only the first segment's length is loaded here; Render carries any overshoot into the
    // segments that follow.
    oneShotLeft_ = oneShot_.empty() ? 0 : oneShot_[0].microseconds;
  }
  Unpause();
}

bool PcSpeakerSfx::LoopTick(int64_t clock) {
  const int requested = loopIndex_.load();
  const bool active = requested >= 0 && requested < static_cast<int>(loops_.size()) &&
                      !loops_[static_cast<size_t>(requested)].notes.empty() && clock < loopEnd_.load();
  if (!active) {
    loopInPlay_ = -1;
    return false;
  }
  const pcspk::LoopSong& loop = loops_[static_cast<size_t>(requested)];
  // A newly requested loop starts at its last note with one tick left, so the decrement below
  // wraps it to note 0 on this same tick.
  if (requested != loopInPlay_) {
    loopInPlay_ = requested;
    notePosition_ = loop.notes.size() - 1;
    ticksLeft_ = 1;
  }
  if (--ticksLeft_ <= 0) {
    notePosition_ = (notePosition_ + 1) % loop.notes.size();
    const auto& [duration, divisor] = loop.notes[notePosition_];
    ticksLeft_ = duration;
    noteDivisor_ = divisor;
    if (divisor > 0) {
      pitchScale_ = loop.PitchScale(divisor);
      backgroundDivisor_ = divisor;
      // Flags 3 drive the square wave from the divisor; flags 0 leave the cone off, which is
      // silence.
      backgroundFlags_ = 3;
    } else {
      backgroundFlags_ = 0;
    }
  } else if (loop.vibrato && noteDivisor_ > 0) {
    const int length = std::max(loop.vibrato_length, 1);
    const int g = vibratoCounter_;
    // vibratoCounter_ runs from 1 to length, and the step index comes from the old value modulo
    // length. Example: length 3 with counter 3 reads step 0 and stores 1.
    vibratoCounter_ = g % length + 1;
    // A length read from the file may run past the table's eight steps; it wraps inside them.
    const uint16_t step = loop.vibrato_table[static_cast<size_t>(g % length) % loop.vibrato_table.size()];
    // Each vibrato step is scaled by the loop's pitch scale and added to the note's own divisor.
    backgroundDivisor_ = static_cast<uint16_t>(step * pitchScale_ + noteDivisor_);
  }
  return true;
}

void PcSpeakerSfx::Tick(int64_t clock) {
  ++ticks_;
  if (LoopTick(clock)) return;
  const int a = tickPhase_;
  // tickPhase_ counts down 3, 2, 1, 0 and wraps, since (a + 3) & 3 equals a - 1 modulo 4. In the
  // first game the tick whose old phase is 0 stays idle and the engine owns old phase 2; the
  // second game gives the engine the odd phases.
  tickPhase_ = (a + 3) & 3;
  const bool second = secondGame_.load();
  if (!second && a == 0) return;
  const bool engineSlot = second ? (a & 1) != 0 : tickPhase_ == 1;
  const bool engine = engineRunning_.load();
  const uint16_t bay = bayDivisor_.load();
  const bool siren = clock < sirenEnd_.load();
  const bool screech = clock < screechEnd_.load();
  if (!engine && bay == 0 && !siren && !screech) {
    backgroundFlags_ = 0;
    return;
  }
  backgroundFlags_ = 3;
  // While the engine is off, a bay tone takes every tick ahead of the siren and the screech.
  if (!engine && bay != 0) {
    backgroundDivisor_ = bay;
    return;
  }
  // A non-engine slot goes to the siren, or else to the screech on every other such slot; with
  // neither, the divisor keeps its last value.
  if (!engineSlot) {
    slotToggle_ = !slotToggle_;
    if (siren) {
      // sirenCounter_ cycles 0..20: counts 0..9 play the high pitch and 10..20 the low one, 21
      // slots per cycle.
      backgroundDivisor_ = sirenCounter_ <= 9 ? kSirenHigh : kSirenLow;
      sirenCounter_ = sirenCounter_ >= 20 ? 0 : sirenCounter_ + 1;
    } else if (screech && slotToggle_) {
      backgroundDivisor_ = kScreech;
    }
    return;
  }
  // An engine slot with the engine off keeps the previous divisor with flags 3.
  if (!engine) return;
  const uint16_t motion = motionDivisor_.load();
  // A motion divisor from SetEngineDivisor takes precedence over the rpm table.
  uint16_t divisor = motion != 0 ? motion : pcspk::EngineDivisor(rpm_.load(), second);
  if (second && mufflerRemoved_.load()) {
    // Without a muffler the second game's engine stutters: a low buzz for one or two slots, then the
    // plain tone.
    const int limit = motion != 0 ? 2 : 1;
    const int c = pulseCounter_;
    if (c < limit) {
      // The buzz keeps the divisor's low byte under a fixed high part. With limit 2 the pattern is
      // buzz, buzz, plain; with limit 1 buzz and plain alternate.
      divisor = static_cast<uint16_t>((divisor & 0xFF) | 0xF000);
      pulseCounter_ = c + 1;
    } else {
      pulseCounter_ = 0;
    }
  }
  backgroundDivisor_ = divisor;
}

void PcSpeakerSfx::Render(int16_t* out, int frames) {
  const double rate = rate_;
  const double microsPerSample = 1000000.0 / rate;
  const double tickStep = kSoundTimerHz / rate;
  // One-pole filters: the high-pass coefficient is exp(-2π·10 / rate) and the low-pass one is 1 -
  // exp(-2π·10000 / rate), for corners at 10 Hz and 10 kHz.
  const double highPassFactor = std::exp(-62.83185307179586 / rate);
  const double lowPassFactor = 1.0 - std::exp(-62831.853071795864 / rate);
  const double amplitude = 14000.0 * volume_.load();
  int64_t clock = sampleClock_.load();
  for (int i = 0; i < frames; ++i) {
    tickAccumulator_ += tickStep;
    if (tickAccumulator_ >= 1) {
      tickAccumulator_ -= 1;
      Tick(clock);
    }
    uint16_t divisor = backgroundDivisor_;
    uint8_t flags = backgroundFlags_;
    if (oneShotIndex_ < oneShot_.size()) {
      divisor = oneShot_[oneShotIndex_].divisor;
      flags = oneShot_[oneShotIndex_].flags;
      oneShotLeft_ -= microsPerSample;
      // Segments shorter than a sample are skipped and the remainder carries on. After the last
      // segment oneShotIndex_ equals the size, and the background sound returns on the next
      // sample.
      while (oneShotLeft_ <= 0 && oneShotIndex_ < oneShot_.size()) {
        if (++oneShotIndex_ < oneShot_.size()) oneShotLeft_ += oneShot_[oneShotIndex_].microseconds;
      }
    }
    // A divisor of 0 counts as 65536, the timer's full period. step is the phase advance per
    // sub-sample: divisor 1193 at 44100 Hz gives about 1000 / 352800, roughly 0.00283.
    const double step = kTimerClock / (divisor != 0 ? divisor : 65536) / (rate * kOversampling);
    int high = 0;
    for (int k = 0; k < kOversampling; ++k) {
      phase_ += step;
      phase_ -= std::floor(phase_);
      // Flag 2 turns the cone on. With flag 1 as well it forms a square wave that is high in the
      // first half of the phase; without flag 1 it stays high. The share of the eight sub-samples
      // that are high becomes the input level.
      if ((flags & 2) != 0 && ((flags & 1) == 0 || phase_ < 0.5)) ++high;
    }
    const double x = static_cast<double>(high) / kOversampling;
    highPass_ = highPass_ * highPassFactor + (x - previousInput_);
    previousInput_ = x;
    lowPass_ += (highPass_ - lowPass_) * lowPassFactor;
    // The value is clamped before the cast, so filter overshoot cannot wrap around.
    const auto value = static_cast<int16_t>(std::clamp(lowPass_ * amplitude, -32768.0, 32767.0));
    out[2 * i] = value;
    out[2 * i + 1] = value;
    ++clock;
  }
  // The clock is published once per buffer, so EndAfter on the main thread measures from the end
  // of the last rendered buffer.
  sampleClock_.store(clock);
}

void PcSpeakerSfx::Callback(void* self, Uint8* stream, int len) {
  auto* sfx = static_cast<PcSpeakerSfx*>(self);
  // Each stereo frame of 16-bit samples takes four bytes.
  sfx->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  AudioCaptureWrite("pc_speaker_sfx", sfx->rate_, 2, stream, len);
}
