// The whole program in this process on synthetic game data, driven through its own main loop by
// pushed mouse and key events. Each run enters its town scene with State::ForceScene from the frame
// hook, a start only tests use: the way there through the name entry and the garage is the career
// scripts' to play, and each run here starts from the money and car it needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/car.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "gfx/sdl_globals.h"
#include "main/in_process_run.h"
#include "support/synthetic_game_data.h"
#include "town/gas_station.h"
#include "town/newspaper.h"

namespace {

int RunGame(const char* gameOption, const std::function<void(int frame)>& hook) {
  return RunInProcess({"quernwick", gameOption}, hook);
}

// A press and release of the left button at a point of the 320x200 picture.
void PushClick(int x, int y) {
  int wx = x;
  int wy = y;
  if (gRenderer)
    SDL_RenderLogicalToWindow(gRenderer, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &wx,
                              &wy);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = wx;
    e.button.y = wy;
    e.button.windowID = gWindow ? SDL_GetWindowID(gWindow) : 0;
    SDL_PushEvent(&e);
  }
}

void PushZoneClick(Scene* scene, const char* id) {
  const SDL_Rect r = scene->GetZone(id).GetRect();
  PushClick(r.x + r.w / 2, r.y + r.h / 2);
}

void PushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

void CloseWindow() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// Both synthetic games in one folder, configured as the game folder (a folder an earlier test
// configured would come before the environment's).
class TownRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "town-run-games";
    if (!std::filesystem::exists(dir)) {
      WriteSyntheticGame(dir, 0, false);
      WriteSyntheticGame(dir, 1, false);
    }
    setenv("HOLLOWMERE_DATA", dir.c_str(), 1);
    AssetManager::SaveGamePath(dir);
  }
  void TearDown() override { unsetenv("HOLLOWMERE_DATA"); }
};

// Steps a run one at a time: each step waits until its condition holds, then acts; a step that
// never comes ends the run at the frame limit.
struct Script {
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> steps;
  size_t next = 0;
  uint32_t lastActMs = 0;

  void Frame(int frame) {
    if (frame > 3000 || next >= steps.size()) {
      CloseWindow();
      return;
    }
    // A pause between steps, so that two clicks never fall within one double-click gap.
    const uint32_t now = SDL_GetTicks();
    if ((lastActMs != 0 && now - lastActMs < 400) || !steps[next].ready()) return;
    steps[next].act();
    lastActMs = now;
    ++next;
  }
};

bool SceneShown(int id) {
  State& state = GetState();
  Scene* scene = state.GetCurrentScene();
  return state.GetSceneId() == id && scene && scene->GetFadeState() == FADE_SHOWN;
}

TEST_F(TownRunTest, TheNewspaperShowsItsAdsAndACarIsBought) {
  State& state = GetState();
  size_t ownedBefore = 0;
  size_t carAds = 0;
  std::shared_ptr<Car> wanted;
  Script s;
  s.steps = {
      {[&] { return state.GetCurrentScene() != nullptr; },
       [&] {
         state.SetBankroll(100000);
         ownedBefore = state.GetOwnedCars().size();
         state.ForceScene(SCENE_NEWSPAPER);
       }},
      {[&] { return SceneShown(SCENE_NEWSPAPER); },
       [&] {
         carAds = state.GetNewspaper()->GetCarAdCount();
         PushZoneClick(state.GetNewspaper(), "used_cars");
       }},
      {[&] { return state.GetNewspaper()->GetPage() > state.GetNewspaper()->GetPartPages(); },
       [&] {
         Newspaper* paper = state.GetNewspaper();
         for (const AdPosition& p : paper->GetAdsLayout().positions) {
           if (!p.isCar) continue;
           wanted = state.GetClassifiedCars()[p.index];
           PushClick(160, (p.top + p.bottom) / 2 - paper->GetViewTop());
           break;
         }
       }},
      {[&] { return state.GetNewspaper()->GetDialog() && state.GetNewspaper()->GetDialog()->IsShown(); },
       [&] { PushKey(SDLK_RETURN); }},
  };
  const int code = RunGame("--hm1", [&](int frame) { s.Frame(frame); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s.next, s.steps.size()) << "stopped before step " << s.next;
  EXPECT_GT(carAds, 0u);
  ASSERT_NE(wanted, nullptr);
  EXPECT_EQ(state.GetOwnedCars().size(), ownedBefore + 1);
  EXPECT_EQ(state.GetCurrentCar(), wanted.get());
  state.Shutdown();
}

TEST_F(TownRunTest, TheGasStationFillsTheTank) {
  State& state = GetState();
  std::shared_ptr<Car> car;
  Script s;
  const auto station = [&state] { return static_cast<GasStation*>(state.GetSceneById(SCENE_GAS_STATION)); };
  s.steps = {
      {[&] { return state.GetCurrentScene() != nullptr && state.GetCurrentCar() != nullptr; },
       [&] {
         car = state.GetCurrentCarRef();
         car->SetFuelTenths(165);
         state.SetBankroll(10);
         state.ForceScene(SCENE_GAS_STATION);
       }},
      {[&] {
         return SceneShown(SCENE_GAS_STATION) && !station()->IsArrivalPending() && !station()->IsMoving();
       },
       [&] { PushZoneClick(station(), "pump_regular"); }},
      {[&] { return station()->GetFillState() == GasStation::FILL_PUMP_CHOSEN; },
       [&] { PushZoneClick(station(), "gas_cap"); }},
      {[&] { return state.GetSceneId() != SCENE_GAS_STATION; }, [] {}},
  };
  const int code = RunGame("--hm2", [&](int frame) { s.Frame(frame); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s.next, s.steps.size()) << "stopped before step " << s.next;
  ASSERT_NE(car, nullptr);
  // One dollar of regular: 165 + 30; cut to 170 on the way out, less the drive's 2 tenths.
  EXPECT_EQ(car->GetFuelTenths(), 168);
  EXPECT_EQ(state.GetBankroll(), 9);
  state.Shutdown();
}

}  // namespace
