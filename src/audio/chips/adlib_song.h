#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/chips/adlib_notes.h"

// The second game's AdLib songs (MHM*.MUS): MIDI-like events compiled into timed register writes.
namespace hm2mus {

struct MusEvent {
  uint32_t time = 0;  // ticks from the song's start
  uint8_t status = 0;
  uint8_t data1 = 0;  // 0 when the event has fewer data bytes
  uint8_t data2 = 0;
};

// Data bytes that follow a status byte in a song: two for 0x8n, 0x9n, 0xBn and 0xEn, one for 0xAn,
// 0xCn and 0xDn, none for the rest.
int EventDataBytes(uint8_t status);

// Reads the events of a song file (a 70-byte header, then the event stream) into `events`. True
// when at least one event was read; false (events untouched) for a file of 70 bytes or less.
bool ParseSong(const uint8_t* data, size_t size, std::vector<MusEvent>& events);

// Register writes at 49716 Hz for `events` played at `ticks_per_second` with the bank `patches`:
// melodic channels 0..5 and rhythm voices 6..10. Empty when ticks_per_second is not above 0.
std::vector<RegWrite> CompileSong(const std::vector<MusEvent>& events, const std::vector<Patch>& patches,
                                  double ticks_per_second);

}  // namespace hm2mus
