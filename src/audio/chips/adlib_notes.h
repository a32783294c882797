#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Timed OPL register writes for the second game's AdLib sound, and the builders that append notes
// and instrument set-ups to such lists. Times are sample indices at the chip's 49716 Hz.
namespace hm2mus {

constexpr uint32_t kSampleRate = 49716;
// The game's sound timer, which times the effect scripts.
constexpr double kSoundTimerHz = 72.8260498046875;

// The ten settings of one operator, as the bank stores them.
struct OperatorParams {
  int key_scale_level = 0;  // 0..3
  int multiplier = 0;       // 0..15
  int attack = 0;           // 0..15
  int sustain_level = 0;    // 0..15
  int sustaining = 0;       // 0/1: hold at the sustain level while the key is on
  int decay = 0;            // 0..15
  int release = 0;          // 0..15
  int total_level = 0;      // 0..63, attenuation
  int key_scale_rate = 0;   // 0/1
  int waveform = 0;         // 0..3
};

// One bank instrument: ops[0] the modulator, ops[1] the carrier.
struct Patch {
  std::string name;  // up to 9 characters
  OperatorParams ops[2];
  int feedback = 0;  // 0..7
  int additive = 0;  // 1: outputs summed; 0: modulator drives the carrier
};

struct RegWrite {
  uint32_t time = 0;
  uint16_t reg = 0;
  uint8_t value = 0;
};

// Operator register offsets (added to 0x20, 0x40, 0x60, 0x80, 0xE0) of melodic channels 0..5.
constexpr uint8_t kModulatorOffset[6] = {0, 1, 2, 8, 9, 10};
constexpr uint8_t kCarrierOffset[6] = {3, 4, 5, 11, 12, 13};

// s x 49716, truncated; negative or not-a-number gives 0, too large saturates.
uint32_t SecondsToSamples(double seconds);
// Sound-timer ticks to samples, truncated.
uint32_t TicksToSamples(uint32_t ticks);

// 63 - velocity / 2, clamped to 0..63.
int VelocityLevel(int velocity);

// Appends a write; a time not after the last write's becomes the last write's time + 1, so a list
// built only through this rises strictly in time.
void AddWrite(std::vector<RegWrite>& writes, uint32_t time, uint16_t reg, uint8_t value);
// The five set-up writes of one operator at `offset`, with attenuation `level` (0..63).
void WriteOperator(std::vector<RegWrite>& writes, uint32_t time, int offset, const OperatorParams& op,
                   int level);
// F-number and block of `note` on `channel`, keyed on when `key_on`.
void WriteNote(std::vector<RegWrite>& writes, uint32_t time, int channel, int note, bool key_on);
// Instrument set-up, note on at `time`, key off at time + duration. Channels 0..5 only.
void PlayPatchNote(std::vector<RegWrite>& writes, const Patch& patch, int channel, int velocity, int note,
                   uint32_t time, uint32_t duration);
// New pitch with the key on. Channels 0..5 only.
void ChangeNote(std::vector<RegWrite>& writes, int channel, int note, uint32_t time);
// Pitch bent by (bend - 8192) / 8192 x range semitones, key on. Channels 0..5 only.
void BendNote(std::vector<RegWrite>& writes, int channel, int note, int bend, int range, uint32_t time);
// Carrier attenuation from a velocity 0..127. Channels 0..5 only.
void SetChannelVolume(std::vector<RegWrite>& writes, const Patch& patch, int channel, int velocity,
                      uint32_t time);
// The first patch named exactly `name`, or null.
const Patch* FindPatch(const std::vector<Patch>& patches, const std::string& name);

// Block (0..7) and F-number of a MIDI-style note number.
void NoteFrequency(int note, int& block, int& f_number);

}  // namespace hm2mus
