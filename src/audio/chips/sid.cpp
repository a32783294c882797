#include "audio/chips/sid.h"

#include <sidplay/builders/resid.h>
#include <sidplay/c64env.h>
#include <sidplay/event.h>
#include <sidplay/sidbuilder.h>

namespace reSID {

namespace {

constexpr int kFixpShift = 16;
constexpr int64_t kFixpMask = (int64_t{1} << kFixpShift) - 1;

// The builder's chip catches up with this clock whenever it is written or read out; we move it.
class ChipClock : public EventContext {
 public:
  void cancel(Event*) override {}
  void schedule(Event*, event_clock_t, event_phase_t) override {}
  event_clock_t getTime(event_phase_t) const override { return now; }
  event_clock_t getTime(event_clock_t since, event_phase_t) const override { return now - since; }
  event_phase_t phase() const override { return EVENT_CLOCK_PHI1; }

  event_clock_t now = 0;
};

// Nothing of a C64 besides the clock: no interrupts, no memory for the chip to read.
class NoMachine : public c64env {
 public:
  explicit NoMachine(EventContext* context) : c64env(context) {}
  void interruptIRQ(bool) override {}
  void interruptNMI() override {}
  void interruptRST() override {}
  void signalAEC(bool) override {}
  uint8_t readMemRamByte(uint_least16_t) override { return 0; }
  void sid2crc(uint8_t) override {}
  void lightpen() override {}
};

}  // namespace

struct SID::Emulation {
  Emulation() : machine(&clock), builder("quernwick") {
    builder.create(1);
    if (builder) chip = builder.lock(&machine, SID2_MOS6581);
  }
  ~Emulation() {
    if (chip) builder.unlock(chip);
  }

  ChipClock clock;
  NoMachine machine;
  ReSIDBuilder builder;
  sidemu* chip = nullptr;
};

SID::SID() : emulation_(std::make_unique<Emulation>()) {
  set_sampling_parameters(985248, SAMPLE_INTERPOLATE, 44100);
}

SID::~SID() = default;

bool SID::ok() const {
  return emulation_->chip != nullptr;
}

void SID::set_chip_model(chip_model) {
  // The chip is locked as a 6581, the only model offered, when the emulation is built.
}

bool SID::set_sampling_parameters(double clock_freq, sampling_method method, double sample_freq,
                                  double pass_freq, double filter_scale) {
  if (method != SAMPLE_INTERPOLATE) return false;
  if (pass_freq >= 0 || filter_scale < 0.9 || filter_scale > 1.0) return false;
  if (!(clock_freq > 0) || !(sample_freq > 0) || sample_freq > clock_freq) return false;
  cycles_per_sample_ = static_cast<int64_t>(clock_freq / sample_freq * (1 << kFixpShift) + 0.5);
  sample_offset_ = 0;
  sample_prev_ = 0;
  // The chip's external filter takes its pass frequency from the sample rate, as reSID does.
  emulation_->builder.sampling(static_cast<uint_least32_t>(sample_freq));
  // Interpolation steps the chip one cycle at a time, as reSID's own interpolating clock does.
  if (emulation_->chip) emulation_->chip->optimisation(0);
  return true;
}

void SID::reset() {
  Emulation& e = *emulation_;
  if (e.chip) e.chip->reset(0);
  // The builder's chip restarts its own count at 0 on reset.
  e.clock.now = 0;
}

void SID::write(reg8 offset, reg8 value) {
  if (offset > 24 || !emulation_->chip) return;
  emulation_->chip->write(static_cast<uint_least8_t>(offset), static_cast<uint8_t>(value));
}

short SID::SampleAfter(int64_t cycles) {
  Emulation& e = *emulation_;
  e.clock.now += static_cast<event_clock_t>(cycles);
  return e.chip ? static_cast<short>(e.chip->output(16)) : 0;
}

int SID::clock(cycle_count& delta_t, short* buf, int n, int interleave) {
  int s = 0;
  // Linear interpolation between the outputs of the two cycles around each sample point.
  for (;;) {
    const int64_t next_offset = sample_offset_ + cycles_per_sample_;
    const int64_t delta_sample = next_offset >> kFixpShift;
    if (delta_sample > delta_t) break;
    if (s >= n) return s;
    if (delta_sample > 0) {
      sample_prev_ = SampleAfter(delta_sample - 1);
      emulation_->clock.now += 1;
    }
    delta_t -= static_cast<cycle_count>(delta_sample);
    sample_offset_ = next_offset & kFixpMask;
    const short now = SampleAfter(0);
    buf[s++ * interleave] =
        static_cast<short>(sample_prev_ + ((sample_offset_ * (now - sample_prev_)) >> kFixpShift));
    sample_prev_ = now;
  }
  if (delta_t > 0) {
    sample_prev_ = SampleAfter(delta_t - 1);
    emulation_->clock.now += 1;
  }
  sample_offset_ -= int64_t{delta_t} << kFixpShift;
  delta_t = 0;
  return s;
}

}  // namespace reSID
