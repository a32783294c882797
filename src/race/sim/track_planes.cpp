/*
 * Course-plane helpers: per-game parameters, bounded writes, clearing, and two read-outs, a flag
 * description and a hash. The on-course checks use pieceLimit, while MarkSegment and the clears
 * cover all 1120 segments. So a segment such as 1100 can be marked but is off course in both
 * games.
 */
#include "race/sim/track_planes.h"

#include <cstring>

namespace hmrace {
namespace {

// Fields follow CourseParams order. keepMask 0x1801 keeps Post, Object800 and Object1000, while
// the second game's 0x9811 also keeps BuildingEnd and Object8000.
constexpr CourseParams kFirstGame = {1120, 1090, 12, 3, 0x1801, false, false};
constexpr CourseParams kSecondGame = {990, 990, 13, 7, 0x9811, true, true};

}  // namespace

const CourseParams& CourseParamsFor(int game) {
  return game == 1 ? kSecondGame : kFirstGame;
}

int CourseLimit(const CourseParams& params) {
  return params.pieceLimit;
}

bool IsOnCourse(const CourseParams& params, int segment) {
  return segment >= 0 && segment < CourseLimit(params);
}

void AdvanceCursor(int& segment, int n) {
  segment += n;
}

void ClearSegment(uint16_t* planes, int segment) {
  for (int p = 0; p <= static_cast<int>(TrackPlane::Curve); ++p) planes[p * kCourseSegments + segment] = 0;
}

void ClearAllPlanes(uint16_t* planes) {
  std::memset(planes, 0, sizeof(uint16_t) * kTrackPlaneValues);
}

void ApplyKeepMask(uint16_t* planes, const CourseParams& params, int segment) {
  if (!IsOnCourse(params, segment)) return;
  PlaneAt(planes, TrackPlane::LeftObjects, segment) &= params.keepMask;
  PlaneAt(planes, TrackPlane::RightObjects, segment) &= params.keepMask;
}

void FillCurve(uint16_t* planes, const CourseParams& params, int from, int to, int curve) {
  for (int s = from; s < to; ++s)
    if (IsOnCourse(params, s)) PlaneAt(planes, TrackPlane::Curve, s) = static_cast<uint16_t>(curve);
}

bool MarkSegment(uint16_t* plane, int segment, uint16_t bits) {
  if (segment < 0 || segment >= kCourseSegments) return false;
  plane[segment] |= bits;
  return true;
}

std::string DescribeSegmentFlags(uint16_t flags) {
  std::string out;
  const auto word = [&](uint16_t bit, const char* text) {
    if (flags & bit) out += text;
  };
  word(SegmentFlag::City, "city ");
  word(SegmentFlag::Sign, "sign ");
  word(SegmentFlag::Side, "side ");
  word(SegmentFlag::Dash, "dash ");
  word(SegmentFlag::DashW, "dashW ");
  // Only a single narrowing bit names a width. 0x0060, which is NarrowL and NarrowR together,
  // matches no case and adds no word.
  switch (flags & kNarrowField) {
    case SegmentFlag::NarrowL:
      out += "narrowL ";
      break;
    case SegmentFlag::NarrowR:
      out += "narrowR ";
      break;
    case SegmentFlag::NarrowB:
      out += "narrowB ";
      break;
    default:
      break;
  }
  word(SegmentFlag::Spr5, "spr5 ");
  word(SegmentFlag::CurveL, "curveL ");
  word(SegmentFlag::CurveR, "curveR ");
  word(SegmentFlag::NarrowWarn, "narrowWarn ");
  // Any of the four top bits makes the value at least 0x1000, so several of them together still
  // add the word only once.
  if (flags >= 0x1000) out += "arch ";
  return out.empty() ? "straight" : out;
}

uint64_t HashTrackPlanes(const uint16_t* planes) {
  uint64_t h = 0xCBF29CE484222325ull;
  // Each value is mixed low byte first, so the hash does not depend on the host's byte order.
  const auto mix = [&h](uint8_t byte) {
    h ^= byte;
    h *= 0x100000001B3ull;
  };
  for (int i = 0; i < kTrackPlaneValues; ++i) {
    mix(static_cast<uint8_t>(planes[i] & 0xFF));
    mix(static_cast<uint8_t>(planes[i] >> 8));
  }
  return h;
}

}  // namespace hmrace
