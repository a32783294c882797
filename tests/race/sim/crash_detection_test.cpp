/*
 * Tests DetectCrash, which decides whether the player's car crashes at its segment. The fixture
 * restarts a race of the given kind, places the player at segment 500 with a lateral position,
 * speed and road edges, and captures standard error. Each case checks the Crashed end flag,
 * crashCause and the single "Crash:" line, or that the line is absent. Cases cover causes that
 * depend on the race kind, second-game hazards, pushes back from drops and walls, the Grudge wall,
 * invulnerability, and the aqueduct's block and wall-climb script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/sim/aqueduct_channel.h"
#include "race_sim_fixture.h"

namespace {

using hmrace::EndFlag;
using hmrace::RaceKind;
using hmrace::TrackPlane;

class CrashDetection : public RaceSimTest {
 protected:
  // Places the player at segment 500 and runs the crash test with the given edges; returns the
  // standard-error output.
  std::string Detect(int kind, int lateral, int speed, int edgeLeft = 1500, int edgeRight = 3300) {
    // The race restarts on every call, so a crash from one Detect does not carry into the next;
    // the Grudge test relies on this.
    StartRunning(kind);
    race.player.segment = 500;
    race.player.lateral = static_cast<int16_t>(lateral);
    race.player.speed = static_cast<int16_t>(speed);
    race.edgeLeft = static_cast<int16_t>(edgeLeft);
    race.edgeRight = static_cast<int16_t>(edgeRight);
    ::testing::internal::CaptureStderr();
    race.DetectCrash();
    return ::testing::internal::GetCapturedStderr();
  }
  // Only the Crashed bit counts; other end flags are ignored.
  bool Crashed() const { return (race.player.endFlags & EndFlag::Crashed) != 0; }
};

TEST_F(CrashDetection, CausesByRaceKind) {
  struct Case {
    const char* what;
    int kind, lateral, speed;
    TrackPlane plane;
    int segment, value;
    const char* cause;  // null: no crash
  };
  const TrackPlane F = TrackPlane::Flags, L = TrackPlane::LeftObjects, R = TrackPlane::RightObjects;
  const TrackPlane LG = TrackPlane::LeftGround, RG = TrackPlane::RightGround;
  for (const Case& c : {
           Case{"narrowing at 61", RaceKind::Hm2Road, 2560, 61, F, 501, 0x20, "narrowing over 60 mph"},
           Case{"narrowing at 60", RaceKind::Hm2Road, 2560, 60, F, 501, 0x40, nullptr},
           Case{"both-sides narrowing", RaceKind::Hm2Road, 2560, 90, F, 501, 0x80, nullptr},
           Case{"narrowing, first game", RaceKind::Road, 2560, 90, F, 501, 0x20, nullptr},
           Case{"shoulder, nothing beside", RaceKind::Road, 1480, 50, F, 500, 0, nullptr},
           Case{"shoulder by an object", RaceKind::Road, 1480, 50, L, 500, 0x10, "left roadside object"},
           Case{"shoulder by a sign", RaceKind::Road, 1480, 50, L, 500, 0x1000, "left roadside object"},
           Case{"object on the other side", RaceKind::Road, 1480, 50, R, 500, 0x10, nullptr},
           Case{"right object", RaceKind::Drag, 3240, 50, R, 500, 0x1000, "right roadside object"},
           Case{"shoulder under an arch", RaceKind::Road, 1480, 50, F, 500, 0x4000, "overhead arch"},
           Case{"arch, second game", RaceKind::Hm2Road, 1480, 50, F, 500, 0x4000, nullptr},
           Case{"off the road", RaceKind::Road, 1209, 50, F, 500, 0, "off the road"},
           Case{"just on the shoulder", RaceKind::Road, 1270, 50, F, 500, 0, nullptr},
           Case{"just off the road", RaceKind::Road, 1269, 50, F, 500, 0, "off the road"},
           Case{"off the road, second game", RaceKind::Hm2Road, 1319, 50, F, 500, 0, "off the road"},
           Case{"rock pile left", RaceKind::Hm2Road, 1979, 20, L, 500, 0x10, "rock pile"},
           Case{"rock pile passed", RaceKind::Hm2Road, 1980, 20, L, 500, 0x10, nullptr},
           Case{"rock pile right", RaceKind::Hm2Road, 2781, 20, R, 500, 0x10, "rock pile"},
           Case{"left barrier", RaceKind::Hm2Road, 1492, 20, LG, 500, 5, "left barrier"},
           Case{"before the barrier", RaceKind::Hm2Road, 1493, 20, LG, 500, 5, nullptr},
           Case{"right barrier", RaceKind::Hm2Road, 3306, 20, RG, 500, 5, "right barrier"},
           Case{"right drop at 40", RaceKind::Hm2Road, 3240, 40, R, 501, 0x8000, "right drop"},
       }) {
    // Each case starts from empty planes and sets one value on segment 500 or 501 (flags for a
    // narrowing are read one segment ahead).
    planes.assign(planes.size(), 0);
    Set(c.plane, c.segment, c.value);
    const std::string err = Detect(c.kind, c.lateral, c.speed);
    EXPECT_EQ(Crashed(), c.cause != nullptr) << c.what;
    if (c.cause != nullptr) {
      EXPECT_STREQ(race.crashCause, c.cause) << c.what;
      // The line reports segment, lateral, speed and both edges, each as held after the test.
      EXPECT_EQ(err, "Crash: " + std::string(c.cause) + " seg=500 lateral=" + std::to_string(c.lateral) +
                         " speed=" + std::to_string(c.speed) + " edges=1500..3300\n")
          << c.what;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
    // The car spans lateral - 30 to lateral + 70. At 1480 the span starts at 1450, below 1500, so
    // it is on the shoulder; at 2560 it is not.
    EXPECT_EQ(race.player.onShoulder, c.lateral - 30 < 1500 || c.lateral + 70 > 3300) << c.what;
  }
}

TEST_F(CrashDetection, SlowRightDropPushesBackAndStillTestsTheOldPlace) {
  Set(TrackPlane::RightObjects, 501, 0x8000);
  Set(TrackPlane::RightGround, 500, 0xFFF0);
  // Below 40 mph the right drop does not crash. The car is moved 300 to the left, turned to
  // heading 30 and slowed by 10.
  EXPECT_EQ(Detect(RaceKind::Hm2Road, 3240, 39), "");
  EXPECT_FALSE(Crashed());
  EXPECT_EQ(race.player.lateral, 2940);
  EXPECT_EQ(race.player.heading, 30);
  EXPECT_EQ(race.player.speed, 29);
  // Far over the edge the old place still ends off the road, sliding off to the right.
  const std::string err = Detect(RaceKind::Hm2Road, 3390, 39);
  EXPECT_TRUE(Crashed());
  EXPECT_EQ(race.crashSlide, 1);
  // The line reports the pushed values, 3090 and 29, not the 3390 and 39 that were tested.
  EXPECT_EQ(err, "Crash: off the road seg=500 lateral=3090 speed=29 edges=1500..3300\n");
}

TEST_F(CrashDetection, SecondGameHazards) {
  struct Case {
    uint16_t flags;
    int hazardPos, lateral, speed;
    bool crash;
    int heading, speedAfter;
  };
  // x = 1500 + p * 1800 / 16; the car spans lat - 30 .. lat + 70.
  for (const Case& c : {Case{0x0004, 8, 2400, 30, false, 0, 30}, Case{0x0004, 8, 2400, 31, true, 0, 31},
                        Case{0x0004, 8, 2300, 90, false, 0, 90},  // the rock at 2400 lies beside the car
                        Case{0x1000, 8, 2400, 60, false, 40, 50}, Case{0x1000, 8, 2340, 60, false, -40, 50},
                        Case{0x1000, 8, 2400, 40, false, 0, 30}, Case{0x1000, 8, 2400, 20, false, 0, 20},
                        Case{0x0000, 8, 2400, 90, false, 0, 90}, Case{0x0004, 0, 1530, 90, false, 0, 90}}) {
    // Flags and hazard position go on the player's own segment.
    planes.assign(planes.size(), 0);
    Set(TrackPlane::Flags, 500, c.flags);
    Set(TrackPlane::HazardPos, 500, c.hazardPos);
    const std::string err = Detect(RaceKind::Hm2Road, c.lateral, c.speed);
    EXPECT_EQ(Crashed(), c.crash) << c.flags << " " << c.lateral << " " << c.speed;
    if (c.crash) {
      EXPECT_STREQ(race.crashCause, "rock");
      EXPECT_NE(err, "");
    }
    // Heading and speed are checked even without a crash, since 0x1000 turns the car by 40 toward
    // the side of its position and takes 10 mph at 60, but nothing at 20.
    EXPECT_EQ(race.player.heading, c.heading) << c.flags << " " << c.lateral << " " << c.speed;
    EXPECT_EQ(race.player.speed, c.speedAfter) << c.flags << " " << c.lateral << " " << c.speed;
  }
}

TEST_F(CrashDetection, VodadaDivadWall) {
  // At 2950 the car is clear of the wall. At 3050 it crashes at 45 with no cause and no line, and
  // at 39 it is pushed 200 back with heading 20 and speed down by 10.
  EXPECT_EQ(Detect(RaceKind::Grudge, 2950, 45), "");
  EXPECT_FALSE(Crashed());
  EXPECT_EQ(race.player.lateral, 2950);
  EXPECT_EQ(Detect(RaceKind::Grudge, 3050, 45), "");  // a crash without a line
  EXPECT_TRUE(Crashed());
  EXPECT_EQ(race.crashCause, nullptr);
  Detect(RaceKind::Grudge, 3050, 39);
  EXPECT_FALSE(Crashed());
  EXPECT_EQ(race.player.lateral, 2850);
  EXPECT_EQ(race.player.heading, 20);
  EXPECT_EQ(race.player.speed, 29);
  // Away from the wall the road's own tests apply.
  Detect(RaceKind::Grudge, 1209, 20);
  EXPECT_TRUE(Crashed());
  EXPECT_STREQ(race.crashCause, "off the road");
}

TEST_F(CrashDetection, AnInvulnerableCarWritesNoLineAndTakesNoCrash) {
  StartRunning(RaceKind::Road);
  race.SetInvulnerable(true);
  race.player.lateral = 1000;
  race.player.speed = 50;
  ::testing::internal::CaptureStderr();
  // Invulnerable, five crash tests on a car far off the road give neither a flag nor a line.
  for (int i = 0; i < 5; ++i) race.DetectCrash();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(Crashed());
  EXPECT_EQ(race.crashCause, nullptr);
  // Through the tick the line comes once, with the crash that ends the race (the shoulder has braked
  // the car from 50 to 45).
  race.SetInvulnerable(false);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) race.Tick(0, 0.0f);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Crash: off the road seg=200 lateral=1000 speed=45 edges=1500..3300\n");
  // The crash that is logged during Tick also ends the race.
  EXPECT_EQ(race.GetPhase(), hmrace::RacePhase::Over);
}

TEST_F(CrashDetection, Aqueduct) {
  std::vector<uint16_t> channel(hmrace::kAqueductChannelEntries);
  hmrace::BuildAqueductChannel(channel.data());
  const auto start = [&](int segment, int lateral, int speed) {
    StartRunning(RaceKind::Aqueduct);
    race.SetAqueductChannel(channel.data());
    race.player.segment = segment;
    race.player.lateral = static_cast<int16_t>(lateral);
    race.player.speed = static_cast<int16_t>(speed);
    // onShoulder is set first so the test can see that a block crash clears it.
    race.player.onShoulder = true;
  };
  // The view's report of a block becomes the logged crash.
  start(100, 2400, 50);
  race.SetBlockHit(true);
  ::testing::internal::CaptureStderr();
  race.DetectCrash();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Crash: aqueduct block seg=100 lateral=2400 speed=50 edges=1500..3300\n");
  EXPECT_TRUE(Crashed());
  // The block report is used once: DetectCrash clears blockHit after logging.
  EXPECT_FALSE(race.blockHit);
  EXPECT_FALSE(race.player.onShoulder);

  // An object on the wall ends the race without a line, unless the car was stopped at a block.
  start(137, 1500, 50);
  // blockedThisTick stops the wall object at 137 from ending the race; cleared, the same test
  // crashes.
  race.blockedThisTick = true;
  race.DetectCrash();
  EXPECT_FALSE(Crashed());
  race.blockedThisTick = false;
  race.DetectCrash();
  EXPECT_TRUE(Crashed());
  EXPECT_EQ(race.crashCause, nullptr);

  // Low on the wall the car is pushed back toward the floor.
  start(100, 1500, 50);
  race.DetectCrash();
  // At 1500 on segment 100 the car is moved 15 toward the floor.
  EXPECT_EQ(race.player.lateral, 1515);

  // Over the wall's top: the script is built, played step by step, and ends in a crash.
  start(100, 1190, 60);
  race.player.heading = 12;
  race.DetectCrash();
  // Going over the top sets up a 9-step script; each later call plays one step.
  ASSERT_EQ(race.wallStepCount, 9);
  EXPECT_EQ(race.wallStepIndex, 0);
  const int poseB[] = {0, 10, 20, 30, 40, 30, 20, 10, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(Crashed()) << i;
    race.DetectCrash();
    if (i < 8) {
      // Pose A rises by 32 per step, and pose B climbs to 40 and back.
      EXPECT_EQ(race.GetWallPoseA(), 32 * (i + 1)) << i;
      EXPECT_EQ(race.GetWallPoseB(), poseB[i]) << i;
    }
  }
  EXPECT_TRUE(Crashed());
  // The 8 played steps add 40 each to lateral and take 2 each from heading. The last call crashes
  // and clears the script and both poses.
  EXPECT_EQ(race.player.lateral, 1190 + 8 * 40);
  EXPECT_EQ(race.player.heading, 12 - 8 * 2);
  EXPECT_EQ(race.wallStepCount, 0);
  EXPECT_EQ(race.GetWallPoseA(), 0);
  EXPECT_EQ(race.GetWallPoseB(), 0);
}

}  // namespace
