#pragma once

// The driving scene on the synthetic game started in process: a software renderer as the program's,
// a game clock the test sets (gameNow), the frame time the test chooses, and the scene switches the
// scene asks for recorded instead of made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "career/car.h"
#include "career/racer_pool.h"
#include "core/core_test_env.h"
#include "core/game_cursor.h"
#include "core/random_engine.h"
#include "core/state.h"
#include "data/formats/art_source.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "support/synthetic_game_data.h"

class DrivingTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
  }
  void TearDown() override {
    driving.reset();
    GameCursor::SetGamepadMode(false);
    state.Shutdown();
    SetArtSource(ART_AMIGA);
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  // The game's career with a race of that type pending (or a cruise to destination 0..2), and the
  // scene entered. With `drives` the player drives the first car of every model that the career holds
  // before it starts for which it holds (the test fails when none does), else the first of them.
  void Start(int game, bool dos, RaceType type, int destination = -1, bool debug = false,
             const std::function<bool(const Car&)>& drives = nullptr) {
    state.Shutdown();
    state.Init(false, dos ? CachedSyntheticDosGameDir(game, false) : CachedSyntheticGameDir(game, false),
               true, game, dos);
    if (drives) {
      const auto& owned = state.GetCareer().GetOwnedCars();
      const auto car =
          std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c && drives(*c); });
      ASSERT_NE(car, owned.end()) << "the synthetic game has no such car";
      state.SetCurrentCar(*car);
    }
    state.GetCareer().SetPendingRace(type, 50, false);
    SceneContext context = state.MakeSceneContext();
    context.clock = [this] { return gameNow; };
    context.setScene = [this](int id) { scenes.push_back(id); };
    destination_ = destination;
    DrivingServices services;
    services.takePendingDestination = [this](int* out) {
      if (destination_ < 0) return false;
      *out = destination_;
      destination_ = -1;
      return true;
    };
    services.forceScene = [this](int id) { forced.push_back(id); };
    services.frameDelta = [this] { return frameMs; };
    services.grudgeNight = [] { return nullptr; };
    driving = std::make_unique<Driving>();
    driving->SetServices(services);
    driving->Init(context, debug);
    racing = driving->GetRacing();
    racing->FixRaceSeed(5);
    racing->SetInputProvider([this] { return input; });
    driving->OnSceneEnter();
  }

  // One frame of ms on the game clock: the fade, then the scene's frame into its target.
  void Frame(uint64_t ms) {
    frameMs = ms;
    gameNow += ms;
    driving->UpdateFade();
    driving->RenderFrame();
  }
  // Frames of 35 ms until the fades have run out.
  void RunFades() {
    for (int i = 0; i < 40; ++i) Frame(35);
  }
  int Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return driving->HandleEvent(e);
  }

  State& state = GetState();
  std::unique_ptr<Driving> driving;
  Racing* racing = nullptr;
  RaceInput input;
  uint64_t frameMs = 0;
  std::vector<int> scenes;
  std::vector<int> forced;

 private:
  int destination_ = -1;
};
