/*
 * Builds, once, a lookup from picture id to animation record. Entries lists each record's ids,
 * frame time, loop flag and source rectangles. Table turns each entry into a SpriteAnimationInfo,
 * copied once per id, and the two public functions read that table. Sign records 16 and 17 are
 * made from 15 by replacing single frames with With, and the scene pictures from 273 on use Grid.
 * FrameForDistance compares the areas of a record's first and last rectangles, so the table may
 * list frames small to large or large to small.
 */
#include "race/sim/sprite_animation_table.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Frames = std::vector<SpriteAnimationFrame>;

// Frames of equal size laid out in rows of a grid, row by row.
Frames Grid(int columns, int rows, uint16_t w, uint16_t h) {
  // Row by row: Grid(2, 2, 86, 53) gives (0,0), (86,0), (0,53) and (86,53), each 86x53. A column
  // or row count of 0 gives no frames.
  Frames out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      out.push_back({static_cast<uint16_t>(c * w), static_cast<uint16_t>(r * h), w, h});
  return out;
}

// The vector is taken by value, so the caller's list is left as it was and the changed copy is
// returned. index is not checked against the size.
Frames With(Frames frames, int index, SpriteAnimationFrame frame) {
  frames[static_cast<size_t>(index)] = frame;
  return frames;
}

// One record shared by every id in ids. frameMs becomes frameTimeMs, and loop is copied as given:
// 1 for the roadside and scene records, 0 for 97.
struct Entry {
  std::vector<int16_t> ids;
  uint16_t frameMs;
  uint8_t loop;
  Frames frames;
};

// Rebuilt on every call. Being in the anonymous namespace, only Table's one-time initialiser here
// calls it.
std::vector<Entry> Entries() {
  const Frames sign15 = {{19, 82, 7, 4},   {27, 81, 8, 5},  {36, 80, 9, 6},   {30, 70, 11, 7},
                         {16, 70, 13, 8},  {0, 69, 15, 10}, {46, 74, 18, 12}, {43, 60, 21, 14},
                         {38, 42, 26, 18}, {0, 43, 38, 25}, {0, 0, 64, 43}};
  // sign17 is sign15 with frames 8 and 9 replaced, and sign16 is sign17 with frame 0 replaced too.
  // Id 14 reuses sign17's frames at 150 ms.
  const Frames sign17 = With(With(sign15, 8, {38, 43, 26, 17}), 9, {0, 43, 38, 26});
  const Frames sign16 = With(sign17, 0, {18, 82, 7, 4});
  return {
      {{15}, 100, 1, sign15},
      {{16}, 100, 1, sign16},
      {{17}, 100, 1, sign17},
      {{21},
       100,
       1,
       {{0, 0, 56, 87},
        {56, 0, 34, 52},
        {90, 0, 23, 35},
        {56, 52, 19, 29},
        {75, 52, 15, 24},
        {90, 35, 13, 20},
        {90, 55, 11, 17},
        {103, 35, 10, 15},
        {104, 50, 9, 14},
        {106, 64, 7, 11},
        {107, 75, 6, 9}}},
      {{22},
       100,
       1,
       {{0, 0, 7, 14},
        {7, 0, 5, 9},
        {8, 9, 3, 6},
        {0, 14, 2, 5},
        {3, 14, 2, 4},
        {6, 15, 1, 3},
        {8, 15, 1, 3},
        {10, 16, 1, 2},
        {9, 18, 1, 1},
        {9, 18, 1, 1},
        {9, 18, 1, 1}}},
      {{23},
       100,
       1,
       {{0, 0, 14, 19},
        {14, 0, 9, 12},
        {14, 12, 7, 8},
        {0, 20, 5, 7},
        {5, 20, 4, 5},
        {9, 20, 3, 4},
        {12, 21, 3, 3},
        {21, 14, 2, 3},
        {21, 20, 2, 3},
        {19, 21, 1, 2},
        {17, 22, 1, 1}}},
      {{24, 39, 40},
       100,
       1,
       {{0, 0, 32, 63},
        {0, 63, 20, 38},
        {20, 74, 14, 27},
        {32, 0, 11, 21},
        {32, 36, 9, 17},
        {32, 21, 7, 15},
        {32, 53, 6, 13},
        {34, 90, 5, 11},
        {34, 80, 5, 10},
        {35, 72, 4, 8},
        {36, 66, 3, 6}}},
      {{25},
       100,
       1,
       {{0, 0, 30, 21},
        {0, 21, 18, 13},
        {18, 21, 13, 9},
        {21, 30, 10, 7},
        {0, 34, 8, 6},
        {8, 35, 7, 5},
        {15, 35, 6, 4},
        {26, 37, 5, 4},
        {22, 38, 4, 3},
        {18, 39, 4, 3},
        {15, 40, 3, 2}}},
      {{26, 36},
       100,
       1,
       {{0, 0, 25, 57},
        {0, 57, 15, 35},
        {15, 67, 11, 25},
        {25, 0, 8, 19},
        {25, 19, 7, 16},
        {25, 35, 6, 14},
        {25, 49, 5, 12},
        {26, 82, 4, 10},
        {26, 73, 4, 9},
        {26, 65, 3, 8},
        {30, 60, 2, 6}}},
      {{27},
       100,
       1,
       {{0, 0, 89, 31},
        {0, 31, 54, 19},
        {54, 37, 38, 13},
        {0, 50, 30, 10},
        {30, 50, 24, 8},
        {54, 50, 20, 7},
        {54, 31, 18, 6},
        {77, 50, 15, 5},
        {72, 31, 13, 5},
        {80, 55, 12, 4},
        {54, 57, 9, 3}}},
      {{28, 29},
       100,
       1,
       {{0, 0, 19, 9},
        {0, 9, 12, 7},
        {0, 16, 8, 5},
        {18, 8, 7, 3},
        {12, 9, 6, 2},
        {13, 12, 4, 1},
        {13, 14, 3, 1},
        {16, 16, 3, 1},
        {17, 18, 2, 1},
        {18, 20, 1, 1},
        {18, 20, 1, 1}}},
      {{30},
       100,
       1,
       {{0, 0, 29, 82},
        {29, 0, 17, 49},
        {29, 49, 12, 35},
        {41, 57, 10, 27},
        {46, 35, 8, 22},
        {46, 16, 7, 19},
        {46, 0, 6, 16},
        {51, 70, 5, 14},
        {51, 58, 4, 12},
        {52, 0, 4, 10},
        {53, 10, 3, 8}}},
      {{31},
       100,
       1,
       {{0, 0, 68, 70},
        {0, 70, 41, 42},
        {41, 70, 29, 29},
        {48, 99, 22, 23},
        {0, 112, 18, 19},
        {18, 112, 16, 16},
        {34, 112, 14, 14},
        {58, 122, 12, 12},
        {48, 124, 10, 10},
        {40, 126, 8, 8},
        {41, 102, 7, 7}}},
      {{32},
       100,
       1,
       {{0, 0, 80, 76},
        {0, 76, 48, 46},
        {48, 76, 34, 32},
        {56, 108, 26, 25},
        {34, 122, 22, 20},
        {16, 122, 18, 17},
        {0, 122, 16, 15},
        {68, 133, 14, 13},
        {56, 133, 12, 11},
        {0, 137, 10, 10},
        {10, 139, 8, 8}}},
      {{33, 35},
       100,
       1,
       {{0, 0, 56, 23},
        {0, 23, 34, 14},
        {0, 37, 23, 10},
        {34, 23, 19, 8},
        {34, 31, 15, 6},
        {23, 37, 13, 5},
        {36, 37, 11, 4},
        {23, 43, 10, 4},
        {33, 44, 9, 3},
        {42, 44, 7, 3},
        {33, 42, 6, 2}}},
      {{34},
       100,
       1,
       {{0, 0, 64, 23},
        {0, 23, 39, 14},
        {39, 27, 27, 10},
        {0, 37, 21, 8},
        {21, 37, 17, 6},
        {38, 37, 15, 5},
        {53, 37, 13, 4},
        {55, 42, 11, 3},
        {45, 43, 10, 2},
        {36, 43, 8, 2},
        {29, 44, 6, 1}}},
      {{37, 38},
       100,
       1,
       {{0, 0, 25, 54},
        {0, 54, 15, 33},
        {15, 64, 11, 23},
        {25, 0, 8, 18},
        {25, 18, 7, 15},
        {25, 33, 6, 13},
        {25, 46, 5, 11},
        {26, 78, 4, 9},
        {26, 70, 4, 8},
        {26, 63, 3, 7},
        {26, 58, 2, 5}}},
      {{14}, 150, 1, sign17},
      {{97}, 8000, 0, {{24, 0, 24, 32}, {0, 0, 24, 32}}},
      {{273}, 500, 1, Grid(2, 2, 86, 53)},
      {{274}, 500, 1, Grid(4, 2, 42, 55)},
      {{275}, 500, 1, Grid(4, 2, 41, 54)},
      {{276}, 500, 1, Grid(2, 2, 71, 33)},
      {{277}, 500, 1, Grid(2, 2, 43, 34)},
      {{278}, 500, 1, Grid(4, 2, 39, 14)},
      {{366}, 500, 1, Grid(3, 1, 32, 29)},
  };
}

// One record per picture id (each id has one).
const std::vector<std::pair<int16_t, SpriteAnimationInfo>>& Table() {
  // A function-local static: built on the first lookup, and C++ runs its initialiser once even
  // with concurrent first calls. Nothing changes the vector afterwards, so the pointers
  // FindSpriteAnimationInfo hands out stay valid for the program's life.
  static const std::vector<std::pair<int16_t, SpriteAnimationInfo>> table = [] {
    std::vector<std::pair<int16_t, SpriteAnimationInfo>> out;
    for (const Entry& e : Entries()) {
      SpriteAnimationInfo info;
      // The count is the entry's list length: 11 for the roadside records, 2 for 97, and 3, 4 or 8
      // for the Grid records.
      info.frameCount = static_cast<uint8_t>(e.frames.size());
      info.frameTimeMs = e.frameMs;
      info.loop = e.loop;
      std::copy(e.frames.begin(), e.frames.end(), info.frames);
      // An entry with several ids, such as {24, 39, 40}, adds one identical copy of the record per
      // id.
      for (int16_t id : e.ids) out.emplace_back(id, info);
    }
    return out;
  }();
  return table;
}

}  // namespace

const SpriteAnimationInfo* FindSpriteAnimationInfo(int16_t pictureId) {
  // Linear scan in table order: the first matching id wins, and an id that is not listed gives
  // nullptr.
  for (const auto& entry : Table())
    if (entry.first == pictureId) return &entry.second;
  return nullptr;
}

int FrameForDistance(const SpriteAnimationInfo& info, int distance) {
  const int n = info.frameCount;
  // A record without frames returns 0 before the clamp, whose range 0..-1 std::clamp does not
  // allow.
  if (n == 0) return 0;
  const int i = std::clamp(distance, 0, n - 1);
  const auto area = [](const SpriteAnimationFrame& f) { return uint32_t{f.w} * f.h; };
  // The nearest row is distance 0. Sign 15's first frame is 7x4 = 28 and its last 64x43 = 2752, so
  // the list runs small to large: distance 0 gives frame 10 and distance 3 gives frame 7. Record
  // 21 runs large to small (56x87 against 6x9), so distance 0 gives frame 0. Equal areas, as in
  // 97, leave i unchanged.
  return area(info.frames[n - 1]) > area(info.frames[0]) ? (n - 1) - i : i;
}
