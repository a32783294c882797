/*
 * Reads and writes the hall of fame bytes. ParseHallDat turns a buffer into name and score rows,
 * HallDatBytes builds the fixed-size buffer back from rows, and HallDatCandidates lists the paths
 * to try. Both directions use Decode, because adding 128 modulo 256 twice gives the byte back.
 */
#include "game/hall_dat.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr size_t kRowSize = 23;
constexpr size_t kNameBytes = 16;
constexpr size_t kScoreBytes = 7;

uint8_t Decode(uint8_t b) {
  return static_cast<uint8_t>(b + 128);
}

}  // namespace

std::vector<HallEntry> ParseHallDat(const uint8_t* data, size_t size) {
  std::vector<HallEntry> rows;
  if (!data || size < 2) return rows;
  // The count is big-endian in the first two bytes. It is then capped by the whole rows present: a
  // 232-byte buffer holds (232 - 2) / 23 = 10 rows, and a 100-byte one holds 4.
  size_t count = static_cast<size_t>(data[0]) << 8 | data[1];
  if (count == 0 || count > kHallRows) count = kHallRows;
  count = std::min(count, (size - 2) / kRowSize);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* row = data + 2 + kRowSize * i;
    // One extra zeroed byte ends each array, so a name using all 16 bytes still reads as a
    // terminated string, and atoi stops after at most 7 digits.
    std::array<char, kNameBytes + 1> name{};
    std::array<char, kScoreBytes + 1> score{};
    for (size_t l = 0; l < kNameBytes; ++l) name[l] = static_cast<char>(Decode(row[l]));
    for (size_t l = 0; l < kScoreBytes; ++l) score[l] = static_cast<char>(Decode(row[kNameBytes + l]));
    if (name[0] == 0) continue;
    rows.push_back({std::string(name.data()), std::atoi(score.data())});
  }
  return rows;
}

std::string HallDatBytes(const std::vector<HallEntry>& rows) {
  // Every byte left unwritten is 0x80, which decodes to 0, so rows past the given ones have an
  // empty name and are skipped when read back.
  std::string bytes(kHallDatSize, static_cast<char>(0x80));
  bytes[0] = 0x00;
  bytes[1] = static_cast<char>(kHallRows);
  const size_t n = std::min(rows.size(), kHallRows);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 2 + kRowSize * i;
    const std::string score = std::to_string(rows[i].score).substr(0, kScoreBytes);
    for (size_t l = 0; l < kNameBytes; ++l) {
      const uint8_t c = l < rows[i].name.size() ? static_cast<uint8_t>(rows[i].name[l]) : 0;
      bytes[at + l] = static_cast<char>(Decode(c));
    }
    for (size_t l = 0; l < kScoreBytes; ++l) {
      const uint8_t c = l < score.size() ? static_cast<uint8_t>(score[l]) : 0;
      bytes[at + kNameBytes + l] = static_cast<char>(Decode(c));
    }
  }
  return bytes;
}

std::vector<std::filesystem::path> HallDatCandidates(const std::filesystem::path& configDir,
                                                     const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> paths;
  if (!configDir.empty()) paths.push_back(configDir / "hall_dat");
  paths.push_back(dataDir / "hall_dat");
  paths.push_back(dataDir / "HALL_DAT");
  return paths;
}
