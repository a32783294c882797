/*
 * Checks the game-over menu through the shared game-state fixture. Return and L keys leave the
 * menu where it is. Clicks at three heights in the screen's middle open the load screen (and a
 * cancelled load comes back), go on to name entry, or post a quit event at once.
 */
#include "game/game_over_menu.h"

#include <gtest/gtest.h>

#include "core/scene_ids.h"
#include "game/save_load_scene.h"
#include "game_state_fixture.h"
#include "scene_events.h"

namespace {

class GameOverMenuTest : public GameStateTest {
 protected:
  Scene* Show() {
    state.SetScene(SCENE_GAME_OVER_MENU);
    return state.GetCurrentScene();
  }
};

TEST_F(GameOverMenuTest, ButtonsLoadStartAgainOrQuitAndKeysChooseNothing) {
  Start(0);
  Scene* menu = Show();
  PressKey(menu, SDLK_RETURN);
  PressKey(menu, SDLK_l);
  EXPECT_EQ(state.GetSceneId(), SCENE_GAME_OVER_MENU);

  ClickAt(menu, 160, 76);
  EXPECT_EQ(state.GetSceneId(), SCENE_SAVE_LOAD);
  EXPECT_EQ(state.GetSaveLoadScene()->GetMode(), SaveLoadScene::Load);
  PressKey(state.GetCurrentScene(), SDLK_ESCAPE);
  EXPECT_EQ(state.GetSceneId(), SCENE_GAME_OVER_MENU) << "a cancelled load comes back";

  ClickAt(menu, 160, 96);
  EXPECT_EQ(state.GetSceneId(), SCENE_NAME_ENTRY);

  menu = Show();
  // Clears any quit already queued so the peek below can only find the one this click posts.
  SDL_FlushEvent(SDL_QUIT);
  ClickAt(menu, 160, 116);
  SDL_Event quit{};
  EXPECT_EQ(SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1) << "no quit dialog first";
  EXPECT_EQ(state.GetSceneId(), SCENE_GAME_OVER_MENU);
  EXPECT_EQ(menu->GetNavRects().size(), 3u);
}

}  // namespace
