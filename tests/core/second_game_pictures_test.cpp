#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "career/calendar.h"
#include "career/newspaper_layout.h"
#include "career/racer_pool.h"
#include "core/core_test_env.h"
#include "core/random_engine.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "garage/garage.h"
#include "gfx/bitmap.h"
#include "support/synthetic_game_data.h"
#include "town/newspaper.h"

namespace {

// The second game's synthetic data started in process; its numbered pictures show where each stands.
class SecondGamePicturesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
    state_.Init(false, CachedSyntheticGameDir(1, false), true, 1, false);
  }
  void TearDown() override {
    state_.Shutdown();
    RacerPool::SetSeedForTest(std::nullopt);
    CoreTest::TearDown();
  }

  // Frames of 1/35 s until the scene has faded in.
  void Show(Scene* scene) {
    for (int i = 0; i < 400; ++i) {
      gameNow += 29;
      scene->UpdateFade();
      scene->RenderFrame();
      if (i > 2 && scene->GetFadeState() == FADE_SHOWN) break;
    }
    scene->RenderFrame();
  }

  const Bitmap* Picture(int id) { return state_.GetAssetManager().GetBitmap(Asset{0, 1, id, 1}); }

  // The share of the picture's opaque pixels in part (every third row and column) that the screen
  // shows with the picture's corner at at; other pictures drawn over it lower the share.
  double ShareShown(const Bitmap* picture, SDL_Point at, SDL_Rect part) {
    SDL_Surface* s = picture ? picture->GetSurface() : nullptr;
    if (!s) return 0;
    int opaque = 0;
    int same = 0;
    for (int y = part.y; y < part.y + part.h && y < s->h; y += 3) {
      for (int x = part.x; x < part.x + part.w && x < s->w; x += 3) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        uint8_t r, g, b, a;
        SDL_GetRGBA(*reinterpret_cast<const uint32_t*>(p), s->format, &r, &g, &b, &a);
        if (a == 0) continue;
        ++opaque;
        const SDL_Color c = PixelAt(at.x + x, at.y + y);
        same += c.r == r && c.g == g && c.b == b ? 1 : 0;
      }
    }
    return opaque == 0 ? 0 : static_cast<double>(same) / opaque;
  }

  State& state_ = GetState();
};

// With either version's pictures; the DOS version's underside reaches its own slots and Done button.
TEST_F(SecondGamePicturesTest, TheGarageAndItsUndersideDialogStandOnTheirPictures) {
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "dos" : "amiga");
    if (dos) {
      state_.Shutdown();
      state_.Init(false, CachedSyntheticDosGameDir(1, false), true, 1, true);
    }
    ASSERT_FALSE(state_.GetOwnedCars().empty());
    state_.SetCurrentCar(state_.GetOwnedCars()[0]);
    state_.SetScene(SCENE_GARAGE);
    auto* garage = dynamic_cast<Garage*>(state_.GetSceneById(SCENE_GARAGE));
    ASSERT_NE(garage, nullptr);
    Show(garage);
    // The wall above the car: the garage's background, picture 144.
    if (!dos) {
      EXPECT_GT(ShareShown(Picture(144), {0, 0}, {0, 0, 320, 60}), 0.9);
    }

    garage->StartUnderCarView();
    garage->UpdateUnderCarView(1.2);
    ASSERT_NE(garage->GetUnderCarDialog(), nullptr);
    garage->RenderFrame();
    // The underside, picture 265, with the part pictures over it at their slots; it reaches every
    // slot and the Done button at (141, 135).
    const Bitmap* underside = Picture(265);
    ASSERT_TRUE(underside && underside->GetSurface());
    EXPECT_GT(ShareShown(underside, {24, 21}, {0, 0, 272, 136}), 0.8);
    const SDL_Rect done = dos ? SDL_Rect{141, 135, 45, 17} : SDL_Rect{141, 135, 44, 16};
    std::vector<SDL_Rect> reached = {done};
    const Car& car = *state_.GetCurrentCarRef();
    for (int i = 0; i < 3; ++i) {
      const UnderCarSlot& slot = UnderCarSlots()[i];
      SCOPED_TRACE(slot.id);
      const SDL_Rect r = slot.GetRect();
      reached.push_back(r);
      const Bitmap* part = Picture(UnderCarPictureId(car, slot.category));
      ASSERT_TRUE(part && part->GetSurface());
      EXPECT_GT(ShareShown(part, {r.x, r.y}, {0, 0, r.w, r.h}), 0.8);
      EXPECT_GE(part->GetSurface()->w, r.w);
      EXPECT_GE(part->GetSurface()->h, r.h);
    }
    for (const SDL_Rect& r : reached) {
      EXPECT_GE(24 + underside->GetSurface()->w, r.x + r.w);
      EXPECT_GE(21 + underside->GetSurface()->h, r.y + r.h);
    }
  }
}

TEST_F(SecondGamePicturesTest, TheNewspapersIssuesStandOnTheirPictures) {
  state_.SetScene(SCENE_NEWSPAPER);
  auto* paper = dynamic_cast<Newspaper*>(state_.GetSceneById(SCENE_NEWSPAPER));
  ASSERT_NE(paper, nullptr);
  Show(paper);
  // The front page, picture 32, with the first issue's picture, 152, below it.
  EXPECT_GT(ShareShown(Picture(32), {0, 0}, {0, 0, 320, 120}), 0.8);
  EXPECT_GT(ShareShown(Picture(NewspaperIssuePicture(1, 0)), {0, 136}, {0, 0, 320, 64}), 0.9);
  // A week later each issue's own picture: 33 to 37 in the first weeks, then 153 to 158.
  for (int week = 1; week < 12; ++week) {
    SCOPED_TRACE(week);
    state_.GetCareer().SetElapsedTicks(static_cast<int>(week * 7 * kClockPerDay));
    paper->ChooseIssue();
    paper->RenderFrame();
    const int picture = NewspaperIssuePicture(1, week);
    EXPECT_EQ(paper->GetIssue(), week);
    EXPECT_GT(ShareShown(Picture(picture), {0, 136}, {0, 0, 320, 64}), 0.9) << picture;
  }
}

}  // namespace
