#include "race/sim/car_motion.h"

#include <gtest/gtest.h>

#include <vector>

#include "race/sim/aqueduct_channel.h"
#include "race_sim_fixture.h"

namespace {

using hmrace::CarState;
using hmrace::EndFlag;
using hmrace::InputFlag;
using hmrace::TrackPlane;

using CarMotion = RaceSimTest;

TEST(CarMotionFunctions, ScrollStepForSpeed) {
  struct Case {
    int mph, step;
  };
  for (const Case& c :
       {Case{-5, 0}, Case{0, 0}, Case{1, 1}, Case{13, 1}, Case{14, 2}, Case{27, 2}, Case{28, 3}, Case{55, 4},
        Case{56, 5}, Case{83, 6}, Case{84, 7}, Case{97, 7}, Case{98, 8}, Case{101, 8}, Case{102, 9},
        Case{129, 15}, Case{130, 16}, Case{200, 16}}) {
    EXPECT_EQ(hmrace::ScrollStepForSpeed(c.mph), c.step) << c.mph;
  }
}

TEST(CarMotionFunctions, Interpolation) {
  CarState prev, next;
  prev.segment = 100;
  prev.eighths = 7;
  prev.lateral = 2000;
  prev.heading = -10;
  next.segment = 101;
  next.eighths = 3;
  next.lateral = 2101;
  next.heading = 10;
  prev.InterpolateInto(next, 0.5f);
  EXPECT_EQ(next.segment, 101);
  EXPECT_EQ(next.eighths, 1);
  EXPECT_EQ(next.lateral, 2051);  // 50.5 rounds away from zero
  EXPECT_EQ(next.heading, 0);

  CarState jump;
  jump.segment = prev.segment + 33;
  jump.lateral = 3000;
  prev.InterpolateInto(jump, 0.5f);
  EXPECT_EQ(jump.segment, 133);
  EXPECT_EQ(jump.lateral, 3000);
  EXPECT_EQ(hmrace::LerpShort(0.25f, -100, 100), -50);
}

TEST_F(CarMotion, NeutralRevvingBlowsAManualEngineAfterItsLimit) {
  struct Case {
    int engineWear;
    int overRevTicksToBlow;
  };
  // A new engine takes 15 ticks over the red line and blows on the 16th; wear shortens the limit.
  for (const Case& c : {Case{0, 16}, Case{5000, 11}, Case{9000, 7}}) {
    hmrace::CarParams car;
    car.engineWear = c.engineWear;
    StartRunning(hmrace::RaceKind::Road, car);
    CarState& p = race.player;
    int ticks = 0;
    while (!(p.endFlags & EndFlag::EngineBlown) && ticks < 100) {
      const int before = p.rpm;
      race.StepEngine(p, race.playerPerf, true, false, false);
      ++ticks;
      ASSERT_EQ(p.speed, 0);
      ASSERT_LE(p.rpm, 5700);
      if (p.rpm < 5700) {
        ASSERT_EQ(p.rpm, before + race.playerPerf.gears[0].gain0);
      }
    }
    EXPECT_EQ(p.overRevTicks, c.overRevTicksToBlow) << c.engineWear;
    EXPECT_EQ(p.rpm, 5700);
  }
}

TEST_F(CarMotion, AnAutomaticNeverOverRevs) {
  hmrace::CarParams car;
  car.transmissionClass = 0;
  StartRunning(hmrace::RaceKind::Road, car);
  for (int i = 0; i < 200; ++i) race.StepEngine(race.player, race.playerPerf, true, false, false);
  EXPECT_EQ(race.player.rpm, 5690);
  EXPECT_EQ(race.player.overRevTicks, 0);
  EXPECT_EQ(race.player.endFlags, 0);
}

TEST_F(CarMotion, HardUpshiftsStressAndMayBreakTheGearbox) {
  struct Case {
    int rpmAtShift;
    uint32_t rng;  // the stream's state before the shift
    int stress;
    bool drawn, broken;
  };
  // From state 556 the next draw of 3277 is 99, from 298 it is 100: a new gearbox's stress of 15
  // breaks it when 15 / 100 + 99 >= the draw.
  for (const Case& c : {Case{5000, 556, 3, false, false}, Case{5001, 556, 15, true, true},
                        Case{5001, 298, 15, true, false}}) {
    StartRunning();
    CarState& p = race.player;
    p.gear = 1;
    p.speed = 30;
    // In first gear's top band the throttle adds gain2 before the shift is decided.
    p.rpm = static_cast<int16_t>(c.rpmAtShift - race.playerPerf.gears[1].gain2);
    ASSERT_GT(p.rpm, race.playerPerf.gears[1].band2Rpm);
    race.rng = c.rng;
    race.StepEngine(p, race.playerPerf, true, false, true);
    EXPECT_EQ(p.gear, 2) << c.rpmAtShift;
    EXPECT_EQ(p.transmissionStress, c.stress + (c.rpmAtShift > 5000 ? 1 : 0)) << c.rpmAtShift;
    EXPECT_EQ(race.rng != c.rng, c.drawn) << c.rpmAtShift;
    EXPECT_EQ((p.endFlags & EndFlag::TransmissionDropped) != 0, c.broken) << c.rng;
    EXPECT_EQ(p.rpm, std::max(1505, 30 * race.playerPerf.rpmPerMph[2] / 100));
  }
  // A worn-out gearbox breaks on any shift, and an invulnerable player keeps it.
  hmrace::CarParams worn;
  worn.transmissionWear = 9897;
  StartRunning(hmrace::RaceKind::Road, worn);
  race.StepEngine(race.player, race.playerPerf, true, false, true);
  EXPECT_TRUE(race.player.endFlags & EndFlag::TransmissionDropped);
  StartRunning(hmrace::RaceKind::Road, worn);
  race.SetInvulnerable(true);
  race.StepEngine(race.player, race.playerPerf, true, false, true);
  EXPECT_EQ(race.player.endFlags, 0);
  EXPECT_EQ(race.player.gear, 1);
}

TEST_F(CarMotion, DownshiftToNeutralAndRollOut) {
  StartRunning();
  CarState& p = race.player;
  p.gear = 1;
  p.speed = 20;
  p.rpm = 3000;
  race.StepEngine(p, race.playerPerf, false, false, true);
  EXPECT_EQ(p.gear, 0);
  EXPECT_EQ(p.speed, 19);
  EXPECT_EQ(p.rpm, 19 * 30 + 1500);
  for (int expected = 18; expected >= 15; --expected) {
    race.StepEngine(p, race.playerPerf, false, false, false);
    EXPECT_EQ(p.speed, expected);
    EXPECT_EQ(p.rpm, expected * 30 + 1500);
  }
  // Without a request a closed throttle keeps the gear; a request in neutral does nothing.
  race.StepEngine(p, race.playerPerf, false, false, true);
  EXPECT_EQ(p.gear, 0);
}

TEST_F(CarMotion, BrakingAndThePastFinishLoss) {
  StartRunning();
  CarState& p = race.player;
  p.gear = 4;
  p.speed = 130;
  p.rpm = 5700;
  race.StepEngine(p, race.playerPerf, true, true, false);
  EXPECT_EQ(p.speed, 120);  // 130 / 16 + 2
  EXPECT_EQ(p.rpm, 120 * race.playerPerf.rpmPerMph[4] / 100);
  EXPECT_EQ(p.lapDistance, 120);

  // Past the finish the throttle is ignored and the car loses 15 mph before braking.
  p.segment = race.finishSegment + 1;
  p.speed = 100;
  race.StepEngine(p, race.playerPerf, true, false, false);
  EXPECT_EQ(p.speed, 85 - (85 / 16 + 2));
  for (int i = 0; i < 20; ++i) race.StepEngine(p, race.playerPerf, true, false, false);
  EXPECT_EQ(p.speed, 0);
  EXPECT_EQ(p.rpm, 1500);

  // Riding the shoulder brakes above 8 mph.
  p.segment = 300;
  p.speed = 40;
  p.rpm = 2000;
  p.onShoulder = true;
  race.StepEngine(p, race.playerPerf, false, false, false);
  EXPECT_EQ(p.speed, 40 - 4);
}

TEST_F(CarMotion, ThePlayersAutomaticNeedsDrive) {
  hmrace::CarParams car;
  car.transmissionClass = 0;
  StartRunning(hmrace::RaceKind::Road, car);
  CarState& p = race.player;
  race.StepEngine(p, race.playerPerf, true, false, false);  // no drive: stays in neutral
  EXPECT_EQ(p.gear, 0);
  race.StepEngine(p, race.playerPerf, true, false, true);  // a request engages drive and first gear
  EXPECT_TRUE(p.driveEngaged);
  EXPECT_EQ(p.gear, 1);
  int shifts = 0;
  for (int i = 0; i < 400; ++i) {
    const int gear = p.gear;
    race.StepEngine(p, race.playerPerf, true, false, false);
    shifts += p.gear != gear;
  }
  EXPECT_EQ(p.gear, race.playerPerf.gearCount);
  EXPECT_EQ(shifts, race.playerPerf.gearCount - 1);
  // Lifting off at a standstill drops back to neutral.
  p.speed = 4;
  race.StepEngine(p, race.playerPerf, false, true, false);
  EXPECT_FALSE(p.driveEngaged);
  EXPECT_EQ(p.gear, 0);
}

TEST_F(CarMotion, GearsNeverReachPastThePerGearRecords) {
  // A table that claimed five forward gears: the car stops at the fourth.
  StartRunning();
  race.playerPerf.gearCount = 5;
  race.opponentPerf.gearCount = 5;
  CarState& p = race.player;
  p.gear = 4;
  p.speed = 60;
  p.rpm = 5000;
  race.StepEngine(p, race.playerPerf, true, false, true);
  EXPECT_EQ(p.gear, 4);
  p.gear = 5;
  race.StepEngine(p, race.playerPerf, false, false, false);
  EXPECT_LE(p.gear, 4);
  race.SetOpponentSpeed(130);
  EXPECT_EQ(race.opponent.gear, 4);
}

TEST_F(CarMotion, SteeringBuildsUpAndReleasesAtOnce) {
  StartRunning();
  CarState& p = race.player;
  p.speed = 50;
  for (int expected = 2; expected <= 24; expected += 2) {
    race.StepSteering(InputFlag::SteerRight, 1.0f);
    EXPECT_EQ(p.steer, expected);
  }
  race.StepSteering(InputFlag::SteerRight, 1.0f);
  EXPECT_EQ(p.steer, 24);
  EXPECT_EQ(p.yaw, 17);  // 24 decayed in the same tick
  for (int expected : {12, 8, 5, 3, 2, 1, 0}) {
    race.StepSteering(0, 1.0f);
    EXPECT_EQ(p.steer, 0);
    EXPECT_EQ(p.yaw, expected);
  }
  // Half strength stops at 12; both keys centre the wheel; reversing centres it at once.
  for (int i = 0; i < 10; ++i) race.StepSteering(InputFlag::SteerLeft, 0.5f);
  EXPECT_EQ(p.steer, -12);
  race.StepSteering(InputFlag::SteerRight, 1.0f);
  EXPECT_EQ(p.steer, 0);
  race.StepSteering(InputFlag::SteerLeft, 1.0f);
  race.StepSteering(InputFlag::SteerLeft | InputFlag::SteerRight, 1.0f);
  EXPECT_EQ(p.steer, 0);
}

TEST_F(CarMotion, SteeringTurnsTheHeadingUntilTwoHundredOff) {
  StartRunning();
  CarState& p = race.player;
  p.speed = 50;
  struct Case {
    int heading, curve;
    uint16_t key;
    int after;
  };
  // steer 2 turns by -(2 >> 1) - 1; steer -2 by -(-1) - 1 = 0, the original's bias to the right.
  for (const Case& c : {Case{0, 0, InputFlag::SteerRight, -2}, Case{-197, 0, InputFlag::SteerRight, -199},
                        Case{-198, 0, InputFlag::SteerRight, -198},
                        Case{-98, 100, InputFlag::SteerRight, -98}, Case{0, 0, InputFlag::SteerLeft, 0}}) {
    p.steer = p.yaw = 0;
    p.heading = static_cast<int16_t>(c.heading);
    SetRange(TrackPlane::Curve, 200, 200, c.curve);
    race.StepSteering(c.key, 1.0f);
    EXPECT_EQ(p.heading, c.after) << c.heading << " " << c.curve;
  }
  p.steer = -10;
  p.heading = 0;
  race.StepSteering(InputFlag::SteerLeft, 1.0f);
  EXPECT_EQ(p.heading, 5);  // steer -12
  p.speed = 0;
  race.StepSteering(InputFlag::SteerLeft, 1.0f);
  EXPECT_EQ(p.heading, 5);
  p.speed = 50;
  p.segment = race.finishSegment + 1;
  race.StepSteering(InputFlag::SteerLeft, 1.0f);
  EXPECT_EQ(p.steer, 0);
}

TEST_F(CarMotion, DriftAndTheBlownTire) {
  StartRunning();
  CarState& p = race.player;
  SetRange(TrackPlane::Curve, 200, 200, -6);
  p.heading = 4;
  p.scrollStep = 8;
  race.ApplyDrift(p, 2);
  EXPECT_EQ(p.lateral, 2560 - 10 * 10 / 4);
  p.endFlags = EndFlag::TireBlown;
  race.ApplyDrift(p, 2);
  EXPECT_EQ(p.lateral, 2560 - 25 + 25);
}

TEST_F(CarMotion, AdvanceAndSettleAfterTheFinish) {
  StartRunning();
  CarState& p = race.player;
  Set(TrackPlane::Elevation, 201, 0xFFF0);
  p.speed = 100;  // 8 eighths
  p.eighths = 3;
  race.AdvanceCar(p);
  EXPECT_EQ(p.segment, 201);
  EXPECT_EQ(p.eighths, 3);
  EXPECT_EQ(p.scrollStep, 8);
  EXPECT_EQ(p.elevation, -16);

  // Crossing the finish moves the player beside the opponent's lane and straightens it.
  Set(TrackPlane::Curve, race.finishSegment + 1, 6);
  p.segment = race.finishSegment;
  p.eighths = 7;
  p.speed = 20;
  p.lateral = 2900;
  p.heading = 10;
  race.opponent.lateral = 2200;
  race.AdvanceCar(p);
  EXPECT_EQ(p.segment, race.finishSegment + 1);
  EXPECT_EQ(p.lateral, 2660);
  EXPECT_EQ(p.heading, 6);
  EXPECT_EQ(p.yaw, 8);
  race.opponent.lateral = 2500;  // the opponent on the right: the player goes left of it
  p.segment = race.finishSegment;
  p.eighths = 7;
  p.lateral = 2100;
  race.AdvanceCar(p);
  EXPECT_EQ(p.lateral, 2080);
}

TEST_F(CarMotion, AqueductBlockStopsThePlayerOnceArmed) {
  std::vector<uint16_t> channel(hmrace::kAqueductChannelEntries);
  hmrace::BuildAqueductChannel(channel.data());
  StartRunning(hmrace::RaceKind::Aqueduct);
  race.SetAqueductChannel(channel.data());
  CarState& p = race.player;
  p.segment = 2;  // the block at 4 is two segments ahead
  p.eighths = 6;
  p.speed = 60;
  race.AdvanceCar(p);  // the first call only arms the test
  EXPECT_TRUE(race.blockTestArmed);
  EXPECT_EQ(p.segment, 3);
  p.segment = 2;
  p.eighths = 6;
  race.AdvanceCar(p);
  EXPECT_TRUE(race.blockedThisTick);
  EXPECT_EQ(p.segment, 2);
  EXPECT_EQ(p.eighths, 7);
  EXPECT_EQ(p.scrollStep, 0);
  race.AdvanceCar(p);  // disarmed: the car moves on (the view turns the block into a crash)
  EXPECT_FALSE(race.blockedThisTick);
  EXPECT_EQ(p.segment, 3);

  // Beside the block the car passes.
  p.segment = 2;
  p.eighths = 6;
  p.lateral = 1500;
  race.blockTestArmed = true;
  race.AdvanceCar(p);
  EXPECT_FALSE(race.blockedThisTick);
  EXPECT_EQ(p.segment, 3);
}

}  // namespace
