/*
 * Checks the settings dialog from MakeSettingsDialog: its eight rows from SettingRows, the flag
 * that GetSetting(row) returns by reference, and how row clicks, keys and the three buttons change
 * flags, saved config values, log lines and the close callback. SetUp puts a test AssetManager and
 * a counting rerate callback into the UI services, and clears the two hmrace switches. TearDown
 * clears the same switches again, because they are global and would otherwise leak into later
 * tests.
 */
#include "ui/settings_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "race/sim/race_options.h"
#include "support/golden.h"
#include "support/log_capture.h"
#include "support/ui_fixture.h"

namespace {

using gfxtest::Rgb;
using uitest::Key;
using uitest::Mouse;

class SettingsDialogTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    assets_.SetUpForTest(0, false, nullptr);
    // The current services are copied and only assets and the rerate callback are replaced, so the
    // other services stay as they were.
    UiServices services = GetUiServices();
    services.assets = &assets_;
    services.rerateOwnedCars = [this] { ++rerated_; };
    SetUiServices(services);
    hmrace::SetUncapTopSpeed(false);
    hmrace::SetHm2FixBugs(false);
  }
  void TearDown() override {
    // The dialog is released first, then the checkbox art is freed, then the base fixture tears
    // down.
    dialog_.reset();
    FreeSettingsCheckboxArt();
    hmrace::SetUncapTopSpeed(false);
    hmrace::SetHm2FixBugs(false);
    uitest::UiTest::TearDown();
  }

  void Open() {
    // Each close runs the callback, so closed_ counts how many times the dialog has closed.
    dialog_ = MakeSettingsDialog(font_, [this] { ++closed_; });
    dialog_->Show();
  }
  // A click on row r of the list.
  void ClickRow(int r) {
    // The click lands 10 pixels right of and 5 below the row's top-left corner, as a press
    // followed by a release.
    const SDL_Rect at = dialog_->GetItemRect(r);
    dialog_->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, at.x + 10, at.y + 5));
    dialog_->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, at.x + 10, at.y + 5));
  }
  // 0 "Defaults", 1 "Save", 2 "Forget it".
  void ClickButton(int id) {
    for (Button* b : dialog_->GetButtons()) {
      if (b->GetId() == id) {
        b->Click();
        return;
      }
    }
    // An id that no button has fails the test and reports that id.
    ADD_FAILURE() << id;
  }
  void SetAllToDefaults() {
    // Writes the flags directly, so no apply step, log line or rerate runs.
    for (int row = 0; row < 8; ++row) GetSetting(row) = SettingRows()[row].defaultValue;
  }
  static std::string Config(const char* key) { return AssetManager::GetConfigValue(key); }

  AssetManager assets_;
  std::unique_ptr<ListDialog, DialogDeleter> dialog_;
  int rerated_ = 0;
  int closed_ = 0;
};

TEST_F(SettingsDialogTest, RowsReachTheGameSettings) {
  const std::vector<SettingRow>& rows = SettingRows();
  ASSERT_EQ(rows.size(), 8u);
  // The order of these flags matches rows 0 to 7.
  bool* flags[8] = {&assets_.hill_occlusion,  &assets_.extra_animations, &assets_.better_clickboxes,
                    &assets_.analog_steering, &assets_.SkipIntro(),      &assets_.uncap_top_speed,
                    &assets_.hm2_fix_bugs,    &assets_.smooth_racing};
  const bool defaults[8] = {true, true, false, false, false, false, false, true};
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(&GetSetting(row), flags[row]) << row;
    EXPECT_EQ(rows[row].defaultValue, defaults[row]) << row;
  }
  EXPECT_STREQ(rows[5].label, "Uncap top speed to 130mph (Amiga original 122mph)");
  // The program itself starts with every option off.
  for (int row = 0; row < 8; ++row) EXPECT_FALSE(GetSetting(row)) << row;
  // Index 8, one past the rows, is read too and is also expected to be false.
  EXPECT_FALSE(GetSetting(8));
}

TEST_F(SettingsDialogTest, AClickFlipsAppliesSavesAndLogs) {
  Open();
  LogCapture log;
  // Row 4 is skip intro: one click sets the flag, saves "1" and logs the change once.
  ClickRow(4);
  EXPECT_TRUE(assets_.SkipIntro());
  EXPECT_EQ(Config("skip_intro"), "1");
  EXPECT_EQ(log.Count("Settings: Skip intro on"), 1);
  ClickRow(5);
  EXPECT_TRUE(hmrace::GetUncapTopSpeed());
  EXPECT_EQ(Config("uncap_top_speed"), "1");
  // Row 6 twice: the cars are rated again each time and the flag is back where it was.
  ClickRow(6);
  ClickRow(6);
  EXPECT_EQ(rerated_, 2);
  EXPECT_FALSE(assets_.hm2_fix_bugs);
  EXPECT_FALSE(hmrace::GetHm2FixBugs());
  EXPECT_EQ(log.Count("Settings: Fix Hollowmere 2 Amiga bugs (inert parts, tuning) off"), 1);
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ(closed_, 0);
  // Up and Down move the selection without flipping anything.
  dialog_->HandleEvent(Key(SDLK_DOWN));
  EXPECT_TRUE(assets_.SkipIntro());
}

TEST_F(SettingsDialogTest, ForgetItPutsBackTheOpeningValues) {
  SetAllToDefaults();
  Open();
  // Nothing changed: no apply runs, but the file is written and the page closes.
  ClickButton(2);
  EXPECT_EQ(rerated_, 0);
  EXPECT_EQ(closed_, 1);
  // hill_occlusion's default is on, so the saved file holds "1" for it.
  EXPECT_EQ(Config("hill_occlusion"), "1");

  Open();
  // Row 6 reruns the rating, which brings rerated_ to 1, and row 2 turns better_clickboxes on.
  ClickRow(6);
  ClickRow(2);
  EXPECT_EQ(rerated_, 1);
  dialog_->HandleEvent(Key(SDLK_ESCAPE));  // Escape is "Forget it"
  // Escape restores both opening values; putting row 6 back rates the cars again, which makes the
  // count 2.
  EXPECT_FALSE(assets_.hm2_fix_bugs);
  EXPECT_FALSE(assets_.better_clickboxes);
  EXPECT_EQ(rerated_, 2);
  EXPECT_EQ(closed_, 2);
  EXPECT_EQ(Config("hm2_fix_bugs"), "0");
}

TEST_F(SettingsDialogTest, DefaultsRestoreAndApplyEveryRowAndSaveCloses) {
  Open();
  ClickRow(5);
  ClickRow(3);
  ASSERT_TRUE(hmrace::GetUncapTopSpeed());
  LogCapture log;
  ClickButton(0);
  // Every row is back at its default, whatever clicks came before.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(GetSetting(row), SettingRows()[row].defaultValue) << row;
  EXPECT_FALSE(hmrace::GetUncapTopSpeed());
  EXPECT_EQ(rerated_, 1);  // row 6 set again, already at its default
  EXPECT_EQ(log.Count("Settings: restored defaults"), 1);
  EXPECT_EQ(Config("smooth_racing"), "1");
  EXPECT_EQ(closed_, 0);
  dialog_->HandleEvent(Key(SDLK_RETURN));  // Enter is "Save"
  EXPECT_EQ(closed_, 1);
  // Saving keeps the restored values; row 0's default is on.
  EXPECT_TRUE(GetSetting(0));
}

TEST_F(SettingsDialogTest, TicksFollowTheOptions) {
  SDL_Surface* unchecked = EnsureSettingsCheckboxArt();
  ASSERT_NE(unchecked, nullptr);
  // With hill_occlusion off, row 0 shows the unticked art that EnsureSettingsCheckboxArt returned.
  EXPECT_EQ(CheckboxArtFor(0), unchecked);
  assets_.hill_occlusion = true;
  SDL_Surface* checked = CheckboxArtFor(0);
  ASSERT_NE(checked, nullptr);
  EXPECT_NE(checked, unchecked);
  EXPECT_EQ(checked->w, 14);
  FreeSettingsCheckboxArt();
  // Once the art is freed, no row has a picture.
  EXPECT_EQ(CheckboxArtFor(0), nullptr);
}

TEST_F(SettingsDialogTest, RendersAsTheGoldenPicture) {
  SetAllToDefaults();
  Open();
  dialog_->Draw();
  dialog_->Draw();
  const gfxtest::Image frame = ReadBack();
  // A ticked row and an empty one: the tick's white against the unticked frame's black.
  EXPECT_EQ(frame.At(6 + 289 - 2 - 14 + 3, 20 + 5), Rgb(255, 255, 255));
  EXPECT_EQ(frame.At(6 + 289 - 2 - 14 + 1, 20 + 2 * 18 + 1), Rgb(0, 0, 0));
  golden::ExpectMatchesGolden("ui", "settings_dialog", "defaults", frame.rgba, frame.width, frame.height);

  SetDosArt(true, false);
  // The DOS version is built with no close callback.
  dialog_ = MakeSettingsDialog(font_, nullptr);
  dialog_->Show();
  dialog_->Draw();
  dialog_->Draw();
  const gfxtest::Image dos = ReadBack();
  golden::ExpectMatchesGolden("ui", "settings_dialog", "dos", dos.rgba, dos.width, dos.height);
}

}  // namespace
