/*
 * Holds the car physics and scoring tables and turns a car's parts into a performance figure, a
 * top speed and per-gear engine bands. The tables start as built-in values and can be replaced
 * from either game's Amiga executable, but only when the whole table passes its plausibility
 * check. ComputeCarPerformance picks its formula by the loaded scoring width: 9 goes to the second
 * game's formula, anything else to the first. RateCarPerformance scales the result to a top speed.
 * BuildCarPerformance combines both figures with the physics tables into the ratios, bands, gains
 * and decays that StepEngine reads. ResetCarTables restores the built-in values.
 */
#include "race/sim/car_performance.h"

#include <algorithm>
#include <cstdlib>

#include "data/formats/byte_reader.h"
#include "race/sim/race_math.h"

namespace hmrace {
namespace {

constexpr PhysicsTables kBuiltInPhysics = {
    {{0, 25, 50, 100, 0}, {0, 25, 50, 100, 0}, {0, 25, 50, 75, 100}, {0, 30, 50, 80, 100}},
    {{500, 600, 300, 100, 70}, {600, 700, 350, 120, 90}, {600, 760, 380, 140, 90}},
    {2900, 2900, 2500},
    {4500, 5000, 5200},
    {3, 3, 4, 4},
    {9, 8, 5},
    {{2, 5, 8, 11, 14}, {0, 2, 4, 6, 8}, {0, 0, 1, 2, 4}},
};

constexpr ScoringTables kBuiltInScoring = {
    {0, 50, 100},
    {0, 33, 66, 100},
    {0, 0, 100, 0, 0, 0, 50, 0, 100, 75, 0, 0, 0, 50, 100},
    {40, 44, 48, 60, 64, 68, 80, 84, 88},
    5,
};

// A failed load leaves the previous contents in place, since these are only assigned after the
// checks pass.
PhysicsTables gPhysics = kBuiltInPhysics;
ScoringTables gScoring = kBuiltInScoring;

// Where the tables lie in each game's Amiga executable.
struct TableBases {
  size_t p0;  // gear spreads, gains, bands, then the scoring block at p0 + 82
  size_t p1;  // gear counts
  size_t p2;  // tire grip, then the weight scores at p2 + 6
  size_t p3;  // tire drift
};
// Index 0 is the first game's layout and index 1 the second's, chosen by the secondGame flag.
constexpr TableBases kBases[2] = {{182704, 182836, 182844, 182944}, {265452, 265608, 265616, 266004}};
// The score matrix has 3 rows of this many columns.
constexpr int kScoringWidth[2] = {5, 9};

// Reads count words from offset on into out.
void ReadWords(const std::vector<uint8_t>& exe, size_t offset, int count, int* out) {
  // Reads with no size check of its own; both loaders check the image size first.
  for (int i = 0; i < count; ++i) out[i] = ReadBeU16(exe, offset + 2 * static_cast<size_t>(i));
}

bool PlausiblePhysics(const PhysicsTables& t) {
  for (int k = 0; k < 3; ++k) {
    // Each carburettor class needs 0 < low band < high band and every gear gain at least 1.
    if (t.lowBandRpm[k] <= 0 || t.lowBandRpm[k] >= t.highBandRpm[k]) return false;
    for (int g = 0; g < kGearIndices; ++g)
      if (t.gearGain[k][g] < 1) return false;
  }
  // The original allowed five forward gears; the gearing here stops at index 4.
  for (int c = 0; c < 4; ++c)
    if (t.gearCountByClass[c] < 3 || t.gearCountByClass[c] > kGearIndices - 1) return false;
  for (const auto& row : t.gearTopPercent)
    if (row[0] != 0 || row[3] < row[1]) return false;
  for (int grip : t.tireGrip)
    if (grip < 1 || grip > 20) return false;
  return true;
}

bool PlausibleScoring(const ScoringTables& t) {
  // scoreA and scoreB must hold exactly the built-in values, so these reads act as a check on the
  // layout.
  if (t.scoreA[0] != 0 || t.scoreA[1] != 50 || t.scoreA[2] != 100) return false;
  if (t.scoreB[0] != 0 || t.scoreB[1] != 33 || t.scoreB[2] != 66 || t.scoreB[3] != 100) return false;
  for (int i = 0; i < 9; ++i) {
    if (t.weightScore[i] < 1 || t.weightScore[i] > 100) return false;
    // Weight scores must rise strictly and stay within 1..100, which also keeps the divisor used
    // in the first game's formula nonzero.
    if (i > 0 && t.weightScore[i] <= t.weightScore[i - 1]) return false;
  }
  for (int i = 0; i < 3 * t.scoringWidth; ++i)
    if (t.scoreMatrix[i] < 0 || t.scoreMatrix[i] > 100) return false;
  return true;
}

}  // namespace

const PhysicsTables& GetPhysicsTables() {
  return gPhysics;
}
const ScoringTables& GetScoringTables() {
  return gScoring;
}
int GetScoringTableWidth() {
  return gScoring.scoringWidth;
}

void ResetCarTables() {
  gPhysics = kBuiltInPhysics;
  gScoring = kBuiltInScoring;
}

const PhysicsTables& BuiltinPhysicsTables() {
  return kBuiltInPhysics;
}

const ScoringTables& BuiltinScoringTables() {
  return kBuiltInScoring;
}

uint16_t ReadBeU16(const std::vector<uint8_t>& data, size_t offset) {
  return ReadU16BEAt(data, offset);
}

bool LoadPhysicsTables(const std::vector<uint8_t>& exe, bool secondGame) {
  const TableBases& b = kBases[secondGame ? 1 : 0];
  // The image must reach the end of the furthest read; for the first game that is p3 + 30 = 182974
  // bytes.
  const size_t need = std::max({b.p1 + 8, b.p2 + 6, b.p3 + 30, b.p0 + 82});
  if (exe.size() < need) return false;
  PhysicsTables t{};
  // The percents and the gains are read as 20 and 15 words filling their arrays row by row; the
  // low and high band words alternate, one pair per carburettor class from p0 + 70.
  ReadWords(exe, b.p0, 20, &t.gearTopPercent[0][0]);
  ReadWords(exe, b.p0 + 40, 15, &t.gearGain[0][0]);
  for (int k = 0; k < 3; ++k) {
    t.lowBandRpm[k] = ReadBeU16(exe, b.p0 + 70 + 4 * static_cast<size_t>(k));
    t.highBandRpm[k] = ReadBeU16(exe, b.p0 + 72 + 4 * static_cast<size_t>(k));
  }
  ReadWords(exe, b.p1, 4, t.gearCountByClass);
  ReadWords(exe, b.p2, 3, t.tireGrip);
  ReadWords(exe, b.p3, 15, &t.tireDrift[0][0]);
  if (!PlausiblePhysics(t)) return false;
  gPhysics = t;
  return true;
}

bool LoadScoringTables(const std::vector<uint8_t>& exe, bool secondGame) {
  const int game = secondGame ? 1 : 0;
  const TableBases& b = kBases[game];
  const int w = kScoringWidth[game];
  const size_t matrixAt = b.p0 + 82;
  // The matrix takes 3 × w words, that is 6 × w bytes; for the second game, w 9 puts scoreA at p0
  // + 136 and scoreB at p0 + 142, ending at p0 + 150.
  const size_t scoreAAt = matrixAt + 6 * static_cast<size_t>(w);
  const size_t scoreBAt = scoreAAt + 6;
  if (exe.size() < std::max(scoreBAt + 8, b.p2 + 6 + 18)) return false;
  ScoringTables t{};
  t.scoringWidth = w;
  ReadWords(exe, matrixAt, 3 * w, t.scoreMatrix);
  ReadWords(exe, scoreAAt, 3, t.scoreA);
  ReadWords(exe, scoreBAt, 4, t.scoreB);
  ReadWords(exe, b.p2 + 6, 9, t.weightScore);
  if (!PlausibleScoring(t)) return false;
  gScoring = t;
  return true;
}

RatingRules MakeRatingRules(const RaceOptions& options, bool secondGameDos) {
  return RatingRules{options.uncapTopSpeed, options.hm2FixBugs, secondGameDos};
}

int TuneStepFromOffset(int offset) {
  // Sixteen offset values make one step: −128 gives −7, clamped to −5, 0 gives 1, −8 gives 0, and
  // 127 gives 8, clamped to 3.
  return Clamp((Clamp(offset, -128, 127) + 128) / 16 - 7, -5, 3);
}

int TuneOffsetFromStep(int step) {
  // Offset −8 gives step 0 and offset 8 gives step 1, so the two functions agree for steps −5..3.
  return Clamp(step, -5, 3) * 16 - 8;
}

int TunePenaltyForStep(int step) {
  // The integer division happens before multiplying: step 1 costs 440, step 3 costs 1760 and step
  // −5 costs 2640.
  return 440 * (4 * std::abs(Clamp(step, -5, 3)) / 3);
}

int AdjustGearGain(int gain, const CarParams& p, const RatingRules& rules) {
  // Each change applies to the running gain with integer division: gain 200 with the muffler
  // removed becomes 210, and differential 0 then takes 10, giving 200.
  if (p.mufflerRemoved) {
    gain += gain / 20;
  } else if (rules.hm2FixBugs && p.mufflerKind == 1) {
    gain += gain * 3 / 100;
  }
  if (rules.hm2FixBugs && p.exhaustKind == 1) gain += gain / 20;
  if (p.differentialKind == 0) {
    gain -= gain / 20;
  } else if (rules.hm2FixBugs && p.differentialKind == 2) {
    gain += gain / 20;
  }
  return gain;
}

int AdjustScoreForDifferential(int score, int differentialKind, const RatingRules& rules) {
  if (differentialKind == 0) return score + score / 20;
  if (differentialKind == 2 && rules.hm2FixBugs) return score - score / 20;
  return score;
}

// With the built-in tables, carburettor 2 gives 25 points and transmission 3 gives 15, and the
// tune adds (1 − tune) × 20 / 8, or (8 − tune) × 20 / 8 with the top speed uncapped. Wear then
// scales the sum, and the result is mapped to 70 upward: a sum of 60 with no wear gives 88 manual
// and 84 automatic.
int ComputeCarPerformance(const CarParams& p, const RatingRules& rules) {
  const ScoringTables& t = gScoring;
  if (t.scoringWidth == 9) return ComputeCarPerformanceHm2(p, rules);
  const int w = t.scoringWidth;
  const int carb = Clamp(p.carburetorKind, 0, 2);
  const int trans = Clamp(p.transmissionClass, 0, 3);
  const int engine = Clamp(p.engineClass, 0, 2);
  const int manifold = Clamp(p.manifoldClass, 0, w - 1);
  const int weight = Clamp(p.weightClass, 0, 8);
  const int tune = Clamp(p.tuneDeviation, 0, 8);
  const int wear = Clamp(p.carburetorWear, 0, 10000);

  int s = t.scoreA[carb] / 4;
  s += t.scoreB[trans] * 15 / 100;
  s += t.scoreMatrix[engine * w + manifold] * 15 / 100;
  s += ((rules.uncapTopSpeed ? 8 : 1) - tune) * 20 / 8;
  // Falls back to 88 when the heaviest weight score is below 1, which also keeps the divisor
  // nonzero.
  const int heaviest = t.weightScore[8] < 1 ? 88 : t.weightScore[8];
  s += t.weightScore[weight] * 10 / heaviest;
  if (p.roofChopped) s += 9;
  if (p.bumperStripped1) s += 5;
  if (p.bumperStripped2) s += 1;
  s = AdjustScoreForDifferential(s, p.differentialKind, rules);
  const int v = (10000 - wear) * s / 10000;
  return v * (trans == 0 ? 24 : 30) / 100 + 70;
}

int ComputeCarPerformanceHm2(const CarParams& p, const RatingRules& rules) {
  const ScoringTables& t = gScoring;
  const int engine = Clamp(p.engineClass, 0, 2);
  const int trans = Clamp(p.transmissionClass, 0, 3);
  const int manifold = Clamp(p.manifoldClass, 0, 8);
  const int carb = Clamp(p.carburetorKind, 0, 2);
  const int weight = Clamp(p.weightClass, 0, 8);
  const int wear = Clamp(p.engineWear, 0, 10000);
  const int tune = Clamp(p.tuneOffset, -128, 127);

  // The three rules give different penalties: offset 0 costs 440 in the DOS rule, 330 in the fixed
  // rule and 0 in the raw rule, while offset −128 costs 2640, 2310 and 128.
  int penalty;
  if (rules.secondGameDos) {
    penalty = TunePenaltyForStep(TuneStepFromOffset(p.tuneOffset));
  } else if (rules.hm2FixBugs) {
    penalty = std::abs((tune + 128) / 16 - 7) * 330;
  } else {
    penalty = std::abs(tune);
  }
  // Scores are kept a hundred times larger and divided by 100 after the part bonuses; here the
  // matrix row is the carburettor and the column the manifold.
  int s = 25 * t.scoreA[engine] + 15 * t.scoreB[trans] + 15 * t.scoreMatrix[carb * 9 + manifold] - penalty +
          10 * t.weightScore[weight] + 880;
  if (p.roofChopped) s += 800;
  if (p.bumperStripped1) s += 400;
  if (p.bumperStripped2) s += 100;
  s = AdjustScoreForDifferential(s, p.differentialKind, rules);
  s = s / 100;
  s = (10000 - wear) * s / 10000;
  return s * (trans == 0 ? 8 : 10) * 3 / 100 + 70;
}

int RateCarPerformance(const CarParams& p, const RatingRules& rules) {
  // Performance 88 gives top speed 114, and 101 would give 131, which is capped at 130.
  return std::min(ComputeCarPerformance(p, rules) * 13 / 10, 130);
}

void BuildCarPerformance(const CarParams& p, const RatingRules& rules, CarPerformance& g) {
  const PhysicsTables& t = gPhysics;
  const int carb = Clamp(p.carburetorKind, 0, 2);
  const int trans = Clamp(p.transmissionClass, 0, 3);
  const int tire = Clamp(p.tireClass, 0, 2);
  const int perf = ComputeCarPerformance(p, rules);
  const int top = RateCarPerformance(p, rules);

  g.automatic = trans == 0;
  g.gearCount = t.gearCountByClass[trans];
  g.shiftRpm = static_cast<int16_t>(t.highBandRpm[carb]);
  g.performance = static_cast<int16_t>(perf);
  g.topSpeed = static_cast<int16_t>(top);
  // The racing tires' larger first-gear pull is lost with the second game's tables unless fixed.
  const bool racingLowBand = tire == 2 && (gScoring.scoringWidth != 9 || rules.hm2FixBugs);
  for (int i = 0; i < kGearIndices; ++i) {
    // A gear reaches 5700 rpm at its percent of top speed: 50% of 114 is 57 mph, giving 10000 rpm
    // per 100 mph. A 0% gear uses the floor of 20 and gets 28500.
    g.rpmPerMph[i] = static_cast<int16_t>(570000 / std::max(t.gearTopPercent[trans][i] * top / 100, 20));
    const int gain = AdjustGearGain(t.gearGain[carb][i] * perf / 100, p, rules);
    // Gear 1 gets a stronger low band, doubled, or tripled for racing tires when allowed.
    const int lowFactor = i == 1 ? (racingLowBand ? 3 : 2) : 1;
    // Decay is the full gain in gear 0 and a smaller share higher up: a quarter in gear 1 and a
    // third in gear 2.
    const int decay = i == 0 ? gain : gain / (5 - i);
    GearBands& b = g.gears[i];
    b.band1Rpm = static_cast<int16_t>(t.lowBandRpm[carb]);
    // Above gear 0 the low band pulls a fifth and the top band a tenth of the gain: gain 200 in
    // gear 1 gives 80, or 120 with racing tires, and 20.
    b.gain0 = static_cast<int16_t>(gain / (i == 0 ? 1 : 5) * lowFactor);
    b.decay0 = static_cast<int16_t>(decay);
    b.band2Rpm = static_cast<int16_t>(t.highBandRpm[carb]);
    b.gain1 = static_cast<int16_t>(gain);
    b.decay1 = static_cast<int16_t>(decay);
    b.band3Rpm = 5700;
    b.gain2 = static_cast<int16_t>(gain / (i == 0 ? 1 : 10));
    b.decay2 = static_cast<int16_t>(decay);
  }
  // Tire drift column by wear in steps of 2000: wear 4500 reads column 2, and 8000 or more reads
  // column 4.
  g.drift = static_cast<int16_t>(t.tireDrift[tire][Clamp(p.tireWear / 2000, 0, 4)]);
}

int ShiftRpmFor(const CarParams& p, const CarPerformance& g) {
  if (g.automatic) return g.shiftRpm;
  // A manual shifts earlier by 100 rpm per point of driver reaction, floored at 1500: 4500 with
  // reaction 25 gives 2000, and with reaction 40 gives 1500.
  return std::max(1500, g.shiftRpm - Clamp(p.driverReaction, 0, 40) * 100);
}

}  // namespace hmrace
