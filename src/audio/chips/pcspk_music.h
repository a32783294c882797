#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Stand-in: the readers of the DOS games' PC-speaker music recognise no executable, so no
// PC-speaker song is ever found.

// A PC-speaker note: its length in sound-timer ticks and its timer divisor (0 = rest).
struct HmNote {
  uint16_t duration = 0;
  uint16_t pitch = 0;
};

using PcSpeakerSong = std::vector<HmNote>;

// The first game's tune segments from its unpacked executable; false when not recognised.
bool ReadHm1PcSpeakerSegments(const uint8_t* exe, size_t size, std::vector<PcSpeakerSong>& segments);
// The first game's five songs from its segments; false when there are 17 segments or fewer.
bool BuildHm1PcSpeakerSongs(const std::vector<PcSpeakerSong>& segments, std::vector<PcSpeakerSong>& songs);
// The second game's own songs from its unpacked executable; false when not found.
bool ReadHm2PcSpeakerSongs(const uint8_t* exe, size_t size, std::vector<PcSpeakerSong>& songs);
