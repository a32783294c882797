#pragma once

#include <cstdint>

#include "race/sim/race_math.h"
#include "race/sim/track_planes.h"

// Plane entries as the simulation reads them: by any segment, clamped to the course, and the
// planes that hold signed values as int16.
namespace hmrace {

inline uint16_t PlaneAtSegment(const uint16_t* planes, TrackPlane plane, int segment) {
  return PlaneAt(planes, plane, ClampSegment(segment));
}

inline int SignedPlaneAtSegment(const uint16_t* planes, TrackPlane plane, int segment) {
  return static_cast<int16_t>(PlaneAtSegment(planes, plane, segment));
}

}  // namespace hmrace
