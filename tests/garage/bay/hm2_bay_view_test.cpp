/*
 * Checks what the rebuilt second-game bay draws and which click zones it keeps, on a full
 * in-process State started from synthetic game data rather than the garage fixture. Open seeds the
 * racer pool and the random engine before Init, equips the first owned car and opens the bay in
 * the garage scene. Rebuilt forces an immediate rebuild and returns the new dialog, and Drawn asks
 * whether a named drawable carries a picture. TearDown shuts the state down and restores the
 * default art source and an unseeded racer pool.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "career/car.h"
#include "career/part.h"
#include "career/part_compatibility.h"
#include "career/racer_pool.h"
#include "core/core_test_env.h"
#include "core/random_engine.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "data/formats/art_source.h"
#include "garage/garage.h"
#include "gfx/bitmap.h"
#include "support/synthetic_game_data.h"

namespace {

// The synthetic second game started in process, its first car with a single two-barrel manifold and
// carburettor, and the bay open in the garage.
class Hm2BayViewTest : public CoreTest {
 protected:
  // The art source and the racer seed are process-wide, so both are put back before the base
  // teardown runs.
  void TearDown() override {
    state_.Shutdown();
    SetArtSource(ART_AMIGA);
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  void Open(bool dos) {
    // Fixed seeds make the synthetic game, and with it the first car, the same on every run.
    RacerPool::SetSeedForTest(5);
    ReseedRandomEngineForTest(55);
    state_.Init(false, dos ? CachedSyntheticDosGameDir(1, false) : CachedSyntheticGameDir(1, false), true, 1,
                dos);
    ASSERT_FALSE(state_.GetOwnedCars().empty());
    car_ = state_.GetOwnedCars()[0];
    car_->SetManifold(MakeManifoldPart(MANIFOLD_2BARREL, 4));
    car_->SetAllCarburetors(MakeCarburetorPart(CARBURETOR_2BARREL));
    state_.SetCurrentCar(car_);
    state_.SetScene(SCENE_GARAGE);
    garage_ = dynamic_cast<Garage*>(state_.GetSceneById(SCENE_GARAGE));
    ASSERT_NE(garage_, nullptr);
    garage_->Hm2BayOpen();
  }
  void Screw(int screw, int times) {
    for (int i = 0; i < times; ++i) garage_->OnHm2BayZoneClicked("screw_" + std::to_string(screw));
  }
  // Rebuilds at once instead of waiting for a frame, and returns the new dialog, because the old
  // pointer is replaced.
  Dialog* Rebuilt() {
    garage_->Hm2BayRebuild();
    return garage_->GetHm2BayDialog();
  }
  bool Drawn(const char* name) {
    DialogDrawable* d = garage_->GetHm2BayDialog()->GetDrawable(name);
    return d && d->drawable;
  }

  State& state_ = GetState();
  Garage* garage_ = nullptr;
  std::shared_ptr<Car> car_;
};

TEST_F(Hm2BayViewTest, AmigaRemovedManifoldLeavesItsPartZoneAndNoScrews) {
  Open(false);
  Dialog* bay = garage_->GetHm2BayDialog();
  ASSERT_NE(bay, nullptr);
  EXPECT_TRUE(Drawn("manifold"));
  EXPECT_TRUE(Drawn("carb_0"));
  EXPECT_TRUE(Drawn("screw_6"));
  EXPECT_EQ(bay->GetZone("part_1"), nullptr);
  // A screw out while its part is coming off is not drawn, but its zone stays.
  Screw(6, 2);
  // Screw 6 is out but screw 7 is still in, so the carburettor is coming off rather than removed.
  Rebuilt();
  EXPECT_FALSE(Drawn("screw_6"));
  EXPECT_NE(garage_->GetHm2BayDialog()->GetZone("screw_6"), nullptr);
  Screw(7, 2);
  for (int s = 0; s < 4; ++s) Screw(s, 2);
  bay = Rebuilt();
  EXPECT_FALSE(Drawn("manifold"));
  EXPECT_EQ(bay->GetZone("screw_0"), nullptr);
  Zone* part = bay->GetZone("part_1");
  ASSERT_NE(part, nullptr);
  const SDL_Rect r = part->GetRect();
  EXPECT_EQ(r.x, 124);
  // The expected top edge depends on the car's engine type: 75 when it is a multiple of 3,
  // otherwise 65.
  EXPECT_EQ(r.y, car_->GetEngineType() % 3 == 0 ? 75 : 65);
  EXPECT_GT(r.w, 0);
}

TEST_F(Hm2BayViewTest, DosScrewsBeingFittedStandFullyOut) {
  Open(true);
  Screw(3, 2);
  Rebuilt();
  EXPECT_FALSE(Drawn("carb_0"));
  EXPECT_FALSE(Drawn("screw_3"));
  state_.GetSpareCarburetors().clear();
  state_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_2BARREL));
  garage_->Hm2BayPickSpare(2, 0);
  Rebuilt();
  ASSERT_TRUE(Drawn("screw_3"));
  // Fully out, a screw is drawn 12 pixels tall.
  EXPECT_EQ(garage_->GetHm2BayDialog()->GetDrawable("screw_3")->rect.h, 12);
  EXPECT_EQ(garage_->GetDialog(), garage_->GetHm2BayDialog());
  // Rebuilding a closed bay replaces its dialog without showing it.
  garage_->GetHm2BayDialog()->NotifyButton(2);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
  // Button 2 closed the bay first, so this rebuild replaces the dialog while it is hidden.
  Dialog* hidden = Rebuilt();
  EXPECT_FALSE(hidden->IsShown());
  EXPECT_EQ(garage_->GetDialog(), nullptr);
}

}  // namespace
