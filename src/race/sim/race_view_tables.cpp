/*
 * Reads the race view's tables from a game executable held in memory. LoadNeedleTable copies 82
 * four-byte needle records from a fixed offset and keeps them only if the first and last match
 * known values. LoadRoadsideTable decodes 54-byte records into picture ids and per-distance
 * rectangles. Both report failure by an empty result plus a message through SetError.
 */
#include "race/sim/race_view_tables.h"

#include <algorithm>
#include <cstdio>

#include "data/formats/byte_reader.h"

namespace {

constexpr size_t kNeedleOffset = 0x12430;
constexpr int kNeedleCount = 82;
// 0x12430 is 74800; adding 82 records of 4 bytes gives 75128, so this one size test covers every
// read.
constexpr size_t kNeedleTableEnd = 75128;
constexpr size_t kRoadsideRecordSize = 54;
// Eleven 4-byte rectangles starting at byte 10 end exactly at byte 54. Bytes 2..9 are not read.
constexpr size_t kRoadsideRectsAt = 10;

NeedleLine NeedleAt(const std::vector<uint8_t>& exe, size_t at) {
  return {static_cast<int8_t>(exe[at]), static_cast<int8_t>(exe[at + 1]), static_cast<int8_t>(exe[at + 2]),
          static_cast<int8_t>(exe[at + 3])};
}

bool Same(const NeedleLine& a, int x1, int y1, int x2, int y2) {
  return a.x1 == x1 && a.y1 == y1 && a.x2 == x2 && a.y2 == y2;
}

// Does nothing for a null error; the message is cut to 159 characters.
void SetError(std::string* error, const char* format, size_t a, size_t b) {
  if (!error) return;
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  *error = text;
}

}  // namespace

std::vector<NeedleLine> LoadNeedleTable(const std::vector<uint8_t>& exe, std::string* error) {
  if (exe.size() < kNeedleTableEnd) {
    SetError(error, "LoadNeedleTable: Hollowmere exe too small (%zu < %zu)", exe.size(), kNeedleTableEnd);
    return {};
  }
  std::vector<NeedleLine> lines(kNeedleCount);
  for (int i = 0; i < kNeedleCount; ++i) lines[i] = NeedleAt(exe, kNeedleOffset + 4 * i);
  if (!Same(lines.front(), -2, 4, -10, 13) || !Same(lines.back(), 3, 4, 11, 13)) {
    SetError(error, "LoadNeedleTable: unexpected needle data at 0x%zx - gauges disabled", kNeedleOffset, 0);
    return {};
  }
  return lines;
}

RoadsideTable LoadRoadsideTable(const std::vector<uint8_t>& exe, size_t offset, int count,
                                std::string* error) {
  RoadsideTable table;
  count = std::clamp(count, 0, kRoadsideKinds);
  const size_t end = offset + count * kRoadsideRecordSize;
  // The test end < offset catches a sum that wrapped.
  if (exe.size() < end || end < offset) {
    SetError(error, "LoadRoadsideTable: executable too small (%zu < %zu)", exe.size(), end);
    return table;
  }
  for (int i = 0; i < count; ++i) {
    const size_t record = offset + i * kRoadsideRecordSize;
    // Ids are stored one higher, so a stored 0 becomes -1.
    table.ids[i] = static_cast<int>(ReadU16BEAt(exe, record)) - 1;
    for (int d = 0; d < kRoadsideDistances; ++d) {
      const size_t at = record + kRoadsideRectsAt + 4 * d;
      table.rects[i][d] = {exe[at], exe[at + 1], exe[at + 2], exe[at + 3]};
    }
  }
  table.count = count;
  return table;
}
