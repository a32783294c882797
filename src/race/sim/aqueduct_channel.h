#pragma once

#include <cstdint>

#include "race/sim/fixed_rotation.h"
#include "race/sim/race_records.h"

// The Aqueduct race runs down a concrete channel instead of the road: a floor (lateral 1480..3320)
// between two walls rising to rims at 1080 and 3720, with blocks and posts across it and objects on
// the walls. Heights count downwards: floor 2000, rims 1660. Its course is a channel profile of one
// entry per segment 0..370 rather than the track planes.
namespace hmrace {

constexpr int kAqueductSegments = 371;
// Entries 0..370 describe the segments; 371..741 hold the same profile reversed for the mirror.
constexpr int kAqueductChannelEntries = 2 * kAqueductSegments;
constexpr int kAqueductLastSegment = kAqueductSegments - 1;
constexpr int kAqueductCamHeight = 1900;
constexpr int kAqueductMainRows = 15;
constexpr int kAqueductMirrorRows = 9;

// Bits of a channel entry.
struct ChannelFlag {
  enum : uint16_t {
    WallMark = 0x0001,
    StripGap = 0x0002,
    SideObjectLeftSmall = 0x0004,
    SideObjectRightSmall = 0x0008,
    Block = 0x0010,
    ShapeLeft = 0x0020,
    ShapeRight = 0x0040,
    Posts = 0x0080,
    SideObjectLeft = 0x0100,
    SideObjectRight = 0x0200,
    FloorMark = 0x0400,  // the finish
  };
};

// Fills all kAqueductChannelEntries entries; the same every time.
void BuildAqueductChannel(uint16_t* channel);

inline bool IsAqueductBlock(uint16_t entry) {
  return (entry & (ChannelFlag::Block | ChannelFlag::Posts)) != 0;
}

// clamp(v, 1380, 3420): how far a car's picture may stand over the walls.
int ClampAqueductLateral(int v);
// Projections of a point of the channel onto the main view and the mirror strip (a depth of 0
// divides by 1; heading x depth uses the depth unchanged).
int AqueductScreenX(int carLateral, int depth, int lateral, int heading);
int AqueductMirrorX(int carLateral, int depth, int lateral, int heading);
int AqueductScreenY(int camHeight, int depth, int height, int lift);
int AqueductMirrorY(int camHeight, int depth, int height);

// The span of a car for the block and side-object tests, and its sides for the wall tests.
int CarSpanEdge(int lateral, int offset);
inline int CarLeftSide(int lateral) {
  return lateral - 110;
}
inline int CarRightSide(int lateral) {
  return lateral + 520;
}

// How a car on a wall moves the channel it sees.
struct AqueductPoseShifts {
  int32_t floorDrop = 0;
  int32_t floorLeftShift = 0;
  int32_t floorRightShift = 0;
  int32_t rimDrop = 0;
  int32_t rimLeftShift = 0;
  int32_t rimRightShift = 0;
};

// The pose of a car at a lateral position: how far it climbs a wall, how far the view rolls
// (degrees), the push back toward the floor per tick, and the shifts the view rows use.
struct AqueductWallPose {
  int32_t climb = 0;
  int32_t roll = 0;
  int32_t push = 0;
  bool steep = false;
  AqueductPoseShifts shifts;
};

AqueductWallPose GetAqueductWallPose(int lateral);

// One projected row of the channel, in screen coordinates.
struct AqueductRow {
  int32_t floorY = 0;
  int32_t floorLeftX = 0;
  int32_t floorRightX = 0;
  int32_t centreX = 0;
  int32_t rimY = 0;
  int32_t rimLeftX = 0;
  int32_t rimRightX = 0;
  int32_t stripLeftX = 0;
  int32_t stripRightX = 0;
};

// The rows of the main view and the mirror strip, nearest first, rewritten every frame. The rows
// use the pose stored by the previous update, so the view lags the car's pose by one frame.
struct AqueductView {
  AqueductPoseShifts previousPose;
  AqueductPoseShifts storedPose;
  AqueductWallPose pose;
  AqueductRow rows[kAqueductMainRows];
  AqueductRow mirrorRows[kAqueductMirrorRows];
  int segment = 0;
  int mirrorSegment = 0;
};

// segment 0..370; subPosition = clamp(eighths * 8, 0, 63); lift = the race record's wall pose B.
void UpdateAqueductRows(AqueductView& view, int lateral, int camHeight, int segment, int subPosition,
                        int heading, int lift);
// A rotation by heading about the middle of the floor of the farthest of count rows; about (0, 0)
// when there are no rows.
RotationFrame RowRotation(const AqueductRow* rows, int count, int heading);

struct LateralRange {
  int from = 0;
  int to = 0;
};

// The obstacles across a channel entry: a block, or two posts; returns how many ranges were written
// (at most max).
int AqueductBlockRanges(uint16_t entry, LateralRange* out, int max);
// The car's span overlaps one of the entry's obstacles.
bool AqueductBlockCovers(uint16_t entry, int lateral);
// The car runs into an object on a wall of the entry.
bool HitsChannelSideObject(uint16_t entry, int lateral);
// +1 over the left wall's top, -1 over the right wall's top, 0 on the channel.
int AqueductWallSide(int lateral);
// The script of a car going over a wall; returns the number of steps written (at most max; 0 when
// side is 0). With ten slots a fast car flies eight steps and closes with a zero step.
int BuildWallRideSteps(int side, int speed, int heading, WallStep* steps, int max);
// The opponent's lateral step on the Aqueduct: toward its wanted place, around blocks and posts in
// the next eight entries, beside or behind the player. channel may be null.
int AqueductSteerStep(int lateral, int wantedDelta, int segment, int playerLateral, int playerSegment,
                      const AqueductPoseShifts& pose, const uint16_t* channel);

// The opponent's picture view 0..6 (-1: not drawn) and its heading with the wall's tilt.
struct AqueductCarViewResult {
  int view = -1;
  int heading = 0;
};
AqueductCarViewResult AqueductCarView(int lateral, const AqueductPoseShifts& pose, int heading);
// The height of a car on the channel (heights count downwards).
int AqueductCarLift(int lateral, const AqueductPoseShifts& pose);

}  // namespace hmrace
