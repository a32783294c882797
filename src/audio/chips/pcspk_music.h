#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The DOS games' PC-speaker music: note tables inside the unpacked executables, read into songs.

// A PC-speaker note: its length in sound-timer ticks and its timer divisor (0 = rest).
struct HmNote {
  uint16_t duration = 0;
  uint16_t pitch = 0;
  bool operator==(const HmNote& o) const { return duration == o.duration && pitch == o.pitch; }
};

using PcSpeakerSong = std::vector<HmNote>;

// The most notes the second game's play order may make of its segments, all songs together. The
// order repeats segments up to 32767 times each, so an unchecked table could ask for gigabytes.
constexpr size_t kMaxPcSpeakerSongNotes = 65536;

// The first game's tune segments from its unpacked executable (MZ header, sound driver code and note
// table at their places); false when not recognised or when no segment has notes.
bool ReadHm1PcSpeakerSegments(const uint8_t* exe, size_t size, std::vector<PcSpeakerSong>& segments);
// The first game's five songs from its segments; false when there are 17 segments or fewer.
bool BuildHm1PcSpeakerSongs(const std::vector<PcSpeakerSong>& segments, std::vector<PcSpeakerSong>& songs);
// The second game's own songs from its unpacked executable: the segments of its note table put in
// the order of its play-order table, a new song at each repetition of the first segment. False (and
// no songs) when the data is short, lacks the signature of the sound data, or gives no song.
bool ReadHm2PcSpeakerSongs(const uint8_t* exe, size_t size, std::vector<PcSpeakerSong>& songs);
