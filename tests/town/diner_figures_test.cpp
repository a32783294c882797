#include "town/diner_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "diner_test_env.h"
#include "support/dos_fixture.h"
#include "support/synthetic_game_data.h"
#include "town/frame_on_screen.h"

namespace {

TEST(DinerFiguresPath, WalkerPathsStepsAndFrames) {
  struct PathCase {
    bool dos;
    int direction;
    int step;
    int x;
  };
  const PathCase paths[] = {
      {false, 0, 0, -40},  {false, 0, 56, 128}, {false, 0, 78, 194}, {false, 0, 81, 200},
      {false, 0, 83, 202}, {false, 1, 0, 200},  {false, 1, 4, 196},  {false, 1, 7, 190},
      {false, 1, 83, -38}, {true, 0, 0, 320},   {true, 0, 71, 107},  {true, 0, 76, 101},
      {true, 1, 0, 104},   {true, 1, 4, 104},   {true, 1, 7, 110},   {true, 1, 76, 317},
  };
  for (const PathCase& c : paths) {
    EXPECT_EQ(c.dos ? DosWalkerPathX(c.direction, c.step) : WalkerPathX(c.direction, c.step), c.x)
        << (c.dos ? "second game " : "first game ") << c.direction << " step " << c.step;
  }

  // The pause spot, a tie between steps 79 (x 196) and 80 (x 198), and both ends.
  EXPECT_EQ(NearestWalkerStep(129), 56);
  EXPECT_EQ(NearestWalkerStep(197), 79);
  EXPECT_EQ(NearestWalkerStep(-500), 0);
  EXPECT_EQ(NearestWalkerStep(500), 83);

  struct FrameCase {
    int direction;  // -1: the first game's table
    int step;
    int frame;
  };
  const FrameCase frames[] = {
      {-1, 0, 4}, {-1, 16, 10}, {-1, 17, 1}, {-1, 41, 1}, {-1, 65, 1}, {-1, 82, 9}, {-1, 83, 11},
      {0, 0, 6},  {0, 5, 1},    {0, 71, 1},  {0, 72, 7},  {0, 76, 11}, {1, 0, 1},   {1, 9, 10},
      {1, 10, 4}, {1, 16, 10},  {1, 72, 10}, {1, 73, 4},  {1, 76, 7},  {0, 77, 0},  {-1, 84, 0},
  };
  for (const FrameCase& c : frames) {
    EXPECT_EQ(c.direction < 0 ? WalkerFrame(c.step) : DosWalkerFrame(c.direction, c.step), c.frame)
        << c.direction << " step " << c.step;
  }
}

class DinerFiguresTest : public TownTest {
 protected:
  void TearDown() override {
    figures_.reset();
    hmrace::SetHm2DosMode(false);
    gDosVersion = false;
    TownTest::TearDown();
  }
  // The first game's figures of the synthetic car's picture library, or with `gamePictures` of the
  // synthetic game's (its DOS files beside it for the DOS pictures).
  void Make(ArtSource art, bool gamePictures = false) {
    MakeContext(0, art);
    if (gamePictures) {
      figures_.reset();
      assets_.reset();
      const std::filesystem::path dir = dostest::FreshDir("diner-figures");
      dostest::AddAmiga(dir, 0);
      if (art != ART_AMIGA) dostest::AddDos(dir, 0, false);
      assets_ = std::make_unique<AssetManager>();
      dostest::Start(*assets_, dir, 0, art != ART_AMIGA);
      EXPECT_EQ(GetArtSource(), art);
    }
    figures_ = std::make_unique<DinerFigures>();
    DinerFigures::Services services;
    services.assets = assets_.get();
    services.art = [art] { return art; };
    services.random = &random_;
    services.jailed = [this] { return jailed_; };
    figures_->SetServices(services);
    figures_->BuildFigures();
  }
  // The second game's walker of the synthetic game's DOS pictures.
  void MakeSecondGameDos() {
    const std::filesystem::path dir = dostest::FreshDir("diner-walker");
    dostest::AddAmiga(dir, 1);
    dostest::AddDos(dir, 1, false);
    assets_ = std::make_unique<AssetManager>();
    dostest::Start(*assets_, dir, 1, true);
    ASSERT_EQ(GetArtSource(), ART_DOS_SECOND);
    figures_ = std::make_unique<DinerFigures>();
    DinerFigures::Services services;
    services.assets = assets_.get();
    services.art = [] { return ART_DOS_SECOND; };
    services.random = &random_;
    services.jailed = [this] { return jailed_; };
    figures_->SetServices(services);
    figures_->BuildDosWalker();
  }
  // Idle seconds until the walker starts; -1 when it never does within limit.
  int SecondsUntilWalk(int limit) {
    for (int s = 1; s <= limit; ++s) {
      figures_->Update(1.0);
      if (figures_->GetWalkFrame() >= 0) return s;
      // Let a standing animation run out before the next idle second.
      for (int i = 0; i < 60 && figures_->GetStandFrame() >= 0; ++i) figures_->Update(0.25);
    }
    return -1;
  }

  // Draws the walker (slot 2 or 3) or the standing figure (0 or 1) alone on black and expects the
  // figure to show frame `frame` of its picture, pixel for pixel, where it stands.
  void ExpectShows(int slot, SDL_Rect frame) {
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    if (slot >= 2) {
      figures_->DrawWalker();
    } else {
      figures_->DrawStanding();
    }
    const AnimatedBitmap* figure = figures_->GetFigure(slot);
    ASSERT_NE(figure, nullptr);
    const SDL_Rect at = figure->GetRect();
    EXPECT_EQ(framecheck::Mismatches(screen_, figure->GetSurface(), frame, {at.x, at.y}), 0)
        << "figure " << slot << " at " << at.x << "," << at.y << " frame " << frame.x << "," << frame.y;
  }

  std::unique_ptr<DinerFigures> figures_;
  bool jailed_ = false;
};

// The same walk with either version's pictures, whose sheets give the frames' size.
TEST_F(DinerFiguresTest, AWalkTakesEightyFourStepsOfSixtyMilliseconds) {
  for (const ArtSource art : {ART_AMIGA, ART_DOS_FIRST}) {
    SCOPED_TRACE(art);
    Make(art, true);
    ASSERT_TRUE(figures_->HasWalker());
    ASSERT_TRUE(figures_->HasStandingFigure());
    figures_->StartWalk(0);
    EXPECT_TRUE(figures_->GetFigure(2)->IsVisible());
    EXPECT_EQ(figures_->GetFigure(2)->GetRect().x, -40);
    // A long frame takes several steps at once.
    figures_->Update(0.3);
    EXPECT_EQ(figures_->GetWalkFrame(), 5);
    EXPECT_EQ(figures_->GetFigure(2)->GetRect().x, WalkerPathX(0, 5));
    for (int i = 5; i < 83; ++i) figures_->Update(0.06);
    EXPECT_EQ(figures_->GetWalkFrame(), 83);
    // The last step's frame 11 is the fifth of the sheet's second row.
    const SDL_Surface* sheet = figures_->GetFigure(2)->GetSurface();
    ExpectShows(2, {4 * (sheet->w / 6), sheet->h / 2, sheet->w / 6, sheet->h / 2});
    figures_->Update(0.06);
    EXPECT_EQ(figures_->GetWalkFrame(), -1);
    EXPECT_TRUE(figures_->IsWalkerOut());
    EXPECT_TRUE(figures_->GetFigure(2)->IsVisible()) << "it stands where it stopped";
    EXPECT_FALSE(figures_->GetFigure(3)->IsVisible());
  }
}

TEST_F(DinerFiguresTest, ExtraAnimationsPauseTheWayOutAtStep56) {
  Make(ART_AMIGA);
  assets_->extra_animations = true;
  figures_->StartWalk(0);
  for (int i = 0; i < 56; ++i) figures_->Update(0.06);
  EXPECT_EQ(figures_->GetWalkFrame(), 56);
  figures_->Update(0.06);
  ASSERT_TRUE(figures_->IsPausing());
  EXPECT_TRUE(figures_->GetFigure(3)->IsVisible()) << "the pose is the way-back sprite's";
  EXPECT_EQ(figures_->GetFigure(3)->GetCurrentFrame(), 10);
  EXPECT_EQ(figures_->GetFigure(3)->GetRect().x, 128);
  figures_->Update(2.9);
  EXPECT_TRUE(figures_->IsPausing());
  figures_->Update(0.1);
  EXPECT_FALSE(figures_->IsPausing());
  figures_->Update(0.06);
  EXPECT_EQ(figures_->GetWalkFrame(), 57);
  // Never on the way back.
  figures_->StartWalk(1);
  for (int i = 0; i < 83; ++i) {
    figures_->Update(0.06);
    EXPECT_FALSE(figures_->IsPausing());
  }
}

TEST_F(DinerFiguresTest, TheStandingFigureTakesOneStepAFrame) {
  Make(ART_AMIGA);
  // The synthetic car's pictures are 8 x 1, far smaller than the sheet: the frames are empty, not
  // negative.
  AnimatedBitmap* standing = figures_->GetFigure(0);
  for (int k = 0; k < 10; ++k) {
    standing->SetFrame(k);
    EXPECT_GE(standing->GetCurrentFrameRect().w, 0) << k;
    EXPECT_GE(standing->GetCurrentFrameRect().h, 0) << k;
  }
  // With the game's pictures, steps and the frames they show: each sprite's upper row (40x60) and
  // lower row (40x64), five to a row.
  struct Shown {
    int step;
    int slot;
    SDL_Rect frame;
  };
  const Shown shown[] = {{4, 0, {160, 0, 40, 60}},
                         {6, 0, {40, 60, 40, 64}},
                         {14, 1, {120, 0, 40, 60}},
                         {18, 1, {80, 60, 40, 64}}};
  Make(ART_AMIGA, true);
  figures_->StartStanding();
  // Step 0 shows code 0 for 2 x 120 ms.
  figures_->Update(0.239);
  EXPECT_EQ(figures_->GetStandFrame(), 0);
  figures_->Update(0.002);
  EXPECT_EQ(figures_->GetStandFrame(), 1);
  // A long frame is one step; the time it held is worked off a step a frame.
  figures_->Update(10.0);
  EXPECT_EQ(figures_->GetStandFrame(), 2);
  figures_->Update(0.001);
  EXPECT_EQ(figures_->GetStandFrame(), 3);
  int frames = 3;
  while (figures_->GetStandFrame() >= 0 && frames < 100) {
    for (const Shown& row : shown) {
      if (row.step == figures_->GetStandFrame()) ExpectShows(row.slot, row.frame);
    }
    figures_->Update(1.0);
    ++frames;
  }
  EXPECT_EQ(frames, 44) << "44 steps, then idle";

  // The DOS pictures' figure: frames of 40x50, seven to a row; step 0 shows frame 8, step 11 frame 3.
  Make(ART_DOS_FIRST, true);
  figures_->StartStanding();
  ExpectShows(0, {40, 50, 40, 50});
  for (int step = 0; step < 11; ++step) figures_->Update(2.0);
  EXPECT_EQ(figures_->GetStandFrame(), 11);
  ExpectShows(0, {120, 0, 40, 50});
}

// The rolls: no walk before the third idle second, and one within a dozen, seeded; a walk back is
// rolled only while the figure is out; jail keeps the walker home.
TEST_F(DinerFiguresTest, IdleSecondsRollTheNextWalk) {
  Make(ART_AMIGA);
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    random_.seed(seed);
    figures_->Reset();
    const int s = SecondsUntilWalk(20);
    EXPECT_GE(s, 3);
    EXPECT_NE(s, -1);
    EXPECT_EQ(figures_->GetWalkDirection(), 0);
  }
  jailed_ = true;
  random_.seed(9);
  figures_->Reset();
  EXPECT_EQ(SecondsUntilWalk(120), -1);
}

// The second game's walker of DOS pictures comes from the right and goes back; nothing stands.
TEST_F(DinerFiguresTest, SecondGameDosWalker) {
  MakeSecondGameDos();
  ASSERT_TRUE(figures_->HasDosWalker());
  EXPECT_FALSE(figures_->HasStandingFigure());
  figures_->StartWalk(0);
  EXPECT_EQ(figures_->GetFigure(2)->GetRect().x, 320);
  EXPECT_EQ(figures_->GetFigure(2)->GetCurrentFrame(), 5);
  for (int i = 0; i < 76; ++i) figures_->Update(DinerFigures::kDosStepMs / 1000.0 + 1e-6);
  EXPECT_EQ(figures_->GetWalkFrame(), 76);
  EXPECT_EQ(figures_->GetFigure(2)->GetRect().x, 101);
  // Frame 11 of the way out, six frames of 32x52 to a row.
  ExpectShows(2, {128, 52, 32, 52});
  figures_->Update(0.0687);
  EXPECT_TRUE(figures_->IsWalkerOut());
  EXPECT_TRUE(figures_->GetFigure(2)->IsVisible());
  // Out there it goes back with 40 % an idle second; jail stops every roll.
  jailed_ = true;
  for (int i = 0; i < 30; ++i) figures_->Update(1.0);
  EXPECT_TRUE(figures_->IsWalkerOut());
  jailed_ = false;
  random_.seed(4);
  for (int i = 0; i < 30 && figures_->IsWalkerOut(); ++i) figures_->Update(1.0);
  EXPECT_FALSE(figures_->IsWalkerOut());
  EXPECT_EQ(figures_->GetWalkDirection(), 1);
  EXPECT_TRUE(figures_->GetFigure(3)->IsVisible());
  EXPECT_EQ(figures_->GetFigure(3)->GetRect().x, 104);
  // Step 9 of the way back shows frame 10, the last of the first row of ten.
  for (int i = 0; i < 9; ++i) figures_->Update(DinerFigures::kDosStepMs / 1000.0 + 1e-6);
  ExpectShows(3, {288, 0, 32, 52});
}

// The walking figure passes behind the diner's front: each frame shows pixel for pixel but where a
// part of the front stands, and there the front hides it. The synthetic fronts are a post each.
TEST_F(DinerFiguresTest, TheWalkerShowsButBehindThePartsOfTheFront) {
  struct Case {
    ArtSource art;
    int step;     // of the walk out
    bool behind;  // the frame reaches behind the post
  };
  const Case cases[] = {
      {ART_AMIGA, 20, false},    {ART_AMIGA, 45, true},       {ART_DOS_FIRST, 20, false},
      {ART_DOS_FIRST, 45, true}, {ART_DOS_SECOND, 10, false}, {ART_DOS_SECOND, 32, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.art) + " step " + std::to_string(c.step));
    const int game = c.art == ART_DOS_SECOND ? 1 : 0;
    if (game == 1) {
      MakeSecondGameDos();
    } else {
      Make(c.art, true);
    }
    Bitmap* background = assets_->GetBitmap(game == 1 ? Asset{0, 1, 120, 1} : Asset{0, 1, 305, 0});
    ASSERT_TRUE(background && background->GetSurface());
    int maskPicture = 0;
    if (c.art == ART_AMIGA) {
      maskPicture = 334;
      figures_->BuildAmigaMask(background, assets_->GetBitmap(Asset{1, 1, 334, 0}));
    } else {
      maskPicture = game == 1 ? 1112 : 1140;
      figures_->BuildDosMask(background, maskPicture % 1000);
    }
    ASSERT_TRUE(figures_->HasMask());
    const SDL_Rect maskRect = figures_->GetMaskRect();
    std::vector<SDL_Rect> front;
    for (const SyntheticRect& part : SyntheticFrontParts(game, c.art != ART_AMIGA, maskPicture)) {
      const SDL_Rect r{maskRect.x + part.x, maskRect.y + part.y, part.w, part.h};
      SDL_Rect shown{};
      if (SDL_IntersectRect(&r, &maskRect, &shown)) front.push_back(shown);
    }
    ASSERT_FALSE(front.empty());

    figures_->StartWalk(0);
    const double step = (game == 1 ? DinerFigures::kDosStepMs : DinerFigures::kStepMs) / 1000.0 + 1e-6;
    while (figures_->GetWalkFrame() >= 0 && figures_->GetWalkFrame() < c.step) figures_->Update(step);
    ASSERT_EQ(figures_->GetWalkFrame(), c.step);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    figures_->DrawWalker();
    figures_->DrawMask();
    const AnimatedBitmap* figure = figures_->GetFigure(2);
    ASSERT_NE(figure, nullptr);
    const SDL_Rect at = figure->GetRect();
    const SDL_Rect frame = figure->GetCurrentFrameRect();
    const SDL_Rect place{at.x, at.y, frame.w, frame.h};
    EXPECT_EQ(std::any_of(front.begin(), front.end(),
                          [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &place); }),
              c.behind);
    EXPECT_EQ(framecheck::MismatchesBehind(screen_, figure->GetSurface(), frame, {at.x, at.y},
                                           figures_->GetMaskSurface(), {maskRect.x, maskRect.y}, front),
              0);
  }
}

}  // namespace
