#include "game/hm2_ending.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/formats/game_data_reader.h"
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

}  // namespace
