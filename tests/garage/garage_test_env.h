#pragma once

// Garage tests: the core tests' renderer and clock (gameNow), an asset manager holding the synthetic car
// as the first game's (or set up as the second game's), a career with that car,. Scene switches are recorded
// instead of made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "career/car.h"
#include "career/career.h"
#include "core/core_test_env.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/garage.h"
#include "support/recording_sound.h"
#include "support/synthetic_car.h"
#include "support/test_scene_context.h"
#include "ui/ui_services.h"

class GarageTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetArtSource(ART_AMIGA);
    random_.seed(3);
  }
  void TearDown() override {
    garage_.reset();
    // Here rather than at the end of each test that installs them: a test that stops early must not
    // leave the widgets this test's assets, which go now, to the tests after it.
    SetUiServices({});
    assets_.reset();
    SetArtSource(ART_AMIGA);
    CoreTest::TearDown();
  }

  // Builds the garage for the game and picture set; with a car the player owns it and it is current.
  void Make(int game, ArtSource art, bool withCar = true) {
    SetArtSource(art);
    assets_ = std::make_unique<AssetManager>();
    synthcar::Install(*assets_);
    assets_->SetUpForTest(game, art != ART_AMIGA, audio_);
    audio_ = nullptr;
    career_.SetBankroll(500);
    if (withCar) {
      car_ = std::make_shared<Car>(synthcar::MakeModel());
      car_->SetFuelTenths(100);
      car_->SetAllCarburetors(Part());
      career_.AddOwnedCar(car_);
      career_.SetCurrentCar(car_);
    }
    SceneContext context =
        MakeTestSceneContext(assets_.get(), &gameNow, &random_, &sound_, art, &career_, 0, &switched_);
    context.startGrudgeNight = [this] { ++grudgeStarts_; };
    garage_ = std::make_unique<Garage>();
    garage_->Init(context, false);
    garage_->OnSceneEnter();
  }

  // Fade-in over and the car parked: frames of 1/35 s until nothing moves.
  void Settle() {
    for (int i = 0; i < 400; ++i) {
      gameNow += 29;
      garage_->UpdateFade();
      garage_->RenderFrame();
      if (garage_->GetFadeState() == FADE_SHOWN && !garage_->IsMoving() && i > 2) break;
    }
  }

  void Click(int x, int y) {
    gameNow += 500;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = static_cast<uint32_t>(gameNow);
    garage_->HandleEvent(e);
  }
  void ClickZone(const char* id) {
    const SDL_Rect r = garage_->GetZone(id).GetRect();
    Click(r.x + r.w / 2, r.y + r.h / 2);
  }
  // The one visible bubble's index, or -1 (none) or -2 (several).
  int VisibleBubble() const {
    int found = -1;
    for (int i = 0; i < Garage::kBubbleCount; ++i) {
      if (garage_->IsBubbleVisible(i)) found = found == -1 ? i : -2;
    }
    return found;
  }

  std::mt19937 random_;
  RecordingSound sound_;
  Career career_;
  std::shared_ptr<Car> car_;
  std::unique_ptr<AssetManager> assets_;
  // Handed to the next Make's asset manager, which owns it from then on.
  AudioManager* audio_ = nullptr;
  std::unique_ptr<Garage> garage_;
  std::vector<int> switched_;
  int grudgeStarts_ = 0;
};
