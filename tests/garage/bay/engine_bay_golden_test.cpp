#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "career/racer_pool.h"
#include "core/core_test_env.h"
#include "core/random_engine.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "data/formats/art_source.h"
#include "garage/bay/engine_bay.h"
#include "garage/garage.h"
#include "support/golden.h"
#include "support/synthetic_game_data.h"

namespace {

// The synthetic first game started in process, its car parked in the garage and the hood popped:
// every bay picture shows its own number, so the picture tells which stands where, and every frame of
// an animated one its index.
class EngineBayGoldenTest : public CoreTest {
 protected:
  void TearDown() override {
    state_.Shutdown();
    SetArtSource(ART_AMIGA);
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  void Expect(const std::string& name) {
    garage_->RenderFrame();
    golden::ExpectMatchesGolden("garage/bay", "engine_bay_golden_test", name, ScreenRgba(), 320, 200);
  }

  State& state_ = GetState();
  Garage* garage_ = nullptr;
};

TEST_F(EngineBayGoldenTest, TheBayOverviewAndTuningView) {
  // The tuning view is taken 250 frames of 1/60 s on. At the car's tune level, 4, the engine's parts
  // step every 0.75 s: five steps put the eight-frame ones in their second row and the four-frame
  // ones round to frame 1. The DOS strobe steps every 0.055 s and has gone round its three many times.
  struct Case {
    bool dos;
    const char* overview;  // null: no golden of the overview
    const char* tuning;
  };
  for (const Case& c : {Case{false, "overview", "tuning"}, Case{true, nullptr, "dos_tuning"}}) {
    SCOPED_TRACE(c.tuning);
    state_.Shutdown();
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
    state_.Init(false, c.dos ? CachedSyntheticDosGameDir(0, false) : CachedSyntheticGameDir(0, false), true,
                0, c.dos);
    ASSERT_FALSE(state_.GetOwnedCars().empty());
    state_.SetCurrentCar(state_.GetOwnedCars()[0]);
    state_.SetScene(SCENE_GARAGE);
    garage_ = dynamic_cast<Garage*>(state_.GetSceneById(SCENE_GARAGE));
    ASSERT_NE(garage_, nullptr);
    for (int i = 0; i < 400; ++i) {
      gameNow += 29;
      garage_->UpdateFade();
      garage_->RenderFrame();
      if (i > 2 && garage_->GetFadeState() == FADE_SHOWN && !garage_->IsMoving()) break;
    }
    const SDL_Rect engine = garage_->GetZone("engine").GetRect();
    ASSERT_GT(engine.w, 0);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = engine.x + engine.w / 2;
    click.button.y = engine.y + engine.h / 2;
    garage_->HandleEvent(click);
    EngineBay* bay = garage_->GetEngineBay();
    ASSERT_NE(bay, nullptr);
    ASSERT_EQ(garage_->GetDialog(), bay->GetOverviewDialog());
    if (c.overview) Expect(c.overview);
    bay->GetOverviewDialog()->NotifyButton(EngineBay::BUTTON_TUNE);
    ASSERT_EQ(garage_->GetDialog(), bay->GetTuningDialog());
    for (int i = 0; i < 250; ++i) garage_->RenderFrame();
    Expect(c.tuning);
  }
}

}  // namespace
