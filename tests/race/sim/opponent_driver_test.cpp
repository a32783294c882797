#include <gtest/gtest.h>

#include "race/sim/race_random.h"
#include "race/sim/race_records.h"
#include "race_sim_fixture.h"

namespace {

using hmrace::EndFlag;
using hmrace::RaceKind;
using hmrace::TrackPlane;

class OpponentDriver : public RaceSimTest {
 protected:
  void SetUp() override { StartRunning(); }
  // Both cars on a straight at the given segments; the race stream set so that no stall is drawn.
  void Place(int playerSegment, int opponentSegment, int opponentSpeed, int playerSpeed = 0) {
    race.player.segment = playerSegment;
    race.opponent.segment = opponentSegment;
    race.opponent.speed = static_cast<int16_t>(opponentSpeed);
    race.player.speed = static_cast<int16_t>(playerSpeed);
    race.rng = 1;
  }
};

TEST_F(OpponentDriver, SpeedDecisionsOnTheStraight) {
  // The default car scores 75: cruise 52, risky 60.
  ASSERT_EQ(race.opponentAi.cruiseSpeed, 52);
  ASSERT_EQ(race.opponentAi.riskySpeed, 60);
  struct Case {
    int gap, opponentSpeed, playerSpeed;
    bool king;
    int decision, speed;
  };
  for (const Case& c :
       {Case{13, 90, 0, false, 2, 52}, Case{13, 90, 97, false, 2, 60}, Case{13, 90, 0, true, 0, -1},
        Case{13, 50, 0, false, 0, -1}, Case{4, 90, 0, false, 1, 52}, Case{-4, 90, 60, false, 1, 76},
        Case{5, 90, 0, false, 0, -1}}) {
    StartRunning(RaceKind::Road);
    race.againstKing = c.king;
    Place(300, 300 + c.gap, c.opponentSpeed, c.playerSpeed);
    race.opponent.gear = 4;
    race.opponent.rpm = 4000;
    race.DriveOpponent();
    EXPECT_EQ(race.opponentAi.decision, c.decision) << c.gap << " " << c.playerSpeed << " " << c.king;
    if (c.speed >= 0) {
      EXPECT_EQ(race.opponent.speed, c.speed) << c.gap << " " << c.playerSpeed;
      EXPECT_EQ(race.opponentAi.easedTo, c.speed);
    } else {
      EXPECT_TRUE(race.opponentAi.throttle) << c.gap;  // the engine pulls
    }
  }
  // SetOpponentSpeed picks the first gear that holds the speed under the red line.
  race.SetOpponentSpeed(52);
  EXPECT_EQ(race.opponent.gear, 3);
  EXPECT_EQ(race.opponent.rpm, 52 * race.opponentPerf.rpmPerMph[3] / 100);
  race.SetOpponentSpeed(500);
  EXPECT_EQ(race.opponent.speed, 130);
  EXPECT_EQ(race.opponent.gear, 4);
  EXPECT_EQ(race.opponent.rpm, 5700);
}

TEST_F(OpponentDriver, CurveSpeedIsChosenOncePerCurve) {
  // Aggression 8: performance - 8 while ahead of the player, - 4 while behind.
  for (const bool ahead : {true, false}) {
    StartRunning();
    SetRange(TrackPlane::Curve, 0, 1119, 0);
    SetRange(TrackPlane::Curve, 401, 1119, 3);
    Place(ahead ? 395 : 405, 400, 90);
    race.DriveOpponent();
    EXPECT_EQ(race.opponentAi.decision, 5);
    EXPECT_EQ(race.opponent.speed, ahead ? 75 - 8 : 75 - 4);
    EXPECT_TRUE(race.opponentAi.inCurve);
    race.opponent.speed = 90;
    race.DriveOpponent();
    EXPECT_EQ(race.opponentAi.decision, 4);
    EXPECT_EQ(race.opponent.speed, 90);
  }
}

TEST_F(OpponentDriver, StallsPursuitCapAndFinish) {
  // A stall drawn from the race stream (state 41 draws 0 of 64) lifts the throttle for two ticks.
  uint32_t probe = 41;
  ASSERT_EQ(hmrace::NextRandom(probe, 64), 0);
  Place(300, 305, 40);
  race.opponent.gear = 2;
  race.opponent.rpm = 3000;
  race.rng = 41;
  race.DriveOpponent();
  EXPECT_EQ(race.opponentAi.stallTicks, 1);
  EXPECT_FALSE(race.opponentAi.throttle);
  // The police car, not near enough to hold level, holds at the player's speed + 32.
  Place(300, 306, 120, 60);
  race.copState = 2;
  race.DriveOpponent();
  EXPECT_EQ(race.opponentAi.decision, 3);
  EXPECT_EQ(race.opponent.speed, 92);
  // Past the finish it slows by 10 per tick, by 5 when far ahead.
  race.copState = 0;
  Place(1015, race.finishSegment, 40, 40);
  race.DriveOpponent();
  EXPECT_EQ(race.opponent.speed, 30);
  Place(1000, race.finishSegment + 1, 40, 40);
  race.DriveOpponent();
  EXPECT_EQ(race.opponent.speed, 35);
}

TEST_F(OpponentDriver, LaneChoiceAndPassing) {
  struct Case {
    const char* what;
    int curve4, curve5, flagsAhead, gap, target;
  };
  // Curves are read 4 and 5 segments ahead of the player, narrowings 4 ahead of the opponent.
  for (const Case& c :
       {Case{"bend left", 0, 3, 0, 8, 2200}, Case{"bend right", 3, 0, 0, 8, 2700},
        Case{"narrowing both sides", 0, 3, 0x80, 8, 2400}, Case{"narrowing left", 0, 0, 0x20, -4, 2650},
        Case{"far ahead", 0, 3, 0, 13, 2777}, Case{"far behind", 0, 3, 0, -6, 2400}}) {
    StartRunning();
    Place(500, 500 + c.gap, 60, 60);
    Set(TrackPlane::Curve, 504, c.curve4);
    Set(TrackPlane::Curve, 505, c.curve5);
    Set(TrackPlane::Flags, 504 + c.gap, c.flagsAhead);
    race.opponentAi.laneTarget = 2777;
    race.opponent.lateral = 2377;
    race.SteerOpponent();
    EXPECT_EQ(race.opponentAi.laneTarget, c.target) << c.what;
    EXPECT_EQ(race.opponent.lateral, 2377 + (c.target - 2377) / 8) << c.what;
  }
  // Coming up from behind, faster, with room on the left: aim 330 left of the player, held back a
  // segment while still too close.
  StartRunning();
  Place(500, 499, 90, 40);
  race.player.lateral = 2560;
  race.opponent.lateral = 2400;
  race.opponentAi.viewState = 9;
  race.SteerOpponent();
  EXPECT_EQ(race.opponentAi.laneTarget, 2230);
  EXPECT_TRUE(race.opponentAi.laneLeft);
  EXPECT_EQ(race.opponent.segment, 499);
  // No room on the left: pass on the right, two segments back.
  race.player.lateral = 1850;
  race.opponent.lateral = 2300;
  race.opponent.segment = 501;
  race.SteerOpponent();
  EXPECT_EQ(race.opponentAi.laneTarget, 2480);
  EXPECT_FALSE(race.opponentAi.laneLeft);
  EXPECT_EQ(race.opponent.segment, 498);
  // On Vodada Divad the lane never changes.
  StartRunning(RaceKind::Grudge);
  Place(50, 58, 60, 60);
  Set(TrackPlane::Curve, 55, 3);
  race.SteerOpponent();
  EXPECT_EQ(race.opponentAi.laneTarget, 2200);
}

TEST_F(OpponentDriver, GivingUp) {
  // First-game road race: the opponent gives up once the player is past segment 815 and 3 ahead.
  Place(816, 814, 60, 60);
  race.SteerOpponent();
  EXPECT_FALSE(race.opponentAi.gaveUp);
  Place(816, 813, 60, 60);
  race.copState = 2;
  race.SteerOpponent();
  EXPECT_FALSE(race.opponentAi.gaveUp);
  race.copState = 1;
  race.SteerOpponent();
  EXPECT_TRUE(race.opponentAi.gaveUp);
  EXPECT_EQ(race.opponent.endFlags, EndFlag::GaveUp);
  race.opponent.gear = 3;
  race.opponent.rpm = 3000;
  race.DriveOpponent();
  EXPECT_FALSE(race.opponentAi.throttle);
}

TEST_F(OpponentDriver, ViewStateMovesOnePictureAtATime) {
  // From 3 toward a wanted 10 (the opponent dropped 20 eighths behind): 2, 1, 0, 9, then 10.
  race.opponentAi.viewState = 3;
  race.opponentAi.previousView = 3;
  race.player.segment = 500;
  race.opponent.segment = 497;
  race.opponent.eighths = 4;
  for (int expected : {2, 1, 0, 9, 10, 10}) {
    race.UpdateOpponentView();
    EXPECT_EQ(race.opponentAi.viewState, expected);
  }
  // Far ahead beyond the last picture: hidden while at 8.
  race.opponentAi.viewState = 8;
  race.opponent.segment = 520;
  race.UpdateOpponentView();
  EXPECT_TRUE(race.opponentAi.viewHidden);
  EXPECT_EQ(race.opponentAi.viewState, 8);
  // A wanted state equal to last tick's state is taken at once.
  race.opponentAi.viewState = 5;
  race.opponentAi.previousView = 2;
  race.opponent.segment = 500;
  race.opponent.eighths = 4;
  race.opponent.lateral = race.player.lateral;
  race.UpdateOpponentView();
  EXPECT_EQ(race.opponentAi.viewState, 2);
  EXPECT_TRUE(race.opponentAi.alongside);
}

TEST_F(OpponentDriver, RunningIntoTheTailEndsTheRace) {
  for (const int cop : {0, 2}) {
    StartRunning();
    race.copState = static_cast<int16_t>(cop);
    race.player.segment = 500;
    race.opponent.segment = 500;
    race.opponent.eighths = 4;
    race.opponent.lateral = race.player.lateral;
    race.player.scrollStep = 8;
    race.opponent.scrollStep = 4;
    race.opponentAi.viewState = race.opponentAi.previousView = 2;
    race.UpdateOpponentView();
    EXPECT_TRUE(race.opponentAi.rammingFromBehind);
    race.UpdateContact();
    EXPECT_EQ(race.player.endFlags, cop == 0 ? EndFlag::Finished | EndFlag::HitOpponent : 0) << cop;
  }
  // Invulnerable: the whole flag pair is refused.
  race.copState = 0;
  race.SetInvulnerable(true);
  race.UpdateContact();
  EXPECT_EQ(race.player.endFlags, 0);
}

TEST_F(OpponentDriver, BumpsAndPushesAlongside) {
  const auto alongside = [&] {
    race.opponentAi.alongside = true;
    race.opponentAi.viewState = 0;
    race.player.scrollStep = 5;
    race.player.speed = 50;
  };
  // The opponent bumps after more than 3 ticks alongside when the stream draws 0 of 8 / 4 + 2
  // (state 1 draws 0, then 0 of 2: the car turns left).
  alongside();
  race.opponentAi.canSwerve = true;
  race.bumpTicks = 3;
  race.rng = 1;
  race.UpdateContact();
  EXPECT_EQ(race.player.lateral, 2860);
  EXPECT_EQ(race.player.heading, -15);
  EXPECT_EQ(race.throttleLockTicks, 2);
  EXPECT_FALSE(race.opponentAi.canSwerve);
  EXPECT_TRUE(race.TakeScreech());
  EXPECT_EQ(race.bumpTicks, 0);
  // A draw other than 0 only restarts the count.
  race.opponentAi.canSwerve = true;
  race.bumpTicks = 3;
  race.rng = 2;
  race.UpdateContact();
  EXPECT_EQ(race.player.lateral, 2860);
  EXPECT_EQ(race.bumpTicks, 0);
  EXPECT_TRUE(race.opponentAi.canSwerve);
  // Steering into it screeches and pushes it back a segment every second tick.
  race.player.steer = -4;
  race.opponent.segment = 500;
  race.UpdateContact();
  EXPECT_TRUE(race.TakeScreech());
  EXPECT_EQ(race.opponent.segment, 500);
  race.UpdateContact();
  EXPECT_EQ(race.opponent.segment, 499);
  EXPECT_TRUE(race.TakeScreech());
  // Too slow to touch.
  race.player.scrollStep = 1;
  race.UpdateContact();
  EXPECT_EQ(race.bumpTicks, 0);
  EXPECT_FALSE(race.TakeScreech());
}

TEST_F(OpponentDriver, CopArmsSpawnsChasesAndBusts) {
  struct Case {
    bool dos;
    int behind;
    int state;
  };
  // At the trigger the player needs a lead of 5 segments (7 with the second game's DOS data).
  for (const Case& c : {Case{false, 4, 0}, Case{false, 5, 2}, Case{true, 6, 0}, Case{true, 7, 2}}) {
    hmrace::RaceOptions options;
    options.hm2DosMode = c.dos;
    Start(RaceKind::Road, {}, 1, options);
    race.phase = hmrace::RacePhase::Running;
    race.copState = 1;
    race.copTriggerSegment = 600;
    race.player.segment = 599;
    race.opponent.segment = 590;
    race.UpdateCop();
    EXPECT_EQ(race.copState, 1);
    race.player.segment = 600;
    race.opponent.segment = 600 - c.behind;
    race.UpdateCop();
    EXPECT_EQ(race.copState, c.state) << c.dos << " " << c.behind;
    EXPECT_EQ(race.TakeCopAppeared(), c.state == 2);
  }
  // The police car: its own record and gearing, a fresh driver, the place kept.
  EXPECT_EQ(race.opponentParams.carburetorKind, 2);
  EXPECT_EQ(race.opponentParams.manifoldClass, 4);
  EXPECT_EQ(race.opponentPerf.gearCount, 4);
  EXPECT_EQ(race.opponentAi.cruiseSpeed, race.opponentPerf.performance * 60 / 100);
  EXPECT_EQ(race.opponent.segment, 593);
  // Within 15 segments the siren starts; once the cop is 3 ahead the player is busted.
  race.opponent.segment = 584;
  race.UpdateCop();
  EXPECT_EQ(race.copState, 2);
  race.opponent.segment = 585;
  race.UpdateCop();
  EXPECT_EQ(race.copState, 3);
  EXPECT_TRUE(race.IsSirenOn());
  race.opponent.segment = 602;
  race.UpdateCop();
  EXPECT_EQ(race.player.endFlags, 0);
  race.player.speed = 81;
  race.SetInvulnerable(true);  // a bust is not damage
  race.opponent.segment = 603;
  race.UpdateCop();
  EXPECT_EQ(race.player.endFlags, EndFlag::Finished | EndFlag::Busted);
  EXPECT_FALSE(race.IsSirenOn());
  EXPECT_EQ(race.GetCopFine(), 75);
}

TEST_F(OpponentDriver, FinesAndTheBustAtTheEnd) {
  struct Case {
    int speed, fine;
  };
  for (const Case& c : {Case{0, 20}, Case{50, 20}, Case{51, 50}, Case{80, 50}, Case{81, 75}}) {
    race.player.endFlags = EndFlag::Busted;
    race.bustedSpeed = static_cast<int16_t>(c.speed);
    EXPECT_EQ(race.GetCopFine(), c.fine) << c.speed;
  }
  race.player.endFlags = EndFlag::Crashed;
  EXPECT_EQ(race.GetCopFine(), 0);

  // While the cop chases, any end of the player's race is a bust; a win only stops the siren.
  race.copState = 2;
  race.sirenOn = true;
  race.player.speed = 33;
  race.CheckCopBust();
  EXPECT_EQ(race.player.endFlags, EndFlag::Crashed | EndFlag::Busted);
  EXPECT_EQ(race.GetCopFine(), 20);
  EXPECT_FALSE(race.sirenOn);
  race.player.endFlags = EndFlag::TireBlown;
  race.opponent.endFlags = EndFlag::Finished;
  race.sirenOn = true;
  race.CheckCopBust();
  EXPECT_EQ(race.player.endFlags, EndFlag::TireBlown);
  EXPECT_FALSE(race.sirenOn);
}

}  // namespace
