#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Where the Aqueduct scene's pictures and night sky come from: nine pictures of the second game's
// lib.p, each cut out at seven views, and four lists of sky points, read from the second game's
// executable at start-up or taken from built-in copies of the same values. Process-wide: each table
// is filled once (by whichever comes first) and stays for the run.
namespace hmrace {

constexpr int kAqueductShapes = 9;
constexpr int kAqueductViews = 7;

// Shape i: its stored id (the lib.p picture plus one, 275 + i) and its rectangle (x, y, w, h) per view.
struct AqueductShapeRecord {
  uint16_t storedId = 0;
  std::array<std::array<uint8_t, 4>, kAqueductViews> rects{};
};
using AqueductShapeTable = std::array<AqueductShapeRecord, kAqueductShapes>;

struct AqueductSkyPoint {
  int16_t x = 0;
  int16_t y = 0;
};
// The main view's two lists and the mirror strip's two.
struct AqueductSkyPoints {
  std::array<AqueductSkyPoint, 18> main18{};
  std::array<AqueductSkyPoint, 6> main6{};
  std::array<AqueductSkyPoint, 9> mirror9{};
  std::array<AqueductSkyPoint, 3> mirror3{};
};

// True when the executable is longer than 92869 bytes and holds the nine shapes with their ids in
// order; otherwise the built-in copy serves (unless a table is already there) and false.
bool LoadAqueductShapeTable(const std::vector<uint8_t>& exe);
// True when all four point lists are in the executable with every point on the screen (x 0..319,
// y up to 60, from 0 in the main view and from -16 in the mirror); otherwise as above.
bool LoadAqueductStarTable(const std::vector<uint8_t>& exe);
// The built-in copies, when nothing filled the tables yet.
void EnsureAqueductShapeTable();
void EnsureAqueductSkyPoints();

// The lib.p picture of shape 0..8; 274 for any other shape.
int AqueductShapeSpriteId(int shape);
// The four bytes x, y, w, h of the shape at the view; four zeros outside 0..8 and 0..6.
const uint8_t* AqueductShapeRect(int shape, int view);
const AqueductSkyPoints& GetAqueductSkyPoints();

// The built-in copies.
const AqueductShapeTable& BuiltinAqueductShapeTable();
const AqueductSkyPoints& BuiltinAqueductSkyPoints();

// Test seam: both tables empty again, as at start-up.
void ResetAqueductTablesForTest();

}  // namespace hmrace
