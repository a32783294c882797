/*
 * Tests the race object built through the shared RacingTest fixture. Make builds it for game 0 or
 * 1 with an art source and an optional career, and each test then drives set-up, loading or
 * drawing and reads the results back through getters. With no executable installed, the race
 * should still have its view surface and empty tables. Tables load from synthetic or hand-built
 * executables, and each set-up takes its dial set and course from the career. The crash slide
 * changes the projection, and one frame projects rows and draws the road. Global race tables
 * loaded by a test are reset at its end, so later tests start from empty ones.
 */
#include "race/racing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "career/car.h"
#include "race/racing_fixture.h"
#include "race/sim/car_performance.h"
#include "race/sim/course_pieces.h"
#include "race/sim/fixed_rotation.h"
#include "race/sim/hm2_gauges.h"
#include "race/sim/race_course.h"
#include "race/sim/road_segments.h"
#include "support/log_capture.h"
#include "support/synthetic_game_data.h"

namespace {

using RacingObject = RacingTest;

// Builds a car whose model sets only the given dashboard number; every other model field keeps its
// default.
std::shared_ptr<Car> CarWithDashboard(int dashboard) {
  CarModel model;
  model.dashboard = dashboard;
  return std::make_shared<Car>(model);
}

TEST_F(RacingObject, WithoutGameFilesItStandsReadyWithItsSurfaceAndEmptyTables) {
  LogCapture log;
  Make(0);
  SDL_Surface* s = racing->GetViewSurface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 120);
  EXPECT_EQ(s->format->Rmask, 0xFFu);
  EXPECT_EQ(s->format->Amask, 0xFF000000u);
  EXPECT_TRUE(racing->GetNeedleLines().empty());
  EXPECT_EQ(racing->GetRoadsideCount(), 0);
  // With no executable, the needle loader logs the size it got against the size it needs, and
  // exactly one such line is expected.
  EXPECT_EQ(log.Count("LoadNeedleTable: Hollowmere exe too small (0 < 75128)"), 1);
  EXPECT_EQ(log.Count("LoadRoadsideTable: executable too small"), 2);  // the tables and the set-up
  // The set-up ran: the first game's road race on a built course, not yet drawn.
  EXPECT_EQ(racing->GetRaceState().GetRaceKind(), hmrace::RaceKind::Road);
  // -1 is what the getter gives before any frame has been drawn, when no far row has been
  // projected.
  EXPECT_EQ(racing->GetViewFarRow(), -1);
  EXPECT_FALSE(racing->IsDragRace());
  // The flag reads back at once, but the race kind changes only when SetupRace runs again.
  racing->SetDragRace(true);
  racing->SetupRace();
  EXPECT_EQ(racing->GetRaceState().GetRaceKind(), hmrace::RaceKind::Drag);

  // Rebuilding for game 1 without executables leaves the gauges unloaded and picks the second
  // game's road race.
  Make(1);
  EXPECT_FALSE(racing->GetHm2Gauges().IsLoaded());
  EXPECT_EQ(racing->GetRaceState().GetRaceKind(), hmrace::RaceKind::Hm2Road);
  EXPECT_TRUE(racing->IsHm2RoadRace());
  // The aqueduct flag alone turns IsHm2RoadRace false, with no new set-up.
  racing->SetAqueductRace(true);
  EXPECT_FALSE(racing->IsHm2RoadRace());
}

// Each synthetic executable must load every race table with status 0 and log no "not found" or
// "gauges disabled" line.
TEST_F(RacingObject, TheSyntheticExecutablesHoldEveryRaceTableAndGauge) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    LogCapture log;
    // GetExeData gives a reference, so this assignment installs the synthetic bytes before the
    // tables are read.
    assets.GetExeData(game) = MakeSyntheticExe(game);
    EXPECT_EQ(hmrace::LoadRaceTables(assets.GetExeData(game), game, ART_AMIGA), 0);
    Make(game);
    EXPECT_EQ(log.Count("not found"), 0);
    EXPECT_EQ(log.Count("gauges disabled"), 0);
    if (game == 0) {
      // The first game has no Hm2Gauges to check; its needle table is expected to hold 82 lines.
      EXPECT_EQ(racing->GetNeedleLines().size(), 82u);
      continue;
    }
    const hmrace::Hm2Gauges& gauges = racing->GetHm2Gauges();
    ASSERT_TRUE(gauges.IsLoaded());
    // Every dial's needle moves from its rest to full scale.
    for (int dial = 0; dial < hmrace::Hm2Gauges::kDialCount; ++dial) {
      // If a dial's tip had the same x at rest and at full scale, its needle would not move, so a
      // different x shows the dial's data was read.
      const hmrace::Hm2Gauges::Tip rest = gauges.NeedleTip(dial, 0);
      const hmrace::Hm2Gauges::Tip full = gauges.NeedleTip(dial, hmrace::Hm2Gauges::kFullScale);
      EXPECT_NE(rest.x, full.x) << dial;
    }
  }
  // LoadRaceTables filled process-wide tables; resetting them keeps this test's data from reaching
  // later tests.
  hmrace::ResetCarTables();
  hmrace::ResetTrackVariantTables();
  hmrace::ResetSineTable();
  hmrace::ResetHazardShapeTable();
}

TEST_F(RacingObject, TheRoadsideTableAndItsPicturesComeFromTheGamesExecutable) {
  // Two records of the first game's table: picture 3 and none.
  std::vector<uint8_t> exe(kHm1RoadsideOffset + 20 * 54, 0);
  // Record 0 stores 4 and the test expects id 3 from it, while record 1 stays zero and is expected
  // to give -1.
  exe[kHm1RoadsideOffset + 1] = 4;
  exe[kHm1RoadsideOffset + 10 + 4 * 2 + 2] = 17;  // width at distance 2
  assets.GetExeData(0) = exe;
  InstallPictures(0, {{3, SolidPicture(16, 4, 2)}});
  Make(0);
  // The count is the full 20 records, whether or not they name a picture, and an index past the
  // end gives -1 like an empty record.
  EXPECT_EQ(racing->GetRoadsideCount(), 20);
  EXPECT_EQ(racing->GetRoadsideId(0), 3);
  EXPECT_EQ(racing->GetRoadsideId(1), -1);
  EXPECT_EQ(racing->GetRoadsideId(20), -1);

  // Loaded once: a damaged executable later changes nothing, and neither does a failed read of the
  // other game's table.
  assets.GetExeData(0).clear();
  // Reloading game 0 from the now empty data must leave the loaded table as it was.
  racing->LoadRoadsideSprites(0);
  EXPECT_EQ(racing->GetRoadsideId(0), 3);
  // Game 1 never had an executable installed; asking for it keeps game 0's count and ids.
  racing->LoadRoadsideSprites(1);
  EXPECT_EQ(racing->GetRoadsideCount(), 20);
  EXPECT_EQ(racing->GetRoadsideId(0), 3);
}

// The same executable as in the previous test gives no roadside entries when the art source is the
// first game's DOS pictures.
TEST_F(RacingObject, DosPicturesLoadNoRoadsidePictures) {
  std::vector<uint8_t> exe(kHm1RoadsideOffset + 20 * 54, 0);
  exe[kHm1RoadsideOffset + 1] = 4;
  assets.GetExeData(0) = exe;
  Make(0, ART_DOS_FIRST);
  EXPECT_EQ(racing->GetRoadsideCount(), 0);
}

// The dial set is recomputed from the career's current car at each SetupRace or Restart. In the
// second game, dashboard 0 is expected to give set 0, dashboard 7 set 2 and dashboard 1 set 1.
TEST_F(RacingObject, TheSecondGamesDialSetFollowsTheCurrentCarAtEverySetUp) {
  Career career;
  career.SetCurrentCar(CarWithDashboard(0));
  Make(1, ART_AMIGA, &career);
  EXPECT_EQ(racing->GetHm2DialSet(), 0);
  // A car bought later brings its own dials to the next race.
  career.SetCurrentCar(CarWithDashboard(7));
  racing->SetupRace();
  EXPECT_EQ(racing->GetHm2DialSet(), 2);
  career.SetCurrentCar(CarWithDashboard(1));
  // Restart picks up a newly bought car just as SetupRace does.
  racing->Restart();
  EXPECT_EQ(racing->GetHm2DialSet(), 1);
  // Without a car the last set stays; the first game keeps the default.
  career.SetCurrentCar(nullptr);
  racing->SetupRace();
  EXPECT_EQ(racing->GetHm2DialSet(), 1);
  career.SetCurrentCar(CarWithDashboard(0));
  Make(0, ART_AMIGA, &career);
  EXPECT_EQ(racing->GetHm2DialSet(), 2);
}

TEST_F(RacingObject, ASetUpBuildsTheCareersCourse) {
  Career career;
  career.SetTrackVariant(4);
  career.SetPendingRace(RACE_ROAD, 300, true);
  Make(0, ART_AMIGA, &career);
  racing->SetupRace();  // the fixture cleared the planes
  std::vector<uint16_t> expected(hmrace::kTrackPlaneValues);
  // Rebuilds the expected planes from the career's seed and variant 4 for game 0 with Amiga art;
  // all kTrackPlaneValues entries are then compared.
  hmrace::BuildRaceCourse(expected.data(), career.GetRandomSeed(), 4, 0, ART_AMIGA, false);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), racing->GetTrackPlanes()));
  // A pending Vodada Divad run races on the grudge strip.
  career.SetPendingRace(RACE_GRUDGE_NIGHT, 0, false);
  // A grudge run set up from the career starts in staging.
  racing->SetupRace();
  EXPECT_EQ(racing->GetRaceState().GetRaceKind(), hmrace::RaceKind::Grudge);
  EXPECT_TRUE(racing->GetRaceState().IsStaging());
}

TEST_F(RacingObject, AfterACrashTheViewSlidesOffAndTheSecondGameDropsTheRoad) {
  Make(1);
  Place(hmrace::RaceKind::Hm2Road, 500, 2400, 0, 10);
  // With crashSlide 1 and three slide ticks, interpolation moves only the viewed car, 300 to
  // lateral 2700 and up to elevation 4, while the race state's car stays at 2400.
  racing->GetRaceState().crashSlide = 1;
  racing->SetCrashSlideTicks(3);
  racing->InterpolateCarStates();
  EXPECT_EQ(racing->GetViewPlayer().lateral, 2700);
  EXPECT_EQ(racing->GetViewPlayer().elevation, 4);
  EXPECT_EQ(racing->GetRaceState().PlayerCar().lateral, 2400);
  // In the second game three ticks give a drop of 6, which ProjectY adds to the height before
  // scaling: (100 + 6) * 4 / 4 + 46 = 152.
  EXPECT_EQ(racing->CrashDrop(), 6);
  EXPECT_EQ(racing->ProjectY(4, 0, 100), (100 + 6) * 4 / 4 + 46);
  // The same three ticks in the first game leave the projection at 100 * 4 / 4 + 46.
  Make(0);
  racing->SetCrashSlideTicks(3);
  EXPECT_EQ(racing->ProjectY(4, 0, 100), 146);  // the first game's road does not drop
}

TEST_F(RacingObject, AMissingViewSurfaceSkipsTheFrameWithOneLogLine) {
  Make(0);
  racing->FreeViewSurface();
  EXPECT_EQ(racing->GetViewSurface(), nullptr);
  LogCapture log;
  // With the surface freed, each of the three frames returns early but only the first logs, and
  // the far row stays -1 because nothing was projected.
  for (int frame = 0; frame < 3; ++frame) racing->DrawRaceView();
  EXPECT_EQ(log.Count("Racing: no view surface"), 1);
  EXPECT_EQ(racing->GetViewFarRow(), -1);
  racing->ClearView();  // the primitives draw nothing either
}

TEST_F(RacingObject, AFrameProjectsTheRowsAndDrawsTheRoad) {
  Make(0);
  // Dash flags on segments 290 to 330 cover the viewer's segment and the rows ahead of it.
  SetPlane(hmrace::TrackPlane::Flags, 290, 330, hmrace::SegmentFlag::Dash);
  Place(hmrace::RaceKind::Road, 300);
  racing->DrawRaceView();
  EXPECT_EQ(racing->GetViewFarRow(), 13);
  EXPECT_EQ(racing->GetViewPlayer().segment, 300);
  // At y 100, the yellow pixels are expected only in columns 159 to 162, around the screen's
  // centre.
  EXPECT_EQ(ColumnsOf(100, Rgb(235, 215, 40)), (std::vector<int>{159, 160, 161, 162}));
  EXPECT_EQ(Pixel(150, 100), kBlack);       // road
  EXPECT_EQ(Pixel(0, 60), Rgb(0, 112, 0));  // ground
  EXPECT_EQ(Pixel(0, 20), kBlack);          // sky
}

}  // namespace
