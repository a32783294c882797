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
#include "data/formats/art_source.h"
#include "garage/garage.h"
#include "support/golden.h"
#include "support/synthetic_game_data.h"

namespace {

// The synthetic game started in process: the garage as the State makes it, with the career's car.
class GarageGoldenTest : public CoreTest {
 protected:
  void TearDown() override {
    state_.Shutdown();
    SetArtSource(ART_AMIGA);
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  State& state_ = GetState();
};

// Each version's garage as the car stands parked, and again with the jack pumping under it for new
// tires: 0.15 s into the first stroke, whose first 0.36 s play the jack's three frames, it shows frame 1;
// with DOS pictures, whose jack is three pictures of its own, also 0.27 s in, at frame 2. The second
// game's DOS garage shows its paint can in the car's paint.
TEST_F(GarageGoldenTest, TheParkedCarUnderItsSignInEachVersionAndTheJackUnderIt) {
  struct Version {
    int game;
    bool dos;
    const char* name;
  };
  for (const Version& v : {Version{0, false, "first_game"}, Version{1, false, "second_game"},
                           Version{0, true, "first_game_dos"}, Version{1, true, "second_game_dos"}}) {
    SCOPED_TRACE(v.name);
    const int game = v.game;
    state_.Shutdown();
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
    state_.Init(false, v.dos ? CachedSyntheticDosGameDir(game, false) : CachedSyntheticGameDir(game, false),
                true, game, v.dos);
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
    const std::string name = v.name;
    const auto expect = [&](const std::string& golden) {
      garage->RenderFrame();
      golden::ExpectMatchesGolden("garage", "garage_golden_test", golden, ScreenRgba(), 320, 200);
    };
    expect(name);
    garage->StartTireChange(state_.GetOwnedCars()[0]->GetTires());
    gameNow += 500;  // the jack slides under the car
    garage->RenderFrame();
    ASSERT_EQ(garage->GetTireChangePhase(), 2);
    gameNow += 150;
    expect(name + "_jack");
    if (!v.dos) continue;
    gameNow += 120;
    expect(name + "_jack_frame_2");
  }
}

}  // namespace
