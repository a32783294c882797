/*
 * Shows the game-over menu: a black panel with Load Game, New Game and Quit buttons 20 pixels
 * apart. The first two switch scenes through the context's callbacks, and the third posts a quit
 * event. Init must run before Render, HandleEvent or GetNavRects, because those use the buttons it
 * creates.
 */
#include "game/game_over_menu.h"

#include <functional>
#include <utility>

#include "core/scene_ids.h"

namespace {

constexpr SDL_Color kInk{31, 31, 32, 255};

std::unique_ptr<Button> MakeMenuButton(const char* label, int y, std::function<void()> action) {
  ButtonConfig config;
  // A 76-pixel button at x 122 is centred on x 160, like the panel spanning 100 to 220.
  config.rect = {122, y, 76, 18};
  config.label = label;
  config.textColor = kInk;
  config.fillColor = {144, 144, 144, 255};
  config.outlineColor = kInk;
  config.onClick = std::move(action);
  return std::make_unique<Button>(config);
}

}  // namespace

GameOverMenu::GameOverMenu() = default;

GameOverMenu::~GameOverMenu() = default;

void GameOverMenu::Init(bool debug) {
  Scene::Init(debug);
  panel = std::make_unique<Rectangle>(RectangleConfig{{100, 50, 120, 90}, {0, 0, 0, 255}, kInk, 1});
  panel->SetVisible(true);
  loadButton = MakeMenuButton("Load Game", 67, [this] {
    // Tells the save/load scene to return here before switching to it; each context callback is
    // checked before it is called.
    if (GetContext().configureSaveLoad) GetContext().configureSaveLoad(0, SCENE_GAME_OVER_MENU);
    if (GetContext().setScene) GetContext().setScene(SCENE_SAVE_LOAD);
  });
  newButton = MakeMenuButton("New Game", 87, [this] {
    if (GetContext().setScene) GetContext().setScene(SCENE_NAME_ENTRY);
  });
  quitButton = MakeMenuButton("Quit", 107, [] {
    // The main loop ends the program as after any quit request, without asking.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
}

void GameOverMenu::Render() {
  Scene::Render();
  panel->Draw();
  loadButton->Draw();
  newButton->Draw();
  quitButton->Draw();
}

int GameOverMenu::HandleEvent(SDL_Event& e) {
  // Every mouse press and release reaches all three buttons and is consumed, even outside them;
  // other events go to Scene.
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    loadButton->HandleEvent(e);
    newButton->HandleEvent(e);
    quitButton->HandleEvent(e);
    return 1;
  }
  return Scene::HandleEvent(e);
}

std::vector<SDL_Rect> GameOverMenu::GetNavRects() {
  // Returned top to bottom, in the order the buttons are drawn.
  return {loadButton->GetRect(), newButton->GetRect(), quitButton->GetRect()};
}
