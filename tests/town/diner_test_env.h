#pragma once

// Diner and challenge tests: the core tests' renderer and clock (gameNow), an asset manager holding
// the synthetic car as the first game's (or set up as the second game's), a career whose current car
// is that car, and opponents driving that model. Scene switches are recorded instead of made; the
// challenge tables are set by the test and emptied afterwards.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/career.h"
#include "career/challenge_tables.h"
#include "career/opponent_roster.h"
#include "core/core_test_env.h"
#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/formats/game_text.h"
#include "support/challenge_acceptance.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/recording_sound.h"
#include "support/synthetic_car.h"
#include "support/test_scene_context.h"
#include "ui/dialog.h"

class TownTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetArtSource(ART_AMIGA);
    random_.seed(3);
    // Every message says its own id ("m64").
    AmigaExeBuilder b(0);
    for (int id = 1; id <= 95; ++id) b.SetMessage(id, {"m" + std::to_string(id)});
    GameText::Load(b.Build(), false);
    SetAcceptance(0);
  }
  void TearDown() override {
    SetAcceptance(0);
    GameText::Load({}, false);
    assets_.reset();
    SetArtSource(ART_AMIGA);
    CoreTest::TearDown();
  }

  // Every value of the three challenge tables: 100 makes every bet welcome; with 0 only a roll of 0
  // is taken.
  static void SetAcceptance(uint16_t value) { SetChallengeAcceptance(value); }

  // The asset manager and the context for the game and pictures (the DOS version with DOS pictures);
  // with a car the player owns the synthetic car with fuel tenths of gas.
  SceneContext MakeContext(int game, ArtSource art, int fuel = 100, bool withCar = true) {
    SetArtSource(art);
    assets_ = std::make_unique<AssetManager>();
    synthcar::Install(*assets_);
    assets_->SetUpForTest(game, art != ART_AMIGA, nullptr);
    career_.SetGame(game);
    career_.SetBankroll(500);
    if (withCar) {
      car_ = std::make_shared<Car>(synthcar::MakeModel());
      car_->SetFuelTenths(fuel);
      career_.AddOwnedCar(car_);
      career_.SetCurrentCar(car_);
    }
    return MakeTestSceneContext(assets_.get(), &gameNow, &random_, &sound_, art, &career_, 1, &switched_);
  }

  // A roster-less opponent driving the synthetic model.
  static std::shared_ptr<Opponent> MakeOpponent(const std::string& name) {
    auto o = std::make_shared<Opponent>();
    o->profile.name = name;
    o->car = std::make_shared<Car>(synthcar::MakeModel());
    return o;
  }

  // A left click (press and release) in the middle of the rect, through the handler.
  template <typename Handler>
  void ClickAt(Handler&& handle, const SDL_Rect& r) {
    gameNow += 300;
    const int x = r.x + r.w / 2;
    const int y = r.y + r.h / 2;
    SDL_Event down = MouseButton(true, x, y, static_cast<uint32_t>(gameNow));
    handle(down);
    SDL_Event up = MouseButton(false, x, y, static_cast<uint32_t>(gameNow + 20));
    handle(up);
  }

  static std::vector<std::string> Labels(const Dialog* d) {
    std::vector<std::string> labels;
    if (d) {
      for (const Button* b : d->GetButtons()) labels.push_back(b->GetLabel());
    }
    return labels;
  }

  std::mt19937 random_;
  RecordingSound sound_;
  Career career_;
  std::shared_ptr<Car> car_;
  std::unique_ptr<AssetManager> assets_;
  std::vector<int> switched_;
};
