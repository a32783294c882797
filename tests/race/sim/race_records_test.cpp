/*
 * Tests RaceState and the small helpers around it. The cases cover its default values, course
 * bounds by race kind, start delays, the cruise reset, end-flag queries, skid thresholds and
 * one-shot events. They also cover the race_math clamps and rounding, and the sprite animation
 * table with its frame lookup by distance.
 */
#include "race/sim/race_records.h"

#include <gtest/gtest.h>

#include "race/sim/race_math.h"
#include "race/sim/sprite_animation_table.h"

namespace {

using hmrace::RaceState;

TEST(RaceRecords, FreshRaceRunsAFirstGameRoadRaceWithoutPlanes) {
  // A default-constructed state is a running first-game road race from segment 200 to 1020. It has
  // no track planes, and both cars start at the same segment, rpm and lateral position.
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
  // Kinds 0 to 4 have their own bounds; kind 7 and kind -1 get the same 200 to 1020 as kind 1.
  for (const Case& c : {Case{0, 200, 380}, Case{1, 200, 1020}, Case{2, 370, 960}, Case{3, 9, 89},
                        Case{4, 9, 343}, Case{7, 200, 1020}, Case{-1, 200, 1020}}) {
    const hmrace::SegmentBounds b = hmrace::CourseBounds(c.kind);
    EXPECT_EQ(b.start, c.start) << c.kind;
    EXPECT_EQ(b.finish, c.finish) << c.kind;
  }
}

TEST(RaceRecords, StartDelays) {
  // In every case shown the ticks are three tenths of the input: 110 gives 33, 100 gives 30 and 50
  // gives 15.
  EXPECT_EQ(hmrace::StartDelayTicks(110), 33);
  EXPECT_EQ(hmrace::StartDelayTicks(0), 0);
  RaceState r;
  // Zero delays still leave a countdown of 1. The opponent's delay is stored relative to the
  // player's, so 15 - 30 = -15, and equal delays give 0.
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
  // The reset moves both cars to the given segment, ends staging and clears a pending countdown.
  r.ResetForCruise(44);
  EXPECT_EQ(r.PlayerCar().segment, 44);
  EXPECT_EQ(r.OpponentCar().segment, 44);
  EXPECT_EQ(r.GetPhase(), hmrace::RacePhase::Running);
  EXPECT_EQ(r.GetStartCountdown(), 0);

  EXPECT_FALSE(r.AnyCarFinished());
  // An opponent that finishes makes AnyCarFinished true without ending the race for the player.
  r.opponent.endFlags = hmrace::EndFlag::Finished;
  EXPECT_TRUE(r.AnyCarFinished());
  EXPECT_FALSE(r.IsRaceOverForPlayer());

  r.player.endFlags = hmrace::EndFlag::TireBlown | hmrace::EndFlag::Finished;  // neither ends the race
  EXPECT_FALSE(r.IsRaceOverForPlayer());
  EXPECT_TRUE(r.IsTireBlown());
  // Hitting the opponent ends the race as a crash, while giving up alone does not end it.
  r.player.endFlags = hmrace::EndFlag::HitOpponent;
  EXPECT_TRUE(r.IsRaceOverForPlayer());
  EXPECT_TRUE(r.IsPlayerCrashed());
  r.player.endFlags = hmrace::EndFlag::GaveUp;
  EXPECT_FALSE(r.IsRaceOverForPlayer());
}

TEST(RaceRecords, SkiddingNeedsYawAndSpeed) {
  RaceState r;
  // Speed must be above 20, and a yaw of 12 already counts while 11 does not. A yaw of -24 skids
  // too, so negative yaw counts as well.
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
  // Each Take call reports its event once and clears it.
  r.screechPending = true;
  r.copAppeared = true;
  EXPECT_TRUE(r.TakeScreech());
  EXPECT_FALSE(r.TakeScreech());
  EXPECT_TRUE(r.TakeCopAppeared());
  EXPECT_FALSE(r.TakeCopAppeared());
  // The busted speed is returned as 16 bits, so -1 reads as 65535.
  r.bustedSpeed = -1;
  EXPECT_EQ(r.GetBustedSpeed(), 65535);
}

TEST(RaceMath, ClampsSignsAndRounding) {
  // Segments clamp to 0 to 1119, halves round away from zero, and a zero rate falls back to 6
  // ticks a second.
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
  // Ids 18 to 20, 41, 0, -1, 272 and 279 have no record; only 32 ids from -1 to 399 have one.
  for (int16_t id : {18, 19, 20, 41, 0, -1, 272, 279}) EXPECT_EQ(FindSpriteAnimationInfo(id), nullptr) << id;

  int found = 0;
  for (int id = -1; id < 400; ++id) found += FindSpriteAnimationInfo(static_cast<int16_t>(id)) != nullptr;
  EXPECT_EQ(found, 32);

  const SpriteAnimationInfo* flag = FindSpriteAnimationInfo(97);
  ASSERT_NE(flag, nullptr);
  // Record 97 holds one frame time of 8000 ms and has loop set to 0.
  EXPECT_EQ(flag->frameTimeMs, 8000);
  EXPECT_EQ(flag->loop, 0);
  const SpriteAnimationInfo* grid = FindSpriteAnimationInfo(274);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->frameCount, 8);
  EXPECT_EQ(grid->frames[3].x, 126);
  EXPECT_EQ(grid->frames[5].x, 42);
  EXPECT_EQ(grid->frames[5].y, 55);
  // Record 39 shares its rectangles with record 24, as the table below shows.
  EXPECT_EQ(FindSpriteAnimationInfo(39)->frames[7].y, FindSpriteAnimationInfo(24)->frames[7].y);
  EXPECT_EQ(FindSpriteAnimationInfo(366)->frames[2].x, 64);
}

// The rectangles of the race view's records, as the game's table has them (frame 0 first): the arch
// banners and destination signs (14 to 17) smallest first, the roadside pictures (21 to 40) largest
// first. Written out here, since the synthetic pictures are cut to whatever the program's table says.
TEST(SpriteAnimations, TheRaceViewsRecordsHoldTheGamesRectangles) {
  using R = SpriteAnimationFrame;
  const R banner15[11] = {{19, 82, 7, 4},   {27, 81, 8, 5},  {36, 80, 9, 6},   {30, 70, 11, 7},
                          {16, 70, 13, 8},  {0, 69, 15, 10}, {46, 74, 18, 12}, {43, 60, 21, 14},
                          {38, 42, 26, 18}, {0, 43, 38, 25}, {0, 0, 64, 43}};
  const R banner17[11] = {{19, 82, 7, 4},   {27, 81, 8, 5},  {36, 80, 9, 6},   {30, 70, 11, 7},
                          {16, 70, 13, 8},  {0, 69, 15, 10}, {46, 74, 18, 12}, {43, 60, 21, 14},
                          {38, 43, 26, 17}, {0, 43, 38, 26}, {0, 0, 64, 43}};
  const R banner16[11] = {{18, 82, 7, 4},   {27, 81, 8, 5},  {36, 80, 9, 6},   {30, 70, 11, 7},
                          {16, 70, 13, 8},  {0, 69, 15, 10}, {46, 74, 18, 12}, {43, 60, 21, 14},
                          {38, 43, 26, 17}, {0, 43, 38, 26}, {0, 0, 64, 43}};
  const R r21[11] = {{0, 0, 56, 87},   {56, 0, 34, 52},  {90, 0, 23, 35},  {56, 52, 19, 29},
                     {75, 52, 15, 24}, {90, 35, 13, 20}, {90, 55, 11, 17}, {103, 35, 10, 15},
                     {104, 50, 9, 14}, {106, 64, 7, 11}, {107, 75, 6, 9}};
  const R r22[11] = {{0, 0, 7, 14}, {7, 0, 5, 9},  {8, 9, 3, 6},  {0, 14, 2, 5},
                     {3, 14, 2, 4}, {6, 15, 1, 3}, {8, 15, 1, 3}, {10, 16, 1, 2},
                     {9, 18, 1, 1}, {9, 18, 1, 1}, {9, 18, 1, 1}};
  const R r23[11] = {{0, 0, 14, 19}, {14, 0, 9, 12}, {14, 12, 7, 8}, {0, 20, 5, 7},
                     {5, 20, 4, 5},  {9, 20, 3, 4},  {12, 21, 3, 3}, {21, 14, 2, 3},
                     {21, 20, 2, 3}, {19, 21, 1, 2}, {17, 22, 1, 1}};
  const R r24[11] = {{0, 0, 32, 63},  {0, 63, 20, 38}, {20, 74, 14, 27}, {32, 0, 11, 21},
                     {32, 36, 9, 17}, {32, 21, 7, 15}, {32, 53, 6, 13},  {34, 90, 5, 11},
                     {34, 80, 5, 10}, {35, 72, 4, 8},  {36, 66, 3, 6}};
  const R r25[11] = {{0, 0, 30, 21}, {0, 21, 18, 13}, {18, 21, 13, 9}, {21, 30, 10, 7},
                     {0, 34, 8, 6},  {8, 35, 7, 5},   {15, 35, 6, 4},  {26, 37, 5, 4},
                     {22, 38, 4, 3}, {18, 39, 4, 3},  {15, 40, 3, 2}};
  const R r26[11] = {{0, 0, 25, 57},  {0, 57, 15, 35}, {15, 67, 11, 25}, {25, 0, 8, 19},
                     {25, 19, 7, 16}, {25, 35, 6, 14}, {25, 49, 5, 12},  {26, 82, 4, 10},
                     {26, 73, 4, 9},  {26, 65, 3, 8},  {30, 60, 2, 6}};
  const R r27[11] = {{0, 0, 89, 31},  {0, 31, 54, 19}, {54, 37, 38, 13}, {0, 50, 30, 10},
                     {30, 50, 24, 8}, {54, 50, 20, 7}, {54, 31, 18, 6},  {77, 50, 15, 5},
                     {72, 31, 13, 5}, {80, 55, 12, 4}, {54, 57, 9, 3}};
  const R r28[11] = {{0, 0, 19, 9},  {0, 9, 12, 7},  {0, 16, 8, 5},  {18, 8, 7, 3},
                     {12, 9, 6, 2},  {13, 12, 4, 1}, {13, 14, 3, 1}, {16, 16, 3, 1},
                     {17, 18, 2, 1}, {18, 20, 1, 1}, {18, 20, 1, 1}};
  const R r30[11] = {{0, 0, 29, 82},  {29, 0, 17, 49}, {29, 49, 12, 35}, {41, 57, 10, 27},
                     {46, 35, 8, 22}, {46, 16, 7, 19}, {46, 0, 6, 16},   {51, 70, 5, 14},
                     {51, 58, 4, 12}, {52, 0, 4, 10},  {53, 10, 3, 8}};
  const R r31[11] = {{0, 0, 68, 70},    {0, 70, 41, 42},   {41, 70, 29, 29},  {48, 99, 22, 23},
                     {0, 112, 18, 19},  {18, 112, 16, 16}, {34, 112, 14, 14}, {58, 122, 12, 12},
                     {48, 124, 10, 10}, {40, 126, 8, 8},   {41, 102, 7, 7}};
  const R r32[11] = {{0, 0, 80, 76},    {0, 76, 48, 46},   {48, 76, 34, 32}, {56, 108, 26, 25},
                     {34, 122, 22, 20}, {16, 122, 18, 17}, {0, 122, 16, 15}, {68, 133, 14, 13},
                     {56, 133, 12, 11}, {0, 137, 10, 10},  {10, 139, 8, 8}};
  const R r33[11] = {{0, 0, 56, 23},  {0, 23, 34, 14}, {0, 37, 23, 10}, {34, 23, 19, 8},
                     {34, 31, 15, 6}, {23, 37, 13, 5}, {36, 37, 11, 4}, {23, 43, 10, 4},
                     {33, 44, 9, 3},  {42, 44, 7, 3},  {33, 42, 6, 2}};
  const R r34[11] = {{0, 0, 64, 23},  {0, 23, 39, 14}, {39, 27, 27, 10}, {0, 37, 21, 8},
                     {21, 37, 17, 6}, {38, 37, 15, 5}, {53, 37, 13, 4},  {55, 42, 11, 3},
                     {45, 43, 10, 2}, {36, 43, 8, 2},  {29, 44, 6, 1}};
  const R r37[11] = {{0, 0, 25, 54},  {0, 54, 15, 33}, {15, 64, 11, 23}, {25, 0, 8, 18},
                     {25, 18, 7, 15}, {25, 33, 6, 13}, {25, 46, 5, 11},  {26, 78, 4, 9},
                     {26, 70, 4, 8},  {26, 63, 3, 7},  {26, 58, 2, 5}};
  // Several ids share one expected list: 14 and 17 use banner17, 29 uses 28, 35 uses 33, 36 uses
  // 26, 38 uses 37, and 39 and 40 use 24.
  const struct {
    int id;
    const R* frames;
  } records[] = {{14, banner17}, {15, banner15}, {16, banner16}, {17, banner17}, {21, r21}, {22, r22},
                 {23, r23},      {24, r24},      {25, r25},      {26, r26},      {27, r27}, {28, r28},
                 {29, r28},      {30, r30},      {31, r31},      {32, r32},      {33, r33}, {34, r34},
                 {35, r33},      {36, r26},      {37, r37},      {38, r37},      {39, r24}, {40, r24}};
  for (const auto& record : records) {
    SCOPED_TRACE(record.id);
    const SpriteAnimationInfo* info = FindSpriteAnimationInfo(static_cast<int16_t>(record.id));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->frameCount, 11);
    for (int f = 0; f < 11; ++f) {
      const R& want = record.frames[f];
      const R& got = info->frames[f];
      // All four fields are compared in one check, so a failure prints the whole rectangle that
      // was found.
      EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
          << "frame " << f << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
  }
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
  // A default-constructed record with no frames yields frame 0.
  const SpriteAnimationInfo empty;
  EXPECT_EQ(FrameForDistance(empty, 3), 0);
}

}  // namespace
