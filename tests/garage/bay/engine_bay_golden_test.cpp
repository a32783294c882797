#include <gtest/gtest.h>

#include <array>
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

// The synthetic game started in process, its car parked in the garage and the hood popped:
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

  // Starts the synthetic game, parks its first car and clicks the garage's engine zone.
  void OpenBay(int game, bool dos) {
    state_.Shutdown();
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
    state_.Init(false, dos ? CachedSyntheticDosGameDir(game, false) : CachedSyntheticGameDir(game, false),
                true, game, dos);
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
  // The second game's DOS bay cuts its engine at the right edge of the bay's window, its Amiga bay at
  // the window's foot, where the engine also stands under the manifold.
  struct Case {
    int game;
    bool dos;
    const char* overview;  // null: no golden of the overview
    const char* tuning;    // null: no golden of the tuning view
  };
  for (const Case& c : {Case{0, false, "overview", "tuning"}, Case{0, true, nullptr, "dos_tuning"},
                        Case{1, false, "second_game_overview", nullptr},
                        Case{1, true, "second_game_dos_overview", "second_game_dos_tuning"}}) {
    SCOPED_TRACE(c.overview ? c.overview : c.tuning);
    OpenBay(c.game, c.dos);
    Dialog* overview = nullptr;
    Dialog* tuning = nullptr;
    int tune = EngineBay::BUTTON_TUNE;
    if (c.game == 0) {
      EngineBay* bay = garage_->GetEngineBay();
      ASSERT_NE(bay, nullptr);
      overview = bay->GetOverviewDialog();
      tuning = bay->GetTuningDialog();
    } else {
      overview = tuning = garage_->GetHm2BayDialog();
      tune = 0;
    }
    ASSERT_NE(overview, nullptr);
    ASSERT_EQ(garage_->GetDialog(), overview);
    if (c.overview) Expect(c.overview);
    if (!c.tuning) continue;
    overview->NotifyButton(tune);
    if (c.game == 1) {
      garage_->RenderFrame();  // the tuning view is built at the next frame
      tuning = garage_->GetHm2BayDialog();
    }
    ASSERT_EQ(garage_->GetDialog(), tuning);
    for (int i = 0; i < 250; ++i) garage_->RenderFrame();
    Expect(c.tuning);
  }
}

// The second game's engine going back in with its wire still pulled: the loose plug, picture 10 at the
// plug point with the Amiga pictures, picture 1074 three columns right of and two rows above the plugged
// one's place with the DOS pictures. Every part comes off, top first, the engine with its wire, and the
// engine is chosen back from the spares.
TEST_F(EngineBayGoldenTest, TheSecondGamesBayWithItsWirePulled) {
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "dos" : "amiga");
    OpenBay(1, dos);
    ASSERT_EQ(garage_->GetDialog(), garage_->GetHm2BayDialog());
    for (int slot = 4; slot >= 0; --slot) {
      const int first = garage_->Hm2BayFirstScrew(slot);
      for (int k = 0; k < garage_->Hm2BayScrewCount(slot); ++k) {
        garage_->OnHm2BayZoneClicked("screw_" + std::to_string(first + k));
        garage_->OnHm2BayZoneClicked("screw_" + std::to_string(first + k));
      }
    }
    garage_->OnHm2BayZoneClicked("wire");
    ASSERT_EQ(garage_->GetHm2PartState(0), Garage::HM2_PART_REMOVED);
    ASSERT_FALSE(state_.GetSpareEngines().empty());
    garage_->Hm2BayPickSpare(0, static_cast<int>(state_.GetSpareEngines().size()) - 1);
    ASSERT_EQ(garage_->GetHm2PartState(0), Garage::HM2_PART_FITTING);
    ASSERT_FALSE(garage_->IsHm2WireConnected());
    garage_->RenderFrame();  // the bay is rebuilt at the next frame
    Expect(dos ? "second_game_dos_wire_pulled" : "second_game_wire_pulled");
  }
}

// The first game's DOS wires differ in height, and each hangs from the anchor its height picks: the
// loose wire 11 columns left of and 9 rows below the wire on its plug. The wire's click zone goes with
// the picture shown.
TEST_F(EngineBayGoldenTest, TheDosWireAndItsZoneHangFromTheAnchorOfTheWiresHeight) {
  OpenBay(0, true);
  EngineBay* bay = garage_->GetEngineBay();
  ASSERT_NE(bay, nullptr);
  Dialog* overview = bay->GetOverviewDialog();
  ASSERT_EQ(garage_->GetDialog(), overview);
  const auto wire = [&] {
    const DialogDrawable* d = overview->GetDrawable("engine_wire");
    return d && d->drawable ? d->rect : SDL_Rect{0, 0, 0, 0};
  };
  Zone* zone = overview->GetZone("wire_0");
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(garage_->IsBayWireAttached());
  const SDL_Rect plugged = wire();
  EXPECT_GT(plugged.h, 11);
  EXPECT_TRUE(SDL_RectEquals(&zone->GetRect(), &plugged));
  garage_->OnBayZoneClicked(*zone);
  ASSERT_FALSE(garage_->IsBayWireAttached());
  const SDL_Rect loose = wire();
  EXPECT_GT(loose.h, 0);
  EXPECT_LE(loose.h, 11);
  EXPECT_EQ((std::array<int, 2>{loose.x - plugged.x, loose.y - plugged.y}), (std::array<int, 2>{-11, 9}));
  EXPECT_TRUE(SDL_RectEquals(&zone->GetRect(), &loose));
}

}  // namespace
