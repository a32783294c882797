#include "garage/bay/engine_bay_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
#include "ui/dialog.h"

namespace {

// The synthetic game started in process; its first car gets a triple two-barrel manifold with
// carburettors in slots 0 and 2.
class EngineBayViewTest : public CoreTest {
 protected:
  void TearDown() override {
    state_.Shutdown();
    SetArtSource(ART_AMIGA);
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  Car& Start(int game, bool dos) {
    RacerPool::SetSeedForTest(7);
    ReseedRandomEngineForTest(77);
    state_.Init(false, dos ? CachedSyntheticDosGameDir(game, false) : CachedSyntheticGameDir(game, false),
                true, game, dos);
    EXPECT_FALSE(state_.GetOwnedCars().empty());
    Car& car = *state_.GetOwnedCars()[0];
    car.SetManifold(MakeManifoldPart(MANIFOLD_TRIPLE_2BARREL, 4));
    car.SetAllCarburetors(MakeCarburetorPart(CARBURETOR_2BARREL));
    car.RemoveCarburetor(1);
    return car;
  }

  // The drawables shown with every part fitted, then with the engine out.
  void ExpectShown(int game, bool dos, const std::set<std::string>& full,
                   const std::set<std::string>& withoutEngine) {
    Car& car = Start(game, dos);
    EXPECT_EQ(Names(BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr)), full);
    car.RemoveEngine();
    EXPECT_EQ(Names(BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr)), withoutEngine);
  }

  static std::set<std::string> Names(const DialogConfig& config) {
    std::set<std::string> names;
    for (const auto& entry : config.drawables) {
      if (entry.second.drawable) names.insert(entry.first);
    }
    return names;
  }

  State& state_ = GetState();
};

TEST_F(EngineBayViewTest, TheSecondGamesDosPicturesShowTheFittedParts) {
  ExpectShown(1, true,
              {"backdrop", "engine", "bolt_0", "plug", "manifold", "bolt_1", "bolt_2", "carb_0", "bolt_3",
               "carb_2", "bolt_5"},
              {"backdrop", "manifold", "bolt_1", "bolt_2", "carb_0", "bolt_3", "carb_2", "bolt_5"});
  // Each class of manifold has a picture of its own, the tunnel ram's (1210) among them.
  Car& car = *state_.GetOwnedCars()[0];
  for (int cls = 0; cls <= 8; ++cls) {
    car.SetManifold(MakeManifoldPart(ManifoldKindOfClass(cls), 4));
    EXPECT_EQ(Names(BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr)).count("manifold"), 1u)
        << "class " << cls;
  }
  // The tunnel ram's stands on its base line by its height: drawn alone on black, it lights the whole
  // 40x52 block above that line and nothing else.
  car.SetManifold(MakeManifoldPart(ManifoldKindOfClass(5), 4));
  DialogConfig config = BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr);
  config.drawables = {{"manifold", config.drawables["manifold"]}};
  Dialog alone(config);
  alone.Show();
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  alone.Draw();
  int left = 320, top = 200, right = -1, bottom = -1;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (Lit({x, y, 1, 1}) == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ((std::array<int, 4>{left, top, right - left + 1, bottom - top + 1}),
            (std::array<int, 4>{80, 39, 40, 52}))
      << "the lit block, x y w h";
}

TEST_F(EngineBayViewTest, TheSecondGamesAmigaPicturesShowTheFittedParts) {
  ExpectShown(1, false,
              {"bay", "engine", "plug", "loose_wire", "manifold", "screw_0", "screw_1", "screw_2", "screw_3",
               "carb_0", "screw_c0_0", "screw_c0_1", "carb_2", "filter_2", "screw_c2_0", "screw_c2_1"},
              {"bay", "manifold", "screw_0", "screw_1", "screw_2", "screw_3", "carb_0", "screw_c0_0",
               "screw_c0_1", "carb_2", "filter_2", "screw_c2_0", "screw_c2_1"});
}

TEST_F(EngineBayViewTest, TheFirstGameShowsTheFittedPartsWithEveryScrewIn) {
  ExpectShown(0, false,
              {"background", "engine_body", "engine_wire", "screw_0", "manifold_body", "screw_1", "screw_2",
               "carb_body_0", "screw_3", "carb_body_2", "screw_5"},
              {"background", "manifold_body", "screw_1", "screw_2", "carb_body_0", "screw_3", "carb_body_2",
               "screw_5"});
  DialogConfig config =
      BuildEngineBayViewConfig(*state_.GetOwnedCars()[0], &state_.GetAssetManager(), nullptr);
  const DialogDrawable& screw = config.drawables["screw_1"];
  EXPECT_EQ(screw.srcRect.y, 0);
  EXPECT_EQ(screw.srcRect.h, screw.rect.h);
  EXPECT_GT(screw.rect.h, 0);
}

TEST_F(EngineBayViewTest, ScrewsAreDrawnScrewedInAndPartsClippedToTheBay) {
  Car& car = Start(1, true);
  DialogConfig config = BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr);
  // The engine bolt stands at its base point moved 24 right and 4 up, in its screwed-in frame.
  const int size = car.GetEngineType() % 3;
  const SDL_Rect bolts[3] = {{171, 140, 8, 4}, {190, 140, 8, 4}, {198, 145, 8, 4}};
  const DialogDrawable& bolt = config.drawables["bolt_0"];
  EXPECT_TRUE(SDL_RectEquals(&bolt.rect, &bolts[size]));
  EXPECT_EQ(bolt.srcRect.h, 4);
  EXPECT_EQ(config.rect.x, 24);
}

// Each part the second game's view draws is cut to the bay's window, the picture's source following the
// cut: the engines of all three sizes reach past it (the DOS ones past its right edge, the Amiga ones
// past its foot).
TEST_F(EngineBayViewTest, TheSecondGamesPartsAreCutToTheBaysWindow) {
  struct Case {
    bool dos;
    SDL_Rect window;
  };
  for (const Case& c : {Case{true, {32, 4, 184, 181}}, Case{false, {8, 13, 304, 111}}}) {
    SCOPED_TRACE(c.dos ? "DOS" : "Amiga");
    Car& car = Start(1, c.dos);
    for (int size = 0; size < 3; ++size) {
      SCOPED_TRACE("engine size " + std::to_string(size));
      car.SetEngine(EnginePart(size, 0, 0, MAKE_GM, 0));
      const DialogConfig config = BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr);
      for (const auto& [name, d] : config.drawables) {
        if (!d.drawable || name == "backdrop" || name == "bay" || (name == "plug" && c.dos) ||
            name.rfind("screw_", 0) == 0)
          continue;
        SCOPED_TRACE(name);
        SDL_Rect inside{};
        SDL_IntersectRect(&d.rect, &c.window, &inside);
        EXPECT_TRUE(SDL_RectEquals(&inside, &d.rect)) << "drawn outside the window";
        EXPECT_EQ((std::array<int, 2>{d.srcRect.w, d.srcRect.h}), (std::array<int, 2>{d.rect.w, d.rect.h}));
      }
      const auto found = config.drawables.find("engine");
      ASSERT_NE(found, config.drawables.end());
      const auto* engine = dynamic_cast<const Bitmap*>(found->second.drawable);
      ASSERT_NE(engine, nullptr);
      const SDL_Rect whole = engine->GetSurfaceRect();
      const SDL_Rect& shown = found->second.rect;
      EXPECT_EQ(shown.x + shown.w, c.dos ? 32 + 184 : shown.x + whole.w) << "the right edge";
      EXPECT_EQ(shown.y + shown.h, c.dos ? shown.y + whole.h : 13 + 111) << "the foot";
      EXPECT_TRUE(shown.w < whole.w || shown.h < whole.h) << "the engine reaches past the window";
    }
  }
}

// The hood view of a second-game car is the garage's bay of that car without the garage's own controls:
// each picture the view shows stands in the bay under the same name with the same place, cut and
// depth, and the bay shows no other part, wire or screw. Over every manifold class with the engine
// sizes and carburettor kinds turning, then without the engine, in both versions; the garage's bay
// is what the goldens guard.
// The garage's name of a screw of the diner's view: the DOS view's "bolt_"k is the bay's screw k, the
// Amiga view's "screw_c"c"_"k carburettor slot c's screw k, the bay's screw 6 + 2c + k.
std::string GarageName(const std::string& name) {
  int c = 0, k = 0;
  char tail = 0;
  if (std::sscanf(name.c_str(), "bolt_%d%c", &k, &tail) == 1) return "screw_" + std::to_string(k);
  if (std::sscanf(name.c_str(), "screw_c%d_%d%c", &c, &k, &tail) == 2)
    return "screw_" + std::to_string(6 + 2 * c + k);
  return name;
}

TEST_F(EngineBayViewTest, TheSecondGamesViewIsTheGaragesBayWithoutItsControls) {
  struct Version {
    bool dos;
    const char* controls;
  };
  for (const Version& v : {Version{false, "controls"}, Version{true, "toolbar"}}) {
    SCOPED_TRACE(v.dos ? "DOS" : "Amiga");
    Car& car = Start(1, v.dos);
    state_.SetCurrentCar(state_.GetOwnedCars()[0]);
    state_.SetScene(SCENE_GARAGE);
    auto* garage = dynamic_cast<Garage*>(state_.GetSceneById(SCENE_GARAGE));
    ASSERT_NE(garage, nullptr);
    std::vector<std::string> parts = {"bay", "backdrop", "engine", "plug", "loose_wire", "manifold"};
    for (int c = 0; c < 3; ++c) {
      parts.push_back("carb_" + std::to_string(c));
      parts.push_back("filter_" + std::to_string(c));
    }
    for (int s = 0; s < 12; ++s) parts.push_back("screw_" + std::to_string(s));
    const auto expectSame = [&] {
      garage->Hm2BayOpen();
      Dialog* bay = garage->GetHm2BayDialog();
      ASSERT_NE(bay, nullptr);
      const DialogConfig view = BuildEngineBayViewConfig(car, &state_.GetAssetManager(), nullptr);
      EXPECT_EQ(Names(view).count("engine"), car.IsEngineFitted() ? 1u : 0u);
      EXPECT_EQ(Names(view).count("manifold"), 1u);
      for (const auto& [viewName, d] : view.drawables) {
        SCOPED_TRACE(viewName);
        const std::string name = GarageName(viewName);
        EXPECT_NE(std::find(parts.begin(), parts.end(), name), parts.end()) << "not a part of the bay";
        const DialogDrawable* shown = bay->GetDrawable(name);
        ASSERT_TRUE(shown && shown->drawable) << "not in the garage's bay";
        EXPECT_EQ(shown->drawable, d.drawable);
        EXPECT_EQ(shown->z, d.z);
        EXPECT_TRUE(SDL_RectEquals(&shown->rect, &d.rect)) << "the place";
        EXPECT_EQ(
            (std::array<int, 4>{shown->srcRect.x, shown->srcRect.y, shown->srcRect.w, shown->srcRect.h}),
            (std::array<int, 4>{d.srcRect.x, d.srcRect.y, d.srcRect.w, d.srcRect.h}))
            << "the cut";
      }
      for (const std::string& name : parts) {
        const DialogDrawable* shown = bay->GetDrawable(name);
        if (shown && shown->drawable) {
          const bool inView = std::any_of(view.drawables.begin(), view.drawables.end(),
                                          [&](const auto& entry) { return GarageName(entry.first) == name; });
          EXPECT_TRUE(inView) << name << " only in the garage";
        }
      }
      const DialogDrawable* controls = bay->GetDrawable(v.controls);
      EXPECT_TRUE(controls && controls->drawable) << "the garage's own controls";
    };
    for (int cls = 0; cls <= 8; ++cls) {
      SCOPED_TRACE("manifold class " + std::to_string(cls));
      car.SetEngine(EnginePart(cls % 3, 0, 0, MAKE_GM, 0));
      car.SetManifold(MakeManifoldPart(ManifoldKindOfClass(cls), 4));
      car.SetAllCarburetors(MakeCarburetorPart((cls / 3) % 3));
      car.RemoveCarburetor(1);
      expectSame();
    }
    SCOPED_TRACE("without the engine");
    car.RemoveEngine();
    expectSame();
  }
}

TEST_F(EngineBayViewTest, EveryLeftClickAndEveryPressOutsideCallsTheClose) {
  Start(0, false);
  int closes = 0;
  EngineBayView view(*state_.GetOwnedCars()[0], state_, [&closes] { ++closes; });
  Dialog* dialog = view.GetDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  const auto press = [dialog](int button, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    dialog->HandleEvent(e);
  };
  press(SDL_BUTTON_LEFT, 150, 80);
  EXPECT_EQ(closes, 1);
  press(SDL_BUTTON_RIGHT, 150, 80);
  EXPECT_EQ(closes, 1) << "another button inside does nothing";
  press(SDL_BUTTON_RIGHT, 5, 195);
  EXPECT_EQ(closes, 2);
  // The owner may close the view again for the same click: the view stays whole.
  press(SDL_BUTTON_LEFT, 5, 195);
  press(SDL_BUTTON_LEFT, 5, 195);
  EXPECT_EQ(closes, 4);
}

TEST(EngineBayViewNoDataTest, WithoutGameDataOnlyTheCloseZoneIsSet) {
  CarModel model;
  Car car(model);
  int closes = 0;
  DialogConfig config = BuildEngineBayViewConfig(car, nullptr, [&closes] { ++closes; });
  EXPECT_TRUE(config.drawables.empty());
  ASSERT_EQ(config.zones.size(), 1u);
  config.onZoneClick(config.zones[0]);
  config.onClose();
  EXPECT_EQ(closes, 2);
}

}  // namespace
