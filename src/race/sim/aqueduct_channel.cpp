/*
 * Implements the Aqueduct course. It builds a fixed channel profile of flag bits per segment,
 * projects channel rows for the main view and the mirror strip, and works out the pose a car takes
 * while climbing a wall. It also provides obstacle and wall collision tests and the opponent's
 * steering around obstacles. UpdateAqueductRows projects each call's rows with the wall shifts
 * stored by the previous call, then stores the pose for the current lateral position, so the view
 * trails the pose by one update. The collision tests compare the car's span from CarSpanEdge with
 * fixed lateral ranges. The steering step looks up to eight channel entries ahead.
 */
#include "race/sim/aqueduct_channel.h"

#include <algorithm>
#include <cstdlib>

#include "race/sim/race_math.h"

namespace hmrace {
namespace {

constexpr int kFloorLeft = 1480;
constexpr int kFloorRight = 3320;
constexpr int kRimLeft = 1080;
constexpr int kRimRight = 3720;
constexpr int kFloorHeight = 2000;
constexpr int kRimHeight = 1660;

using ProjectX = int (*)(int carLateral, int depth, int lateral, int heading);

// The nine fields of a row at a depth with the pose P; y is the row's height projection.
template <typename ProjectY>
AqueductRow ProjectRow(const AqueductPoseShifts& p, int lateral, int depth, int heading, ProjectX projectX,
                       ProjectY projectY) {
  // m is the floor's middle under the pose, and 4800 is kFloorLeft + kFloorRight. With zero shifts
  // m is 2400.
  const int m = (p.floorLeftShift + p.floorRightShift + 4800) >> 1;
  const auto x = [&](int v) { return projectX(lateral, depth, v, heading); };
  AqueductRow r;
  r.floorY = projectY(depth, p.floorDrop + kFloorHeight);
  r.floorLeftX = x(p.floorLeftShift + kFloorLeft);
  r.floorRightX = x(p.floorRightShift + kFloorRight);
  r.centreX = x(m + p.floorRightShift);
  r.rimY = projectY(depth, p.rimDrop + kRimHeight);
  r.rimLeftX = x(p.rimLeftShift + kRimLeft);
  r.rimRightX = x(p.rimRightShift + kRimRight);
  // The centre strip reaches 40 units either side of m plus the respective floor shift; with zero
  // shifts it runs from 2360 to 2440.
  r.stripLeftX = x(m + p.floorLeftShift - 40);
  r.stripRightX = x(m + p.floorRightShift + 40);
  return r;
}

}  // namespace

void BuildAqueductChannel(uint16_t* channel) {
  // Only the forward half is cleared here; the reversed half is written in full by the last loop.
  std::fill(channel, channel + kAqueductSegments, 0);
  // Each StripGap run covers the four entries ending at 6, 30, 54 and so on, every 24 segments; a
  // = 6 marks 3..6.
  for (int a = 6; a <= kAqueductLastSegment; a += 24)
    for (int i = a - 3; i <= a; ++i) channel[i] = ChannelFlag::StripGap;
  for (int i = 1; i < kAqueductSegments; i += 6) channel[i] |= ChannelFlag::WallMark;
  // For i = 18, 42, … a small left object sits at i - 1 and a small right one at i - 2, so 17 and
  // 16 come first.
  for (int i = 18; i < kAqueductSegments; i += 24) {
    channel[i - 1] |= ChannelFlag::SideObjectLeftSmall;
    channel[i - 2] |= ChannelFlag::SideObjectRightSmall;
  }
  // Entries 137 and 281 (and 136 and 280 below) already hold small objects from the loop above;
  // these swap them for the full-size ones.
  for (int i : {137, 281}) {
    channel[i] =
        static_cast<uint16_t>((channel[i] & ~ChannelFlag::SideObjectLeftSmall) | ChannelFlag::SideObjectLeft);
  }
  for (int i : {136, 280}) {
    channel[i] = static_cast<uint16_t>((channel[i] & ~ChannelFlag::SideObjectRightSmall) |
                                       ChannelFlag::SideObjectRight);
  }
  for (int i : {4, 76, 220, 316, 364}) channel[i] |= ChannelFlag::Block;
  for (int i : {124, 268}) channel[i] |= ChannelFlag::Posts;
  for (int i : {5, 34, 59, 100, 179, 214, 322}) channel[i] |= ChannelFlag::ShapeLeft;
  for (int i : {23, 82, 130, 155, 238, 262, 358}) channel[i] |= ChannelFlag::ShapeRight;
  channel[342] |= ChannelFlag::FloorMark;
  // Entry 371 + j copies entry 370 - j, so 371 holds segment 370 and 741 holds segment 0.
  for (int j = 0; j < kAqueductSegments; ++j)
    channel[kAqueductSegments + j] = channel[kAqueductLastSegment - j];
}

int ClampAqueductLateral(int v) {
  return Clamp(v, 1380, 3420);
}

int AqueductScreenX(int carLateral, int depth, int lateral, int heading) {
  // The point's lateral, shifted by heading * depth / 4, is measured from the clamped car lateral,
  // scaled by 4 / depth and offset from column 160. Car 2400, point 2000, depth 20, heading 0
  // gives 160 - 1600 / 20 = 80.
  return 160 -
         ((ClampAqueductLateral(carLateral) - (lateral + ((heading * depth) >> 2))) * 4) / NonZero(depth);
}

int AqueductMirrorX(int carLateral, int depth, int lateral, int heading) {
  // Uses the same offset as the main view, but scaled by 1 / depth and centred on column 280.
  return 280 - (ClampAqueductLateral(carLateral) - (lateral + ((heading * depth) >> 2))) / NonZero(depth);
}

int AqueductScreenY(int camHeight, int depth, int height, int lift) {
  // Heights count downwards, so a point below the camera lands lower on screen: height 2000,
  // camHeight 1900, depth 20, lift 0 gives 60 + 400 / 20 = 80.
  return lift + 60 + ((height - camHeight) * 4) / NonZero(depth);
}

int AqueductMirrorY(int camHeight, int depth, int height) {
  return (height - camHeight) / NonZero(depth) + 36;
}

int CarSpanEdge(int lateral, int offset) {
  return ClampAqueductLateral(lateral) + offset - 160;
}

AqueductWallPose GetAqueductWallPose(int lateral) {
  AqueductWallPose pose;
  AqueductPoseShifts& s = pose.shifts;
  const int left = CarLeftSide(lateral);
  const int right = CarRightSide(lateral);
  // Left wall: the car's left side lies inside the floor's left edge at 1480. Lateral 1490 gives
  // left 1380, c 100, climb 100, roll 27, push 15, q 25 and floorDrop 88.
  if (left <= kFloorLeft - 1) {
    const int c = kFloorLeft - left;
    pose.steep = c > 180;
    pose.climb = std::min(c, 180);
    pose.roll = pose.climb * 108 / 400;
    pose.push = pose.steep ? 40 : 15;
    const int q = pose.climb >> 2;
    s.floorLeftShift = s.floorRightShift = s.rimRightShift = q;
    s.floorDrop = pose.climb - (pose.climb >> 3);
    if (pose.steep) {
      // Steep only once left < 1300. The extra shift e = 1300 - left, capped at 200, moves the
      // left rim and floor further and drops both.
      const int e = std::min(1300 - left, 200);
      s.rimLeftShift = e;
      s.floorLeftShift += e;
      s.floorDrop += e;
      s.rimDrop = e;
    }
  } else if (right > kFloorRight) {
    // Right wall: the car's right side (lateral + 520) is past 3320, and the climb is capped at
    // 136. Roll and push are negative here.
    const int c = right - kFloorRight;
    pose.steep = c > 136;
    pose.climb = std::min(c, 136);
    pose.roll = pose.climb * -90 / 400;
    pose.push = pose.steep ? -40 : -15;
    const int q = pose.climb >> 2;
    s.floorRightShift = -3 * pose.climb;
    s.floorDrop = pose.climb - q;
    s.rimRightShift = pose.climb - q;
    s.rimDrop = q - pose.climb;
    s.floorLeftShift = -2 * pose.climb;
    s.rimLeftShift = -2 * pose.climb;
    if (pose.steep) {
      // Steep means right > 3456 (3320 + 136), so e is positive and adds the excess beyond the
      // capped climb.
      const int e = right - 3456;
      s.rimRightShift -= e;
      s.floorRightShift -= e;
      s.rimDrop += e;
      s.floorDrop += e;
    }
  }
  return pose;
}

void UpdateAqueductRows(AqueductView& view, int lateral, int camHeight, int segment, int subPosition,
                        int heading, int lift) {
  // The rows below use the shifts stored on the previous call; the pose for this lateral is stored
  // only afterwards.
  view.previousPose = view.storedPose;
  const AqueductPoseShifts p = view.previousPose;
  // subPosition 0..63 gives sub8 0..7.
  const int sub8 = subPosition / 8;
  const auto mainY = [&](int d, int height) { return AqueductScreenY(camHeight, d, height, lift); };
  for (int row = 0; row < kAqueductMainRows; ++row) {
    int depth = 4;
    // Row 0 sits at depth 4 and later rows at 12, 20, 28, …. Rows 1..11 draw nearer by sub8 as the
    // car advances within a segment, so row 1 spans depths 12 down to 5; rows 12..14 stay fixed.
    if (row >= 1) depth = 12 + 8 * (row - 1) - (row < 12 ? sub8 : 0);
    view.rows[row] = ProjectRow(p, lateral, depth, heading, AqueductScreenX, mainY);
  }
  view.segment = segment;
  view.pose = GetAqueductWallPose(lateral);
  view.storedPose = view.pose.shifts;
  const auto mirrorY = [&](int d, int height) { return AqueductMirrorY(camHeight, d, height); };
  for (int row = 0; row < kAqueductMirrorRows; ++row) {
    int depth = 2;
    // Mirror row 0 sits at depth 2 and later rows at 8, 16, …. Rows 1..5 move farther by sub8,
    // because the mirror looks back.
    if (row >= 1) depth = 8 * row + (row < 6 ? sub8 : 0);
    view.mirrorRows[row] = ProjectRow(p, lateral, depth, -heading, AqueductMirrorX, mirrorY);
  }
  // Segment 0 gives 370 and segment 370 gives 0.
  view.mirrorSegment = kAqueductLastSegment - segment;
}

RotationFrame RowRotation(const AqueductRow* rows, int count, int heading) {
  if (rows == nullptr || count <= 0) return RotationFrame(0, 0, heading);
  const AqueductRow& far = rows[count - 1];
  return RotationFrame((far.floorLeftX + far.floorRightX) >> 1, far.floorY, heading);
}

int AqueductBlockRanges(uint16_t entry, LateralRange* out, int max) {
  if (out == nullptr || max <= 0) return 0;
  if (entry & ChannelFlag::Block) {
    out[0] = {1786, 3014};
    return 1;
  }
  if (entry & ChannelFlag::Posts) {
    out[0] = {1742, 1774};
    // With room for only one range, just the left post is reported.
    if (max < 2) return 1;
    out[1] = {3026, 3058};
    return 2;
  }
  return 0;
}

bool AqueductBlockCovers(uint16_t entry, int lateral) {
  LateralRange ranges[2];
  const int n = AqueductBlockRanges(entry, ranges, 2);
  // The car's span runs from the clamped lateral - 80 to the clamped lateral + 159: lateral 2400
  // gives 2320..2559. The loop below is a closed-interval overlap test.
  const int lo = CarSpanEdge(lateral, 80);
  const int hi = CarSpanEdge(lateral, 319);
  for (int i = 0; i < n; ++i)
    if (ranges[i].to >= lo && hi >= ranges[i].from) return true;
  return false;
}

bool HitsChannelSideObject(uint16_t entry, int lateral) {
  // A small object counts only from 100 units beyond the floor edge, a full-size one from the edge
  // itself; both end 300 beyond it. A small left object therefore catches span ends in 1180..1380.
  const int limit =
      (entry & (ChannelFlag::SideObjectLeftSmall | ChannelFlag::SideObjectRightSmall)) ? 100 : 0;
  const bool leftObject = entry & (ChannelFlag::SideObjectLeftSmall | ChannelFlag::SideObjectLeft);
  const bool rightObject = entry & (ChannelFlag::SideObjectRightSmall | ChannelFlag::SideObjectRight);
  for (int value : {CarSpanEdge(lateral, 80), CarSpanEdge(lateral, 319)}) {
    if (leftObject) {
      const int d = kFloorLeft - value;
      if (d >= limit && d <= 300) return true;
    }
    if (rightObject) {
      const int d = value - kFloorRight;
      if (d >= limit && d <= 300) return true;
    }
  }
  return false;
}

int AqueductWallSide(int lateral) {
  // Returns 1 once the car's left side reaches the left rim at 1080.
  if (CarLeftSide(lateral) <= kRimLeft) return 1;
  if (CarRightSide(lateral) > 3564) return -1;
  return 0;
}

int BuildWallRideSteps(int side, int speed, int heading, WallStep* steps, int max) {
  if (side == 0 || steps == nullptr || max <= 0) return 0;
  // A car at speed 30 or less gets one step of 6 back toward the channel.
  if (speed <= 30) {
    steps[0] = {side > 0 ? -6 : 6, 0, 10, 0};
    return 1;
  }
  int sum = 0;
  int i = 0;
  // The first field gains 32 per step (-34 on the other side). The third field is speed / 6 times
  // 0, 1, 2, 3, 4, 3, 2, 1, so speed 60 gives 0, 10, 20, 30, 40, 30, 20, 10.
  for (; i <= 7 && i < max; ++i) {
    sum += side > 0 ? 32 : -34;
    steps[i] = {sum, side > 0 ? 40 : -40, (speed / 6) * (i < 4 ? i : 8 - i), heading / -6};
  }
  // A zeroed closing step is written only when a slot is left for it.
  if (i < max) {
    steps[i] = {};
    return i + 1;
  }
  return i;
}

int AqueductSteerStep(int lateral, int wantedDelta, int segment, int playerLateral, int playerSegment,
                      const AqueductPoseShifts& p, const uint16_t* channel) {
  const int outerL = p.rimLeftShift + kRimLeft;
  const int floorL = p.floorLeftShift + kFloorLeft;
  const int floorR = p.floorRightShift + kFloorRight;
  const int outerR = p.rimRightShift + kRimRight;
  const int mid = (floorL + floorR) / 2;
  const int centre = (floorL + floorR) >> 1;
  // Five lanes: a third of the way from the left rim to the floor, a quarter across the floor,
  // just left of the middle, three quarters across, and halfway from the floor to the right rim.
  // With zero shifts these are 1213, 1940, 2370, 2860 and 3520.
  const int t[5] = {outerL + (floorL - outerL) / 3, floorL + (floorR - floorL) / 4, mid - 30,
                    (mid + floorR) / 2, (floorR + outerR) / 2};

  const int d = segment - playerSegment;
  // s is 1 when more than two segments ahead of the player and 8 when behind; otherwise it is 2
  // when left of the player and 4 when level or right.
  int s = lateral < playerLateral ? 2 : 4;
  if (d > 2) {
    s = 1;
  } else if (d < 0) {
    s = 8;
  }
  const int sideTarget = lateral < centre ? t[0] : t[4];

  int target = lateral + wantedDelta;
  int k = 8;
  // Scans up to eight entries ahead. The first block or posts chooses the target lane, and k
  // records how far ahead it lies.
  for (int i = 0; i < 8 && channel != nullptr; ++i) {
    const int e = segment + i;
    if (e < 0 || e > kAqueductLastSegment) continue;
    const uint16_t entry = channel[e];
    if (entry & ChannelFlag::Block) {
      target = s == 2 ? t[0] : s == 4 ? t[4] : sideTarget;
    } else if (entry & ChannelFlag::Posts) {
      target = s == 1 ? t[2] : s == 2 ? t[0] : s == 4 ? t[4] : sideTarget;
    } else {
      continue;
    }
    k = i;
    break;
  }
  // With no obstacle in view, a car far ahead heads for the lane on the player's half, and a car
  // behind heads for the lane on the other half.
  if (k == 8) {
    if (s == 1) target = playerLateral >= centre ? t[3] : t[1];
    if (s == 8) target = playerLateral < centre ? t[3] : t[1];
  }
  k = std::max(k - 2, 0);
  // The remaining gap is divided by max(k - 2, 0) + 1, so an obstacle within two entries is
  // steered for at once. Lateral 2000, target 2600, k 5 gives 3600 / 4 / 6 = 150; with no obstacle
  // the divisor is 7.
  return (target * 6 - lateral * 6) / (k + 1) / 6;
}

AqueductCarViewResult AqueductCarView(int lateral, const AqueductPoseShifts& p, int heading) {
  int e = 0;
  if (lateral <= p.floorLeftShift + 1529) {
    e = (p.floorLeftShift + 1530) - lateral;
  } else if (lateral > p.floorRightShift + 3270) {
    e = lateral - (p.floorRightShift + 3270);
  }
  // e is how far the car sits into the band past the floor edge: e 50 tilts 22 degrees, and 100 or
  // more tilts 45.
  int tilt = e >= 100 ? 45 : e <= 0 ? 0 : e * 45 / 100;
  // Left of the floor's middle, the tilt turns the other way.
  if (lateral < ((p.floorLeftShift + p.floorRightShift + 4800) >> 1)) tilt = -tilt;
  int h = heading + tilt;
  // Small negative headings are exaggerated by a quarter (-8 becomes -10).
  if (heading >= -89 && heading <= -1) h += heading >> 2;
  if (h > 359) {
    h -= 360;
  } else if (h < -359) {
    h += 360;
  }
  const int a = std::abs(h);
  AqueductCarViewResult result;
  result.heading = h;
  if (a > 55) return result;
  // |h| of 0..12 picks view 3, 13..22 view 2, 23..36 view 1 and 37..55 view 0. Positive headings
  // mirror to 6 - view, so 3 is straight on.
  result.view = a >= 37 ? 0 : a >= 23 ? 1 : a >= 13 ? 2 : 3;
  if (h > 0) result.view = 6 - result.view;
  return result;
}

int AqueductCarLift(int lateral, const AqueductPoseShifts& p) {
  // k is the rise from the floor to the rim plus 340. e scales the car's distance past the floor
  // edge by k over the wall's lateral width, lifting the car above the floor height (smaller
  // values are higher).
  const int k = (p.rimDrop - p.floorDrop) + 340;
  int e = 0;
  if (lateral <= p.floorLeftShift + 1479) {
    e = ((p.floorLeftShift + 1440) - lateral) * k / NonZero(p.floorLeftShift + 400 - p.rimLeftShift);
  } else if (lateral > p.floorRightShift + 3320) {
    e = (lateral - p.floorRightShift - 3320) * k / NonZero(p.rimRightShift + 400 - p.floorRightShift);
  }
  return p.floorDrop + kFloorHeight - e;
}

}  // namespace hmrace
