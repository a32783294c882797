/*
 * Checks that settings in the config file survive a start-up and SaveSettings unchanged, a key the
 * program does not know included. The file is written before State::Init loads it, and SkipIntro
 * returning true shows it was read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/state.h"
#include "core_test_env.h"
#include "data/asset_manager.h"
#include "support/synthetic_game_data.h"

namespace {

using StateSettingsTest = CoreTest;

TEST_F(StateSettingsTest, SettingsOfTheFileSurviveTheSaveAtExit) {
  const std::filesystem::path file = AssetManager::GetConfigFilePath();
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "hill_occlusion=1\nskip_intro=1\nrace_speed=9\nunknown=kept\n";
  State& state = GetState();
  state.Init(false, CachedSyntheticGameDir(0, false), true, 0, false);
  EXPECT_TRUE(state.GetAssetManager().SkipIntro());
  state.GetAssetManager().SaveSettings();
  const auto config = AssetManager::ReadConfigFile();
  EXPECT_EQ(config.at("hill_occlusion"), "1");
  EXPECT_EQ(config.at("skip_intro"), "1");
  EXPECT_EQ(config.at("race_speed"), "9");
  EXPECT_EQ(config.at("unknown"), "kept");
  state.Shutdown();
}

}  // namespace
