// The crash test of a running tick: road edges, roadside objects and arches in the first game's
// races; hazards, rock piles, barriers, drops and narrowings in the second game's road race; the
// wall of Vodada Divad; the channel's walls, side objects and blocks on the Aqueduct.
#include <cstdio>

#include "race/sim/aqueduct_channel.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_math.h"
#include "race/sim/race_records.h"

namespace hmrace {

// Writes one line to stderr with the cause and the player's segment, lateral position, speed and
// the two road edges.
void RaceState::LogCrash(const char* cause) const {
  std::fprintf(stderr, "Crash: %s seg=%d lateral=%d speed=%d edges=%d..%d\n", cause, player.segment,
               player.lateral, player.speed, edgeLeft, edgeRight);
}

// Takes 10 off the speed but never goes below 0: 25 becomes 15, and 8 becomes 0.
void RaceState::ScrubSpeed() {
  player.speed = Wrap16(player.speed > 10 ? player.speed - 10 : 0);
}

void RaceState::TakeCrash(const char* cause) {
  // The game wrote the line whether or not the crash was taken, so an invulnerable car off the road
  // wrote it every tick; here it goes out once, with the crash.
  if (!SetPlayerEndFlag(EndFlag::Crashed)) return;
  // Reached only when SetPlayerEndFlag reports the crash flag taken; a null cause records the
  // crash without a log line.
  crashCause = cause;
  if (cause != nullptr) LogCrash(cause);
}

// Aqueduct races have their own test. Otherwise the hazard check runs first and ends the test if
// it finishes the race. Then come, in order: a second-game narrowing ahead at over 60 mph, the
// Grudge race's right wall and second-game rock piles. Only a car on the shoulder is then tested
// for barriers, drops, leaving the road, roadside objects and arches.
void RaceState::DetectCrash() {
  if (raceKind == RaceKind::Aqueduct) {
    DetectAqueductCrash();
    return;
  }
  if (planes == nullptr) return;
  const int a = ClampSegment(player.segment);
  const uint16_t left = PlaneAt(planes, TrackPlane::LeftObjects, a);
  const uint16_t right = PlaneAt(planes, TrackPlane::RightObjects, a);
  const uint16_t flags = PlaneAt(planes, TrackPlane::Flags, a);

  CheckHazard();
  if (player.endFlags & kRaceOverMask) return;
  const bool second = raceKind == RaceKind::Hm2Road;
  if (second && player.speed > 60 &&
      (PlaneAtSegment(planes, TrackPlane::Flags, player.segment + 1) &
       (SegmentFlag::NarrowL | SegmentFlag::NarrowR))) {
    TakeCrash("narrowing over 60 mph");
    return;
  }

  const int lat = player.lateral;
  // The car covers lateral positions lat - 30 to lat + 70; it is on the shoulder when either end
  // passes its road edge.
  const bool leftOver = lat - 30 < edgeLeft;
  const bool rightOver = lat + 70 > edgeRight;
  player.onShoulder = leftOver || rightOver;

  // Coming within 180 of the right edge crashes at 40 mph or more. Slower, the car is pushed 200
  // left, turned 20 and slowed, and no other test runs this tick.
  if (raceKind == RaceKind::Grudge && lat + 70 >= edgeRight - 180) {
    if (player.speed >= 40) {
      TakeCrash(nullptr);
    } else {
      player.lateral = Wrap16(player.lateral - 200);
      player.heading = Wrap16(player.heading + 20);
      ScrubSpeed();
    }
    return;
  }
  if (second &&
      (((left & ObjectBit::BuildingEnd) && lat < 1980) || ((right & ObjectBit::BuildingEnd) && lat > 2780))) {
    TakeCrash("rock pile");
    return;
  }
  if (!player.onShoulder) return;

  // Margin past the edge that counts as off the road. Example: with edgeLeft 1000 and lat 800 the
  // car's left end is at 770, which is beyond 850 in the second game but not beyond 740 in the
  // first.
  const int m = second ? 150 : 260;
  const int leftGround = static_cast<int16_t>(PlaneAt(planes, TrackPlane::LeftGround, a));
  const int rightGround = static_cast<int16_t>(PlaneAt(planes, TrackPlane::RightGround, a));
  if (second) {
    // A barrier needs ground above zero on that side and an overhang past a quarter of the margin
    // on the left (37) or half of it on the right (75).
    if (leftOver && leftGround > 0 && lat - 30 < edgeLeft - m / 4) {
      TakeCrash("left barrier");
      return;
    }
    if (rightOver && rightGround > 0 && edgeRight + m / 2 < lat + 70) {
      TakeCrash("right barrier");
      return;
    }
    // A negative signed value on the right-object plane of the next segment marks a drop.
    if (rightOver && SignedPlaneAtSegment(planes, TrackPlane::RightObjects, player.segment + 1) < 0) {
      if (player.speed >= 40) {
        TakeCrash("right drop");
        return;
      }
      // Pushed back from the drop; the tests below still see where the car was.
      player.lateral = Wrap16(player.lateral - 300);
      player.heading = Wrap16(player.heading + 30);
      ScrubSpeed();
    }
  }
  if (lat - 30 < edgeLeft - m || edgeRight + m < lat + 70) {
    // The slide direction is set only once, toward the side whose ground is below zero; if both
    // sides qualify, the right wins.
    if (second && crashSlide == 0) {
      if (leftOver && leftGround < 0) crashSlide = -1;
      if (rightOver && rightGround < 0) crashSlide = 1;
    }
    TakeCrash("off the road");
  } else if (leftOver && (left & (ObjectBit::BuildingEnd | ObjectBit::Object1000))) {
    TakeCrash("left roadside object");
  } else if (rightOver && (right & (ObjectBit::BuildingEnd | ObjectBit::Object1000))) {
    TakeCrash("right roadside object");
  } else if (!second && flags >= 0x1000) {
    TakeCrash("overhead arch");
  }
  // Otherwise the car rides the shoulder, which brakes it.
}

void RaceState::CheckHazard() {
  if (raceKind != RaceKind::Hm2Road || planes == nullptr) return;
  const int a = ClampSegment(player.segment);
  // HazardPos places the hazard across the road in sixteenths of its width, and 0 or below means
  // none. Example: edges 1000 and 2600 with p = 8 put it at 1800.
  const int p = static_cast<int16_t>(PlaneAt(planes, TrackPlane::HazardPos, a));
  if (p <= 0) return;
  const uint16_t flags = PlaneAt(planes, TrackPlane::Flags, a);
  if (!(flags & (SegmentFlag::Side | SegmentFlag::StartBanner))) return;
  const int x = edgeLeft + p * (edgeRight - edgeLeft) / 16;
  const int lat = player.lateral;
  // Only a hazard within the car's span counts.
  if (x < lat - 30 || x > lat + 70) return;
  // On a Side segment it is a rock that crashes the car above 30 mph. Otherwise the car turns by
  // -40 above 50 mph when the hazard lies right of lat + 47, or by +40 when it does not, and loses
  // 10 mph above 20.
  if (flags & SegmentFlag::Side) {
    if (player.speed > 30) TakeCrash("rock");
    return;
  }
  if (player.speed > 50) player.heading = Wrap16(player.heading + (lat + 47 < x ? -40 : 40));
  if (player.speed > 20) player.speed = Wrap16(player.speed - 10);
}

// The shoulder is always cleared. The tests then run in order: a block hit flagged earlier,
// cleared once used, then a channel side object, skipped when a block was met this tick or the
// segment lies outside the channel, then the walls. Touching a wall with no ride running builds up
// to ten steps and ends the tick. Each later tick plays one step, and after the last step the ride
// is cleared and the car crashes. Away from the walls, the wall pose's push moves the car.
void RaceState::DetectAqueductCrash() {
  player.onShoulder = false;
  if (blockHit) {
    blockHit = false;
    TakeCrash("aqueduct block");
    return;
  }
  const int seg = player.segment;
  if (aqueductChannel != nullptr && !blockedThisTick && seg >= 0 && seg <= kAqueductLastSegment &&
      HitsChannelSideObject(aqueductChannel[seg], player.lateral)) {
    TakeCrash(nullptr);
    return;
  }
  if (wallStepIndex >= wallStepCount) {
    const int side = AqueductWallSide(player.lateral);
    if (side != 0) {
      wallStepCount = BuildWallRideSteps(side, player.speed, player.heading, wallSteps, 10);
      wallStepIndex = 0;
      return;
    }
    const int push = GetAqueductWallPose(player.lateral).push;
    if (push != 0) player.lateral = Wrap16(player.lateral + push);
    return;
  }
  const WallStep& step = wallSteps[wallStepIndex++];
  wallPoseA = step.poseA;
  wallPoseB = step.poseB;
  player.lateral = Wrap16(player.lateral + step.lateralDelta);
  player.heading = Wrap16(player.heading + step.headingDelta);
  if (wallStepIndex >= wallStepCount) {
    wallStepCount = 0;
    wallStepIndex = 0;
    wallPoseA = 0;
    wallPoseB = 0;
    TakeCrash(nullptr);
  }
}

}  // namespace hmrace
