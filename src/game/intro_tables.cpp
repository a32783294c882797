/*
 * Holds the intro's group tables and record tables and answers lookups on them. A group table is a
 * flat run of record numbers in which every group is closed by -1. The group starts of each table
 * are found on the first lookup and kept in a function-local static; GetIntroGroup returns
 * pointers straight into the constant arrays. Record lookups are range-checked and give null
 * outside a table. The second sprite table has no data, so its groups are always empty and its
 * records always null.
 */
#include "game/intro_tables.h"

#include <iterator>
#include <vector>

namespace {

// Common to both games: the racing scene of the title, cut from the base picture.
constexpr int16_t kFirstGroups[] = {
    0, -1, 0,  -1, 0,  1,  -1, 0,  1,  -1, 0,  1,  2,  -1, 0,  1,  3,  -1, 0,  1,  4, -1, 0,  1,  5,  -1,
    0, 1,  6,  7,  -1, 0,  1,  8,  9,  -1, 0,  1,  10, 11, -1, 0,  1,  12, 13, -1, 0, 1,  10, 14, 15, -1,
    0, 1,  8,  16, 17, -1, 0,  1,  6,  18, 19, -1, 0,  1,  5,  20, 21, -1, 0,  1,  4, 18, 22, -1, 0,  1,
    3, 16, 23, -1, 0,  1,  2,  14, 24, -1, 0,  1,  13, 25, -1, 0,  1,  11, 24, -1, 0, 1,  9,  23, -1, 0,
    1, 7,  22, -1, 0,  1,  21, -1, 0,  1,  19, -1, 0,  1,  17, -1, 0,  1,  15, -1, 0, 1,  -1,
};

// Records in IntroSprite field order: source x, source y, width, height, destination x,
// destination y, flags. There are 26 records, 0 to 25, which covers every number kFirstGroups
// uses. All of them have flags 2, the opaque bit.
constexpr IntroSprite kFirstSprites[] = {
    {1, 1, 318, 131, 1, 1, 2},      {205, 144, 79, 21, 137, 111, 2}, {2, 135, 16, 21, 50, 43, 2},
    {26, 135, 16, 21, 50, 43, 2},   {50, 135, 16, 21, 50, 43, 2},    {74, 135, 16, 21, 50, 43, 2},
    {98, 135, 16, 21, 50, 43, 2},   {2, 157, 16, 21, 159, 57, 2},    {122, 135, 16, 21, 50, 43, 2},
    {26, 157, 16, 21, 159, 57, 2},  {146, 135, 16, 21, 50, 43, 2},   {50, 157, 16, 21, 159, 57, 2},
    {170, 135, 15, 21, 50, 43, 2},  {74, 157, 16, 21, 159, 57, 2},   {98, 157, 16, 21, 159, 57, 2},
    {2, 179, 16, 20, 260, 44, 2},   {122, 157, 16, 21, 159, 57, 2},  {26, 179, 16, 20, 260, 44, 2},
    {146, 157, 16, 21, 159, 57, 2}, {50, 179, 16, 20, 260, 44, 2},   {170, 157, 15, 21, 159, 57, 2},
    {74, 179, 16, 20, 260, 44, 2},  {98, 179, 16, 20, 260, 44, 2},   {122, 179, 16, 20, 260, 44, 2},
    {146, 179, 16, 20, 260, 44, 2}, {170, 179, 15, 20, 260, 44, 2},
};

// The second game's animation after the common part.
constexpr int16_t kOverlayGroups[] = {
    0,  -1, 1,  -1, 2,  -1, 3,  -1, 4,  5,  -1, 2,  6,  -1, 3,  7,  -1, 4,  8,  -1, 2,  9,  -1, 3,  10,
    11, -1, 4,  12, -1, 2,  12, -1, 3,  13, 14, -1, 4,  15, 16, -1, 17, 18, 19, -1, 20, 21, -1, 22, 23,
    24, -1, 25, 26, -1, 27, 28, -1, 29, -1, 30, -1, 31, -1, 32, -1, 33, -1, 34, -1, 35, -1, 36, -1, 37,
    -1, 38, -1, 39, -1, 40, -1, 41, -1, 42, -1, 43, -1, 44, -1, 45, -1, 46, -1, 47, -1, 48, -1, 49, -1,
    50, -1, 51, -1, 52, -1, 53, -1, 54, -1, 55, -1, 56, -1, 57, -1, 58, -1, 59, -1, 60, -1, 61, -1,
};

// Records in IntroOverlay field order: width, height, x, y, picture, xorByte. There are 62
// records, 0 to 61, matching the highest number in kOverlayGroups.
constexpr IntroOverlay kOverlays[] = {
    {157, 12, 48, 0, 0, 0},     {171, 41, 40, 0, 1, 0},    {182, 102, 32, 0, 2, 0},
    {182, 102, 32, 0, 3, 0},    {182, 101, 32, 0, 4, 0},   {32, 33, 288, 59, 8, 1},
    {72, 109, 248, 59, 9, 1},   {72, 114, 224, 86, 10, 1}, {48, 63, 208, 137, 11, 1},
    {24, 31, 208, 169, 12, 1},  {16, 8, 208, 192, 13, 1},  {16, 136, 304, 56, 14, 0},
    {33, 143, 288, 49, 15, 0},  {33, 143, 272, 49, 15, 0}, {16, 143, 304, 49, 16, 0},
    {33, 143, 256, 49, 15, 0},  {25, 143, 288, 49, 17, 0}, {184, 101, 32, 0, 5, 0},
    {33, 143, 241, 49, 15, 0},  {25, 143, 272, 49, 18, 0}, {184, 101, 32, 0, 6, 0},
    {57, 143, 224, 49, 19, 0},  {184, 102, 32, 0, 7, 0},   {41, 143, 216, 49, 20, 0},
    {161, 98, 0, 102, 23, 1},   {28, 143, 208, 49, 21, 0}, {152, 98, 0, 102, 24, 1},
    {18, 143, 207, 49, 22, 0},  {144, 98, 0, 102, 25, 1},  {120, 98, 0, 102, 26, 1},
    {40, 67, 0, 133, 27, 1},    {32, 38, 0, 162, 28, 1},   {136, 87, 16, 113, 36, 0},
    {168, 106, 16, 94, 37, 0},  {232, 137, 0, 63, 38, 0},  {320, 200, 0, 0, 39, 0},
    {80, 79, 168, 69, 40, 1},   {64, 78, 184, 69, 41, 1},  {80, 79, 168, 69, 42, 1},
    {80, 70, 168, 69, 43, 1},   {80, 70, 160, 68, 44, 1},  {64, 56, 160, 68, 45, 1},
    {56, 63, 160, 70, 46, 1},   {64, 53, 136, 70, 47, 1},  {80, 47, 120, 70, 48, 1},
    {64, 51, 112, 70, 49, 1},   {72, 52, 96, 69, 50, 1},   {72, 52, 88, 69, 51, 1},
    {64, 51, 88, 70, 52, 1},    {56, 50, 96, 71, 53, 1},   {56, 44, 104, 78, 54, 1},
    {56, 41, 104, 81, 55, 1},   {48, 29, 112, 92, 56, 1},  {40, 9, 120, 112, 57, 1},
    {312, 87, 0, 98, 58, 1},    {320, 102, 0, 98, 59, 1},  {320, 102, 0, 98, 60, 1},
    {312, 102, 8, 98, 61, 1},   {288, 102, 32, 98, 62, 1}, {248, 102, 72, 98, 63, 1},
    {176, 102, 144, 98, 64, 1}, {56, 84, 264, 116, 65, 1},
};

// A group table as a pointer and a word count; {nullptr, 0} stands for a table with no data.
struct GroupWords {
  const int16_t* words;
  size_t count;
};

// The switch names every IntroTable enumerator.
GroupWords WordsOf(IntroTable table) {
  switch (table) {
    case INTRO_FIRST_SPRITES:
      return {kFirstGroups, std::size(kFirstGroups)};
    case INTRO_OVERLAYS:
      return {kOverlayGroups, std::size(kOverlayGroups)};
    case INTRO_SECOND_SPRITES:
      break;
  }
  // The first game's frame table of its second part is not known; it draws nothing.
  return {nullptr, 0};
}

// Index of the first word of every group.
std::vector<size_t> FindGroupStarts(GroupWords w) {
  std::vector<size_t> starts;
  size_t start = 0;
  for (size_t i = 0; i < w.count; ++i) {
    // A start is recorded only when a -1 closes its group, so words after the last -1 form no
    // group. Example: {0, -1, 0, 1, -1} gives starts {0, 2}, and a table with no words gives no
    // starts.
    if (w.words[i] != -1) continue;
    starts.push_back(start);
    start = i + 1;
  }
  return starts;
}

const std::vector<size_t>& GroupStarts(IntroTable table) {
  // The array is in enumerator order (0, 1, 2), so kStarts[table] is that table's list. A
  // function-local static is built once, on the first call, and C++11 makes that initialisation
  // thread-safe.
  static const std::vector<size_t> kStarts[] = {
      FindGroupStarts(WordsOf(INTRO_FIRST_SPRITES)),
      FindGroupStarts(WordsOf(INTRO_SECOND_SPRITES)),
      FindGroupStarts(WordsOf(INTRO_OVERLAYS)),
  };
  return kStarts[table];
}

}  // namespace

IntroGroup GetIntroGroup(IntroTable table, int k) {
  const GroupWords w = WordsOf(table);
  const std::vector<size_t>& starts = GroupStarts(table);
  // An out-of-range k gives an empty group. For the second sprite table every k is out of range,
  // so its null word pointer is never read.
  if (k < 0 || static_cast<size_t>(k) >= starts.size()) return {};
  const int16_t* begin = w.words + starts[k];
  const int16_t* end = begin;
  while (*end != -1) ++end;
  return {begin, end};
}

const IntroSprite* GetIntroSprite(IntroTable table, int n) {
  // Only the first sprite table has records; any number in the second gives null.
  if (table != INTRO_FIRST_SPRITES || n < 0 || static_cast<size_t>(n) >= std::size(kFirstSprites))
    return nullptr;
  return &kFirstSprites[n];
}

const IntroOverlay* GetIntroOverlay(int n) {
  if (n < 0 || static_cast<size_t>(n) >= std::size(kOverlays)) return nullptr;
  return &kOverlays[n];
}
