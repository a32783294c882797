/*
 * Reads a RaceEndContext's end flags to decide a crash's cost and whether the bet is paid.
 */
#include "race/sim/race_end.h"

#include "race/sim/race_records.h"

namespace hmrace {

int RaceCrashOutcome(const RaceEndContext& c) {
  // A bust outranks a crash, so both flags together give 0.
  if ((c.endFlags & EndFlag::Busted) || !(c.endFlags & kCrashMask)) return 0;
  if (c.pinkSlip) return 1;
  if (c.playerSpeed > 90) return 4;
  if (c.playerSpeed > 30) return 3;
  return 2;
}

bool RaceBetSettled(const RaceEndContext& c) {
  return (c.endFlags & 0x00C0) == 0;
}

}  // namespace hmrace
