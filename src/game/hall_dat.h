#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The hall of fame file "hall_dat" in the game's own layout: 232 bytes, a big-endian row count (10
// when written) and ten rows of a 16-byte name and a 7-byte decimal score, every byte but the count
// stored plus 128.

struct HallEntry {
  std::string name;
  int32_t score = 0;
};

constexpr size_t kHallDatSize = 232;
constexpr size_t kHallRows = 10;

// The rows the bytes hold: at most the count (0 or above 10 read as 10) and as many as the bytes
// fit; rows with an empty name are left out.
std::vector<HallEntry> ParseHallDat(const uint8_t* data, size_t size);
// The 232 bytes of the first ten rows: names cut to 16 bytes, scores to their first 7 characters.
std::string HallDatBytes(const std::vector<HallEntry>& rows);
// Where the file is looked for, in order: the configuration folder (when there is one), then the
// game data folder as "hall_dat" and as "HALL_DAT". Saving writes to the first.
std::vector<std::filesystem::path> HallDatCandidates(const std::filesystem::path& configDir,
                                                     const std::filesystem::path& dataDir);
