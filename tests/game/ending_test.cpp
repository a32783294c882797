#include "game/ending.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

#include "car/car_bitmap.h"
#include "career/career.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "game/game_state_fixture.h"
#include "intro_test_env.h"
#include "town/frame_on_screen.h"

namespace {

// The first game's ending in the running synthetic game, whose King has a car.
class EndingTest : public GameStateTest {
 protected:
  Ending& Enter() {
    Start(0);
    state.SetScene(SCENE_ENDING);
    return *state.GetEnding();
  }
  // Frames of 10 ms up to the time; the scene animates as it renders.
  void RenderUntil(Ending& e, uint64_t until) {
    while (gameNow < until) {
      gameNow += 10;
      e.Update(10);
      e.RenderFrame();
    }
  }
  static bool Press(Ending& e) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    return e.HandleEvent(key) == 1;
  }
};

TEST_F(EndingTest, TheKingDrivesInThenTheAnimationsAndTheMessageThenThePressLeaves) {
  Ending& e = Enter();
  RenderUntil(e, gameNow + 1000);
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_TITLE);
  EXPECT_TRUE(e.ShowsCursor());
  ASSERT_TRUE(Press(e));
  ASSERT_EQ(e.GetPhase(), Ending::PHASE_DRIVE_IN);
  ASSERT_NE(e.GetCarBitmap(), nullptr);
  EXPECT_FALSE(e.ShowsCursor());
  // Presses while the car drives in change nothing.
  RenderUntil(e, gameNow + 300);
  EXPECT_TRUE(Press(e));
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_DRIVE_IN);
  for (int i = 0; i < 2000 && e.GetPhase() == Ending::PHASE_DRIVE_IN; ++i) RenderUntil(e, gameNow + 10);
  ASSERT_EQ(e.GetPhase(), Ending::PHASE_FIGURE);
  const auto [parkX, parkY] = e.GetCarParkPosition();
  EXPECT_EQ(e.GetCarX(), parkX);
  EXPECT_EQ(e.GetCarY(), parkY);
  const uint64_t parked = gameNow;
  // Frames 1 to 19 of 200 ms, frame 13 of 600 ms.
  RenderUntil(e, parked + 2390);
  EXPECT_EQ(e.GetFrame(), 12);
  RenderUntil(e, parked + 2400);
  EXPECT_EQ(e.GetFrame(), 13);
  RenderUntil(e, parked + 2990);
  EXPECT_EQ(e.GetFrame(), 13);
  EXPECT_TRUE(Press(e));
  RenderUntil(e, parked + 4190);
  EXPECT_EQ(e.GetFrame(), 19);
  RenderUntil(e, parked + 4200);
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_OVERLAY);
  EXPECT_EQ(e.GetFrame(), 0);
  EXPECT_EQ(e.GetHeldFrame(), 19);
  // Overlay frames 0 to 8, then the message after 2.6 s more.
  RenderUntil(e, parked + 6000);
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_MESSAGE);
  EXPECT_EQ(e.GetFrame(), 8);
  EXPECT_TRUE(Press(e));
  RenderUntil(e, parked + 8590);
  EXPECT_FALSE(e.HasBubble());
  EXPECT_TRUE(Press(e));
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_MESSAGE);
  RenderUntil(e, parked + 8600);
  EXPECT_TRUE(e.HasBubble());
  EXPECT_TRUE(Press(e));
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_LEAVING);
  RenderUntil(e, gameNow + 700);
  EXPECT_EQ(state.GetSceneId(), SCENE_KING_OF_COUNTY);
  // Another entry starts from the title again.
  state.SetScene(SCENE_ENDING);
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_TITLE);
  EXPECT_FALSE(e.HasBubble());
}

// Of the driver's face pixels that stand where the car's body is clear (its window), how many the
// screen shows and how many it shows otherwise.
struct FaceInWindow {
  int shown = 0;
  int other = 0;
};
FaceInWindow FaceThroughWindow(const CarBitmap& car, SDL_Surface* screen) {
  SDL_RenderFlush(gRenderer);
  FaceInWindow seen;
  const SDL_Surface* face = car.GetDriverFace().GetSurface();
  const SDL_Surface* body = car.GetBody().GetSurface();
  if (!face || !body) return seen;
  const SDL_Rect f = car.GetDriverFace().GetRect();
  const SDL_Rect b = car.GetBody().GetRect();
  for (int y = 0; y < face->h; ++y) {
    for (int x = 0; x < face->w; ++x) {
      const int bx = f.x + x - b.x;
      const int by = f.y + y - b.y;
      const SDL_Point at{f.x + x, f.y + y};
      if (bx < 0 || by < 0 || bx >= body->w || by >= body->h || at.x < 0 || at.y < 0 || at.x >= screen->w ||
          at.y >= screen->h)
        continue;
      const SDL_Color want = framecheck::ColorAt(face, x, y);
      if (want.a == 0 || framecheck::ColorAt(body, bx, by).a != 0) continue;
      const SDL_Color got = framecheck::ColorAt(screen, at.x, at.y);
      (want.r == got.r && want.g == got.g && want.b == got.b ? seen.shown : seen.other)++;
    }
  }
  return seen;
}

// The King's face, drawn before his car's body, shows through its window while he drives in; parked,
// he has got out to stand as the figure, and the window shows what lies behind the car.
TEST_F(EndingTest, TheKingsFaceShowsThroughHisWindowUntilHeGetsOut) {
  Ending& e = Enter();
  RenderUntil(e, gameNow + 1000);
  ASSERT_TRUE(Press(e));
  ASSERT_NE(e.GetCarBitmap(), nullptr);
  // On the screen whole.
  for (int i = 0; i < 2000 && e.GetCarBitmap()->GetBody().GetRect().x < 0; ++i) RenderUntil(e, gameNow + 10);
  ASSERT_EQ(e.GetPhase(), Ending::PHASE_DRIVE_IN);
  const FaceInWindow driving = FaceThroughWindow(*e.GetCarBitmap(), screen_);
  EXPECT_GT(driving.shown, 0) << "no window in the King's car shows his face";
  EXPECT_EQ(driving.other, 0);
  for (int i = 0; i < 2000 && e.GetPhase() == Ending::PHASE_DRIVE_IN; ++i) RenderUntil(e, gameNow + 10);
  ASSERT_EQ(e.GetPhase(), Ending::PHASE_FIGURE);
  EXPECT_GT(FaceThroughWindow(*e.GetCarBitmap(), screen_).other, 0) << "the King still sits in his car";
}

// Each version's sheets hold every frame marked, so a frame drawn from the wrong place of its sheet,
// or not at all, shows on the screen where the frame stands; the overlay's frames stand where the
// original puts them.
TEST_F(EndingTest, TheFigureAndTheOverlayShowEachOfTheirFramesFromTheirSheets) {
  const SDL_Point overlayAt[] = {{128, 84},  {112, 88}, {96, 94},  {112, 113}, {128, 113},
                                 {136, 104}, {128, 70}, {112, 52}, {80, 51}};
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "DOS" : "Amiga");
    state.Shutdown();
    state.Init(false, dos ? CachedSyntheticDosGameDir(0, false) : CachedSyntheticGameDir(0, false), true, 0,
               dos);
    state.SetScene(SCENE_ENDING);
    Ending& e = *state.GetEnding();
    const Bitmap* figure = state.GetAssetManager().GetBitmap(Asset{0, 1, 297, 0});
    const Bitmap* overlay = state.GetAssetManager().GetBitmap(Asset{0, 1, 298, 0});
    ASSERT_TRUE(figure && overlay);
    // The frames as the sheets mark them, not as the scene's table has them.
    const std::vector<std::array<int, 4>> figureSheet = SyntheticEndingFrames(false, dos);
    const std::vector<std::array<int, 4>> overlaySheet = SyntheticEndingFrames(true, dos);
    ASSERT_TRUE(Press(e));
    for (int i = 0; i < 2000 && e.GetPhase() == Ending::PHASE_DRIVE_IN; ++i) RenderUntil(e, gameNow + 10);
    std::set<int> figureFrames;
    std::set<int> overlayFrames;
    while (e.GetPhase() == Ending::PHASE_FIGURE || e.GetPhase() == Ending::PHASE_OVERLAY) {
      const bool figurePhase = e.GetPhase() == Ending::PHASE_FIGURE;
      const int n = e.GetFrame();
      const std::vector<std::array<int, 4>>& sheet = figurePhase ? figureSheet : overlaySheet;
      ASSERT_TRUE(n >= 0 && static_cast<size_t>(n) < sheet.size()) << "frame " << n << " is on no sheet";
      const std::array<int, 4> c = sheet[static_cast<size_t>(n)];
      const SDL_Point at =
          figurePhase ? SDL_Point{Ending::FigureDestination(n, dos).x, Ending::FigureDestination(n, dos).y}
                      : overlayAt[n];
      EXPECT_EQ(framecheck::Mismatches(screen_, (figurePhase ? figure : overlay)->GetSurface(),
                                       {c[0], c[1], c[2], c[3]}, at),
                0)
          << (figurePhase ? "figure" : "overlay") << " frame " << n;
      (figurePhase ? figureFrames : overlayFrames).insert(n);
      RenderUntil(e, gameNow + 10);
    }
    EXPECT_EQ(figureFrames.size() + overlayFrames.size(), 28u);
  }
}

class EndingWithoutKingTest : public IntroSceneTest {};

TEST_F(EndingWithoutKingTest, WithoutTheKingsCarTheFirstPressStartsTheFigure) {
  Assets(0);
  Ending e;
  e.Init(Context(SCENE_ENDING), false);
  e.OnSceneEnter();
  SDL_Event motion = Press(SDL_MOUSEMOTION);
  EXPECT_EQ(e.HandleEvent(motion), 0);
  SDL_Event button = Press(SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(e.HandleEvent(button), 1);
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_FIGURE);
  EXPECT_EQ(e.GetFrame(), 1);
  EXPECT_EQ(e.GetCarBitmap(), nullptr);
  // No pictures at all: the phases run on their clocks all the same.
  for (int i = 0; i < 700; ++i) {
    gameNow += 10;
    e.RenderFrame();
  }
  EXPECT_EQ(e.GetPhase(), Ending::PHASE_MESSAGE);
}

TEST(EndingFramesTest, TheFiguresFeetStayOnTheirLine) {
  for (bool dos : {false, true}) {
    for (int n = 0; n < 20; ++n) {
      const SDL_Rect r = Ending::FigureDestination(n, dos);
      EXPECT_EQ(r.y + r.h, dos ? 113 : 111) << n;
      EXPECT_EQ(r.x, Ending::FigureFrame(n, dos).dx + (dos ? 120 : 103)) << n;
    }
  }
  EXPECT_EQ(Ending::FigureFrame(3, true).w, 64);
  EXPECT_EQ(Ending::FigureFrame(3, false).w, 48);
  EXPECT_EQ(Ending::FigureFrame(4, true).sy, 24);
  EXPECT_EQ(Ending::FigureFrame(6, true).sy, Ending::FigureFrame(6, false).sy);
  EXPECT_EQ(Ending::OverlayFrame(8).w, 224);
}

}  // namespace
