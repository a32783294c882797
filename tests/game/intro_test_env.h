#pragma once

// The intro and ending tests: the core tests' renderer and clock (gameNow), an asset manager holding a
// game's synthetic intro library (and the second game's palettes and ending data), a recording sound
// and a context whose scene switches are recorded instead of made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/core_test_env.h"
#include "core/scene_context.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "support/pure/intro_data_writer.h"
#include "support/recording_sound.h"
#include "support/test_scene_context.h"

class IntroSceneTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    priority_ = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
    random_.seed(5);
  }
  void TearDown() override {
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, priority_);
    assets_.reset();
    CoreTest::TearDown();
  }

  // The game's synthetic data as the scenes read it; the second game gets nine palettes.
  AssetManager& Assets(int game) {
    assets_ = std::make_unique<AssetManager>();
    assets_->SetUpForTest(game, false, nullptr);
    assets_->GetCurrentLibStart() = MakeSyntheticIntroLibrary(game);
    if (game == 1) {
      assets_->GetCurrentEndingData() = BuildHm2End(SyntheticHm2End());
      std::vector<std::vector<uint16_t>>& palettes = assets_->GetCurrentExePalettes();
      palettes.assign(9, std::vector<uint16_t>(32, 0));
      for (size_t t = 0; t < palettes.size(); ++t)
        for (size_t i = 0; i < 32; ++i)
          palettes[t][i] = static_cast<uint16_t>((i * 0x111 + t * 0x123) & 0xFFF);
    }
    return *assets_;
  }

  SceneContext Context(int sceneId) {
    return MakeTestSceneContext(assets_.get(), &gameNow, &random_, &sound_, ART_AMIGA, nullptr, sceneId,
                                &switched_);
  }

  static SDL_Event Key(uint32_t type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Press(uint32_t type) {
    SDL_Event e{};
    e.type = type;
    return e;
  }

  std::unique_ptr<AssetManager> assets_;
  std::mt19937 random_;
  RecordingSound sound_;
  std::vector<int> switched_;

 private:
  SDL_LogPriority priority_ = SDL_LOG_PRIORITY_WARN;
};
