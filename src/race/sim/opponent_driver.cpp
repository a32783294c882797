// The opponent's driver (lane, speed, stalls, giving up), the view-state machine that places it as
// the player sees it, the contact between the cars, and the police.
#include <algorithm>
#include <cstdlib>

#include "race/sim/aqueduct_channel.h"
#include "race/sim/car_motion.h"
#include "race/sim/car_performance.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_math.h"
#include "race/sim/race_random.h"
#include "race/sim/race_records.h"
#include "race/sim/road_geometry.h"

namespace hmrace {
namespace {

// Lanes are chosen left of the road's centre by 200 or right of it by 300.
constexpr int kLeftLane = -200;
constexpr int kRightLane = 300;

}  // namespace

// Fixed part classes for the police car; SpawnCopCar derives the cop's shift rpm from these.
CarParams CopCarParams() {
  CarParams p;
  p.carburetorKind = 2;
  p.transmissionClass = 3;
  p.engineClass = 2;
  p.manifoldClass = 4;
  p.tireClass = 2;
  p.weightClass = 4;
  return p;
}

// Chooses a lateral target from gap, the number of segments the opponent is ahead, then moves
// toward it. Over 12 ahead the target stays; 7..12 and -5..-4 pick a lane from the road ahead. At
// 3..6 a pending swap is carried out on a clear straight, otherwise a lane is picked. -3..2 is the
// overtaking band, and further behind the target is the centre, with a swap armed.
void RaceState::SteerOpponent() {
  OpponentAi& ai = opponentAi;
  const auto plane = [&](TrackPlane p, int segment) {
    return planes ? SignedPlaneAtSegment(planes, p, segment) : 0;
  };
  const uint16_t aheadFlags = static_cast<uint16_t>(plane(TrackPlane::Flags, opponent.segment + 4));
  int16_t left = 1500;
  int16_t right = 3300;
  // The edges start at 1500 and 3300, and RoadEdges takes them by reference. The flags are read
  // four segments ahead of the opponent, while straight compares the curve plane four and five
  // segments ahead of the player.
  RoadEdges(aheadFlags, left, right);
  const int centre = (left + right) / 2;
  const int curve4 = plane(TrackPlane::Curve, player.segment + 4);
  const int curve5 = plane(TrackPlane::Curve, player.segment + 5);
  const bool straight = curve4 == curve5;
  const bool narrowing = (aheadFlags & kNarrowField) != 0;
  const int gap = opponent.segment - player.segment;
  const int view = ai.viewState;
  int target = ai.laneTarget;

  const auto pickLane = [&] {
    if (narrowing) {
      target = centre;
    } else if (straight) {
      target = centre + (ai.laneLeft ? kLeftLane : kRightLane);
    } else {
      ai.laneLeft = curve4 < curve5;
      target = centre + (ai.laneLeft ? kLeftLane : kRightLane);
    }
  };

  if (gap > 12) {
    // Far ahead: keep the lane.
  } else if (gap >= 7) {
    ai.canSwerve = true;
    pickLane();
  } else if (gap >= 3) {
    if (straight && !narrowing) {
      if (ai.laneSwapPending) {
        target = centre + (ai.laneLeft ? kRightLane : kLeftLane);
        ai.laneSwapPending = false;
        ai.laneLeft = !ai.laneLeft;
      }
    } else {
      pickLane();
    }
  } else if (gap >= -3) {
    const int pl = player.lateral;
    if (ScrollStepForSpeed(player.speed) < ScrollStepForSpeed(opponent.speed)) {
      if (view > 8) {
        // Coming up from behind: pass on whichever side has room, held back while it cannot.
        const int t = pl - 330;
        if (t > edgeLeft + 480) {
          ai.laneLeft = true;
          target = t;
          if (pl - opponent.lateral <= 279) opponent.segment = player.segment - 1;
        } else if (pl + 430 < edgeRight - 30) {
          ai.laneLeft = false;
          target = pl + 630;
          if (opponent.lateral - pl <= 579) opponent.segment = player.segment - 2;
        } else {
          opponent.segment = player.segment - 2;
        }
      } else if (view == 0 || view == 2) {
        target = opponent.lateral < pl ? pl - 330 : pl + 530;
      }
    } else if (view == 0) {
      target = pl - 330;
    }
  } else if (gap >= -5) {
    ai.canSwerve = true;
    pickLane();
  } else {
    ai.laneSwapPending = true;
    target = centre;
  }

  // In a grudge race the old target stands, though laneLeft and canSwerve may still have changed
  // above.
  if (raceKind == RaceKind::Grudge) target = ai.laneTarget;
  ai.laneTarget = Wrap16(target);

  if (raceKind == RaceKind::Aqueduct && aqueductChannel != nullptr) {
    opponent.lateral = Wrap16(opponent.lateral +
                              AqueductSteerStep(opponent.lateral, target - opponent.lateral, opponent.segment,
                                                player.lateral, player.segment,
                                                GetAqueductWallPose(player.lateral).shifts, aqueductChannel));
  } else {
    // Moves an eighth of the remaining distance per call, truncated: from 800 away it moves 100,
    // and within 7 of the target it stops.
    opponent.lateral = Wrap16(opponent.lateral + (target - opponent.lateral) / 8);
  }

  // Three quarters of the way from segment 200 to the finish: a finish at 1000 gives 800. Past it,
  // more than two segments ahead and with no cop out, the player makes the opponent give up until
  // SpawnCopCar clears gaveUp.
  const int giveUpSegment = (finishSegment - 200) * 3 / 4 + 200;
  if (copState <= 1 && !ai.gaveUp && player.segment > giveUpSegment &&
      player.segment - opponent.segment > 2) {
    ai.gaveUp = true;
    opponent.endFlags |= EndFlag::GaveUp;
  }
}

void RaceState::DriveOpponent() {
  OpponentAi& ai = opponentAi;
  const int gap = opponent.segment - player.segment;
  // A draw of 0 when more than three segments ahead drops rpm by 300, not below 1500, and
  // withholds the throttle for the next two throttle steps.
  if (gap > 3 && NextRandom(rng, 64) == 0) {
    opponent.rpm = Wrap16(std::max(1500, opponent.rpm - 300));
    ai.stallTicks = 2;
  }
  const auto curveAt = [&](int segment) {
    return planes ? SignedPlaneAtSegment(planes, TrackPlane::Curve, segment) : 0;
  };
  const bool straight = curveAt(opponent.segment) == curveAt(opponent.segment + 1);
  const int s0 = opponent.speed;
  // decision records which rule set the speed: 0 and 4 are the straight and curve defaults, and 1,
  // 2, 3 and 5 the easing cases below.
  ai.decision = straight ? 0 : 4;
  ai.throttle = false;
  ai.shift = false;
  ai.easedTo = 0;

  const auto easeTo = [&](int v, uint8_t decision) {
    SetOpponentSpeed(v);
    ai.decision = decision;
    ai.easedTo = Wrap16(v);
  };

  if (straight) {
    ai.inCurve = false;
    bool eased = false;
    // Close by (or always in a road race against the king), the speed is capped only within four
    // segments either way, at the higher of player + 16 and cruiseSpeed. Further ahead the cap is
    // riskySpeed, when the player exceeds 96 or against the king, else cruiseSpeed.
    if (gap <= 12 || (raceKind == RaceKind::Road && againstKing)) {
      if (gap >= -4 && gap <= 4) {
        const int v = std::max(player.speed + 16, static_cast<int>(ai.cruiseSpeed));
        if (v < opponent.speed) {
          easeTo(v, 1);
          eased = true;
        }
      }
    } else {
      const int v = (player.speed > 96 || againstKing) ? ai.riskySpeed : ai.cruiseSpeed;
      if (v < opponent.speed) {
        easeTo(v, 2);
        eased = true;
      }
    }
    if (!eased) {
      if (copState > 1 && player.speed > 50 && opponent.speed > player.speed + 32) {
        easeTo(player.speed + 32, 3);
      } else {
        bool throttle = !ai.gaveUp;
        if (ai.stallTicks > 0) {
          throttle = false;
          --ai.stallTicks;
        }
        const bool shift = throttle && (opponent.gear == 0 || (opponent.gear < opponentPerf.gearCount &&
                                                               opponent.rpm >= opponentShiftRpm));
        ai.throttle = throttle;
        ai.shift = shift;
        StepEngine(opponent, opponentPerf, throttle, false, shift);
      }
    }
  } else if (!ai.inCurve) {
    // The curve speed is chosen once per curve; the engine rests while the speed is held.
    ai.inCurve = true;
    // Performance 110 and aggression 40, with the opponent not ahead, gives margin 20 and a curve
    // speed of 90; the speed is only ever lowered to it.
    int margin = Clamp(opponentParams.driverAggression, 0, 120);
    if (opponent.Position() <= player.Position()) margin /= 2;
    const int v = opponentPerf.performance - margin;
    if (v < opponent.speed) easeTo(v, 5);
  }

  // Past the finish the speed decays from s0, the speed on entry, overriding whatever this call
  // set: by 5 per call while more than five segments ahead, by 10 otherwise.
  if (opponent.segment >= finishSegment) {
    const int d = gap > 5 ? 5 : 10;
    opponent.speed = Wrap16(std::max(0, s0 - d));
  }
}

void RaceState::SetOpponentSpeed(int mph) {
  const CarPerformance& perf = opponentPerf;
  const int v = Clamp(mph, 0, 130);
  // Never beyond the last per-gear record, whatever gear count a table gave.
  const int top = Clamp(perf.gearCount, 0, kGearIndices - 1);
  // Takes the lowest gear from 1 up whose rpm at this speed stays within its band3Rpm, up to the
  // top usable gear; with a gear count of 0 the gear is 0.
  int gear = std::min(1, top);
  while (gear < top && v * perf.rpmPerMph[gear] / 100 > perf.gears[gear].band3Rpm) ++gear;
  opponent.gear = Wrap16(gear);
  opponent.speed = Wrap16(v);
  opponent.rpm = Wrap16(Clamp(v * perf.rpmPerMph[gear] / 100, 1500, 5700));
}

void RaceState::UpdateOpponentView() {
  OpponentAi& ai = opponentAi;
  const int d = opponent.Position() - player.Position();
  const int l = opponent.lateral - player.lateral;
  const int c = ai.viewState;

  int w;
  // The wanted picture w: -1 hides the car far ahead, and 3..8 step back with each 16 of distance
  // (d = 40 gives 5). 0..3 and 9 cover the cars side by side, behind d = -40 gives 11, and over 12
  // hides it behind.
  if (d >= 120) {
    w = -1;
  } else if (d >= 16) {
    w = std::min(((d + 8) >> 4) + 2, 8);
  } else if (d >= 9) {
    w = l < -180 ? 1 : 3;
  } else if (d >= -7) {
    if (l <= -180) {
      w = 0;
    } else if (l >= 180) {
      w = 2;
    } else {
      w = c > 8 ? 9 : 2;
    }
  } else {
    w = ((16 - d) >> 4) + 8;
  }

  int n = w;
  // The state jumps straight to w when w equals previousView; other changes move one picture per
  // call.
  if (c != w) {
    // An off-range w hides the car only once the state has reached the end picture (8 ahead, 12
    // behind); until then the state climbs by one per call.
    if (w < 0 || w > 12) {
      if (c == (w < 0 ? 8 : 12)) {
        ai.viewHidden = true;
        return;
      }
      n = c + 1;
    } else if (w != ai.previousView) {
      // One picture at a time, around the player through the side views.
      if ((w <= 8 && c > 9) || (w >= 9 && c > 0 && c <= 8)) {
        n = c - 1;
      } else if (c == 0) {
        n = w < 9 ? 1 : 9;
      } else if (c == 9) {
        n = w > 8 ? 10 : (l < 0 ? 0 : 2);
      } else if (c == 1) {
        n = w > 0 ? 3 : 0;
      } else if (c == 3 && w == 1) {
        n = 1;
      } else {
        n = c >= w ? c - 1 : c + 1;
      }
    }
  }
  ai.viewHidden = false;
  // These flags feed UpdateContact. Ramming needs picture 2 within distance 10, less than 180
  // apart laterally, and the opponent scrolling slower than the player.
  ai.alongside = n == 0 || (n == 2 && d <= 10);
  ai.rammingFromBehind = n == 2 && d <= 10 && std::abs(l) < 180 && opponent.scrollStep < player.scrollStep;
  ai.previousView = Wrap16(c);
  ai.viewState = Wrap16(n);
}

void RaceState::UpdateContact() {
  OpponentAi& ai = opponentAi;
  if (player.endFlags & kRaceOverMask) {
    bumpTicks = 0;
    return;
  }
  // Order matters: a finished race clears the bump count, then nothing happens unless the cars are
  // alongside, then a ram from behind without a cop ends the player's race, and only then are
  // bumps counted.
  if (!ai.alongside) return;
  if (ai.rammingFromBehind && copState <= 1) {
    SetPlayerEndFlag(EndFlag::Finished | EndFlag::HitOpponent);
    return;
  }
  if (ai.viewState != 0 || player.scrollStep <= 1) {
    bumpTicks = 0;
    return;
  }
  ++bumpTicks;
  // Steering left makes a screech and drops the opponent back a segment every second call. This is
  // skipped when the curve value rises ahead and the player's lateral lies beyond the centre of
  // the edges.
  if (player.steer < 0) {
    const auto curveAt = [&](int segment) {
      return planes ? SignedPlaneAtSegment(planes, TrackPlane::Curve, segment) : 0;
    };
    const bool bendsLeft = curveAt(player.segment + 1) > curveAt(player.segment);
    if (bendsLeft && ((edgeLeft + edgeRight) >> 1) < player.lateral) return;
    screechPending = true;
    pushToggle = !pushToggle;
    if (!pushToggle) opponent.segment -= 1;
    return;
  }
  if (ai.canSwerve && bumpTicks > 3 && copState <= 1) {
    // After more than three bump calls, aggression 40 makes this a draw from 12. A hit shoves the
    // player 300 sideways, turns them 15 degrees either way and uses up canSwerve; the count
    // restarts whatever the draw.
    if (NextRandom(rng, Clamp(opponentParams.driverAggression, 0, 120) / 4 + 2) == 0) {
      player.lateral = Wrap16(player.lateral + 300);
      if (player.speed > 20) throttleLockTicks = 2;
      ai.canSwerve = false;
      player.heading = Wrap16(player.heading + (NextRandom(rng, 2) != 0 ? 15 : -15));
      screechPending = true;
    }
    bumpTicks = 0;
  }
}

void RaceState::UpdateCop() {
  // At the trigger segment a lead of 5 (7 in DOS mode) brings the cop out as state 2; a smaller
  // lead sets state 0, which no case here leaves.
  switch (copState) {
    case 1:
      if (player.segment >= copTriggerSegment) {
        // The second game's DOS version wants a larger lead before the cop turns up.
        const int lead = options.hm2DosMode ? 7 : 5;
        if (player.segment >= opponent.segment + lead) {
          copState = 2;
          SpawnCopCar();
        } else {
          copState = 0;
        }
      }
      break;
    case 2:
      if (player.segment - opponent.segment <= 15) {
        copState = 3;
        sirenOn = true;
      }
      break;
    case 3:
      // After SpawnCopCar the opponent is the cop, so the bust comes when it gets more than two
      // segments ahead.
      if (opponent.segment - player.segment > 2) {
        bustedSpeed = player.speed;
        player.endFlags |= EndFlag::Finished | EndFlag::Busted;
        sirenOn = false;
      }
      break;
    default:
      break;
  }
}

void RaceState::SpawnCopCar() {
  opponentParams = CopCarParams();
  opponentPerf = copPerf;
  // 60 and 80 percent of performance: 120 gives 72 and 96.
  opponentAi.cruiseSpeed = Wrap16(opponentPerf.performance * 60 / 100);
  opponentAi.riskySpeed = Wrap16(opponentPerf.performance * 80 / 100);
  opponentAi.gaveUp = false;
  opponentAi.stallTicks = 0;
  opponent.endFlags &= static_cast<uint16_t>(~EndFlag::GaveUp);
  opponentShiftRpm = Wrap16(ShiftRpmFor(opponentParams, opponentPerf));
  copAppeared = true;
}

void RaceState::CheckCopBust() {
  if (copState < 2) return;
  // Any player end flag other than a blown tire, or the opponent finishing, ends the chase; the
  // busted speed is kept from the first bust.
  const bool playerEnded = (player.endFlags & ~EndFlag::TireBlown) != 0;
  if (playerEnded || (opponent.endFlags & EndFlag::Finished)) {
    if (playerEnded && !(player.endFlags & EndFlag::Busted)) {
      bustedSpeed = player.speed;
      player.endFlags |= EndFlag::Busted;
    }
    sirenOn = false;
  }
}

int RaceState::GetCopFine() const {
  if (!(player.endFlags & EndFlag::Busted)) return 0;
  const int speed = GetBustedSpeed();
  if (speed <= 50) return 20;
  if (speed <= 80) return 50;
  return 75;
}

}  // namespace hmrace
