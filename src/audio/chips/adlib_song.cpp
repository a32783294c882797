/*
 * Turns a MIDI-like event stream into OPL register writes. ParseSong skips a 70-byte header and
 * reads running-status events with delta times, keeping only channel messages. CompileSong
 * converts tick times to sample times and replays program changes, note-ons and note-offs as
 * writes. Song channels 0..5 map to the melodic channels, and 6..10 to the rhythm section, keyed
 * through its bits in 0xBD. Because every write goes through AddWrite, the list rises strictly in
 * time.
 */
#include "audio/chips/adlib_song.h"

#include <array>
#include <cmath>

namespace hm2mus {

namespace {

constexpr size_t kHeaderSize = 70;

// Song channels 6..10 play the chip's rhythm section.
struct RhythmVoice {
  int first_op;   // operator offset of the voice's first operator
  int second_op;  // -1 when the voice has one operator
  int freq_channel;
  uint8_t bit;  // the voice's bit in 0xBD
};
constexpr RhythmVoice kRhythm[5] = {
    {16, 19, 6, 0x10},  // bass drum
    {20, -1, 7, 0x08},  // snare drum
    {18, -1, 8, 0x04},  // tom-tom
    {21, -1, 8, 0x02},  // cymbal
    {17, -1, 7, 0x01},  // hi-hat
};

}  // namespace

int EventDataBytes(uint8_t status) {
  // The high nibble of a channel message sets its data byte count; 0xF0 and above gives 0.
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xB0:
    case 0xE0:
      return 2;
    case 0xA0:
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 0;
  }
}

namespace {

uint8_t ConnectionByte(const Patch& p) {
  return static_cast<uint8_t>(((p.feedback << 1) & 0x0E) | (p.additive & 1));
}

}  // namespace

bool ParseSong(const uint8_t* data, size_t size, std::vector<MusEvent>& events) {
  if (!data || size <= kHeaderSize) return false;
  events.clear();
  size_t pos = kHeaderSize;
  uint8_t status = 0;
  uint32_t tick = 0;
  while (pos < size) {
    // The game reads 0xF8 as one tick of delay, not as an overflow of 240.
    uint32_t delta = 0;
    while (pos < size && data[pos] == 0xF8) {
      ++delta;
      ++pos;
    }
    // The byte after a run of 0xF8 adds its own value: 0xF8 0xF8 0x05 is a delay of 7 ticks.
    if (pos < size) delta += data[pos++];
    tick += delta;
    // A file that ends inside a delay gives no event for it.
    if (pos >= size) break;
    // Running status: a byte below 0x80 is data under the last status.
    if (data[pos] >= 0x80) status = data[pos++];
    if (status == 0xF0) {
      while (pos < size && data[pos] != 0xF7) ++pos;
      // A system-exclusive block is skipped up to and including its 0xF7.
      if (pos < size) ++pos;
      continue;
    }
    // Other system messages are dropped without consuming data bytes.
    if (status > 0xF0) continue;
    MusEvent event;
    event.time = tick;
    event.status = status;
    const int count = EventDataBytes(status);
    // Data bytes cut off by the end of the file keep the event's defaults.
    if (count >= 1 && pos < size) event.data1 = data[pos++];
    if (count >= 2 && pos < size) event.data2 = data[pos++];
    events.push_back(event);
  }
  // A song without a single event counts as unreadable.
  return !events.empty();
}

std::vector<RegWrite> CompileSong(const std::vector<MusEvent>& events, const std::vector<Patch>& patches,
                                  double ticks_per_second) {
  std::vector<RegWrite> out;
  if (!(ticks_per_second > 0)) return out;
  const double samples_per_tick = kSampleRate / ticks_per_second;
  // Before anything else, bit 5 of 0x01 enables waveform select and bit 5 of 0xBD enables rhythm
  // mode.
  AddWrite(out, 0, 0x01, 0x20);
  AddWrite(out, 0, 0xBD, 0x20);
  uint8_t rhythm = 0x20;
  // Every channel uses program 0 until it gets a program change; valid() fails for any program the
  // bank lacks, and then no set-up or carrier level is written.
  std::array<int, 16> program{};
  // Last F-number and block written per frequency channel; -1 before the first.
  std::array<int, 9> last_f;
  std::array<int, 9> last_block;
  last_f.fill(-1);
  last_block.fill(-1);
  auto valid = [&](int p) { return p >= 0 && static_cast<size_t>(p) < patches.size(); };

  for (const MusEvent& e : events) {
    // Example: at 120 ticks per second a tick is 414.3 samples, so tick 3 lands at sample 1242.
    const double t_real = std::floor(e.time * samples_per_tick);
    const uint32_t t = t_real >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(t_real);
    const int ch = e.status & 0x0F;
    // Channels 11..15 can change programs, but no note of theirs writes anything.
    const bool is_rhythm = ch >= 6 && ch <= 10;
    const RhythmVoice* voice = is_rhythm ? &kRhythm[ch - 6] : nullptr;
    switch (e.status & 0xF0) {
      case 0xC0: {
        program[ch] = e.data1;
        if (!valid(program[ch])) break;
        const Patch& p = patches[program[ch]];
        if (voice) {
          WriteOperator(out, t, voice->first_op, p.ops[0], p.ops[0].total_level);
          if (voice->second_op >= 0) {
            WriteOperator(out, t, voice->second_op, p.ops[1], p.ops[1].total_level);
            // Only the bass drum has two operators, and it sounds on frequency channel 6, so its
            // connection goes to 0xC6.
            AddWrite(out, t, 0xC6, ConnectionByte(p));
          }
        } else if (ch < 6) {
          WriteOperator(out, t, kModulatorOffset[ch], p.ops[0], p.ops[0].total_level);
          WriteOperator(out, t, kCarrierOffset[ch], p.ops[1], p.ops[1].total_level);
          AddWrite(out, t, static_cast<uint16_t>(0xC0 + ch), ConnectionByte(p));
        }
        break;
      }
      case 0x90: {
        const int note = e.data1;
        const int velocity = e.data2;
        int block = 0;
        int f = 0;
        NoteFrequency(note, block, f);
        if (voice) {
          if (velocity > 0) {
            const bool two_ops = voice->second_op >= 0;
            // The level goes to the second operator for the two-operator bass drum, and to the
            // only operator for the other drums.
            const int level_op = two_ops ? voice->second_op : voice->first_op;
            const int ksl =
                valid(program[ch]) ? patches[program[ch]].ops[two_ops ? 1 : 0].key_scale_level : 0;
            AddWrite(out, t, static_cast<uint16_t>(0x40 + level_op),
                     static_cast<uint8_t>(ksl << 6 | VelocityLevel(velocity)));
            const int fc = voice->freq_channel;
            // The frequency is written only when it changes; the snare and hi-hat share channel 7,
            // and the tom-tom and cymbal share channel 8.
            if (last_f[fc] != f || last_block[fc] != block) {
              last_f[fc] = f;
              last_block[fc] = block;
              AddWrite(out, t, static_cast<uint16_t>(0xA0 + fc), static_cast<uint8_t>(f & 0xFF));
              AddWrite(out, t, static_cast<uint16_t>(0xB0 + fc),
                       static_cast<uint8_t>(block << 2 | ((f >> 8) & 3)));
            }
            // Clearing and then setting the voice's bit re-triggers a drum that is still sounding.
            rhythm &= ~voice->bit;
            AddWrite(out, t, 0xBD, rhythm);
            rhythm |= voice->bit;
            AddWrite(out, t, 0xBD, rhythm);
          } else {
            rhythm &= ~voice->bit;
            AddWrite(out, t, 0xBD, rhythm);
          }
        } else if (ch < 6) {
          if (velocity == 0) {
            // Velocity 0 acts as a note-off.
            AddWrite(out, t, static_cast<uint16_t>(0xB0 + ch), 0);
          } else {
            if (valid(program[ch])) {
              AddWrite(out, t, static_cast<uint16_t>(0x40 + kCarrierOffset[ch]),
                       static_cast<uint8_t>(patches[program[ch]].ops[1].key_scale_level << 6 |
                                            VelocityLevel(velocity)));
            }
            AddWrite(out, t, static_cast<uint16_t>(0xA0 + ch), static_cast<uint8_t>(f & 0xFF));
            AddWrite(out, t, static_cast<uint16_t>(0xB0 + ch),
                     static_cast<uint8_t>(0x20 | block << 2 | ((f >> 8) & 3)));
          }
        }
        break;
      }
      case 0x80:
        if (voice) {
          rhythm &= ~voice->bit;
          AddWrite(out, t, 0xBD, rhythm);
        } else if (ch < 6) {
          // The melodic key-off also zeroes the block and the high F-number bits.
          AddWrite(out, t, static_cast<uint16_t>(0xB0 + ch), 0);
        }
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace hm2mus
