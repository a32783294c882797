#pragma once

#include <cstdint>
#include <string>

// The track planes: eight parallel planes of 1120 16-bit values, plane-major (plane p of segment s
// is element p * kCourseSegments + s). Builders and readers get a pointer to the first element.
namespace hmrace {

constexpr int kCourseSegments = 1120;
constexpr int kTrackPlaneCount = 8;
constexpr int kTrackPlaneValues = kTrackPlaneCount * kCourseSegments;

enum class TrackPlane : int {
  LeftObjects = 0,  // object bits, left of the road
  RightObjects = 1,
  Flags = 2,       // segment flags
  Elevation = 3,   // int16 height of the road
  Curve = 4,       // int16 direction of the road, in the car's heading units
  HazardPos = 5,   // 0, or 1..16: sixteenths of the road width (second game)
  LeftGround = 6,  // int16 height offset of the ground left of the road (second game)
  RightGround = 7,
};

// Bits of the Flags plane.
struct SegmentFlag {
  enum : uint16_t {
    City = 0x0001,
    Sign = 0x0002,
    Side = 0x0004,  // cross street in town; a rock at HazardPos in the second game's road part
    Dash = 0x0008,
    DashW = 0x0010,  // a wide line across the road
    NarrowL = 0x0020,
    NarrowR = 0x0040,
    NarrowB = 0x0080,
    Spr5 = 0x0100,
    CurveL = 0x0200,
    CurveR = 0x0400,
    NarrowWarn = 0x0800,
    StartBanner = 0x1000,  // also the second game's sideways-pushing hazard at HazardPos
    FinishBanner = 0x2000,
    Overhead4000 = 0x4000,
    Overhead8000 = 0x8000,
  };
};
constexpr uint16_t kNarrowField = 0x00E0;

// Bits of the LeftObjects and RightObjects planes.
struct ObjectBit {
  enum : uint16_t {
    Post = 0x0001,
    Object80Alt = 0x0002,
    BuildingFront = 0x0004,
    BuildingUpper = 0x0008,
    BuildingEnd = 0x0010,
    Object20 = 0x0020,
    Object40 = 0x0040,
    Object80 = 0x0080,
    Object100 = 0x0100,
    Object100Alt = 0x0200,
    Object800 = 0x0800,
    Object1000 = 0x1000,
    Object2000 = 0x2000,
    Object4000 = 0x4000,
    Object8000 = 0x8000,
  };
};

struct CourseParams {
  int32_t courseLength;  // segments the course uses
  int32_t pieceLimit;    // course pieces write only segments below this
  int32_t pieceCount;    // pieces per track variant
  int32_t curveStep;     // curve change per segment of the two basic curve pieces
  uint16_t keepMask;     // object bits that survive ApplyKeepMask
  bool hm2PieceRules;    // piece types 3..8 as in the second game
  bool hm2HillPass;      // elevation from the hill table after the pieces
};

// The second game's parameters for game 1, the first game's for any other value.
const CourseParams& CourseParamsFor(int game);

// The course builder hands the parameters of the game it builds to every step that needs them.
int CourseLimit(const CourseParams& params);
bool IsOnCourse(const CourseParams& params, int segment);  // 0 <= segment < pieceLimit

void AdvanceCursor(int& segment, int n);

// The entry of a plane at a segment 0..1119 (unchecked).
inline uint16_t& PlaneAt(uint16_t* planes, TrackPlane plane, int segment) {
  return planes[static_cast<int>(plane) * kCourseSegments + segment];
}
inline uint16_t PlaneAt(const uint16_t* planes, TrackPlane plane, int segment) {
  return planes[static_cast<int>(plane) * kCourseSegments + segment];
}
inline uint16_t* PlaneOf(uint16_t* planes, TrackPlane plane) {
  return planes + static_cast<int>(plane) * kCourseSegments;
}

// Zeroes planes 0..4 of a segment (0..1119; unchecked); planes 5..7 stay.
void ClearSegment(uint16_t* planes, int segment);
void ClearAllPlanes(uint16_t* planes);
// Keeps only the params' keepMask bits of both object planes, on course only.
void ApplyKeepMask(uint16_t* planes, const CourseParams& params, int segment);
// Curve = curve for from..to-1, on course only.
void FillCurve(uint16_t* planes, const CourseParams& params, int from, int to, int curve);
// ORs bits into one plane's entry when 0 <= segment <= 1119; false (nothing changed) otherwise.
bool MarkSegment(uint16_t* plane, int segment, uint16_t bits);

// The inspector's words for a Flags value: one word and a blank per set bit in bit order, one word
// for the narrowing field, "arch " once for any overhead value; "straight" when nothing applies.
std::string DescribeSegmentFlags(uint16_t flags);

// 64-bit FNV-1a of all eight planes as little-endian 16-bit values, plane-major.
uint64_t HashTrackPlanes(const uint16_t* planes);

}  // namespace hmrace
