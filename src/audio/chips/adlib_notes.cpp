/*
 * Builds lists of timed OPL register writes. Every builder writes through AddWrite, which keeps
 * the times strictly rising. PlayPatchNote combines WriteOperator, the connection register, a
 * velocity level and WriteNote into a whole note with its key-off. Pitches come from a single
 * octave of F-numbers, with the block taken from the note's octave, and BendNote scales between
 * semitones.
 */
#include "audio/chips/adlib_notes.h"

#include <algorithm>
#include <cmath>

namespace hm2mus {

namespace {

// F-numbers of the semitones C..B in the game's octave.
constexpr int kFNumbers[12] = {343, 364, 385, 408, 433, 459, 486, 515, 546, 579, 613, 650};

bool MelodicChannel(int channel) {
  // Outside 0..5 the channel builders add nothing.
  return channel >= 0 && channel < 6;
}

uint32_t Saturate(double samples) {
  // A NaN fails every comparison, so it also gives 0 here.
  if (!(samples > 0)) return 0;
  if (samples >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(samples);
}

}  // namespace

uint32_t SecondsToSamples(double seconds) {
  return Saturate(seconds * kSampleRate);
}

uint32_t TicksToSamples(uint32_t ticks) {
  // Example: 41 ticks give 41 x 49716 / 72.826... = 27989.4, truncated to 27989 samples.
  return Saturate(static_cast<double>(ticks) * kSampleRate / kSoundTimerHz);
}

int VelocityLevel(int velocity) {
  // Velocity 127 gives 0, the least attenuation, and 0 gives 63; the right shift sends negative
  // velocities above 63, where the clamp holds them.
  return std::clamp(63 - (velocity >> 1), 0, 63);
}

void AddWrite(std::vector<RegWrite>& writes, uint32_t time, uint16_t reg, uint8_t value) {
  // Writes asked for the same time land one sample apart, in call order: two writes at 100 get 100
  // and 101.
  if (!writes.empty() && writes.back().time >= time) time = writes.back().time + 1;
  writes.push_back({time, reg, value});
}

void WriteOperator(std::vector<RegWrite>& writes, uint32_t time, int offset, const OperatorParams& op,
                   int level) {
  // Register 0x20 holds the sustain bit in bit 5, key scale rate in bit 4 and the multiplier in
  // bits 0..3. The fields are not masked, so they must already be in the ranges ParseBank keeps.
  AddWrite(writes, time, static_cast<uint16_t>(0x20 + offset),
           static_cast<uint8_t>(op.sustaining << 5 | op.key_scale_rate << 4 | op.multiplier));
  AddWrite(writes, time, static_cast<uint16_t>(0x40 + offset),
           static_cast<uint8_t>(op.key_scale_level << 6 | (level & 63)));
  AddWrite(writes, time, static_cast<uint16_t>(0x60 + offset),
           static_cast<uint8_t>(op.attack << 4 | op.decay));
  AddWrite(writes, time, static_cast<uint16_t>(0x80 + offset),
           static_cast<uint8_t>(op.sustain_level << 4 | op.release));
  AddWrite(writes, time, static_cast<uint16_t>(0xE0 + offset), static_cast<uint8_t>(op.waveform & 3));
}

void NoteFrequency(int note, int& block, int& f_number) {
  // Note 60 gives block 4 and F-number 343. Notes below 12 clamp to block 0, and notes from 108 up
  // clamp to block 7.
  block = std::clamp(note / 12 - 1, 0, 7);
  // The double modulo gives a negative note a valid semitone.
  f_number = kFNumbers[((note % 12) + 12) % 12];
}

void WriteNote(std::vector<RegWrite>& writes, uint32_t time, int channel, int note, bool key_on) {
  int block = 0;
  int f = 0;
  NoteFrequency(note, block, f);
  AddWrite(writes, time, static_cast<uint16_t>(0xA0 + channel), static_cast<uint8_t>(f & 0xFF));
  AddWrite(writes, time, static_cast<uint16_t>(0xB0 + channel),
           static_cast<uint8_t>(block << 2 | ((f >> 8) & 3) | (key_on ? 0x20 : 0)));
}

void PlayPatchNote(std::vector<RegWrite>& writes, const Patch& patch, int channel, int velocity, int note,
                   uint32_t time, uint32_t duration) {
  if (!MelodicChannel(channel)) return;
  const int carrier = kCarrierOffset[channel];
  // Both operators get their stored attenuation first; the carrier's level is then rewritten from
  // the velocity.
  WriteOperator(writes, time, kModulatorOffset[channel], patch.ops[0], patch.ops[0].total_level);
  WriteOperator(writes, time, carrier, patch.ops[1], patch.ops[1].total_level);
  AddWrite(writes, time, static_cast<uint16_t>(0xC0 + channel),
           static_cast<uint8_t>(((patch.feedback << 1) & 0x0E) | (patch.additive & 1)));
  AddWrite(writes, time, static_cast<uint16_t>(0x40 + carrier),
           static_cast<uint8_t>(patch.ops[1].key_scale_level << 6 | VelocityLevel(velocity)));
  WriteNote(writes, time, channel, note, true);
  // Summed in 64 bits, so a late start with a long duration saturates at UINT32_MAX instead of
  // wrapping.
  const uint64_t off = static_cast<uint64_t>(time) + duration;
  // Writing 0 clears key-on together with the block and the high F-number bits.
  AddWrite(writes, static_cast<uint32_t>(std::min<uint64_t>(off, UINT32_MAX)),
           static_cast<uint16_t>(0xB0 + channel), 0);
}

void ChangeNote(std::vector<RegWrite>& writes, int channel, int note, uint32_t time) {
  if (!MelodicChannel(channel)) return;
  WriteNote(writes, time, channel, note, true);
}

void BendNote(std::vector<RegWrite>& writes, int channel, int note, int bend, int range, uint32_t time) {
  if (!MelodicChannel(channel)) return;
  // 8192 is the centre: bend 12288 with range 2 gives 4096 x 2 / 8192 = +1 semitone.
  const int64_t product = static_cast<int64_t>(std::clamp(bend, 0, 16383) - 8192) * range;
  // Bounded so that absurd ranges cannot overflow the integer note below.
  const double x = std::clamp(note + static_cast<double>(product) / 8192.0, -1e6, 1e6);
  const double floor_x = std::floor(x);
  const int n = static_cast<int>(floor_x);
  int block = n / 12 - 1;
  // The fractional part scales the F-number by 2^(fraction/12): note 60 bent by half a semitone
  // gives 343 x 1.0293, about 353.05, rounded to 353.
  double f = kFNumbers[((n % 12) + 12) % 12] * std::pow(2.0, (x - floor_x) / 12.0);
  // An F-number above 1023 does not fit in 10 bits; halving it and raising the block by one keeps
  // the pitch.
  if (f > 1023) {
    f /= 2;
    ++block;
  }
  block = std::clamp(block, 0, 7);
  const int fn = static_cast<int>(std::lround(f));
  AddWrite(writes, time, static_cast<uint16_t>(0xA0 + channel), static_cast<uint8_t>(fn & 0xFF));
  AddWrite(writes, time, static_cast<uint16_t>(0xB0 + channel),
           static_cast<uint8_t>(0x20 | block << 2 | ((fn >> 8) & 3)));
}

void SetChannelVolume(std::vector<RegWrite>& writes, const Patch& patch, int channel, int velocity,
                      uint32_t time) {
  if (!MelodicChannel(channel)) return;
  // The velocity is clamped to 0..127 here, while PlayPatchNote hands it to VelocityLevel
  // unclamped.
  const int level = VelocityLevel(std::clamp(velocity, 0, 127));
  AddWrite(writes, time, static_cast<uint16_t>(0x40 + kCarrierOffset[channel]),
           static_cast<uint8_t>(patch.ops[1].key_scale_level << 6 | level));
}

const Patch* FindPatch(const std::vector<Patch>& patches, const std::string& name) {
  for (const Patch& p : patches) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace hm2mus
