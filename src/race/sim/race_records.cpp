/*
 * Holds the RaceState helpers that need no physics: course bounds, start delays, skid detection
 * and one-shot event flags.
 */
#include "race/sim/race_records.h"

#include <algorithm>
#include <cstdlib>

#include "race/sim/race_math.h"

namespace hmrace {

SegmentBounds CourseBounds(int raceKind) {
  switch (raceKind) {
    case RaceKind::Drag:
      return {200, 380};
    case RaceKind::Hm2Road:
      return {370, 960};
    case RaceKind::Grudge:
      return {9, 89};
    case RaceKind::Aqueduct:
      return {9, 343};
    // Road, and any unknown kind, take the first game's full course.
    default:
      return {200, 1020};
  }
}

void RaceState::ResetForCruise(int segment) {
  player.segment = segment;
  opponent.segment = segment;
  phase = RacePhase::Running;
  startCountdown = 0;
}

void RaceState::SetStartDelays(int playerDelay, int opponentDelay) {
  // The player gets at least one staging tick; for example, a delay of 50 gives (750+25)/50 = 15
  // ticks.
  startCountdown = std::max(1, StartDelayTicks(playerDelay));
  // The offset is negative when the opponent leaves first; an opponent delay of 100 (30 ticks)
  // against a player delay of 50 (15 ticks) gives 15.
  opponentStartDelay = StartDelayTicks(opponentDelay) - StartDelayTicks(playerDelay);
}

bool RaceState::AnyCarFinished() const {
  return ((player.endFlags | opponent.endFlags) & EndFlag::Finished) != 0;
}

bool RaceState::IsPlayerSkidding() const {
  // A yaw of 12 or more either way counts as skidding only above 20 mph.
  return std::abs(player.yaw) >= 12 && player.speed > 20;
}

bool RaceState::TakeScreech() {
  // The flag is read and then cleared, so each event reaches one caller only once.
  const bool was = screechPending;
  screechPending = false;
  return was;
}

bool RaceState::TakeCopAppeared() {
  const bool was = copAppeared;
  copAppeared = false;
  return was;
}

}  // namespace hmrace
