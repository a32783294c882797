/*
 * Tests the tuning-step conversions, the car rating formula and the gearing built from it, then
 * the loading of physics and scoring tables from executable images made by AmigaExeBuilder. The
 * rating and gearing functions read global tables through GetPhysicsTables and GetScoringTables,
 * and a successful load replaces those tables for every later call. So each table test loads
 * first, reads back or rates second, and resets afterwards. Refused loads are checked to leave the
 * earlier tables untouched.
 */
#include "race/sim/car_performance.h"

#include <gtest/gtest.h>

#include "race_tables_fixture.h"
#include "support/pure/amiga_exe_builder.h"

namespace {

using hmrace::CarParams;
using hmrace::CarPerformance;
using hmrace::RatingRules;

// Default-constructed rules, the baseline that the tests for uncapTopSpeed, hm2FixBugs and
// secondGameDos compare against.
const RatingRules kPlain{};

TEST(Tuning, StepsAndOffsets) {
  struct Case {
    int offset, step;
  };
  // -128 and -500 both give -5 and 127 gives 3, so steps are clamped to -5..3; -8 maps to step 0
  // and 8 to step 1.
  for (const Case& c : {Case{-128, -5}, Case{127, 3}, Case{-8, 0}, Case{-24, -1}, Case{8, 1}, Case{-500, -5}})
    EXPECT_EQ(hmrace::TuneStepFromOffset(c.offset), c.step) << c.offset;
  // The step is clamped before converting: 9 acts as 3 and gives 40, -9 acts as -5 and gives -88,
  // both fitting step * 16 - 8.
  EXPECT_EQ(hmrace::TuneOffsetFromStep(9), 40);
  EXPECT_EQ(hmrace::TuneOffsetFromStep(-9), -88);
  // Every step in the clamped range survives the round trip through an offset.
  for (int step = -5; step <= 3; ++step)
    EXPECT_EQ(hmrace::TuneStepFromOffset(hmrace::TuneOffsetFromStep(step)), step) << step;
  // The penalty is not linear: it jumps from 880 to 1760 between sizes 2 and 3.
  const int penalties[6] = {0, 440, 880, 1760, 2200, 2640};
  for (int size = 0; size <= 5; ++size) EXPECT_EQ(hmrace::TunePenaltyForStep(-size), penalties[size]);
  // A positive step 3 costs the same as -3, and 9 is clamped to 3, so it costs the same too.
  EXPECT_EQ(hmrace::TunePenaltyForStep(3), 1760);
  EXPECT_EQ(hmrace::TunePenaltyForStep(9), 1760);
}

class Rating : public RaceTablesTest {};

TEST_F(Rating, DefaultCarWithBuiltInTables) {
  const CarParams p;
  // s = 0 + 9 + 0 + 2 + 7 = 18; 18 * 30 / 100 + 70.
  EXPECT_EQ(hmrace::ComputeCarPerformance(p, kPlain), 75);
  // The top speed matches 75 * 13 / 10 = 97 with integer truncation; g.topSpeed below agrees.
  EXPECT_EQ(hmrace::RateCarPerformance(p, kPlain), 97);
  // The built-in scoring tables are five wide; the second game's loaded tables are nine wide.
  EXPECT_EQ(hmrace::GetScoringTableWidth(), 5);

  // Uncapped: the tune term starts from 8, (8 - 0) * 20 / 8 = 20 instead of 2.
  RatingRules uncapped;
  uncapped.uncapTopSpeed = true;
  EXPECT_EQ(hmrace::ComputeCarPerformance(p, uncapped), (0 + 9 + 0 + 20 + 7) * 30 / 100 + 70);
}

TEST_F(Rating, FirstGameFormulaTerms) {
  CarParams p;
  p.carburetorKind = 2;     // 100 / 4 = 25
  p.transmissionClass = 0;  // 0, and the automatic's factor 24
  p.engineClass = 1;
  p.manifoldClass = 3;       // 100 * 15 / 100 = 15
  p.weightClass = 0;         // 40 * 10 / 88 = 4
  p.tuneDeviation = 3;       // (1 - 3) * 20 / 8 = -5
  p.roofChopped = true;      // 9
  p.bumperStripped2 = true;  // 1
  p.differentialKind = 0;    // + s / 20
  p.carburetorWear = 5000;
  // The terms listed beside each field; differential kind 0 then adds a twentieth of the sum.
  int s = 25 + 0 + 15 - 5 + 4 + 9 + 1;
  s += s / 20;
  // Carburetor wear 5000 of 10000 halves the sum, and the automatic's factor 24 replaces the usual
  // 30.
  EXPECT_EQ(hmrace::ComputeCarPerformance(p, kPlain), (5000 * s / 10000) * 24 / 100 + 70);

  // Out-of-range classes are clamped, never read past a table.
  CarParams wild;
  wild.carburetorKind = 9;
  wild.transmissionClass = -4;
  wild.engineClass = 7;
  wild.manifoldClass = 40;
  wild.weightClass = 99;
  wild.tuneDeviation = -2;
  wild.carburetorWear = 20000;
  // With every input clamped, the scaled term comes to nothing and only the base 70 is left.
  EXPECT_EQ(hmrace::ComputeCarPerformance(wild, kPlain), 70);
}

TEST_F(Rating, TopSpeedNeverPassesTheCap) {
  CarParams p;
  p.carburetorKind = 2;
  p.transmissionClass = 3;
  p.manifoldClass = 4;
  p.weightClass = 8;
  p.roofChopped = p.bumperStripped1 = p.bumperStripped2 = true;
  p.differentialKind = 0;
  RatingRules uncapped;
  uncapped.uncapTopSpeed = true;
  // Uncapped, this car's performance * 13 / 10 would exceed 130, so the rating shows the hard cap.
  EXPECT_GT(hmrace::ComputeCarPerformance(p, uncapped) * 13 / 10, 130);
  EXPECT_EQ(hmrace::RateCarPerformance(p, uncapped), 130);
}

TEST_F(Rating, GearingOfTheDefaultCar) {
  const CarParams p;
  CarPerformance g;
  hmrace::BuildCarPerformance(p, kPlain, g);
  EXPECT_FALSE(g.automatic);
  EXPECT_EQ(g.gearCount, 4);
  EXPECT_EQ(g.shiftRpm, 4500);
  EXPECT_EQ(g.performance, 75);
  EXPECT_EQ(g.topSpeed, 97);
  // Neutral has 0 % of top speed: the 20 mph floor.
  EXPECT_EQ(g.rpmPerMph[0], 28500);
  EXPECT_EQ(g.rpmPerMph[1], 570000 / (25 * 97 / 100));
  EXPECT_EQ(g.rpmPerMph[4], 570000 / 97);
  // Gear 1: gain 600 * 75 / 100 = 450; low band 450 / 5 * 2; decay 450 / 4.
  EXPECT_EQ(g.gears[1].gain0, 180);
  EXPECT_EQ(g.gears[1].gain1, 450);
  EXPECT_EQ(g.gears[1].gain2, 45);
  EXPECT_EQ(g.gears[1].decay0, 112);
  EXPECT_EQ(g.gears[1].band1Rpm, 2900);
  EXPECT_EQ(g.gears[1].band2Rpm, 4500);
  EXPECT_EQ(g.gears[1].band3Rpm, 5700);
  // Neutral: every band has the whole gain and decay.
  EXPECT_EQ(g.gears[0].gain0, 375);
  EXPECT_EQ(g.gears[0].gain2, 375);
  EXPECT_EQ(g.gears[0].decay1, 375);
  EXPECT_EQ(g.drift, 2);
  // The default car's reaction takes 1000 off shiftRpm.
  EXPECT_EQ(hmrace::ShiftRpmFor(p, g), 4500 - 10 * 100);

  // A three-speed box: gear index 4 has 0 % too.
  CarParams three = p;
  three.transmissionClass = 1;
  hmrace::BuildCarPerformance(three, kPlain, g);
  EXPECT_EQ(g.gearCount, 3);
  // Gear index 4 lies past a three-speed box's gears, so it gets 0 % and the same 20 mph floor as
  // neutral.
  EXPECT_EQ(g.rpmPerMph[4], 28500);
}

TEST_F(Rating, GainAdjustmentsAndRacingTires) {
  CarParams p;
  p.mufflerRemoved = true;
  // A removed muffler adds 5 % to the gain.
  EXPECT_EQ(hmrace::AdjustGearGain(1000, p, kPlain), 1050);
  p.mufflerRemoved = false;
  p.mufflerKind = 1;
  p.exhaustKind = 1;
  p.differentialKind = 2;
  EXPECT_EQ(hmrace::AdjustGearGain(1000, p, kPlain), 1000);  // these only count with the fixes on
  RatingRules fixes;
  fixes.hm2FixBugs = true;
  // With the fixes on, muffler kind 1, exhaust kind 1 and differential kind 2 add 30, 51 and 54 to
  // a gain of 1000.
  EXPECT_EQ(hmrace::AdjustGearGain(1000, p, fixes), 1000 + 30 + 51 + 54);
  p.differentialKind = 0;
  // Differential kind 0 takes 5 % off the gain but, below, adds 5 % to the score.
  EXPECT_EQ(hmrace::AdjustGearGain(1000, p, kPlain), 950);
  EXPECT_EQ(hmrace::AdjustScoreForDifferential(100, 0, kPlain), 105);
  EXPECT_EQ(hmrace::AdjustScoreForDifferential(100, 2, kPlain), 100);
  // Differential kind 2 costs 5 % of the score only with the fixes on.
  EXPECT_EQ(hmrace::AdjustScoreForDifferential(100, 2, fixes), 95);

  CarParams racing;
  racing.tireClass = 2;
  racing.tireWear = 9000;
  CarPerformance g;
  hmrace::BuildCarPerformance(racing, kPlain, g);
  // Racing tires give first gear's low band three fifths of its gain, where the default car gets
  // two fifths.
  EXPECT_EQ(g.gears[1].gain0, 450 / 5 * 3);
  EXPECT_EQ(g.gears[2].gain0, 225 / 5);
  EXPECT_EQ(g.drift, 4);
}

TEST_F(Rating, AutomaticShiftsAtItsBand) {
  CarParams p;
  p.transmissionClass = 0;
  p.carburetorKind = 1;
  p.driverReaction = 90;
  CarPerformance g;
  hmrace::BuildCarPerformance(p, kPlain, g);
  EXPECT_TRUE(g.automatic);
  EXPECT_EQ(g.gearCount, 3);
  EXPECT_EQ(hmrace::ShiftRpmFor(p, g), 5000);
  g.automatic = false;
  // With the automatic flag cleared, the manual formula uses a reaction of at most 40, and the
  // result cannot drop below 1500.
  EXPECT_EQ(hmrace::ShiftRpmFor(p, g), 1500);  // reaction is clamped to 40: 5000 - 4000, then the floor
}

// Tables unlike the built-in ones in every value a test reads back.
hmrace::PhysicsTables OtherPhysics() {
  // Starting from the current tables keeps every field the loader validates within its rules, so
  // only the changed fields are tested.
  hmrace::PhysicsTables t = hmrace::GetPhysicsTables();
  t.gearGain[0][1] = 900;
  t.lowBandRpm[2] = 2700;
  t.highBandRpm[2] = 5300;
  t.gearCountByClass[0] = 4;
  t.tireDrift[2][4] = 7;
  t.gearTopPercent[3][2] = 55;
  return t;
}

hmrace::ScoringTables Hm2Scoring() {
  hmrace::ScoringTables t = hmrace::GetScoringTables();
  t.scoringWidth = 9;
  // 27 entries form three rows of nine; the modulus keeps each one at 100 or less, and the weights
  // rise strictly within 1..100, both required for the load to be accepted.
  for (int i = 0; i < 27; ++i) t.scoreMatrix[i] = (i * 7) % 101;
  const int weights[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  std::copy(weights, weights + 9, t.weightScore);
  return t;
}

TEST_F(Rating, PhysicsTablesAreReadAtEachGamesOffsets) {
  for (int game : {0, 1}) {
    AmigaExeBuilder b(game);
    b.SetPhysicsTables(OtherPhysics());
    EXPECT_TRUE(hmrace::LoadPhysicsTables(b.Build(), game == 1)) << game;
    const hmrace::PhysicsTables& t = hmrace::GetPhysicsTables();
    EXPECT_EQ(t.gearGain[0][1], 900);
    EXPECT_EQ(t.lowBandRpm[2], 2700);
    EXPECT_EQ(t.highBandRpm[2], 5300);
    EXPECT_EQ(t.gearCountByClass[0], 4);
    EXPECT_EQ(t.tireDrift[2][4], 7);
    EXPECT_EQ(t.gearTopPercent[3][2], 55);
    // Restores the built-in tables so the second game's pass cannot succeed on values left by the
    // first.
    hmrace::ResetCarTables();
  }
}

TEST_F(Rating, PhysicsTablesRefusedKeepWhatWasThere) {
  struct Case {
    const char* what;
    void (*spoil)(hmrace::PhysicsTables&);
  };
  const Case cases[] = {
      {"five gears", [](hmrace::PhysicsTables& t) { t.gearCountByClass[2] = 5; }},
      {"two gears", [](hmrace::PhysicsTables& t) { t.gearCountByClass[1] = 2; }},
      {"no gain", [](hmrace::PhysicsTables& t) { t.gearGain[1][4] = 0; }},
      {"bands crossed", [](hmrace::PhysicsTables& t) { t.lowBandRpm[0] = t.highBandRpm[0]; }},
      {"low band zero", [](hmrace::PhysicsTables& t) { t.lowBandRpm[1] = 0; }},
      {"spread not from 0", [](hmrace::PhysicsTables& t) { t.gearTopPercent[2][0] = 1; }},
      {"spread falls", [](hmrace::PhysicsTables& t) { t.gearTopPercent[3][3] = 20; }},
      {"grip 21", [](hmrace::PhysicsTables& t) { t.tireGrip[2] = 21; }},
      {"grip 0", [](hmrace::PhysicsTables& t) { t.tireGrip[0] = 0; }},
  };
  for (const Case& c : cases) {
    hmrace::PhysicsTables spoiled = OtherPhysics();
    c.spoil(spoiled);
    AmigaExeBuilder b(0);
    b.SetPhysicsTables(spoiled);
    EXPECT_FALSE(hmrace::LoadPhysicsTables(b.Build(), false)) << c.what;
    // 600 and 4 are built-in values, so a refused load must leave the earlier tables in force.
    EXPECT_EQ(hmrace::GetPhysicsTables().gearGain[0][1], 600) << c.what;
    EXPECT_EQ(hmrace::GetPhysicsTables().gearCountByClass[2], 4) << c.what;
  }

  // One byte short of the furthest table (tire drift of the first game ends at 182974).
  AmigaExeBuilder b(0);
  b.SetPhysicsTables(OtherPhysics());
  std::vector<uint8_t> exe = b.Build();
  // One byte short of the end of the first game's tire drift table is refused, and the exact
  // length is accepted.
  exe.resize(182973);
  EXPECT_FALSE(hmrace::LoadPhysicsTables(exe, false));
  EXPECT_EQ(hmrace::GetPhysicsTables().gearGain[0][1], 600);
  exe = b.Build();
  exe.resize(182974);
  EXPECT_TRUE(hmrace::LoadPhysicsTables(exe, false));
}

TEST_F(Rating, ScoringTablesOfTheSecondGameSwitchTheFormula) {
  AmigaExeBuilder b(1);
  b.SetScoringTables(Hm2Scoring());
  std::vector<uint8_t> exe = b.Build();
  ASSERT_TRUE(hmrace::LoadScoringTables(exe, true));
  EXPECT_EQ(hmrace::GetScoringTableWidth(), 9);
  EXPECT_EQ(hmrace::GetScoringTables().scoreMatrix[26], (26 * 7) % 101);

  CarParams p;
  p.carburetorKind = 1;
  p.manifoldClass = 8;
  p.tuneOffset = -20;
  p.bumperStripped1 = true;
  p.engineWear = 2500;
  // With width 9, row 1 column 8 is entry 1 * 9 + 8 = 17.
  const int matrix = (17 * 7) % 101;  // row 1, column 8
  const int base = 25 * 100 + 15 * 66 + 15 * matrix + 10 * 50 + 880 + 400;
  // Engine wear 2500 leaves 7500 of 10000 of the score before scaling and adding 70.
  const auto expect = [&](int penalty) {
    int s = (base - penalty) / 100;
    s = 7500 * s / 10000;
    return s * 10 * 3 / 100 + 70;
  };
  EXPECT_EQ(hmrace::ComputeCarPerformance(p, kPlain), expect(20));
  RatingRules fixes;
  fixes.hm2FixBugs = true;
  // With the fixes, offset -20 becomes step (-20 + 128) / 16 - 7 = -1, costing 1 * 330.
  EXPECT_EQ(hmrace::ComputeCarPerformance(p, fixes), expect(std::abs((-20 + 128) / 16 - 7) * 330));
  RatingRules dos;
  dos.secondGameDos = true;
  // The DOS rules charge the same step -1 at the table price of 440.
  EXPECT_EQ(hmrace::ComputeCarPerformance(p, dos), expect(hmrace::TunePenaltyForStep(-1)));

  // With the second game's tables the racing tires lose their first-gear pull unless fixed.
  CarParams racing;
  racing.tireClass = 2;
  CarPerformance g;
  hmrace::BuildCarPerformance(racing, kPlain, g);
  EXPECT_EQ(g.gears[1].gain0, g.gears[1].gain1 / 5 * 2);
  hmrace::BuildCarPerformance(racing, fixes, g);
  // The fixes restore three fifths of the gain to first gear's low band.
  EXPECT_EQ(g.gears[1].gain0, g.gears[1].gain1 / 5 * 3);
}

TEST_F(Rating, ScoringTablesRefusedAsAWhole) {
  struct Case {
    const char* what;
    void (*spoil)(hmrace::ScoringTables&);
  };
  const Case cases[] = {
      {"scoreB 67", [](hmrace::ScoringTables& t) { t.scoreB[2] = 67; }},
      {"scoreA", [](hmrace::ScoringTables& t) { t.scoreA[1] = 51; }},
      {"weight not rising", [](hmrace::ScoringTables& t) { t.weightScore[4] = t.weightScore[3]; }},
      {"weight 0", [](hmrace::ScoringTables& t) { t.weightScore[0] = 0; }},
      {"weight 101", [](hmrace::ScoringTables& t) { t.weightScore[8] = 101; }},
      {"matrix 101", [](hmrace::ScoringTables& t) { t.scoreMatrix[14] = 101; }},
  };
  for (const Case& c : cases) {
    hmrace::ScoringTables spoiled = hmrace::GetScoringTables();
    // A marker that only a complete load could set: each refusal must leave entry 0 at the
    // built-in 0.
    spoiled.scoreMatrix[0] = 7;
    c.spoil(spoiled);
    AmigaExeBuilder b(0);
    b.SetScoringTables(spoiled);
    EXPECT_FALSE(hmrace::LoadScoringTables(b.Build(), false)) << c.what;
    EXPECT_EQ(hmrace::GetScoringTables().scoreMatrix[0], 0) << c.what;
  }

  hmrace::ScoringTables good = hmrace::GetScoringTables();
  good.scoreMatrix[0] = 7;
  AmigaExeBuilder b(0);
  b.SetScoringTables(good);
  std::vector<uint8_t> exe = b.Build();
  // The weight scores end last, at 182844 + 24, so one byte less is refused and the exact size is
  // accepted.
  exe.resize(182844 + 24 - 1);  // the weight scores end last
  EXPECT_FALSE(hmrace::LoadScoringTables(exe, false));
  exe = b.Build();
  exe.resize(182844 + 24);
  EXPECT_TRUE(hmrace::LoadScoringTables(exe, false));
  EXPECT_EQ(hmrace::GetScoringTables().scoreMatrix[0], 7);
  EXPECT_EQ(hmrace::GetScoringTableWidth(), 5);
}

}  // namespace
