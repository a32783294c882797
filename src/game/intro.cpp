#include "game/intro.h"

#include "core/state.h"
#include "data/game_files.h"
#include "ui/hud.h"

void Intro::Init(bool debug) {
  const int game = GetState().GetAssetManager().GetGame();
  // The front page: picture 5 of the first game, 32 of the second.
  background = Asset{0, 1, game == 1 ? 32 : 5, game};
  Scene::Init(debug);
  if (hud) hud->SetText(GetGameDef(game).title);
}
