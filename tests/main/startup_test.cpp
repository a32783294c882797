// A whole start-up of each synthetic game in-process: the game state loads the game, the pointer
// takes the game's pictures and the first scene shows the game's own art and font.
#include <gtest/gtest.h>

#include "core/core_test_env.h"
#include "core/game_cursor.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "gfx/bitmap.h"
#include "support/synthetic_game_data.h"

namespace {

class StartupTest : public CoreTest {
 protected:
  void TearDown() override {
    GameCursor::FreeTextures();
    GetState().Shutdown();
    CoreTest::TearDown();
  }
};

TEST_F(StartupTest, EachGameStartsIntoItsFirstSceneWithItsArtFontAndPointer) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    State& state = GetState();
    state.Shutdown();
    state.Init(false, CachedSyntheticGameDir(game, game == 1), true, game, false);
    AssetManager& assets = state.GetAssetManager();
    EXPECT_EQ(assets.GetGame(), game);
    GameCursor::LoadTextures(assets.GetCursorBitmaps());
    GameCursor::SetType(1);
    // The name entry: the first scene that shows the game's status bar and pointer (the intro before
    // it shows neither).
    state.SetScene(SCENE_NAME_ENTRY);
    ASSERT_NE(state.GetCurrentScene(), nullptr);

    // The fade-in runs on the game clock: 16 levels of 35 ms.
    gameNow += 1000;
    state.GetCurrentScene()->Update(1000);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    state.GetCurrentScene()->RenderFrame();

    // The scene's picture fills the screen above the status bar (the second game's Amiga pictures
    // have none for this scene: it stays black there)...
    if (game == 0) {
      ASSERT_NE(assets.GetBitmap(Asset{0, 1, 318, game}), nullptr);
      EXPECT_GT(Lit({0, 0, 320, 20}), 320 * 14 / 2);
    }
    // ...and the status bar carries the title in the game's font.
    EXPECT_GT(Lit({2, 191, 60, 8}), 20);

    // The pointer: type 1 of the game's pictures, drawn at the mouse.
    const SDL_Rect pointer = GameCursor::GetRect();
    EXPECT_EQ(pointer.w, 16);
    EXPECT_EQ(pointer.h, 12);
    SDL_Event motion = MouseMotion(100, 100);
    GameCursor::UpdateInputMode(motion);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    GameCursor::Draw();
    // The arrow's tip is its outline colour 0x950.
    const SDL_Color tip = PixelAt(100, 100);
    EXPECT_EQ(tip.r, 0x90);
    EXPECT_EQ(tip.g, 0x50);
    EXPECT_EQ(tip.b, 0x00);
    EXPECT_EQ(Lit({90, 90, 10, 10}), 0);
    GameCursor::FreeTextures();
  }
}

}  // namespace
