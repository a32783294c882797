/*
 * Checks how window settings are read from and written to the config file: keys and values must
 * match exactly, scale, fullscreen and aspect come from the file, and a save writes the key set of
 * the running game, version and sound setup. The fixture hands ConfigFileTest the window reset
 * hook before the base SetUp runs, so window state is cleared along with the config file.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/window.h"
#include "data/asset_manager.h"
#include "support/config_fixture.h"

namespace {

using configtest::Keys;
using configtest::WriteText;

class WindowConfigTest : public configtest::ConfigFileTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp so the hook is in place whenever the base fixture calls it.
    reset_ = &ResetWindowSettingsForTest;
    configtest::ConfigFileTest::SetUp();
  }
};

TEST_F(WindowConfigTest, OnlyExactKeysAndValuesCount) {
  WriteText(file_, "window_scale =3\nfullscreen=1 \n");
  EXPECT_EQ(GetConfiguredWindowScale(), 0);  // the key with a blank is another key
  EXPECT_FALSE(GetConfiguredFullscreen());   // only the exact text "1" counts
}

TEST_F(WindowConfigTest, WindowSettingsComeFromTheFile) {
  WriteText(file_, "window_scale=3\nfullscreen=1\naspect_ratio_4_3_dos=1\n");
  EXPECT_EQ(GetConfiguredWindowScale(), 3);
  EXPECT_TRUE(GetConfiguredFullscreen());
  // The flag picks which aspect key is read. With true, the file's aspect_ratio_4_3_dos=1 applies;
  // with false, the key read is one absent from the file, so IsAspect43 turns false.
  LoadAspectSetting(true);
  EXPECT_TRUE(IsAspect43());
  LoadAspectSetting(false);
  EXPECT_FALSE(IsAspect43());
}

TEST_F(WindowConfigTest, SaveWritesTheKeysOfTheRunningVersion) {
  // What the file holds after the setup screen, one window change and a save in the first game's
  // Amiga version with sound.
  AssetManager::SaveGamePath("/games/hm");
  SaveWindowSettings();
  AssetManager assets;
  // Game 0, non-DOS, with an AudioManager, so the sound keys and the first game's source keys are
  // saved.
  assets.SetUpForTest(0, false, new AudioManager());
  assets.LoadSettings();
  assets.SaveSettings();
  const std::vector<std::string> expected = {"analog_steering",
                                             "aspect_ratio_4_3_amiga",
                                             "better_clickboxes",
                                             "car_set_hm2amiga",
                                             "car_set_hmse",
                                             "debug_show_zone_overlays",
                                             "extra_animations",
                                             "fullscreen",
                                             "game_path",
                                             "hill_occlusion",
                                             "hm1_amiga.engine_source",
                                             "hm1_amiga.music_source",
                                             "hm1_amiga.sfx_source",
                                             "hm2_fix_bugs",
                                             "music_muted",
                                             "music_volume",
                                             "race_speed",
                                             "sfx_volume",
                                             "skip_intro",
                                             "smooth_racing",
                                             "uncap_top_speed",
                                             "window_scale"};
  EXPECT_EQ(Keys(AssetManager::ReadConfigFile()), expected);
  EXPECT_EQ(AssetManager::GetConfigValue("hm1_amiga.music_source"), "none");
  EXPECT_EQ(AssetManager::GetConfigValue("hm1_amiga.engine_source"), "amiga");

  // The second game keeps the first game's sets and its own sources; no sound, no sound keys.
  std::filesystem::remove(file_);
  AssetManager second;
  // Game 1 in its DOS form with no audio manager: no volume or source keys are expected.
  second.SetUpForTest(1, true, nullptr);
  second.SaveSettings();
  const std::map<std::string, std::string> config = AssetManager::ReadConfigFile();
  EXPECT_EQ(config.count("car_set_amiga"), 1u);
  EXPECT_EQ(config.count("car_set_hmse"), 1u);
  EXPECT_EQ(config.count("car_set_hm2amiga"), 0u);
  EXPECT_EQ(config.count("sfx_volume"), 0u);
  EXPECT_EQ(config.count("hm2_dos.music_source"), 0u);
}

}  // namespace
