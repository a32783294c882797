#include "game/ending.h"

#include <gtest/gtest.h>

#include <memory>

#include "car/car_bitmap.h"
#include "career/career.h"
#include "core/scene_ids.h"
#include "game/game_state_fixture.h"
#include "intro_test_env.h"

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
