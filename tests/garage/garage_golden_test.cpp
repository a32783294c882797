#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "career/racer_pool.h"
#include "core/core_test_env.h"
#include "core/random_engine.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "garage/garage.h"
#include "support/golden.h"
#include "support/synthetic_game_data.h"

namespace {

// The synthetic game started in process: the garage as the State makes it, with the career's car.
class GarageGoldenTest : public CoreTest {
 protected:
  void TearDown() override {
    state_.Shutdown();
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  State& state_ = GetState();
};

TEST_F(GarageGoldenTest, TheParkedCarUnderItsSignInEachGame) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    state_.Shutdown();
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
    state_.Init(false, CachedSyntheticGameDir(game, false), true, game, false);
    ASSERT_FALSE(state_.GetOwnedCars().empty());
    state_.SetCurrentCar(state_.GetOwnedCars()[0]);
    state_.SetScene(SCENE_GARAGE);
    auto* garage = dynamic_cast<Garage*>(state_.GetSceneById(SCENE_GARAGE));
    ASSERT_NE(garage, nullptr);
    for (int i = 0; i < 400; ++i) {
      gameNow += 29;
      garage->UpdateFade();
      garage->RenderFrame();
      if (i > 2 && garage->GetFadeState() == FADE_SHOWN && !garage->IsMoving()) break;
    }
    ASSERT_FALSE(garage->IsMoving());
    ASSERT_TRUE(garage->CanStartAction());
    garage->RenderFrame();
    SDL_RenderFlush(gRenderer);
    const auto* pixels = static_cast<const unsigned char*>(screen_->pixels);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 200; ++y)
      rgba.insert(rgba.end(), pixels + y * screen_->pitch, pixels + y * screen_->pitch + 320 * 4);
    golden::ExpectMatchesGolden("garage", "garage_golden_test", game == 0 ? "first_game" : "second_game",
                                rgba, 320, 200);
  }
}

}  // namespace
