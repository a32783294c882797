#pragma once

// Process-wide options of the race simulation, set from the settings. A race takes a snapshot of
// them when it is set up and reads only that snapshot while it runs, so a setting changed mid-race
// applies to the next race.
namespace hmrace {

struct RaceOptions {
  bool uncapTopSpeed = false;
  bool hm2FixBugs = false;
  int raceSpeed = 12;       // 6..15
  bool hm2DosMode = false;  // the second game runs with its DOS data
};

// The options as they are now.
RaceOptions SnapshotRaceOptions();

void SetUncapTopSpeed(bool on);
bool GetUncapTopSpeed();
void SetHm2FixBugs(bool on);
bool GetHm2FixBugs();
// Set by the asset manager while it loads the DOS pictures: false, then true for the second game.
void SetHm2DosMode(bool on);
bool IsHm2DosMode();
// Race speed, clamped to 6..15; 12 at start.
void SetRaceSpeed(int speed);
int GetRaceSpeed();
// The second game runs with its DOS data; false at start, set while the DOS art is loaded.
void SetHm2DosMode(bool on);
bool IsHm2DosMode();

}  // namespace hmrace
