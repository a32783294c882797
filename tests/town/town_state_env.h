#pragma once

// The synthetic game started in process for the town scenes. A player reaches a town scene through
// the name entry, the newspaper and a cruise; these tests enter the scene they test at once with
// State::ForceScene (no cruise, no fuel), so each begins at the scene it is about and the scenes
// before it stay out of its way. The scripts in tests/scripts play the whole road.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "career/career.h"
#include "core/scene.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "game/game_state_fixture.h"

class TownStateTest : public GameStateTest {
 protected:
  // The scene's fade-in over: frames of 30 ms.
  void Settle(Scene* scene, int frames = 40) {
    for (int i = 0; i < frames; ++i) {
      gameNow += 30;
      state.Update(30);
      scene->Update(30);
      scene->RenderFrame();
    }
  }
  void Click(Scene* scene, int x, int y) {
    timestamp_ += 500;
    SDL_Event e = MouseButton(true, x, y, timestamp_);
    scene->HandleEvent(e);
    SDL_Event up = MouseButton(false, x, y, timestamp_ + 1);
    scene->HandleEvent(up);
  }
  void ClickZone(Scene* scene, const char* id) {
    const SDL_Rect r = scene->GetZone(id).GetRect();
    Click(scene, r.x + r.w / 2, r.y + r.h / 2);
  }
  void Key(Scene* scene, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    scene->HandleEvent(e);
    e.type = SDL_KEYUP;
    scene->HandleEvent(e);
  }

  uint32_t timestamp_ = 1000;
};

// A town scene on no game files at all: an asset manager set up for the game without pictures, a
// fresh career, the scene switches recorded.
class BareTownTest : public CoreTest {
 protected:
  SceneContext MakeContext(int game) {
    assets_ = std::make_unique<AssetManager>();
    assets_->SetUpForTest(game, false, nullptr);
    SceneContext context;
    context.assets = assets_.get();
    context.clock = [this] { return gameNow; };
    context.random = &random_;
    context.career = &career_;
    context.setScene = [this](int id) { scenes_.push_back(id); };
    return context;
  }

  std::unique_ptr<AssetManager> assets_;
  Career career_;
  std::mt19937 random_{5};
  std::vector<int> scenes_;
};
