#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Tables of the race view read from the game's Amiga executables: the first game's needle positions
// and the roadside pictures of either game with their rectangle at each distance.

// The ends of one needle position relative to the dial's centre.
struct NeedleLine {
  int8_t x1 = 0;
  int8_t y1 = 0;
  int8_t x2 = 0;
  int8_t y2 = 0;
};

// A rectangle inside a picture.
struct SpriteRect {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t w = 0;
  uint16_t h = 0;
};

constexpr int kRoadsideKinds = 23;
constexpr int kRoadsideDistances = 11;

struct RoadsideTable {
  int count = 0;                 // records read, at most kRoadsideKinds
  int ids[kRoadsideKinds] = {};  // lib.p picture, -1 for none
  SpriteRect rects[kRoadsideKinds][kRoadsideDistances] = {};
};

// Where the first game's roadside table lies (20 records) and the second game's (23 records).
constexpr size_t kHm1RoadsideOffset = 163876;
constexpr int kHm1RoadsideRecords = 20;
constexpr size_t kHm2RoadsideOffset = 237244;
constexpr int kHm2RoadsideRecords = 23;

// The first game's 82 needle positions; empty, with the reason in *error (when not null), when the
// executable is too short or the first and last records are not the game's.
std::vector<NeedleLine> LoadNeedleTable(const std::vector<uint8_t>& exe, std::string* error);

// count records of 54 bytes from offset (count limited to kRoadsideKinds); an all-zero table with
// count 0, and the reason in *error, when the executable does not hold them all.
RoadsideTable LoadRoadsideTable(const std::vector<uint8_t>& exe, size_t offset, int count,
                                std::string* error);
