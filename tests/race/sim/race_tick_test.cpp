/*
 * Exercises the race record from start-up through single ticks to whole scripted races. The
 * RaceStart cases sweep thousands of seeds through Init and check the ranges that the staging
 * countdown, the cop trigger and the tire blow-out fall in. The RaceTick cases set fields of a
 * running race by hand and check what one or a few Tick calls do to them. The WholeRaces cases
 * drive ScriptedRace to its end, compare its result line with a recorded one, and check rules that
 * must hold however the race ended. They then run the same setup twice to show that it is
 * deterministic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "race/sim/race_random.h"
#include "race_sim_fixture.h"
#include "support/pure/race_script.h"

namespace {

using hmrace::EndFlag;
using hmrace::InputFlag;
using hmrace::RaceKind;
using hmrace::RacePhase;
using hmrace::TrackPlane;

using RaceStart = RaceSimTest;
using RaceTick = RaceSimTest;

// The planes are written before Start because Init reads them when it places the cars and computes
// the edges checked below.
TEST_F(RaceStart, PlacesBothCarsAndStagesTheRace) {
  Set(TrackPlane::Flags, 200, 0x20);  // the left side narrowed where the opponent is placed
  Set(TrackPlane::Flags, 374, 0x80);
  Set(TrackPlane::Elevation, 370, 0xFFFE);
  Start(RaceKind::Hm2Road);
  EXPECT_EQ(race.GetPhase(), RacePhase::Staging);
  EXPECT_EQ(race.GetStartSegment(), 370);
  EXPECT_EQ(race.GetFinishSegment(), 960);
  for (const hmrace::CarState* car : {&race.player, &race.opponent}) {
    EXPECT_EQ(car->segment, 370);
    EXPECT_EQ(car->rpm, 1500);
    EXPECT_EQ(car->gear, 0);
    EXPECT_EQ(car->endFlags, 0);
  }
  EXPECT_EQ(race.player.lateral, 2560);
  // The lane is the middle of edges 2000 and 3300, which flag 0x20 gives, less 200: (2000 + 3300)
  // >> 1 = 2650, and 2650 - 200 = 2450.
  EXPECT_EQ(race.opponent.lateral, ((2000 + 3300) >> 1) - 200);
  EXPECT_EQ(race.opponentAi.laneTarget, race.opponent.lateral);
  // 0xFFFE written to the elevation plane reads back as -2 once taken as a signed 16-bit value.
  EXPECT_EQ(race.player.elevation, -2);
  EXPECT_EQ(race.edgeLeft, 1500);
  // The ahead edges 2000 and 2800 match flag 0x80 set at segment 374. The start segment's own
  // flags are 0, which leaves edgeLeft at 1500.
  EXPECT_EQ(race.aheadEdgeLeft, 2000);
  EXPECT_EQ(race.aheadEdgeRight, 2800);
  EXPECT_EQ(race.opponentAi.cruiseSpeed, race.opponentPerf.performance * 70 / 100);
  EXPECT_EQ(race.opponentShiftRpm, 4500 - 10 * 100);

  // A record reused for a new race forgets the last one.
  race.player.endFlags = EndFlag::Crashed;
  // Each field here is dirtied by hand so that the second Init has to clear it. The drag start
  // also moves the player from 370 to segment 200.
  race.wallStepCount = 4;
  race.blockHit = true;
  race.crashSlide = 1;
  race.opponentAi.gaveUp = true;
  Start(RaceKind::Drag);
  EXPECT_EQ(race.player.endFlags, 0);
  EXPECT_EQ(race.wallStepCount, 0);
  EXPECT_FALSE(race.blockHit);
  EXPECT_EQ(race.crashSlide, 0);
  EXPECT_FALSE(race.opponentAi.gaveUp);
  EXPECT_EQ(race.player.segment, 200);

  // Without Init the record has no planes, so Tick must return early. The rpm staying at its
  // default 1500 and the zero engine ticks show that it did.
  hmrace::RaceState fresh;
  fresh.Tick(InputFlag::Accelerate, 1.0f);  // no planes: nothing happens
  EXPECT_EQ(fresh.player.rpm, 1500);
  EXPECT_EQ(fresh.player.engineTicks, 0);
}

TEST_F(RaceStart, CountdownScalesWithRaceSpeed) {
  struct Case {
    int raceSpeed, lo, hi;
  };
  // Each row gives the smallest and largest countdown over seeds 1 to 3000. The range grows with
  // raceSpeed, roughly doubling from 6 (13..25) to 12 (26..50).
  for (const Case& c : {Case{12, 26, 50}, Case{6, 13, 25}, Case{15, 33, 63}}) {
    hmrace::RaceOptions options;
    options.raceSpeed = c.raceSpeed;
    int lo = 1000, hi = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
      Start(RaceKind::Drag, {}, seed, options);
      lo = std::min(lo, race.GetStartCountdown());
      hi = std::max(hi, race.GetStartCountdown());
    }
    EXPECT_EQ(lo, c.lo) << c.raceSpeed;
    EXPECT_EQ(hi, c.hi) << c.raceSpeed;
  }
  // Seed 0 is seed 1 for the race generator.
  Start(RaceKind::Drag, {}, 0);
  // Starts with seeds 0 and 1 must leave the generator in the same state and draw the same
  // countdown.
  const uint32_t rng0 = race.rng;
  const int countdown0 = race.GetStartCountdown();
  Start(RaceKind::Drag, {}, 1);
  EXPECT_EQ(race.rng, rng0);
  EXPECT_EQ(race.GetStartCountdown(), countdown0);
}

TEST_F(RaceStart, TheCopIsArmedOnlyInTheFirstGamesRoadRace) {
  struct Case {
    int kind;
    bool king, dos;
    int lo, hi;  // trigger range; lo 0: never armed
  };
  // Only the first-game road race without the king flag arms the cop. DOS mode moves its trigger
  // window from 510..764 to 480..719. Rows with lo 0 must never arm over 2000 seeds.
  for (const Case& c :
       {Case{RaceKind::Road, false, false, 510, 764}, Case{RaceKind::Road, false, true, 480, 719},
        Case{RaceKind::Road, true, false, 0, 0}, Case{RaceKind::Drag, false, false, 0, 0},
        Case{RaceKind::Hm2Road, false, false, 0, 0}, Case{RaceKind::Grudge, false, false, 0, 0},
        Case{RaceKind::Aqueduct, false, false, 0, 0}}) {
    hmrace::RaceOptions options;
    options.hm2DosMode = c.dos;
    int armed = 0, lo = 10000, hi = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
      race.Init(planes.data(), c.kind, {}, {}, seed, c.king, options);
      if (race.GetCopState() == 0) continue;
      ++armed;
      EXPECT_EQ(race.GetCopState(), 1);
      lo = std::min(lo, race.GetCopTriggerSegment());
      hi = std::max(hi, race.GetCopTriggerSegment());
    }
    if (c.lo == 0) {
      EXPECT_EQ(armed, 0) << c.kind << " " << c.king;
    } else {
      // Between 400 and 600 of 2000 seeds is about one race in four, with room for the spread
      // between seeds.
      EXPECT_GT(armed, 400) << c.kind;  // one race in four
      EXPECT_LT(armed, 600) << c.kind;
      EXPECT_EQ(lo, c.lo) << c.kind << " " << c.dos;
      EXPECT_EQ(hi, c.hi) << c.kind << " " << c.dos;
    }
  }
}

TEST_F(RaceStart, WornTiresBlowWithinTheirRange) {
  struct Case {
    int kind, wear;
    int lo, hi;  // blow-out segments; lo 0: never
    bool always;
  };
  // Wear 7999 never blows, 9000 blows on some seeds and 10000 on every seed. The segment window
  // depends only on the race kind, and Grudge always picks 145.
  for (const Case& c :
       {Case{RaceKind::Road, 7999, 0, 0, false}, Case{RaceKind::Road, 10000, 610, 814, true},
        Case{RaceKind::Road, 9000, 610, 814, false}, Case{RaceKind::Drag, 10000, 290, 334, true},
        Case{RaceKind::Grudge, 10000, 145, 145, true}}) {
    hmrace::CarParams car;
    car.tireWear = c.wear;
    int blown = 0, lo = 10000, hi = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
      Start(c.kind, car, seed);
      if (race.tireBlowSegment == 0) continue;
      ++blown;
      lo = std::min(lo, race.tireBlowSegment);
      hi = std::max(hi, race.tireBlowSegment);
    }
    if (c.lo == 0) {
      EXPECT_EQ(blown, 0) << c.wear;
      continue;
    }
    EXPECT_EQ(lo, c.lo) << c.kind << " " << c.wear;
    EXPECT_EQ(hi, c.hi) << c.kind << " " << c.wear;
    if (c.always) {
      EXPECT_EQ(blown, 2000) << c.kind;
    } else {
      EXPECT_GT(blown, 0);
      EXPECT_LT(blown, 2000);
    }
  }
  // The cop and tire streams leave the race generator alone.
  hmrace::CarParams worn;
  worn.tireWear = 10000;
  Start(RaceKind::Road, worn, 77);
  const uint32_t withBlowOut = race.rng;
  Start(RaceKind::Road, {}, 77);
  EXPECT_EQ(race.rng, withBlowOut);
}

TEST_F(RaceTick, StagingRevsAndTheJumpedStart) {
  Start(RaceKind::Drag);
  const int countdown = race.GetStartCountdown();
  // The time step is zero, yet the countdown still drops by one per tick.
  race.Tick(InputFlag::Accelerate, 0.0f);
  EXPECT_GT(race.player.rpm, 1500);  // revving in neutral
  EXPECT_EQ(race.GetPhase(), RacePhase::Staging);
  EXPECT_EQ(race.GetStartCountdown(), countdown - 1);
  // Shifting into first before the green light marks a jumped start and ends the race at once. The
  // following tick then leaves the player car untouched.
  race.Tick(InputFlag::Accelerate | InputFlag::Shift, 0.0f);
  EXPECT_EQ(race.player.gear, 1);
  EXPECT_EQ(race.player.endFlags, EndFlag::JumpedStart);
  EXPECT_EQ(race.GetPhase(), RacePhase::Over);
  const hmrace::CarState after = race.player;
  race.Tick(InputFlag::Accelerate, 0.0f);
  EXPECT_EQ(race.player.rpm, after.rpm);

  // A jump on the tick the light turns green runs that tick and ends the race on the next.
  Start(RaceKind::Drag);
  // With one tick left, this tick turns the light green, so the phase is Running even though the
  // jump flag is already set.
  race.startCountdown = 1;
  race.Tick(InputFlag::Accelerate | InputFlag::Shift, 0.0f);
  EXPECT_EQ(race.player.endFlags, EndFlag::JumpedStart);
  EXPECT_EQ(race.GetPhase(), RacePhase::Running);
  race.Tick(0, 0.0f);
  EXPECT_EQ(race.GetPhase(), RacePhase::Over);
}

TEST_F(RaceTick, TheGreenLightAndAnEarlyOpponent) {
  Start(RaceKind::Drag);
  race.SetStartDelays(100, 50);  // 30 ticks of staging; the opponent leaves 15 ticks early
  for (int t = 1; t <= 30; ++t) {
    race.Tick(0, 0.0f);
    const bool opponentMoving = race.opponent.engineTicks > 0;
    // The opponent starts moving on tick 15, fifteen ticks before the phase turns Running on tick
    // 30.
    EXPECT_EQ(opponentMoving, t >= 15) << t;
    EXPECT_EQ(race.GetPhase(), t < 30 ? RacePhase::Staging : RacePhase::Running) << t;
  }
}

TEST_F(RaceTick, TheFinishIsDecidedAtTheLineAndSetWhenThePlayerStands) {
  StartRunning(RaceKind::Drag);
  // The player sits half a segment (4 eighths) short of the finish line, with the opponent 20
  // segments behind.
  race.player.segment = race.finishSegment - 1;
  race.player.eighths = 4;
  race.player.gear = 4;
  race.player.speed = 80;
  // The rpm is what gear 4 gives at 80 mph (rpmPerMph scaled by speed / 100), so the first tick
  // sees a consistent engine.
  race.player.rpm = static_cast<int16_t>(80 * race.playerPerf.rpmPerMph[4] / 100);
  race.opponent.segment = race.finishSegment - 20;
  int ticks = 0;
  while (race.player.speed > 0 && ticks < 50) {
    race.Tick(InputFlag::Accelerate, 0.0f);
    ++ticks;
    // The finish is decided on the first tick, but the opponent's Finished flag waits until the
    // player has stopped. The loop gives up after 50 ticks in case the car never stops.
    EXPECT_TRUE(race.finishDecided);
    EXPECT_TRUE(race.IsPlayerAhead());
    if (race.player.speed > 0) {
      EXPECT_EQ(race.opponent.endFlags & EndFlag::Finished, 0) << ticks;
    }
  }
  EXPECT_EQ(race.player.speed, 0);
  EXPECT_TRUE(race.opponent.endFlags & EndFlag::Finished);
  EXPECT_EQ(race.player.endFlags, 0);
  EXPECT_EQ(race.GetPhase(), RacePhase::Running);  // won at the line: the race object ends it
}

TEST_F(RaceTick, LeavingTheLaneOnVodadaDivad) {
  // 2549 and 2560 bracket the lane limit at segment 40 of the grudge course. 2549 ends the race
  // with LeftLane, and 2560 does not.
  for (const int lateral : {2549, 2560}) {
    StartRunning(RaceKind::Grudge);
    race.player.segment = 40;
    race.player.lateral = static_cast<int16_t>(lateral);
    race.Tick(0, 0.0f);
    EXPECT_EQ(race.player.endFlags, lateral == 2549 ? EndFlag::LeftLane : 0) << lateral;
  }
}

TEST_F(RaceTick, BlownTirePullsRight) {
  StartRunning(RaceKind::Road);
  // The blow-out waits until the car has passed the blow segment. At 300 nothing happens, while at
  // 301 the tire is blown and the car drifts right by 25 in one tick without ending the race.
  race.tireBlowSegment = 300;
  race.player.segment = 300;
  race.Tick(0, 0.0f);
  EXPECT_EQ(race.player.endFlags, 0);
  race.player.segment = 301;
  race.Tick(0, 0.0f);
  EXPECT_TRUE(race.IsTireBlown());
  EXPECT_FALSE(race.IsRaceOverForPlayer());
  EXPECT_EQ(race.player.lateral, 2560 + 25);
}

TEST_F(RaceTick, SecondGameKeepsTheCarNearTheRoad) {
  StartRunning(RaceKind::Hm2Road);
  // 900 is far left of the left edge at 1500. With invulnerability set, no crash ends the race,
  // and the car is pulled back to 150 left of that edge.
  race.player.lateral = 900;
  race.player.speed = 10;
  race.SetInvulnerable(true);
  race.Tick(0, 0.0f);
  EXPECT_EQ(race.player.lateral, 1500 - 150);
}

TEST_F(RaceTick, FlyByPlacement) {
  StartRunning(RaceKind::Road);
  race.player.endFlags = EndFlag::Finished;
  race.finishDecided = true;
  // Placing the player clears the Finished flag and finishDecided as well as moving the car.
  race.PlacePlayer(2000, 9, 12, 2100, -3);
  EXPECT_EQ(race.player.segment, 1119);
  EXPECT_EQ(race.player.eighths, 7);
  EXPECT_EQ(race.player.heading, 12);
  EXPECT_EQ(race.player.elevation, -3);
  EXPECT_EQ(race.player.endFlags, 0);
  EXPECT_FALSE(race.finishDecided);
  // A negative segment is clamped to 0, while the lateral is taken as given.
  race.PlaceOpponent(-5, 3000);
  EXPECT_EQ(race.opponent.segment, 0);
  EXPECT_EQ(race.opponent.lateral, 3000);
}

// Whole races through the tick with a scripted player. Recorded once each matched the rules that
// WholeRaces checks below.
struct WholeRace {
  int game;
  ScriptedKind kind;
  uint32_t courseSeed, raceSeed;
  RacePolicy policy;
  // Picks the faster scripted car, which the red-line rows need in order to blow the engine.
  bool fast;
  int raceSpeed;
  // The ResultLine the run must reproduce exactly: the outcome, the player's and the opponent's
  // end flags in hex, and the tick the race finished on.
  const char* result;
};

// Rows that share seeds differ only in policy or race speed, so each group isolates that one
// setting. The race speed 6 and 15 rows end the same way at different ticks.
const WholeRace kWholeRaces[] = {
    // game, kind, course seed, race seed, policy, fast car, race speed
    {0, ScriptedKind::Drag, 1, 7, RacePolicy::FullThrottle, false, 12,
     "result=won endFlags=0x0000 opponentFlags=0x0201 finishTick=331"},
    {0, ScriptedKind::Drag, 1, 7, RacePolicy::Idle, false, 12,
     "result=lost endFlags=0x0001 opponentFlags=0x0000 finishTick=464"},
    {0, ScriptedKind::Drag, 1, 7, RacePolicy::JumpStart, false, 12,
     "result=lost endFlags=0x0080 opponentFlags=0x0000 finishTick=1"},
    // Held at the red line in top gear the engine blows; the countdown is shorter at race speed 6.
    {0, ScriptedKind::Drag, 5, 99, RacePolicy::FullThrottle, true, 6,
     "result=lost endFlags=0x0004 opponentFlags=0x0000 finishTick=138"},
    {0, ScriptedKind::Drag, 5, 99, RacePolicy::FullThrottle, true, 15,
     "result=lost endFlags=0x0004 opponentFlags=0x0000 finishTick=169"},
    {0, ScriptedKind::Road, 1, 7, RacePolicy::ThrottleSteerLeft, false, 12,
     "result=lost endFlags=0x0020 opponentFlags=0x0000 finishTick=70"},
    {0, ScriptedKind::Road, 1, 7, RacePolicy::FullThrottle, false, 12,
     "result=lost endFlags=0x0020 opponentFlags=0x0000 finishTick=361"},
    {0, ScriptedKind::Road, 1, 13, RacePolicy::Drive, false, 12,
     "result=won endFlags=0x0000 opponentFlags=0x0201 finishTick=1045"},
    {0, ScriptedKind::Road, 2, 26, RacePolicy::Drive, false, 12,
     "result=lost endFlags=0x0041 opponentFlags=0x0000 finishTick=925"},
    {0, ScriptedKind::Road, 3, 39, RacePolicy::BrakeLate, false, 12,
     "result=lost endFlags=0x0003 opponentFlags=0x0000 finishTick=1160"},
    {0, ScriptedKind::Road, 4, 52, RacePolicy::Drive, true, 12,
     "result=won endFlags=0x0000 opponentFlags=0x0205 finishTick=614"},
    {0, ScriptedKind::Grudge, 1, 7, RacePolicy::ThrottleSteerLeft, false, 12,
     "result=lost endFlags=0x0100 opponentFlags=0x0000 finishTick=38"},
    {0, ScriptedKind::Grudge, 1, 7, RacePolicy::FullThrottle, false, 12,
     "result=won endFlags=0x0000 opponentFlags=0x0001 finishTick=189"},
    {0, ScriptedKind::Grudge, 1, 7, RacePolicy::Idle, false, 12,
     "result=lost endFlags=0x0001 opponentFlags=0x0000 finishTick=243"},
    {0, ScriptedKind::Aqueduct, 1, 7, RacePolicy::Drive, false, 12,
     "result=won endFlags=0x0000 opponentFlags=0x0205 finishTick=504"},
    {0, ScriptedKind::Aqueduct, 1, 7, RacePolicy::ThrottleSteerLeft, false, 12,
     "result=lost endFlags=0x0020 opponentFlags=0x0000 finishTick=72"},
    {1, ScriptedKind::Road, 3, 39, RacePolicy::BrakeLate, false, 12,
     "result=won endFlags=0x0000 opponentFlags=0x0201 finishTick=983"},
    {1, ScriptedKind::Road, 1, 13, RacePolicy::Drive, false, 12,
     "result=lost endFlags=0x0020 opponentFlags=0x0200 finishTick=562"},
    {1, ScriptedKind::Road, 9, 117, RacePolicy::BrakeLate, false, 12,
     "result=lost endFlags=0x0020 opponentFlags=0x0000 finishTick=417"},
    {1, ScriptedKind::Road, 1, 7, RacePolicy::FullThrottle, false, 12,
     "result=lost endFlags=0x0020 opponentFlags=0x0000 finishTick=146"},
};

TEST(WholeRaces, EndAsRecordedAndByTheRules) {
  for (const WholeRace& w : kWholeRaces) {
    ScriptedRaceSetup setup;
    setup.game = w.game;
    setup.kind = w.kind;
    setup.courseSeed = w.courseSeed;
    setup.raceSeed = w.raceSeed;
    setup.policy = w.policy;
    setup.fastCar = w.fast;
    setup.raceSpeed = w.raceSpeed;
    ::testing::internal::CaptureStderr();
    ScriptedRace race(setup);
    race.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(race.ResultLine(), w.result);
    ASSERT_TRUE(race.Ended()) << w.result;

    // The rules below hold for every row, whatever its recorded line. A win needs the opponent
    // finished and the player stopped, and any race-over flag puts the phase in Over.
    const hmrace::RaceState& r = race.race();
    const uint16_t flags = r.PlayerCar().endFlags;
    if (race.Won()) {
      EXPECT_TRUE(r.OpponentCar().endFlags & EndFlag::Finished) << w.result;
      EXPECT_EQ(r.PlayerCar().speed, 0) << w.result;
    }
    if (flags & hmrace::kRaceOverMask) {
      EXPECT_EQ(r.GetPhase(), RacePhase::Over) << w.result;
    }
    // A crash line was written exactly when a logged crash ended the race.
    EXPECT_EQ(err.empty(), r.crashCause == nullptr) << w.result;
    if (flags & EndFlag::Busted) {
      EXPECT_EQ(r.GetCopState(), 3) << w.result;
      EXPECT_GT(r.GetCopFine(), 0) << w.result;
    }
    if (flags & EndFlag::HitOpponent) {
      EXPECT_TRUE(flags & EndFlag::Finished) << w.result;
    }
    if (r.crashCause != nullptr) {
      // The single crash line starts with the cause named by crashCause, followed by the segment.
      EXPECT_EQ(err.rfind("Crash: " + std::string(r.crashCause) + " seg=", 0), 0u) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // An idle run must still end with the player's Finished flag set.
    if (w.policy == RacePolicy::Idle) {
      EXPECT_TRUE(flags & EndFlag::Finished) << w.result;
    }
    if (w.policy == RacePolicy::JumpStart) {
      // A jumped start must be the only flag, and it ends the run on its first tick.
      EXPECT_EQ(flags, EndFlag::JumpedStart);
      EXPECT_EQ(race.finishTick(), 1);
    }
  }
}

// The same seeds and script give the same race, tick by tick.
TEST(WholeRaces, ARaceRunTwiceIsIdentical) {
  // Each policy runs the same setup twice, and every Step's trace line plus the final result line
  // must match. More than 500 lines shows that the comparison covers a long race.
  for (const RacePolicy policy : {RacePolicy::Drive, RacePolicy::BrakeLate}) {
    ScriptedRaceSetup setup;
    setup.kind = ScriptedKind::Road;
    setup.courseSeed = 2;
    setup.raceSeed = 26;
    setup.policy = policy;
    std::vector<std::string> traces[2];
    for (std::vector<std::string>& trace : traces) {
      ScriptedRace race(setup);
      while (race.Step()) trace.push_back(race.TraceLine());
      trace.push_back(race.ResultLine());
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_GT(traces[0].size(), 500u);
  }
}

}  // namespace
