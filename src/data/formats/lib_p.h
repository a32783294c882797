#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The Amiga sprite library format ("lib.p", "libstart.p"): a big-endian picture count, one 28-byte
// directory entry per picture, then the run-length packed bitplanes of every picture.

#pragma pack(push, 1)
// One directory entry, fields in file order (held in native byte order).
struct BitmapEntry_t {
  uint16_t width;   // pixels; bitplane rows are width / 8 bytes
  uint16_t height;  // pixels
  uint8_t depth;    // bitplanes, 1 to 8
  uint8_t unknown1;
  uint8_t rleMarkers[16];  // marker i stands for row i of the run table; ends at the first 0
  uint32_t offset;         // packed data start, counted from the end of the directory
  uint16_t sizePacked;     // packed data length in bytes
};
#pragma pack(pop)
static_assert(sizeof(BitmapEntry_t) == 28, "directory entries are 28 bytes in the file");

constexpr size_t kLibPEntrySize = 28;
constexpr size_t kLibPHeaderSize = 2;

struct LibPDirectory {
  int count = 0;
  std::vector<BitmapEntry_t> entries;
};

// One row of a run table: a marker byte stands for `count` copies of `value`.
struct RleRow {
  int32_t count;
  uint8_t value;
};

// The sixteen rows the Amiga libraries use.
const std::vector<RleRow>& LibPRleTable();

// The run-length code both versions' libraries share, decoded from packed[start] on and appended to
// out until out holds `limit` bytes or the data ends: a marker byte (markers, up to the first 0)
// stands for its row of the table; any byte but 0x00 and 0xFF stands for itself; 0x00 or 0xFF and a
// count n stand for n + 1 copies (a last 0x00 or 0xFF ends the data). With singles, 0x00 0x00 and
// 0xFF 0x00 stand for one singles[0] and one singles[1]. Runs are appended whole.
void AppendRleRuns(const std::vector<RleRow>& table, const uint8_t (&markers)[16], const uint8_t* singles,
                   const std::vector<uint8_t>& packed, size_t start, size_t limit, std::vector<uint8_t>& out);

// Unpacked size of a picture: width * height * depth / 8 bytes.
uint64_t PlanarSize(const BitmapEntry_t& entry);

// No Amiga picture comes near this; a directory entry that claims more is damaged and is refused
// rather than allocated.
constexpr uint64_t kMaxPlanarBytes = 1u << 20;

// True when the entry describes a picture the decoders accept: depth 1 to 8 and a planar size of at
// most kMaxPlanarBytes.
bool IsDecodableEntry(const BitmapEntry_t& entry);
