/*
 * Finds the PC-speaker music in the two games' unpacked executables and turns it into songs of
 * notes. For the first game ReadHm1PcSpeakerSegments must run first: it checks the MZ header, the
 * driver code and the table's first notes, then splits the note table at zero durations, and
 * BuildHm1PcSpeakerSongs joins those segments in a fixed order. The second game's reader does both
 * in one call, repeating its segments by a play-order table under kMaxPcSpeakerSongNotes notes in
 * all.
 */
#include "audio/chips/pcspk_music.h"

#include <algorithm>
#include <cstring>

namespace {

bool Has(size_t size, size_t offset, size_t length) {
  return offset <= size && length <= size - offset;
}

uint16_t U16(const uint8_t* p, size_t offset) {
  return static_cast<uint16_t>(p[offset] | p[offset + 1] << 8);
}

// The first game's sound driver: CLI; MOV AX,0036h; OUT 43h,AL; SUB AX,AX; OUT 40h,AL; OUT 40h,AL.
constexpr uint8_t kHm1DriverCode[12] = {0xFA, 0xB8, 0x36, 0x00, 0xE6, 0x43,
                                        0x2B, 0xC0, 0xE6, 0x40, 0xE6, 0x40};
constexpr size_t kHm1DriverOffset = 4023;
constexpr size_t kHm1NoteTable = 190128;
constexpr size_t kHm1NoteTableSize = 4736;
// The table's first three notes, (duration, divisor) each.
constexpr uint16_t kHm1FirstNotes[6] = {5, 1140, 5, 1355, 5, 1521};

// The second game's sound data in data segment 15880 of its load image.
constexpr size_t kHm2DataSegment = 15880;
constexpr size_t kHm2DataEnd = 28232;
constexpr size_t kHm2Notes = 21912;
constexpr size_t kHm2PlayOrder = 21516;
// The two words that the effect loops' reader checks before it trusts the segment.
constexpr size_t kHm2Signature = 21832;

}  // namespace

bool ReadHm1PcSpeakerSegments(const uint8_t* exe, size_t size, std::vector<PcSpeakerSong>& segments) {
  if (!exe || size < 32 || exe[0] != 'M' || exe[1] != 'Z') return false;
  const size_t image = size_t{U16(exe, 8)} * 16;
  if (image >= size) return false;
  if (!Has(size, image, kHm1DriverOffset + sizeof(kHm1DriverCode)) ||
      std::memcmp(exe + image + kHm1DriverOffset, kHm1DriverCode, sizeof(kHm1DriverCode)) != 0) {
    return false;
  }
  const size_t table = image + kHm1NoteTable;
  if (!Has(size, table, kHm1NoteTableSize)) return false;
  // The six words after the table's first four bytes must be the three expected notes.
  for (size_t i = 0; i < 6; ++i) {
    if (U16(exe, table + 4 + 2 * i) != kHm1FirstNotes[i]) return false;
  }
  segments.clear();
  PcSpeakerSong segment;
  const size_t end = table + kHm1NoteTableSize;
  for (size_t at = table + 4; at + 4 <= end; at += 4) {
    const uint16_t duration = U16(exe, at);
    // A run of zero durations ends at most one segment; empty segments are never stored.
    if (duration == 0) {
      if (!segment.empty()) segments.push_back(std::move(segment));
      segment.clear();
      continue;
    }
    segment.push_back({duration, U16(exe, at + 2)});
  }
  if (!segment.empty()) segments.push_back(std::move(segment));
  return !segments.empty();
}

bool BuildHm1PcSpeakerSongs(const std::vector<PcSpeakerSong>& segments, std::vector<PcSpeakerSong>& songs) {
  // kOrder reaches segment 17, so at least 18 segments are needed.
  if (segments.size() <= 17) return false;
  // Segment 2 belongs to no song.
  static const std::vector<std::vector<int>> kOrder = {{0, 0, 0, 1, 1},
                                                       {3, 3, 3, 4, 4, 5},
                                                       {6, 6, 6, 7, 7, 8, 9, 9, 10, 11},
                                                       {12, 12, 12, 13, 13, 13, 14},
                                                       {15, 15, 15, 16, 17}};
  songs.clear();
  for (const std::vector<int>& order : kOrder) {
    PcSpeakerSong song;
    // A repeated index copies that segment again: the first song is segments 0, 0, 0, 1, 1 joined.
    for (int s : order) song.insert(song.end(), segments[s].begin(), segments[s].end());
    songs.push_back(std::move(song));
  }
  return true;
}

bool ReadHm2PcSpeakerSongs(const uint8_t* exe, size_t size, std::vector<PcSpeakerSong>& songs) {
  songs.clear();
  if (!exe || size < 64) return false;
  const size_t data = (size_t{U16(exe, 8)} + kHm2DataSegment) * 16;
  const size_t end = data + kHm2DataEnd;
  if (size < end) return false;
  if (U16(exe, data + kHm2Signature) != 1 || U16(exe, data + kHm2Signature + 2) != 36488) return false;

  // A zero duration with a nonzero divisor starts the next segment, and a zero pair ends the
  // table.
  std::vector<PcSpeakerSong> segments(1);
  for (size_t at = data + kHm2Notes; at + 4 <= end; at += 4) {
    const uint16_t duration = U16(exe, at);
    const uint16_t divisor = U16(exe, at + 2);
    if (duration > 0) {
      segments.back().push_back({duration, divisor});
    } else if (divisor != 0) {
      segments.emplace_back();
    } else {
      break;
    }
  }

  size_t total = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    // Entry i of the play order is segment i's repeat count; reading stops at the data's end or at
    // a negative count.
    const size_t at = data + kHm2PlayOrder + 2 * i;
    if (at + 2 > end) break;
    const auto repeats = static_cast<int16_t>(U16(exe, at));
    if (repeats < 0) break;
    // A song starts at the first entry and at each segment whose notes equal segment 0's, so an
    // identical copy also starts one, even with a repeat count of 0.
    if (songs.empty() || segments[i] == segments[0]) songs.emplace_back();
    // A 100-note segment repeated 32767 times would be 3276700 notes; copying stops once 65536
    // notes are taken, with the last copy cut short.
    for (int r = 0; r < repeats && total < kMaxPcSpeakerSongNotes; ++r) {
      const size_t take = std::min(segments[i].size(), kMaxPcSpeakerSongNotes - total);
      songs.back().insert(songs.back().end(), segments[i].begin(), segments[i].begin() + take);
      total += take;
    }
  }
  return !songs.empty();
}
