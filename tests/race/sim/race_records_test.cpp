#include "race/sim/race_records.h"

#include <gtest/gtest.h>

#include "race/sim/race_math.h"
#include "race/sim/sprite_animation_table.h"

namespace {

using hmrace::RaceState;

TEST(RaceRecords, FreshRaceRunsAFirstGameRoadRaceWithoutPlanes) {
  const RaceState r;
  EXPECT_EQ(r.GetPhase(), hmrace::RacePhase::Running);
  EXPECT_FALSE(r.IsStaging());
  EXPECT_EQ(r.GetRaceKind(), hmrace::RaceKind::Road);
  EXPECT_TRUE(r.IsHm1RoadRace());
  EXPECT_EQ(r.GetStartSegment(), 200);
  EXPECT_EQ(r.GetFinishSegment(), 1020);
  EXPECT_EQ(r.planes, nullptr);
  for (const hmrace::CarState* car : {&r.PlayerCar(), &r.OpponentCar()}) {
    EXPECT_EQ(car->segment, 200);
    EXPECT_EQ(car->rpm, 1500);
    EXPECT_EQ(car->lateral, 2560);
  }
  EXPECT_EQ(r.rng, 0x2545F491u);
  EXPECT_EQ(r.edgeLeft, 1500);
  EXPECT_EQ(r.aheadEdgeRight, 3300);
  EXPECT_EQ(r.GetOpponentAi().laneTarget, 2400);
  EXPECT_EQ(r.PlayerPerformance().topSpeed, 91);
}

TEST(RaceRecords, CourseBoundsByKind) {
  struct Case {
    int kind, start, finish;
  };
  for (const Case& c : {Case{0, 200, 380}, Case{1, 200, 1020}, Case{2, 370, 960}, Case{3, 9, 89},
                        Case{4, 9, 343}, Case{7, 200, 1020}, Case{-1, 200, 1020}}) {
    const hmrace::SegmentBounds b = hmrace::CourseBounds(c.kind);
    EXPECT_EQ(b.start, c.start) << c.kind;
    EXPECT_EQ(b.finish, c.finish) << c.kind;
  }
}

TEST(RaceRecords, StartDelays) {
  EXPECT_EQ(hmrace::StartDelayTicks(110), 33);
  EXPECT_EQ(hmrace::StartDelayTicks(0), 0);
  RaceState r;
  r.SetStartDelays(0, 0);
  EXPECT_EQ(r.GetStartCountdown(), 1);
  EXPECT_EQ(r.opponentStartDelay, 0);
  r.SetStartDelays(110, 110);
  EXPECT_EQ(r.GetStartCountdown(), 33);
  EXPECT_EQ(r.opponentStartDelay, 0);
  r.SetStartDelays(100, 50);
  EXPECT_EQ(r.GetStartCountdown(), 30);
  EXPECT_EQ(r.opponentStartDelay, 15 - 30);
}

TEST(RaceRecords, CruiseResetAndEndQueries) {
  RaceState r;
  r.phase = hmrace::RacePhase::Staging;
  r.startCountdown = 12;
  r.ResetForCruise(44);
  EXPECT_EQ(r.PlayerCar().segment, 44);
  EXPECT_EQ(r.OpponentCar().segment, 44);
  EXPECT_EQ(r.GetPhase(), hmrace::RacePhase::Running);
  EXPECT_EQ(r.GetStartCountdown(), 0);

  EXPECT_FALSE(r.AnyCarFinished());
  r.opponent.endFlags = hmrace::EndFlag::Finished;
  EXPECT_TRUE(r.AnyCarFinished());
  EXPECT_FALSE(r.IsRaceOverForPlayer());

  r.player.endFlags = hmrace::EndFlag::TireBlown | hmrace::EndFlag::Finished;  // neither ends the race
  EXPECT_FALSE(r.IsRaceOverForPlayer());
  EXPECT_TRUE(r.IsTireBlown());
  r.player.endFlags = hmrace::EndFlag::HitOpponent;
  EXPECT_TRUE(r.IsRaceOverForPlayer());
  EXPECT_TRUE(r.IsPlayerCrashed());
  r.player.endFlags = hmrace::EndFlag::GaveUp;
  EXPECT_FALSE(r.IsRaceOverForPlayer());
}

TEST(RaceRecords, SkiddingNeedsYawAndSpeed) {
  RaceState r;
  r.player.yaw = -24;
  r.player.speed = 20;
  EXPECT_FALSE(r.IsPlayerSkidding());
  r.player.speed = 21;
  EXPECT_TRUE(r.IsPlayerSkidding());
  r.player.yaw = 11;
  EXPECT_FALSE(r.IsPlayerSkidding());
  r.player.yaw = 12;
  EXPECT_TRUE(r.IsPlayerSkidding());
}

TEST(RaceRecords, EventsAreTakenOnce) {
  RaceState r;
  r.screechPending = true;
  r.copAppeared = true;
  EXPECT_TRUE(r.TakeScreech());
  EXPECT_FALSE(r.TakeScreech());
  EXPECT_TRUE(r.TakeCopAppeared());
  EXPECT_FALSE(r.TakeCopAppeared());
  r.bustedSpeed = -1;
  EXPECT_EQ(r.GetBustedSpeed(), 65535);
}

TEST(RaceMath, ClampsSignsAndRounding) {
  EXPECT_EQ(hmrace::ClampSegment(-3), 0);
  EXPECT_EQ(hmrace::ClampSegment(1124), 1119);
  EXPECT_EQ(hmrace::Sign(-9), -1);
  EXPECT_EQ(hmrace::Sign(0), 0);
  EXPECT_EQ(hmrace::RoundToInt(2.5f), 3);
  EXPECT_EQ(hmrace::RoundToInt(-2.5f), -3);
  EXPECT_FLOAT_EQ(hmrace::TickSeconds(12), 1.0f / 12);
  EXPECT_FLOAT_EQ(hmrace::TickSeconds(0), 1.0f / 6);
}

TEST(SpriteAnimations, TableEntries) {
  const SpriteAnimationInfo* sign14 = FindSpriteAnimationInfo(14);
  ASSERT_NE(sign14, nullptr);
  EXPECT_EQ(sign14->frameTimeMs, 150);
  EXPECT_EQ(sign14->frameCount, 11);
  EXPECT_EQ(sign14->frames[8].h, 17);
  EXPECT_EQ(sign14->frames[9].h, 26);
  const SpriteAnimationInfo* sign16 = FindSpriteAnimationInfo(16);
  ASSERT_NE(sign16, nullptr);
  EXPECT_EQ(sign16->frames[0].x, 18);
  EXPECT_EQ(FindSpriteAnimationInfo(15)->frames[0].x, 19);
  EXPECT_EQ(FindSpriteAnimationInfo(15)->frames[8].h, 18);
  for (int16_t id : {18, 19, 20, 41, 0, -1, 272, 279}) EXPECT_EQ(FindSpriteAnimationInfo(id), nullptr) << id;

  int found = 0;
  for (int id = -1; id < 400; ++id) found += FindSpriteAnimationInfo(static_cast<int16_t>(id)) != nullptr;
  EXPECT_EQ(found, 32);

  const SpriteAnimationInfo* flag = FindSpriteAnimationInfo(97);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->frameTimeMs, 8000);
  EXPECT_EQ(flag->loop, 0);
  const SpriteAnimationInfo* grid = FindSpriteAnimationInfo(274);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->frameCount, 8);
  EXPECT_EQ(grid->frames[3].x, 126);
  EXPECT_EQ(grid->frames[5].x, 42);
  EXPECT_EQ(grid->frames[5].y, 55);
  EXPECT_EQ(FindSpriteAnimationInfo(39)->frames[7].y, FindSpriteAnimationInfo(24)->frames[7].y);
  EXPECT_EQ(FindSpriteAnimationInfo(366)->frames[2].x, 64);
}

TEST(SpriteAnimations, NearRowsPickTheLargestFrame) {
  // Ids 14 to 17 list small to large, the others large to small.
  for (int16_t id : {15, 22}) {
    const SpriteAnimationInfo& info = *FindSpriteAnimationInfo(id);
    const bool smallFirst = id == 15;
    EXPECT_EQ(FrameForDistance(info, -3), smallFirst ? 10 : 0) << id;
    EXPECT_EQ(FrameForDistance(info, 0), smallFirst ? 10 : 0) << id;
    EXPECT_EQ(FrameForDistance(info, 4), smallFirst ? 6 : 4) << id;
    EXPECT_EQ(FrameForDistance(info, 99), smallFirst ? 0 : 10) << id;
  }
  const SpriteAnimationInfo empty;
  EXPECT_EQ(FrameForDistance(empty, 3), 0);
}

}  // namespace
