#pragma once

// Process-wide options of the race simulation, set from the settings and read by the next race.
namespace hmrace {

void SetUncapTopSpeed(bool on);
bool IsUncapTopSpeed();
void SetHm2FixBugs(bool on);
bool IsHm2FixBugs();
// Race speed, clamped to 6..15; 12 at start.
void SetRaceSpeed(int speed);
int GetRaceSpeed();

}  // namespace hmrace
