#include "audio/chips/d64_reader.h"

#include <cctype>

namespace {

constexpr int kMaxDirectorySectors = 64;
constexpr int kMaxFileSectors = 800;
constexpr size_t kSectorSize = 256;

int SectorsOnTrack(int track) {
  if (track <= 17) return 21;
  if (track <= 24) return 19;
  if (track <= 30) return 18;
  return 17;
}

// Sector numbers are checked against 20 on every track, as the original loader did; the image
// length is what really bounds the read.
const uint8_t* UsableSector(const uint8_t* image, size_t size, int track, int sector) {
  if (track < 1 || track > 40 || sector < 0 || sector > 20) return nullptr;
  const size_t offset = D64SectorOffset(track, sector);
  if (offset + kSectorSize > size) return nullptr;
  return image + offset;
}

std::vector<uint8_t> ReadChain(const uint8_t* image, size_t size, int track, int sector) {
  std::vector<uint8_t> data;
  for (int n = 0; n < kMaxFileSectors && track != 0; ++n) {
    const uint8_t* s = UsableSector(image, size, track, sector);
    if (!s) return {};
    track = s[0];
    sector = s[1];
    // In the last sector byte 1 is the index of the last data byte; an index below 2 holds none.
    const size_t end = track != 0 ? kSectorSize : static_cast<size_t>(s[1]) + 1;
    if (end > 2) data.insert(data.end(), s + 2, s + end);
  }
  return data;
}

}  // namespace

size_t D64SectorOffset(int track, int sector) {
  size_t sectors = 0;
  for (int t = 1; t < track; ++t) sectors += static_cast<size_t>(SectorsOnTrack(t));
  return (sectors + static_cast<size_t>(sector)) * kSectorSize;
}

std::vector<uint8_t> ExtractD64File(const uint8_t* image, size_t size, const std::string& name) {
  if (!image) return {};
  int track = 18;
  int sector = 1;
  for (int n = 0; n < kMaxDirectorySectors && track != 0; ++n) {
    const uint8_t* dir = UsableSector(image, size, track, sector);
    if (!dir) return {};
    for (int k = 0; k < 8; ++k) {
      const uint8_t* entry = dir + 32 * k;
      if ((entry[2] & 7) != 2) continue;
      std::string entry_name;
      for (int i = 5; i < 21 && entry[i] != 0xA0; ++i) {
        entry_name += static_cast<char>(std::tolower(entry[i]));
      }
      if (entry_name == name) return ReadChain(image, size, entry[3], entry[4]);
    }
    track = dir[0];
    sector = dir[1];
  }
  return {};
}
