/*
 * Keeps the race options in file-scope variables. The setters write them, and SnapshotRaceOptions
 * copies all four into one RaceOptions.
 */
#include "race/sim/race_options.h"

#include <algorithm>

namespace hmrace {
namespace {
bool gUncapTopSpeed = false;
bool gHm2FixBugs = false;
int gRaceSpeed = 12;
bool gHm2DosMode = false;
}  // namespace

RaceOptions SnapshotRaceOptions() {
  // The order must match RaceOptions' fields: uncapTopSpeed, hm2FixBugs, raceSpeed, hm2DosMode.
  return RaceOptions{gUncapTopSpeed, gHm2FixBugs, gRaceSpeed, gHm2DosMode};
}

void SetUncapTopSpeed(bool on) {
  gUncapTopSpeed = on;
}
bool IsUncapTopSpeed() {
  return gUncapTopSpeed;
}
void SetHm2FixBugs(bool on) {
  gHm2FixBugs = on;
}
bool IsHm2FixBugs() {
  return gHm2FixBugs;
}
void SetRaceSpeed(int speed) {
  // For example, 20 is stored as 15 and 3 as 6.
  gRaceSpeed = std::clamp(speed, 6, 15);
}
int GetRaceSpeed() {
  return gRaceSpeed;
}
void SetHm2DosMode(bool on) {
  gHm2DosMode = on;
}
bool IsHm2DosMode() {
  return gHm2DosMode;
}

}  // namespace hmrace
