/*
 * Draws the program's pointer onto the CoreTest screen and checks which picture it uses, that
 * hiding it skips drawing but not tracking, and how the last input switches between mouse and
 * gamepad modes. The cursor is driven only through static calls, so its state outlives each test;
 * SetUp loads six pictures, and TearDown frees them and puts the mode and visibility back before
 * the next test runs.
 */
#include "core/game_cursor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core_test_env.h"
#include "gfx/bitmap.h"

namespace {

class GameCursorTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Pointer k: a (k + 2) x (k + 2) square of solid colour (40 k, 200, 100).
    for (int k = 0; k < 6; ++k) {
      auto b = std::make_unique<Bitmap>(k + 2, k + 2, 32);
      SDL_FillRect(b->GetSurface(), nullptr, SDL_MapRGBA(b->GetSurface()->format, 40 * k, 200, 100, 255));
      b->UpdateTexture();
      // The map key is the cursor type that selects this picture.
      pictures[k] = std::move(b);
    }
    GameCursor::SetVisible(true);
    GameCursor::SetType(1);
    GameCursor::LoadTextures(pictures);
  }
  void TearDown() override {
    // The cursor's state is shared by every test, so each setting a test may change is put back
    // here.
    GameCursor::FreeTextures();
    GameCursor::SetGamepadMode(false);
    GameCursor::SetVisible(true);
    CoreTest::TearDown();
  }
  void Redraw() {
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    GameCursor::Draw();
  }
  std::map<int, std::unique_ptr<Bitmap>> pictures;
};

TEST_F(GameCursorTest, TypesWithoutAPictureKeepTheCurrentPointer) {
  GameCursor::SetType(3);
  EXPECT_EQ(GameCursor::GetType(), 3);
  // Type 3's picture is 3 + 2 = 5 pixels wide.
  EXPECT_EQ(GameCursor::GetRect().w, 5);
  // No picture is keyed 9, since only 0 to 5 are loaded, so type 3 stays.
  GameCursor::SetType(9);
  EXPECT_EQ(GameCursor::GetType(), 3);
  EXPECT_EQ(GameCursor::GetRect().w, 5);
  GameCursor::UpdateInputMode(MouseMotion(50, 60));
  Redraw();
  // Red is 40 * 3 = 120; the 5x5 square's top-left sits at the pointer, so (54, 64) is its last
  // pixel and (55, 65) stays black.
  EXPECT_EQ(PixelAt(50, 60).r, 120);
  EXPECT_EQ(PixelAt(54, 64).r, 120);
  EXPECT_EQ(PixelAt(55, 65).g, 0);
}

TEST_F(GameCursorTest, HiddenPointerIsNotDrawnButFollowsTheMouse) {
  GameCursor::SetVisible(false);
  GameCursor::UpdateInputMode(MouseMotion(10, 20));
  Redraw();
  EXPECT_EQ(PixelAt(10, 20).g, 0);
  EXPECT_EQ(GameCursor::GetRect().x, 10);
  EXPECT_EQ(GameCursor::GetRect().y, 20);
  GameCursor::SetVisible(true);
  Redraw();
  EXPECT_EQ(PixelAt(10, 20).g, 200);
}

TEST_F(GameCursorTest, InputModeFollowsTheLastClearInput) {
  struct Case {
    SDL_Event event;
    bool gamepadAfter;
  };
  auto axis = [](int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.value = static_cast<Sint16>(value);
    return e;
  };
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  // From mouse mode: a worn stick at 11000 is no input; from gamepad mode a click without motion
  // does not switch back.
  const Case cases[] = {{axis(11000), false},
                        {axis(12001), true},
                        {MouseMotion(1, 1), false},
                        {axis(-12001), true},
                        {MouseMotion(2, 2), false},
                        {button, true},
                        {MouseButton(true, 3, 3, 0), true},
                        {MouseMotion(3, 3), false}};
  // The cases run in order, and each one's expected mode depends on the mode the case before it
  // left: 11000 stays in mouse mode, while 12001 and -12001 both switch to gamepad mode.
  for (const Case& c : cases) {
    GameCursor::UpdateInputMode(c.event);
    EXPECT_EQ(GameCursor::IsGamepadMode(), c.gamepadAfter) << c.event.type;
  }
}

}  // namespace
