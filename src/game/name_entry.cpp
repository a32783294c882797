/*
 * New-game scene: the player types a name, switches optional car sets on or off, and then starts a
 * career or goes to the save/load scene. Init builds the name label, two buttons and one checkbox
 * row for each car set the player may choose. StartNewGame writes the checkbox states back to the
 * asset manager, gives State the name and starting bankroll, starts a new game and switches to the
 * newspaper scene. Text input is on only between OnSceneEnter and OnSceneLeave.
 */
#include "game/name_entry.h"

#include "audio/audio_manager.h"
#include "career/car_set_def.h"
#include "career/career.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "game/save_names.h"

int StartingBankroll(int game, bool dos) {
  // Example: game 1 with DOS data starts at 1200; game 1 on the Amiga, or game 2, starts at 750.
  // Without assets the caller passes game 0, which gives 750.
  return game == 1 && dos ? 1200 : 750;
}

NameEntry::NameEntry() : Scene(Asset{0, 1, 318, 0}, 0) {}

NameEntry::~NameEntry() = default;

void NameEntry::Init(bool debug) {
  Scene::Init(debug);
  AssetManager* assets = GetContext().assets;
  const ArtSource art = GetContext().Art();
  // Only the second game's DOS art replaces the background. The position below applies to
  // whichever background is set.
  if (art == ART_DOS_SECOND && assets) {
    backgroundBitmap = assets->GetBitmap(Asset{0, 1, 132, 1});
    if (backgroundBitmap) backgroundBitmap->SetVisible(true);
  }
  if (backgroundBitmap) backgroundBitmap->SetPosition(art != ART_AMIGA ? 16 : 19, 6);

  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  // The name starts empty on every Init.
  name.clear();
  nameLabel.Init(font, 143, 65, 0x000000);
  RefreshNameLabel();

  ButtonConfig oldGame;
  oldGame.rect = {150, 162, 66, 16};
  oldGame.label = "Old Game";
  oldGame.onClick = [this] {
    if (GetContext().configureSaveLoad) GetContext().configureSaveLoad(0, SCENE_NAME_ENTRY);
    SwitchScene(SCENE_SAVE_LOAD);
  };
  oldGameButton = std::make_unique<Button>(oldGame);
  ButtonConfig ok;
  ok.rect = {222, 162, 66, 16};
  ok.label = "OK";
  ok.isDefault = true;
  ok.onClick = [this] { StartNewGame(); };
  okButton = std::make_unique<Button>(ok);

  rows.clear();
  const int game = assets ? assets->GetGame() : 0;
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  // A row is made only for sets that are not built into this game, are available and can be used
  // in the current art mode. Without assets there are no rows.
  for (int i = 0; assets && i < static_cast<int>(defs.size()); ++i) {
    if (defs[i].IsBuiltInFor(game) || !assets->IsCarSetAvailable(i) || !assets->IsCarSetUsableInArtMode(i))
      continue;
    // n counts the rows already shown, not the definition index, so skipped sets leave no gaps:
    // the third shown row sits at y 146.
    const int n = static_cast<int>(rows.size());
    auto row = std::make_unique<SetRow>();
    row->index = i;
    row->enabled = assets->IsCarSetActive(i);
    row->label.Init(font, 132, 114 + 16 * n, 0x000000);
    row->label.SetText(defs[i].displayName + (defs[i].hasDrivers ? " cars & drivers" : " cars"), false, 0);
    CheckboxConfig box;
    box.rect = {114, 112 + 16 * n, 14, 14};
    // The checkbox writes through this pointer. The row lives on the heap under its unique_ptr, so
    // the pointer stays valid when rows grows.
    box.value = &row->enabled;
    row->checkbox = std::make_unique<Checkbox>(box);
    rows.push_back(std::move(row));
  }
}

void NameEntry::OnSceneEnter() {
  Scene::OnSceneEnter();
  SDL_StartTextInput();
}

void NameEntry::OnSceneLeave() {
  SDL_StopTextInput();
  Scene::OnSceneLeave();
}

void NameEntry::RefreshNameLabel() {
  nameLabel.SetText(name + "_", false, 0);
}

void NameEntry::SwitchScene(int id) {
  if (GetContext().setScene) GetContext().setScene(id);
}

void NameEntry::StartNewGame() {
  AssetManager* assets = GetContext().assets;
  // Car-set choices and settings are saved only when there were rows to show.
  if (!rows.empty() && assets) {
    for (const std::unique_ptr<SetRow>& row : rows) assets->SetCarSetEnabled(row->index, row->enabled);
    assets->SaveSettings();
  }
  State& state = GetState();
  state.SetPlayerName(name);
  state.SetBankroll(StartingBankroll(assets ? assets->GetGame() : 0, assets && assets->IsDos()));
  state.NewGame();
  AudioManager* audio = assets ? assets->GetAudioManager() : nullptr;
  // The music restarts only when the win piece is playing.
  if (audio && audio->IsWinPiecePlaying()) audio->RestartMusic();
  SwitchScene(SCENE_NEWSPAPER);
}

void NameEntry::Render() {
  Scene::Render();
  nameLabel.Draw();
  oldGameButton->Draw();
  okButton->Draw();
  for (const std::unique_ptr<SetRow>& row : rows) {
    row->label.Draw();
    row->checkbox->Draw();
  }
}

int NameEntry::HandleEvent(SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT) {
    AppendTypedText(name, e.text.text, kMaxNameLength);
    // The label is rewritten after every text event, with the cursor "_" appended.
    RefreshNameLabel();
    return 1;
  }
  // Backspace is taken even on an empty name, so it never reaches the base scene.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
    if (!name.empty()) {
      name.pop_back();
      RefreshNameLabel();
    }
    return 1;
  }
  if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
    StartNewGame();
    return 1;
  }
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    // An action may leave the scene; the widgets stay, since the scene lives for the run.
    oldGameButton->HandleEvent(e);
    okButton->HandleEvent(e);
    for (const std::unique_ptr<SetRow>& row : rows) row->checkbox->HandleEvent(e);
    return 1;
  }
  return Scene::HandleEvent(e);
}

std::vector<SDL_Rect> NameEntry::GetNavRects() {
  // The navigation order is Old Game, OK, then the checkboxes from top to bottom.
  std::vector<SDL_Rect> rects = {oldGameButton->GetRect(), okButton->GetRect()};
  for (const std::unique_ptr<SetRow>& row : rows) rects.push_back(row->checkbox->GetRect());
  return rects;
}
