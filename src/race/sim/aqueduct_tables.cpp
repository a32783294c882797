/*
 * Keeps one process-wide copy of the Aqueduct shape table and one of the sky point lists, filled
 * either from a supplied executable image or from compiled-in copies. A load checks the image
 * first: its size, ids in sequence, and points inside the screen. Only when the check passes does
 * it overwrite the shared state. When it fails, the matching Ensure function installs the built-in
 * copy, but only if nothing has filled that table yet. Every accessor calls Ensure first, so
 * reading before any load gives the built-in values. A later successful load still replaces them.
 */
#include "race/sim/aqueduct_tables.h"

#include <cstddef>

namespace hmrace {

namespace {

// The second game's executable image.
constexpr size_t kShapeTableOffset = 92528;
// A record holds a big-endian id in bytes 0..1 and then seven 4-byte rectangles from byte 10, so
// 10 + 7 × 4 = 38 bytes exactly.
constexpr size_t kShapeRecordSize = 38;
constexpr size_t kShapeRectsAt = 10;  // bytes 2..9 of a record are not read
// Record i is accepted only when its id equals 275 + i; the sprite id handed out is one less.
constexpr uint16_t kFirstStoredId = 275;
// The four lists lie back to back, each N points of 4 bytes: 18 points from 261336 end at 261408,
// 6 end at 261432, 9 end at 261468, and 3 end at 261480.
constexpr size_t kMain18Offset = 261336;
constexpr size_t kMain6Offset = 261408;
constexpr size_t kMirror9Offset = 261432;
constexpr size_t kMirror3Offset = 261468;
// The lowest accepted y of a point; mirror lists may reach 16 rows above the top, main lists may
// not.
constexpr int kMainMinY = 0;
constexpr int kMirrorMinY = -16;

// Holds the same values the loader would read: each entry is a stored id and seven (x, y, w, h)
// rectangles, one per view.
const AqueductShapeTable kBuiltinShapes = {{
    {275,
     {{{0, 88, 85, 12},
       {0, 64, 82, 25},
       {112, 80, 82, 20},
       {122, 39, 74, 41},
       {122, 0, 76, 39},
       {0, 0, 59, 62},
       {59, 0, 63, 59}}}},
    {276,
     {{{0, 0, 44, 11},
       {0, 11, 44, 13},
       {0, 24, 43, 12},
       {0, 36, 42, 19},
       {0, 55, 39, 23},
       {0, 78, 33, 31},
       {0, 109, 30, 32}}}},
    {277,
     {{{0, 0, 40, 10},
       {0, 10, 38, 13},
       {0, 23, 38, 14},
       {0, 37, 36, 21},
       {0, 58, 34, 21},
       {0, 79, 28, 29},
       {0, 108, 28, 29}}}},
    {278,
     {{{0, 0, 28, 8},
       {0, 8, 27, 10},
       {0, 18, 27, 10},
       {0, 28, 25, 15},
       {0, 43, 25, 17},
       {0, 60, 21, 20},
       {0, 80, 19, 21}}}},
    {279,
     {{{0, 0, 22, 6},
       {0, 6, 22, 9},
       {0, 15, 21, 10},
       {0, 25, 21, 13},
       {0, 38, 19, 14},
       {0, 52, 18, 17},
       {0, 69, 17, 18}}}},
    {280,
     {{{0, 0, 15, 4},
       {0, 4, 14, 6},
       {0, 10, 14, 6},
       {0, 16, 13, 8},
       {0, 24, 12, 8},
       {0, 32, 10, 10},
       {0, 42, 10, 10}}}},
    {281,
     {{{0, 0, 11, 2},
       {0, 2, 12, 4},
       {0, 6, 10, 5},
       {0, 11, 10, 6},
       {0, 17, 9, 6},
       {0, 23, 9, 8},
       {0, 31, 8, 9}}}},
    {282,
     {{{0, 0, 8, 1}, {0, 1, 8, 3}, {0, 4, 8, 3}, {0, 7, 7, 4}, {0, 11, 7, 4}, {0, 15, 5, 5}, {0, 20, 5, 5}}}},
    {283,
     {{{0, 0, 6, 1}, {0, 1, 6, 2}, {0, 3, 6, 3}, {0, 6, 5, 3}, {0, 9, 3, 2}, {0, 11, 5, 5}, {0, 16, 4, 3}}}},
}};

// The lists in member order main18, main6, mirror9, mirror3, with 18, 6, 9 and 3 points.
const AqueductSkyPoints kBuiltinSky = {
    {{{16, 15},
      {95, 15},
      {96, 18},
      {133, 24},
      {137, 54},
      {160, 34},
      {158, 36},
      {159, 36},
      {158, 38},
      {137, 54},
      {175, 52},
      {212, 17},
      {213, 17},
      {238, 16},
      {242, 14},
      {249, 13},
      {244, 17},
      {244, 22}}},
    {{{56, 13}, {73, 26}, {101, 17}, {190, 21}, {204, 41}, {248, 16}}},
    {{{246, 27}, {285, 9}, {262, 15}, {270, 31}, {278, 17}, {284, 28}, {280, -5}, {272, 4}, {290, 33}}},
    {{{296, 29}, {290, 17}, {265, 28}}},
};

// Each flag is set by either a load or an Ensure call, and Ensure checks it so it never overwrites
// a table already filled.
struct Tables {
  AqueductShapeTable shapes{};
  bool shapesFilled = false;
  AqueductSkyPoints sky{};
  bool skyFilled = false;
};

// A function-local static, so the tables exist on first use whatever the order of static
// initialisation.
Tables& State() {
  static Tables tables;
  return tables;
}

// Reads two bytes with no bounds check; every caller has already checked the image size.
uint16_t ReadU16BE(const std::vector<uint8_t>& exe, size_t at) {
  return static_cast<uint16_t>(exe[at] << 8 | exe[at + 1]);
}

// One list of big-endian (x, y) points; false when it is not all inside the image and on screen.
template <size_t N>
bool ReadPoints(const std::vector<uint8_t>& exe, size_t offset, int minY,
                std::array<AqueductSkyPoint, N>& out) {
  // The single size check covers all N points, so every read in the loop stays inside the image.
  if (exe.size() < offset + N * 4) return false;
  for (size_t i = 0; i < N; ++i) {
    const auto x = static_cast<int16_t>(ReadU16BE(exe, offset + 4 * i));
    const auto y = static_cast<int16_t>(ReadU16BE(exe, offset + 4 * i + 2));
    // One point off the 320-wide screen or outside minY..60 rejects the whole list; values above
    // 0x7FFF become negative through the int16_t cast and fail the x test.
    if (x < 0 || x > 319 || y < minY || y > 60) return false;
    out[i] = {x, y};
  }
  return true;
}

}  // namespace

const AqueductShapeTable& BuiltinAqueductShapeTable() {
  return kBuiltinShapes;
}

const AqueductSkyPoints& BuiltinAqueductSkyPoints() {
  return kBuiltinSky;
}

void EnsureAqueductShapeTable() {
  Tables& t = State();
  // An already filled table, loaded or built-in, is left alone.
  if (t.shapesFilled) return;
  t.shapes = kBuiltinShapes;
  t.shapesFilled = true;
}

void EnsureAqueductSkyPoints() {
  Tables& t = State();
  if (t.skyFilled) return;
  t.sky = kBuiltinSky;
  t.skyFilled = true;
}

bool LoadAqueductShapeTable(const std::vector<uint8_t>& exe) {
  // The image must reach the end of the ninth record, 92528 + 9 × 38 = 92870 bytes. The id loop
  // then stops at the first mismatch.
  bool found = exe.size() >= kShapeTableOffset + kAqueductShapes * kShapeRecordSize;
  for (int i = 0; found && i < kAqueductShapes; ++i) {
    found = ReadU16BE(exe, kShapeTableOffset + kShapeRecordSize * i) == kFirstStoredId + i;
  }
  if (!found) {
    // A failed check uses nothing from the image.
    EnsureAqueductShapeTable();
    return false;
  }
  Tables& t = State();
  for (int i = 0; i < kAqueductShapes; ++i) {
    const size_t record = kShapeTableOffset + kShapeRecordSize * i;
    t.shapes[i].storedId = ReadU16BE(exe, record);
    for (int v = 0; v < kAqueductViews; ++v) {
      // Copies the 28 rectangle bytes of each record byte for byte; bytes 2..9 are skipped.
      for (int k = 0; k < 4; ++k) t.shapes[i].rects[v][k] = exe[record + kShapeRectsAt + 4 * v + k];
    }
  }
  t.shapesFilled = true;
  return true;
}

bool LoadAqueductStarTable(const std::vector<uint8_t>& exe) {
  // Reads into a local, so lists read before a failing one never reach the shared table; the four
  // checks run in order and stop at the first failure.
  AqueductSkyPoints read;
  if (!ReadPoints(exe, kMain18Offset, kMainMinY, read.main18) ||
      !ReadPoints(exe, kMain6Offset, kMainMinY, read.main6) ||
      !ReadPoints(exe, kMirror9Offset, kMirrorMinY, read.mirror9) ||
      !ReadPoints(exe, kMirror3Offset, kMirrorMinY, read.mirror3)) {
    EnsureAqueductSkyPoints();
    return false;
  }
  // Replaces the table even when the built-in copy is already there.
  State().sky = read;
  State().skyFilled = true;
  return true;
}

int AqueductShapeSpriteId(int shape) {
  EnsureAqueductShapeTable();
  // Out-of-range shapes get 274 rather than an index into the table, the same value shape 0 gets
  // with the built-in ids.
  if (shape < 0 || shape >= kAqueductShapes) return kFirstStoredId - 1;
  return State().shapes[shape].storedId - 1;
}

const uint8_t* AqueductShapeRect(int shape, int view) {
  // Static zeros, so the returned pointer stays valid; a valid pointer points into the shared
  // table, whose bytes a later load rewrites.
  static const uint8_t kNone[4] = {0, 0, 0, 0};
  EnsureAqueductShapeTable();
  if (shape < 0 || shape >= kAqueductShapes || view < 0 || view >= kAqueductViews) return kNone;
  return State().shapes[shape].rects[view].data();
}

const AqueductSkyPoints& GetAqueductSkyPoints() {
  EnsureAqueductSkyPoints();
  return State().sky;
}

void ResetAqueductTablesForTest() {
  // Default Tables clears both flags, so the next accessor installs the built-in copies again.
  State() = Tables();
}

}  // namespace hmrace
