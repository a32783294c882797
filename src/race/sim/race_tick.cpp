// Race start and the fixed simulation step: staging before the green light, then the running
// order of a tick, the finish decision and the fly-by camera's moves.
#include <algorithm>
#include <iterator>

#include "race/sim/car_performance.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_math.h"
#include "race/sim/race_random.h"
#include "race/sim/race_records.h"
#include "race/sim/road_geometry.h"

namespace hmrace {
namespace {

// Each extra stream is seeded from the race seed with its own constant, so arming the cop or
// blowing a tire draws nothing from the race generator.
constexpr uint32_t kCopStream = 0x5A17C09u;
constexpr uint32_t kTireStream = 0x71235u;

// Every field zero but the idle rpm, on the start line; the lateral place is set by the caller.
CarState StartingCar(int segment) {
  CarState car;  // the record's defaults are zero but for rpm, lateral and segment
  car.lateral = 0;
  car.segment = segment;
  return car;
}

// Always applies the first game's edge rule to the segment's Flags entry, whatever the race kind;
// for second-game road races Tick then refreshes the edges with that game's rule.
void EdgesAt(const uint16_t* planes, int segment, int16_t& left, int16_t& right) {
  RoadEdges(PlaneAtSegment(planes, TrackPlane::Flags, segment), left, right);
}

}  // namespace

// Must run before Tick. It resets all race state and builds the three performance records from one
// set of rating rules. Its only draw on the race generator is the start countdown. With null
// planes the race never moves, because Tick returns at once.
void RaceState::Init(const uint16_t* coursePlanes, int kind, const CarParams& playerCar,
                     const CarParams& opponentCar, uint32_t seed, bool king, const RaceOptions& raceOptions) {
  planes = coursePlanes;
  againstKing = king;
  raceKind = kind;
  options = raceOptions;
  const SegmentBounds bounds = CourseBounds(kind);
  startSegment = bounds.start;
  finishSegment = bounds.finish;

  crashSlide = 0;
  std::fill(std::begin(wallSteps), std::end(wallSteps), WallStep{});
  wallStepCount = wallStepIndex = 0;
  wallPoseA = wallPoseB = 0;
  blockedThisTick = blockTestArmed = blockHit = false;
  crashCause = nullptr;

  playerParams = playerCar;
  opponentParams = opponentCar;
  SeedRandom(rng, seed);
  const RatingRules rules = MakeRatingRules(options, options.hm2DosMode);
  BuildCarPerformance(playerParams, rules, playerPerf);
  BuildCarPerformance(opponentParams, rules, opponentPerf);
  BuildCarPerformance(CopCarParams(), rules, copPerf);

  player = StartingCar(startSegment);
  opponent = StartingCar(startSegment);
  bumpTicks = 0;
  pushToggle = false;
  throttleLockTicks = 0;
  screechPending = false;
  finishDecided = false;
  playerAhead = false;

  // Without planes the defaults stand, so the opponent starts at 2400 - 200 = 2200. With planes it
  // starts 200 left of the centre of segment 200. The player always starts at 2560.
  int16_t left = 1500;
  int16_t right = 3300;
  if (planes != nullptr) EdgesAt(planes, 200, left, right);
  player.lateral = 2560;
  opponent.lateral = Wrap16(((left + right) >> 1) - 200);

  opponentAi = OpponentAi{};
  opponentAi.laneTarget = opponent.lateral;
  // The opponent's speed targets scale its performance. Performance 200 gives cruise 140 and risky
  // 160, with the integer division truncating.
  opponentShiftRpm = Wrap16(ShiftRpmFor(opponentParams, opponentPerf));
  opponentAi.cruiseSpeed = Wrap16(opponentPerf.performance * 70 / 100);
  opponentAi.riskySpeed = Wrap16(opponentPerf.performance * 80 / 100);

  phase = RacePhase::Staging;
  // The countdown scales with raceSpeed, 50 being the base. A draw of 20 gives 130 ticks at
  // raceSpeed 50 and 65 at raceSpeed 25. The max keeps at least one tick, so the green light is
  // always reached.
  startCountdown = std::max(1, (110 + NextRandom(rng, 103)) * options.raceSpeed / 50);
  opponentStartDelay = 0;

  copState = 0;
  copTriggerSegment = 0;
  copAppeared = false;
  sirenOn = false;
  bustedSpeed = 0;
  uint32_t cop = 0;
  SeedRandom(cop, seed ^ kCopStream);
  // The cop is armed only on Road races not against the king, and only when its own first draw is
  // 0. copTriggerSegment is then 480 (second game's DOS mode) or 510, plus a draw.
  if (raceKind == RaceKind::Road && !againstKing && NextRandom(cop, 4) == 0) {
    copState = 1;
    copTriggerSegment = options.hm2DosMode ? 480 + NextRandom(cop, 240) : 510 + NextRandom(cop, 255);
  }

  tireBlowSegment = 0;
  // A blow needs wear over 7999 and wear plus a draw above 9500, so wear 9000 needs a draw above
  // 500. With finish 1020, h is 410 and the blow segment is 610 plus a draw over 205.
  if (playerParams.tireWear > 7999) {
    uint32_t tire = 0;
    SeedRandom(tire, seed ^ kTireStream);
    if (playerParams.tireWear + NextRandom(tire, 2000) > 9500) {
      const int h = (finishSegment - 200) / 2;
      tireBlowSegment = h + NextRandom(tire, std::max(1, h / 2)) + 200;
    }
  }

  if (planes != nullptr) {
    player.elevation = Wrap16(SignedPlaneAtSegment(planes, TrackPlane::Elevation, player.segment));
    EdgesAt(planes, player.segment, edgeLeft, edgeRight);
    EdgesAt(planes, player.segment + 4, aheadEdgeLeft, aheadEdgeRight);
  } else {
    edgeLeft = aheadEdgeLeft = 1500;
    edgeRight = aheadEdgeRight = 3300;
  }
}

void RaceState::Tick(uint16_t inputFlags, float steerStrength) {
  // Once a tick ends with the phase Over, every later tick does nothing.
  if (planes == nullptr || phase == RacePhase::Over) return;

  if (phase == RacePhase::Staging) {
    // The engine may be revved in neutral; a car that moves has jumped the start.
    if (!(player.endFlags & kRaceOverMask)) {
      StepPlayerEngine(inputFlags);
      StepSteering(inputFlags, steerStrength);
      AdvanceCar(player);
      // Any speed, or any progress past the start segment, counts as a jump.
      if (player.speed > 0 || player.segment > startSegment) {
        player.endFlags |= EndFlag::JumpedStart;
        phase = RacePhase::Over;
      }
    }
    // The green light may come on in the same tick; the jump then ends the race one tick later.
    if (startCountdown > 0 && --startCountdown == 0) phase = RacePhase::Running;
    // A negative opponentStartDelay lets the opponent leave before the green light. With -10 it
    // drives once the countdown is 10 or less.
    if (opponentStartDelay < 0 && startCountdown <= -opponentStartDelay) {
      SteerOpponent();
      DriveOpponent();
      AdvanceCar(opponent);
    }
    return;
  }

  if (!(player.endFlags & kRaceOverMask)) {
    StepPlayerEngine(inputFlags);
    StepSteering(inputFlags, steerStrength);
  }
  // A positive delay holds the opponent still, neither steered nor advanced, for one tick per
  // unit.
  if (opponentStartDelay > 0) {
    --opponentStartDelay;
  } else {
    SteerOpponent();
    DriveOpponent();
  }
  // Cars move only after all of this tick's inputs, so every later check sees this tick's
  // positions.
  UpdateCop();
  AdvanceCar(player);
  if (opponentStartDelay <= 0) AdvanceCar(opponent);
  // TireBlown is set on every tick once the player is past the chosen segment. A value of 0 means
  // no blow was chosen.
  if (tireBlowSegment != 0 && player.segment > tireBlowSegment) player.endFlags |= EndFlag::TireBlown;
  ApplyDrift(player, playerPerf.drift);
  // The clamp uses the edges stored on the previous tick, since they are refreshed below. With
  // edges 1500..3300 the car stays within 1350..3450.
  if (raceKind == RaceKind::Hm2Road) {
    player.lateral = Wrap16(Clamp(player.lateral, edgeLeft - 150, edgeRight + 150));
  }
  // Edges are refreshed after the move, so DetectCrash and the lane test judge the segment the car
  // now stands on.
  const uint16_t here = PlaneAtSegment(planes, TrackPlane::Flags, player.segment);
  const uint16_t ahead = PlaneAtSegment(planes, TrackPlane::Flags, player.segment + 4);
  if (raceKind == RaceKind::Hm2Road) {
    RoadEdgesHm2(here, false, edgeLeft, edgeRight);
    RoadEdgesHm2(ahead, false, aheadEdgeLeft, aheadEdgeRight);
  } else {
    RoadEdges(here, edgeLeft, edgeRight);
    RoadEdges(ahead, aheadEdgeLeft, aheadEdgeRight);
  }
  DetectCrash();
  // The condition is lateral at most the road centre plus 149. With edges 1500..3300, any lateral
  // up to 2549 flags the player.
  if (raceKind == RaceKind::Grudge && player.segment < finishSegment &&
      (edgeLeft + edgeRight) / 2 + 149 >= player.lateral) {
    player.endFlags |= EndFlag::LeftLane;
  }
  if (player.segment < finishSegment && raceKind != RaceKind::Grudge) UpdateContact();
  CheckFinish();
  CheckCopBust();
  UpdateOpponentView();
  // The phase follows the flags only at the end, so all of this tick's checks run before the race
  // stops.
  if (player.endFlags & kRaceOverMask) phase = RacePhase::Over;
}

// The order is fixed once either car reaches the finish, and a tie in Position counts for the
// player. Finished waits until the player has stopped. It then goes on the opponent if the player
// was ahead, else on the player.
void RaceState::CheckFinish() {
  if (!finishDecided && (player.segment >= finishSegment || opponent.segment >= finishSegment)) {
    playerAhead = opponent.Position() - player.Position() <= 0;
    finishDecided = true;
  }
  if (finishDecided && player.speed <= 0) {
    (playerAhead ? opponent : player).endFlags |= EndFlag::Finished;
  }
}

// Puts the player at rest (speed 0, rpm 1500) and reopens the finish, so the order is decided
// again on the next crossing. The phase jumps straight to Running, and the edges are refreshed so
// the next tick tests against the new segment.
void RaceState::PlacePlayer(int segment, int eighths, int heading, int lateral, int elevation) {
  if (planes == nullptr) return;
  player.segment = ClampSegment(segment);
  player.eighths = Wrap16(Clamp(eighths, 0, 7));
  player.scrollStep = 0;
  player.speed = 0;
  player.rpm = 1500;
  player.heading = Wrap16(heading);
  player.lateral = Wrap16(lateral);
  player.elevation = Wrap16(elevation);
  player.endFlags &= static_cast<uint16_t>(~EndFlag::Finished);
  opponent.endFlags &= static_cast<uint16_t>(~EndFlag::Finished);
  finishDecided = false;
  player.onShoulder = false;
  phase = RacePhase::Running;
  EdgesAt(planes, player.segment, edgeLeft, edgeRight);
  EdgesAt(planes, player.segment + 4, aheadEdgeLeft, aheadEdgeRight);
}

// Unlike PlacePlayer, this changes only segment and lateral, and it works without planes.
void RaceState::PlaceOpponent(int segment, int lateral) {
  opponent.segment = ClampSegment(segment);
  opponent.lateral = Wrap16(lateral);
}

}  // namespace hmrace
