#pragma once

#include <cstdint>
#include <vector>

// Integer rotation of pictures and geometry: an 8.8 fixed-point quarter-wave sine table, whole-degree
// headings, rotation about an origin, the bounding box of a rotated picture and the scan conversion
// of a four-point polygon into horizontal spans.
namespace hmrace {

constexpr int kSineEntries = 91;  // sin(0..90 degrees); entry 90 is 255, standing for 1.0

// Takes the second game's own table from its executable image when it is there and plausible
// (never decreasing, 0 first, at least 250 last); otherwise fills the computed table unless a table
// is already in place, and returns false.
bool LoadSineTable(const std::vector<uint8_t>& exe);
// The computed table: kSineEntries bytes, sin(i degrees) * 256 rounded, at most 255.
std::vector<uint8_t> ComputedSineTable();
// Fills the computed table unless a table is in place.
void EnsureSineTable();
// Forgets the table, so that the next use computes it or the next load takes it.
void ResetSineTable();
const uint8_t* SineTable();  // kSineEntries bytes, filled first

// 8.8 fixed-point sine of whole degrees, -255..255; one wrap of 360 each way, 0 beyond.
int Sin8(int degrees);
// a + b kept within -359..359 by one correction each way.
int AddHeading(int a, int b);

// A rotation about an origin by whole degrees; sin and cos in 8.8 fixed point.
struct RotationFrame {
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t sin = 0;
  int32_t cos = 256;

  RotationFrame() = default;
  RotationFrame(int originX, int originY, int degrees);
};

void RotatePoint(const RotationFrame& f, int x, int y, int& outX, int& outY);

// Corner k is (x[k], y[k]); edges run from corner k to corner (k + 1) mod 4.
struct Quad {
  int32_t x[4] = {};
  int32_t y[4] = {};
};

struct Span {
  int32_t y = 0;
  int32_t xLeft = 0;
  int32_t xRight = 0;
};

// Spans of the quad for rows yFrom..yTo, clipped to columns 0..width-1; returns how many were
// written (at most maxSpans; 0 when spans is null, maxSpans < 1 or width < 1).
int ScanConvertQuad(const Quad& q, int yFrom, int yTo, int width, Span* spans, int maxSpans);

// Where the point (anchorX, h - 1) of a w x h picture lands inside the bounding box of the picture
// rotated by degrees.
void RotatedBounds(int w, int h, int degrees, int anchorX, int8_t& outX, int8_t& outY);

}  // namespace hmrace
