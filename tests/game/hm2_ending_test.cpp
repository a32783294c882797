#include "game/hm2_ending.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/formats/game_data_reader.h"
#include "game/game_state_fixture.h"
#include "intro_test_env.h"
#include "support/pure/lib_p_builder.h"

namespace {

// The second game's synthetic intro library with picture n replaced by one of w x h (count pictures).
std::vector<uint8_t> LibraryWith(int n, int w, int h, int count = 66) {
  std::vector<LibPPicture> pictures;
  for (int i = 0; i < count; ++i) {
    auto [pw, ph] = SyntheticIntroPictureSize(1, i);
    if (i == n) pw = w, ph = h;
    pictures.push_back(MakeIndexedPicture(SyntheticIntroIndices(i, pw, ph), pw, ph, 5));
  }
  return BuildLibP(pictures);
}

class Hm2EndingTest : public IntroSceneTest {
 protected:
  void Enter() {
    ending = std::make_unique<Hm2Ending>();
    ending->Init(Context(SCENE_ENDING), false);
    ending->OnSceneEnter();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      gameNow += 20;
      ending->Update(20);
    }
  }
  bool Press(uint32_t type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e = IntroSceneTest::Press(type);
    return ending->HandleEvent(e) == 1;
  }
  // Frames of 35 ms until the fade-out has ended.
  void FadeOut() {
    for (int i = 0; i < 20; ++i) {
      gameNow += 35;
      ending->Update(35);
    }
  }
  static uint8_t At(const std::vector<uint8_t>& screen, int x, int y) {
    return screen[static_cast<size_t>(y) * 320 + x];
  }
  static uint8_t PictureAt(int n, int x, int y) {
    const auto [w, h] = SyntheticIntroPictureSize(1, n);
    return SyntheticIntroIndices(n, w, h)[static_cast<size_t>(y) * w + x];
  }

  std::unique_ptr<Hm2Ending> ending;
};

TEST_F(Hm2EndingTest, TitleThenFramesOfTenTicksThenTheHoldThenTheHallOfFame) {
  Assets(1);
  Enter();
  ASSERT_TRUE(ending->IsReady());
  EXPECT_EQ(sound_.music, std::vector<std::string>{"win"});
  Ticks(749);
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_TITLE);
  Ticks(1);
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_ANIMATION);
  // Frames 0 to 5 of 10 ticks; the third (marked 255) switches the sheet once it has been shown.
  for (size_t frame = 0; frame < 6; ++frame) {
    EXPECT_EQ(ending->GetFrameIndex(), frame);
    EXPECT_EQ(ending->UsesAltSheet(), frame > 2) << frame;
    Ticks(10);
  }
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_HOLD);
  Ticks(79);
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_HOLD);
  Ticks(1);
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_LEAVING);
  EXPECT_TRUE(switched_.empty());
  FadeOut();
  EXPECT_EQ(switched_, std::vector<int>{SCENE_KING_OF_COUNTY});
}

TEST_F(Hm2EndingTest, ComposesTheTitleTheSpritesAndThePatch) {
  Assets(1);
  Enter();
  ending->Compose();
  const std::vector<uint8_t>& s = ending->GetScreen();
  EXPECT_EQ(At(s, 0, 0), 44);
  EXPECT_EQ(At(s, 8, 20), 0);  // the title's own colour 0 is drawn
  EXPECT_EQ(At(s, 8 + 200, 20 + 100), PictureAt(32, 200, 100));
  EXPECT_EQ(At(s, 8 + 303, 20 + 159), PictureAt(32, 303, 159));

  SDL_Event press = IntroSceneTest::Press(SDL_KEYDOWN);
  ASSERT_EQ(ending->HandleEvent(press), 1);
  ending->Compose();
  // Frame 0: rectangle 0 (16x16 at the sheet's corner) at (40, 60), its colour 0 leaving the background.
  EXPECT_EQ(At(s, 41, 61), PictureAt(33, 41, 61));
  EXPECT_EQ(At(s, 41, 70), PictureAt(34, 1, 10));
  EXPECT_EQ(At(s, 55, 75), PictureAt(34, 15, 15));
  EXPECT_EQ(At(s, 56, 75), PictureAt(33, 56, 75));
  EXPECT_EQ(At(s, 140, 150), PictureAt(33, 140, 150));
  Ticks(30);
  ASSERT_EQ(ending->GetFrameIndex(), 3u);
  ending->Compose();
  // The patch from the alternative sheet, and the sprites from it too.
  EXPECT_EQ(At(s, 136, 146), PictureAt(35, 96, 104));
  EXPECT_EQ(At(s, 271, 191), PictureAt(35, 231, 149));
  EXPECT_EQ(At(s, 135, 146), PictureAt(33, 135, 146));
  // Frame 3: rectangle 3 (x 48 of the sheet) at (130, 60); the alternative sheet's colour-0 corner
  // reaches to x 59.
  EXPECT_EQ(At(s, 142, 70), PictureAt(35, 60, 10));
  EXPECT_EQ(At(s, 130, 70), PictureAt(33, 130, 70));
  Ticks(10);
  ending->Compose();
  EXPECT_EQ(At(s, 136, 146), PictureAt(35, 96, 104));
  // A new entry starts from the title with the background restored.
  ending->OnSceneEnter();
  SDL_Event again = IntroSceneTest::Press(SDL_KEYDOWN);
  ending->HandleEvent(again);
  ending->Compose();
  EXPECT_EQ(At(s, 136, 146), PictureAt(33, 136, 146));
  EXPECT_FALSE(ending->UsesAltSheet());
}

TEST_F(Hm2EndingTest, APressCutsTheTitleShortAndALaterOneLeaves) {
  Assets(1);
  Enter();
  SDL_Event escape = Key(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_EQ(ending->HandleEvent(escape), 0);
  SDL_Event held = Key(SDL_KEYDOWN, SDLK_a, true);
  EXPECT_EQ(ending->HandleEvent(held), 1);
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_TITLE);
  EXPECT_TRUE(Press(SDL_CONTROLLERBUTTONDOWN));
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_ANIMATION);
  Ticks(15);
  EXPECT_TRUE(Press());
  EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_LEAVING);
  FadeOut();
  EXPECT_EQ(switched_, std::vector<int>{SCENE_KING_OF_COUNTY});
}

TEST_F(Hm2EndingTest, WithoutFittingDataItIsNotReadyDrawsNothingAndTheFirstPressLeaves) {
  struct Case {
    const char* name;
    std::function<void(AssetManager&)> damage;
  };
  const std::vector<Case> cases = {
      {"alternative sheet too narrow for the patch",
       [](AssetManager& a) { a.GetCurrentLibStart() = LibraryWith(35, 224, 152); }},
      {"alternative sheet too low for the patch",
       [](AssetManager& a) { a.GetCurrentLibStart() = LibraryWith(35, 240, 144); }},
      {"background not 320x200", [](AssetManager& a) { a.GetCurrentLibStart() = LibraryWith(33, 320, 100); }},
      {"35 pictures", [](AssetManager& a) { a.GetCurrentLibStart() = LibraryWith(-1, 0, 0, 35); }},
      {"no library", [](AssetManager& a) { a.GetCurrentLibStart().clear(); }},
      {"eight palettes", [](AssetManager& a) { a.GetCurrentExePalettes().resize(8); }},
      {"damaged ending data", [](AssetManager& a) { a.GetCurrentEndingData()[504] = 84; }},
      {"no ending data", [](AssetManager& a) { a.GetCurrentEndingData().clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    switched_.clear();
    c.damage(Assets(1));
    Enter();
    EXPECT_FALSE(ending->IsReady());
    Ticks(800);
    EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_TITLE);
    ending->RenderFrame();
    EXPECT_TRUE(Press());
    EXPECT_EQ(ending->GetPhase(), Hm2Ending::PHASE_LEAVING);
    FadeOut();
    EXPECT_EQ(switched_, std::vector<int>{SCENE_KING_OF_COUNTY});
  }
}

TEST_F(Hm2EndingTest, TheTitleShowsThroughTheExecutablesPaletteEight) {
  AssetManager& assets = Assets(1);
  Enter();
  Ticks(30);
  ending->RenderFrame();
  const std::vector<HmLibColor> table =
      GameDataReader().MakeAmigaPalette(assets.GetCurrentExePalettes()[8], true);
  const SDL_Color c = PixelAt(2, 2);
  EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}), (std::vector<int>{table[44].r, table[44].g, table[44].b}));
}

// The synthetic second game's DOS version started: its ending has the background and the sheets it
// reads, and plays its frames from them.
class Hm2EndingOnTheGameTest : public GameStateTest {};

TEST_F(Hm2EndingOnTheGameTest, TheDosVersionDrawsItsFramesFromBothSheets) {
  state.Shutdown();
  state.Init(false, CachedSyntheticDosGameDir(1, false), true, 1, true);
  Hm2Ending& ending = *state.GetHm2Ending();
  ASSERT_TRUE(ending.IsReady());
  const auto picture = [this](int id) {
    IntroImage p;
    p.pixels = state.GetAssetManager().GetDosPictureIndices(id, &p.width, &p.height);
    return p;
  };
  const IntroImage background = picture(1211);
  const IntroImage sheet = picture(1181);
  const IntroImage altSheet = picture(1195);
  // Whether the w x h block at (x, y) of the screen is the one at (sx, sy) of the picture; the
  // synthetic DOS pictures have no colour 0 to leave transparent.
  const auto shows = [&ending](int x, int y, const IntroImage& from, int sx, int sy, int w, int h) {
    if (sx + w > from.width || sy + h > from.height) return false;
    const std::vector<uint8_t>& screen = ending.GetScreen();
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (screen[static_cast<size_t>(y + j) * 320 + x + i] !=
            from.pixels[static_cast<size_t>(sy + j) * from.width + sx + i])
          return false;
    return true;
  };
  state.SetScene(SCENE_ENDING);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  ASSERT_EQ(ending.HandleEvent(press), 1);
  ASSERT_EQ(ending.GetPhase(), Hm2Ending::PHASE_ANIMATION);
  ending.Compose();
  // Frame k shows rectangles k and k + 1 (16x16 blocks of the sheet) at (40 + 30k, 60) and below,
  // over the background.
  EXPECT_TRUE(shows(40, 60, sheet, 0, 0, 16, 16));
  EXPECT_TRUE(shows(0, 0, background, 0, 0, 320, 60));
  for (int i = 0; i < 20; ++i) ending.Update(20);
  ASSERT_EQ(ending.GetFrameIndex(), 2u);
  ending.Compose();
  EXPECT_TRUE(shows(100, 80, sheet, 48, 0, 16, 16));
  for (int i = 0; i < 10; ++i) ending.Update(20);
  ASSERT_EQ(ending.GetFrameIndex(), 3u);
  ending.Compose();
  // After the frame marked 255: the patch of the alternative sheet, and the rectangles taken from it.
  EXPECT_TRUE(shows(136, 146, altSheet, 96, 104, 136, 46));
  EXPECT_TRUE(shows(130, 80, altSheet, 0, 16, 16, 16));
  for (int i = 0; i < 30; ++i) ending.Update(20);
  EXPECT_EQ(ending.GetPhase(), Hm2Ending::PHASE_HOLD);
}

}  // namespace
