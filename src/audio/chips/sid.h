#pragma once

#include <cstdint>
#include <memory>

// The calls the tune runner makes on a SID chip, with reSID 1.0's names and meaning, over the reSID
// emulation that Debian ships inside libsidplay2's builder. The builder's headers stay in sid.cpp.
// The namespace keeps this class apart from the global `SID` that the builder library exports.
namespace reSID {

// Only the model that the game's tunes were written for.
enum chip_model { MOS6581 };
enum sampling_method { SAMPLE_FAST, SAMPLE_INTERPOLATE, SAMPLE_RESAMPLE, SAMPLE_RESAMPLE_FASTMEM };
using reg8 = unsigned int;
using cycle_count = int;

class SID {
 public:
  // A 6581 with its filter on, sampling 985248 Hz at 44100 Hz (SAMPLE_INTERPOLATE) until told
  // otherwise.
  SID();
  ~SID();
  SID(const SID&) = delete;
  SID& operator=(const SID&) = delete;

  void set_chip_model(chip_model model);
  // SAMPLE_INTERPOLATE only, with the default pass frequency (-1) and a filter scale of 0.9 to 1.0
  // (it only shapes the resampling filters, which are not offered); false otherwise, leaving the
  // settings unchanged.
  bool set_sampling_parameters(double clock_freq, sampling_method method, double sample_freq,
                               double pass_freq = -1, double filter_scale = 0.97);
  // Resets the chip (registers, envelopes, filters) and its time base.
  void reset();
  // Writes one of the 25 writable registers (offset 0..24; others are ignored).
  void write(reg8 offset, reg8 value);
  // Turns at most delta_t cycles into at most n mono samples written every `interleave` shorts;
  // lowers delta_t by the cycles used and returns the number of samples written.
  int clock(cycle_count& delta_t, short* buf, int n, int interleave = 1);

  // False when the emulation could not be created; the chip then renders silence.
  bool ok() const;

 private:
  struct Emulation;
  short SampleAfter(int64_t cycles);

  std::unique_ptr<Emulation> emulation_;
  // Cycles per sample and the position within the current sample, both in 1/65536 cycles.
  int64_t cycles_per_sample_ = 0;
  int64_t sample_offset_ = 0;
  short sample_prev_ = 0;
};

}  // namespace reSID
