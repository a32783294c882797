/*
 * Builds a 35-track 1541 disk image in memory. The constructor zero-fills the image up to where
 * track 36 would start, then sets up the BAM sector and one empty directory sector. Each AddFile
 * claims the next 32-byte directory entry through NextDirectoryEntry and writes its bytes into
 * sectors handed out by NextFree. The cursors next_free_, directory_ and entries_in_sector_ only
 * move forward, so sectors and entries are never reused.
 */
#include "support/pure/d64_writer.h"

#include <algorithm>
#include <stdexcept>

#include "audio/chips/d64_reader.h"

namespace {
int SectorsOnTrack(int track) {
  // Sectors per track by zone: tracks 1-17 have 21, 18-24 have 19, 25-30 have 18 and 31-35 have
  // 17.
  return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}
}  // namespace

D64Writer::D64Writer() : image_(D64SectorOffset(36, 0), 0) {
  uint8_t* bam = Sector({18, 0});
  // The BAM's first two bytes link to the first directory sector, 18/1.
  bam[0] = 18;
  bam[1] = 1;
  bam[2] = 0x41;
  std::fill(bam + 0x90, bam + 0xAB, 0xA0);
  // With byte 0 left zero, 18/1 starts out as the last sector of the directory chain.
  Sector({18, 1})[1] = 0xFF;
}

uint8_t* D64Writer::Sector(Location at) {
  return image_.data() + D64SectorOffset(at.track, at.sector);
}

D64Writer::Location D64Writer::NextFree() {
  if (next_free_.track > 35) throw std::runtime_error("D64Writer: disk full");
  const Location at = next_free_;
  // For example, after 1/20 comes 2/0, and after 17/20 the track becomes 18 and is bumped to 19/0.
  if (++next_free_.sector == SectorsOnTrack(next_free_.track)) {
    next_free_.sector = 0;
    if (++next_free_.track == 18) ++next_free_.track;
  }
  return at;
}

uint8_t* D64Writer::NextDirectoryEntry() {
  // A full sector (8 entries of 32 bytes fill its 256 bytes) is linked to the next sector on track
  // 18, which gets its own end marker.
  if (entries_in_sector_ == 8) {
    const Location next{18, directory_.sector + 1};
    if (next.sector >= SectorsOnTrack(18)) throw std::runtime_error("D64Writer: directory full");
    uint8_t* old = Sector(directory_);
    old[0] = 18;
    old[1] = static_cast<uint8_t>(next.sector);
    Sector(next)[1] = 0xFF;
    directory_ = next;
    entries_in_sector_ = 0;
  }
  return Sector(directory_) + 32 * entries_in_sector_++;
}

D64Writer::Location D64Writer::AddFile(const std::string& name, const std::vector<uint8_t>& bytes,
                                       uint8_t type) {
  uint8_t* entry = NextDirectoryEntry();
  entry[2] = type;
  std::fill(entry + 5, entry + 21, 0xA0);
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 16), entry + 5);

  Location first{0, 0};
  size_t done = 0;
  uint8_t* previous = nullptr;
  size_t blocks = 0;
  // An empty file skips this loop, so it keeps start 0/0 and a block count of 0.
  while (done < bytes.size()) {
    const Location at = NextFree();
    if (previous) {
      previous[0] = static_cast<uint8_t>(at.track);
      previous[1] = static_cast<uint8_t>(at.sector);
    } else {
      first = at;
    }
    uint8_t* s = Sector(at);
    const size_t n = std::min<size_t>(254, bytes.size() - done);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), n, s + 2);
    s[0] = 0;
    s[1] = static_cast<uint8_t>(n + 1);
    done += n;
    previous = s;
    ++blocks;
  }
  entry[3] = static_cast<uint8_t>(first.track);
  entry[4] = static_cast<uint8_t>(first.sector);
  // The block count is stored little-endian in entry bytes 30 and 31.
  entry[30] = static_cast<uint8_t>(blocks);
  entry[31] = static_cast<uint8_t>(blocks >> 8);
  return first;
}
