#include "game/name_entry.h"

#include "core/state.h"
#include "data/game_files.h"
#include "ui/hud.h"

void NameEntry::Init(bool debug) {
  const int game = GetState().GetAssetManager().GetGame();
  background = game == 1 ? Asset{0, 1, 32, 1} : Asset{0, 1, 318, 0};
  Scene::Init(debug);
  if (hud) hud->SetText(GetGameDef(game).title);
}
