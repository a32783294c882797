#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "race/sim/race_options.h"
#include "race/sim/race_records.h"

// What a car's parts are worth in the race: the physics and scoring tables (built in, or read from
// the game's Amiga executable), the performance score and top speed of a car, and its gearing.
// The tables are process-wide and set while a game starts; the options a rating depends on are
// handed in by the caller.
namespace hmrace {

struct PhysicsTables {
  int gearTopPercent[4][kGearIndices];  // by transmission class: red-line speed, % of top speed
  int gearGain[3][kGearIndices];        // by carburettor kind: rpm gain per tick at 100 points
  int lowBandRpm[3];                    // by carburettor kind
  int highBandRpm[3];                   // by carburettor kind; the automatic's shift point
  int gearCountByClass[4];              // forward gears by transmission class
  int tireGrip[3];                      // checked when loading, not used by the simulation
  int tireDrift[3][5];                  // by tire class and wear step
};

struct ScoringTables {
  int scoreA[3];
  int scoreB[4];
  int scoreMatrix[27];  // 3 rows of scoringWidth
  int weightScore[9];
  int scoringWidth;  // 5: the first game's formula; 9: the second game's
};

const PhysicsTables& GetPhysicsTables();
const ScoringTables& GetScoringTables();
int GetScoringTableWidth();
// Back to the built-in tables (with the first game's scoring width 5).
void ResetCarTables();
// The built-in tables, whatever has been loaded since.
const PhysicsTables& BuiltinPhysicsTables();
const ScoringTables& BuiltinScoringTables();

// Replace the tables from the Amiga executable image of game 0 or 1 when they are there and pass
// their checks; false leaves every table as it was. A gear count above 4 is refused: the per-gear
// records hold neutral and four forward gears.
bool LoadPhysicsTables(const std::vector<uint8_t>& exe, bool secondGame);
bool LoadScoringTables(const std::vector<uint8_t>& exe, bool secondGame);

// Big-endian word at offset; the caller has checked that offset + 1 lies inside data.
uint16_t ReadBeU16(const std::vector<uint8_t>& data, size_t offset);

// The options a rating depends on.
struct RatingRules {
  bool uncapTopSpeed = false;
  bool hm2FixBugs = false;
  bool secondGameDos = false;  // the second game played with its DOS data
};
RatingRules MakeRatingRules(const RaceOptions& options, bool secondGameDos);

// The second game's tune-bolt setting (-128..127) as a dial step -5..3, and back.
int TuneStepFromOffset(int offset);
int TuneOffsetFromStep(int step);
// 0, 440, 880, 1760, 2200, 2640 for steps of size 0 to 5.
int TunePenaltyForStep(int step);

int AdjustGearGain(int gain, const CarParams& p, const RatingRules& rules);
int AdjustScoreForDifferential(int score, int differentialKind, const RatingRules& rules);

// The performance score (about 70 to 100 for real cars); the formula follows the scoring width.
int ComputeCarPerformance(const CarParams& p, const RatingRules& rules);
int ComputeCarPerformanceHm2(const CarParams& p, const RatingRules& rules);
// Top speed in mph: min(score * 13 / 10, 130).
int RateCarPerformance(const CarParams& p, const RatingRules& rules);
// The gearing of a car at race start.
void BuildCarPerformance(const CarParams& p, const RatingRules& rules, CarPerformance& out);
// The opponent's upshift rpm.
int ShiftRpmFor(const CarParams& p, const CarPerformance& g);

}  // namespace hmrace
