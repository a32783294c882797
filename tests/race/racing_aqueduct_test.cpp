#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "race/sim/aqueduct_channel.h"
#include "race/sim/race_course.h"
#include "race/sim/track_planes.h"
#include "support/viewed_race.h"

namespace {

ViewedRaceSetup AqueductRun(bool withView) {
  ViewedRaceSetup s;
  s.game = 1;
  s.kind = ScriptedKind::Aqueduct;
  s.courseSeed = 1234;
  s.raceSeed = 7;
  s.policy = RacePolicy::FullThrottle;
  s.withView = withView;
  return s;
}

// The simulation learns of a block only from the view: with it the full-throttle run ends in the
// block crash just before the first block ahead of the start; without it the car drives on.
TEST(RacingAqueduct, TheViewReportsTheFirstBlockAheadAndTheRaceEndsInTheBlockCrash) {
  ViewedRace viewed(AqueductRun(true));
  std::string trace;
  while (viewed.Step()) trace = viewed.TraceLine();
  const hmrace::RaceState& race = viewed.race();
  // race-sim's lines: the last tick's state, then the result with the tick the race ended on.
  EXPECT_EQ(trace.rfind("tick=" + std::to_string(viewed.ticks()) +
                            " seg=" + std::to_string(race.PlayerCar().segment) + " ",
                        0),
            0u)
      << trace;
  const std::string result = viewed.ResultLine();
  EXPECT_EQ(result.rfind("result=lost ", 0), 0u) << result;
  EXPECT_NE(result.find(" finishTick=" + std::to_string(viewed.ticks())), std::string::npos) << result;
  ASSERT_TRUE(race.IsPlayerCrashed());
  ASSERT_NE(race.crashCause, nullptr);
  EXPECT_STREQ(race.crashCause, "aqueduct block");
  int firstBlock = -1;
  const uint16_t* channel = viewed.racing().GetAqueductChannel();
  for (int s = hmrace::CourseBounds(hmrace::RaceKind::Aqueduct).start; s <= hmrace::kAqueductLastSegment;
       ++s) {
    if (hmrace::IsAqueductBlock(channel[s])) {
      firstBlock = s;
      break;
    }
  }
  ASSERT_EQ(firstBlock, 76);
  EXPECT_GE(race.PlayerCar().segment, firstBlock - 4);
  EXPECT_LE(race.PlayerCar().segment, firstBlock);

  ViewedRace blind(AqueductRun(false));
  while (blind.Step() && blind.race().PlayerCar().segment <= firstBlock) {
  }
  EXPECT_GT(blind.race().PlayerCar().segment, firstBlock);
}

// The race set-up from a career gives the same course planes as the course builder for the career's
// seed and variant.
TEST(RacingAqueduct, SetUpFromTheCareerBuildsTheCourseOfItsSeedAndVariant) {
  ViewedRaceSetup s;
  s.game = 0;
  s.kind = ScriptedKind::Road;
  s.courseSeed = 4321;
  ViewedRace viewed(s);
  uint16_t planes[hmrace::kTrackPlaneValues];
  hmrace::BuildRaceCourse(planes, 4321, 4321 % 10, 0, ART_AMIGA, false);
  EXPECT_EQ(hmrace::HashTrackPlanes(viewed.racing().GetTrackPlanes()), hmrace::HashTrackPlanes(planes));
  EXPECT_EQ(viewed.race().GetRaceKind(), hmrace::RaceKind::Road);
}

}  // namespace
