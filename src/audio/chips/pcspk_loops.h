#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pcspk {

// A looping effect tune of the DOS games, stepped on the 72.8 Hz sound-timer tick.
struct LoopSong {
  // (duration in ticks, timer divisor); divisor 0 is a rest.
  std::vector<std::pair<uint16_t, uint16_t>> notes;
  bool vibrato = false;
  // Pitch steps, taken modulo 65536, so large values step downwards.
  std::array<uint16_t, 8> vibrato_table{};
  int scale = 0;
  int vibrato_length = 8;
  bool second_game = false;

  // The vibrato step unit of a note of divisor d: (d x scale, 16 bits) / 1000 in the first game,
  // scale x (d / 500) in 16 bits in the second.
  uint16_t PitchScale(uint16_t divisor) const;
};

}  // namespace pcspk

// The six looping effect tunes of the unpacked first-game DOS executable (loop 5 is always empty).
// Data too short gives six empty loops.
std::vector<pcspk::LoopSong> ReadHm1PcSpeakerLoops(const uint8_t* exe, size_t size);

// The six looping effect tunes of the unpacked second-game DOS executable. Data too short, or
// without the game's signature in its data segment, gives six empty loops.
std::vector<pcspk::LoopSong> ReadHm2PcSpeakerLoops(const uint8_t* exe, size_t size);
