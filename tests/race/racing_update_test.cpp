// The race object's frame: controls, the cruise's driver, the one-tick rule, sound timing, the fly-by.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "race/racing.h"
#include "racing_fixture.h"
#include "support/recording_sound.h"

namespace {

// Each case maps one input with a fresh held flag, so no earlier shift carries in. By the expected
// values, 0x01 accelerates, 0x02 brakes, 0x04 steers left and 0x08 steers right. No case presses
// space or the shift button, so shift is always false.
TEST(RaceInputTest, KeysAndControllerMapToTheTickFlags) {
  struct Case {
    const char* name;
    RaceInput in;
    bool analog;
    uint16_t flags;
    float steer;
  };
  // Up and down together give only 0x01: accelerating wins over braking.
  RaceInput upDown;
  upDown.up = upDown.down = true;
  RaceInput triggers;
  triggers.leftTrigger = true;
  // A half-left stick steers 0.5 only with analog steering on; without it, or with the left key
  // also held, steer is a full 1.0.
  RaceInput stick;
  stick.stickX = -0.5f;
  RaceInput stickAndKey = stick;
  stickAndKey.left = true;
  RaceInput pad;
  pad.padRight = true;
  pad.rightTrigger = true;
  const Case cases[] = {
      {"up and down: accelerate only", upDown, false, 0x01, 1.0f},
      {"left trigger brakes", triggers, false, 0x02, 1.0f},
      {"analog stick", stick, true, 0x04, 0.5f},
      {"stick without analog steering", stick, false, 0x04, 1.0f},
      {"a key steers fully", stickAndKey, true, 0x04, 1.0f},
      {"d-pad and right trigger", pad, true, 0x09, 1.0f},
  };
  for (const Case& c : cases) {
    bool held = false;
    const RaceControls out = MapRaceInput(c.in, held, c.analog);
    EXPECT_EQ(out.flags, c.flags) << c.name;
    EXPECT_FLOAT_EQ(out.steer, c.steer) << c.name;
    EXPECT_FALSE(out.shift) << c.name;
  }
}

// The held flag carries between calls: space shifts on the first call that sees it and again only
// after a call without it. padShiftPressed shifts on every call it is set.
TEST(RaceInputTest, SpaceHeldShiftsOnceAndEachButtonPressShifts) {
  RaceInput space;
  space.space = true;
  bool held = false;
  EXPECT_TRUE(MapRaceInput(space, held, false).shift);
  EXPECT_FALSE(MapRaceInput(space, held, false).shift);
  EXPECT_FALSE(MapRaceInput(space, held, false).shift);
  EXPECT_FALSE(MapRaceInput(RaceInput(), held, false).shift);
  EXPECT_TRUE(MapRaceInput(space, held, false).shift);
  RaceInput button;
  button.padShiftPressed = true;
  EXPECT_TRUE(MapRaceInput(button, held, false).shift);
  EXPECT_TRUE(MapRaceInput(button, held, false).shift);
}

// From the cases, below top gear the driver accelerates (0x01) and shifts up above 4500 rpm, and
// in top gear it coasts above 4499. Side -1 adds 0x04 and side 1 adds 0x08. An automatic not yet
// in drive asks for a shift.
TEST(RaceInputTest, TheCruiseDriverShiftsAndLiftsByTheRpm) {
  struct Case {
    int gear, gearCount, rpm;
    bool automatic, drive;
    int side;
    uint16_t flags;
    bool shift;
  } cases[] = {
      {4, 4, 4600, false, false, 0, 0x00, false},  // top gear above 4499: coast
      {3, 4, 4500, false, false, 0, 0x01, false},
      {3, 4, 4501, false, false, 0, 0x01, true},
      {4, 4, 4499, false, false, -1, 0x05, false},
      {0, 1, 800, true, false, 1, 0x09, true},  // an automatic asks for drive until it is engaged
      {1, 1, 800, true, true, 0, 0x01, false},
  };
  for (const Case& c : cases) {
    const RaceControls out = CruiseControls(c.gear, c.gearCount, c.rpm, c.automatic, c.drive, c.side);
    EXPECT_EQ(out.flags, c.flags) << c.gear << " " << c.rpm;
    EXPECT_EQ(out.shift, c.shift) << c.gear << " " << c.rpm;
  }
}

// Ticks are the sound's length rounded up: 9766 samples at 11025 per second over 10 ticks a second
// is 8.86, giving 9. At rate 3579545 / 220 with 15 ticks a second, 4096 samples round up to 4.
TEST(RaceInputTest, SoundDurationsRoundUpToWholeTicks) {
  EXPECT_EQ(SoundDurationTicks(9766, 11025, 10), 9);
  EXPECT_EQ(SoundDurationTicks(11025, 11025, 10), 10);
  EXPECT_EQ(SoundDurationTicks(4096, 3579545 / 220, 15), 4);
}

class RacingUpdateTest : public RacingTest {};

// At raceSpeed 15 a tick is 1/15 s, so 0.25 s would be 3.75 ticks. Only one tick runs, and the
// rest is kept capped at a single tick, 1/15.
TEST_F(RacingUpdateTest, ASlowFrameRunsOneTickAndCarriesTheCappedRest) {
  Make(0);
  racing->SetInputProvider([] { return RaceInput(); });
  racing->GetRaceState().options.raceSpeed = 15;
  racing->Update(0.25f);
  EXPECT_EQ(racing->GetTickCount(), 1);
  EXPECT_NEAR(racing->GetTickAccumulator(), 1.0f / 15, 1e-5);
  // The carried tick runs on the next frame; a negative frame time adds nothing to it.
  racing->Update(-1.0f);
  EXPECT_EQ(racing->GetTickCount(), 2);
  EXPECT_NEAR(racing->GetTickAccumulator(), 0.0f, 1e-5);
  // With nothing carried, a further negative frame runs no tick.
  racing->Update(-1.0f);
  EXPECT_EQ(racing->GetTickCount(), 2);
}

// A RecordingSound records the engine calls; the first two frames are expected to log "muffler 0"
// then "start 0 0.8".
TEST_F(RacingUpdateTest, TheEngineLoopRunsUntilTheResult) {
  RecordingSound sound;
  assets.SetUpForTest(0, false, nullptr);
  SceneContext context;
  context.assets = &assets;
  racing = std::make_unique<Racing>(context, &sound);
  racing->SetInputProvider([] { return RaceInput(); });
  racing->Update(0.01f);
  racing->Update(0.01f);
  EXPECT_EQ(sound.engine, std::vector<std::string>({"muffler 0", "start 0 0.8"}));
  // The Busted end flag ends the race on the next Update with result 2, and the engine loop is
  // stopped.
  racing->GetRaceState().PlayerCar().endFlags = hmrace::EndFlag::Busted;
  racing->Update(0.01f);
  EXPECT_EQ(racing->GetRaceResult(), 2);
  EXPECT_EQ(sound.engine.back(), "stop 0");
  // The race stops the loop once more as it goes; the sound system must still be there.
  racing.reset();
  EXPECT_EQ(sound.engine.back(), "stop 0");
}

// ToggleFlyby refuses outside debug mode. Once on, five frames run no tick and give no result even
// with the race over, and leaving debug mode turns the fly-by off.
TEST_F(RacingUpdateTest, TheFlybyFreezesTheRace) {
  Make(0);
  racing->SetInputProvider([] { return RaceInput(); });
  EXPECT_FALSE(racing->ToggleFlyby()) << "only in debug mode";
  racing->SetDebugMode(true);
  ASSERT_TRUE(racing->ToggleFlyby());
  racing->GetRaceState().PlayerCar().endFlags = hmrace::EndFlag::Busted;
  for (int i = 0; i < 5; ++i) racing->Update(0.1f);
  EXPECT_EQ(racing->GetTickCount(), 0);
  EXPECT_EQ(racing->GetRaceResult(), 0);
  racing->SetDebugMode(false);
  EXPECT_FALSE(racing->IsFlybyActive());
}

}  // namespace

namespace {

TEST_F(RacingUpdateTest, SavedRoadViewsAreNumberedAndTheInspectorNamesThePlace) {
  Make(0);
  // Saves go to a fresh folder under $HOME, made current while saving, so the relative roadfly/
  // paths land there; the old working folder is restored before checking.
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "roadfly-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  racing->SetDebugMode(true);
  ASSERT_TRUE(racing->ToggleFlyby());
  racing->DrawRaceView();
  std::vector<std::string> saved;
  // Three saves at one place share a base name, and the second and third get _1 and _2 after it.
  for (int i = 0; i < 3; ++i) {
    std::string path;
    EXPECT_TRUE(racing->SaveRoadViewPng(&path));
    saved.push_back(path);
  }
  std::filesystem::current_path(before);
  const int segment = racing->GetFlybySegment();
  char first[64];
  // The base name holds the fly-by segment padded to three digits, the fly-by eighths and variant
  // 0.
  std::snprintf(first, sizeof first, "roadfly/road_seg%03d_acc%d_var0", segment, racing->GetFlybyEighths());
  EXPECT_EQ(saved, std::vector<std::string>({std::string(first) + ".png", std::string(first) + "_1.png",
                                             std::string(first) + "_2.png"}));
  EXPECT_TRUE(std::filesystem::exists(dir / saved[2]));

  // The first line must start with the fly-by segment. The third must show no flags and a
  // straight, as on the fixture's cleared planes.
  const std::vector<std::string> lines = racing->BuildRoadInspectorLines(-1);
  ASSERT_EQ(lines.size(), 7u) << "place, curve, flags and the four lines of key help";
  EXPECT_EQ(lines[0].rfind("FLYBY seg " + std::to_string(segment) + " +", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind("flags 0x0000 straight", 0), 0u) << lines[2];
}

}  // namespace
