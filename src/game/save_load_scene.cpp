/*
 * Runs the screen that saves the career under a typed name or loads it from a chosen save.
 * Configure sets the mode, gathers the rows through ListSaveEntries and builds the list dialog
 * from them; in Save mode the last row is the name being typed, kept current by HandleEvent and
 * RefreshNameRow and marked by DrawCaret. Choosing a row goes through ChooseSelected: a new name
 * is saved under a free numbered file, an existing name waits for the overwrite question, and a
 * load picks the reader that fits the row's kind. On failure RebuildLater stores a message, and
 * the next Update reconfigures the screen and shows it. Text input is on in Save mode except while
 * the overwrite question is shown.
 */
#include "game/save_load_scene.h"

#include <SDL.h>

#include <exception>
#include <system_error>

#include "audio/audio_manager.h"
#include "core/game_clock.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/adf_image.h"
#include "data/formats/art_source.h"
#include "game/save_game.h"
#include "game/save_loader.h"
#include "game/save_names.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/hud.h"
#include "ui/list_dialog.h"

namespace fs = std::filesystem;

namespace {

// The Action and Forget areas are shared by the invisible buttons, their pictures and their hover
// zones.
constexpr SDL_Rect kActionRect{240, 100, 56, 39};
constexpr SDL_Rect kForgetRect{240, 140, 56, 39};
// Used both for the list's selection and for the caret.
constexpr SDL_Color kSelectionColor{0, 175, 239, 255};
// The caret shows for 400 ms, then hides for 400 ms: at 900 ms, 900 / 400 = 2 is even, so it
// shows; at 500 ms the quotient is 1, so it hides.
constexpr uint64_t kCaretBlinkMs = 400;

uint64_t MsSince(uint64_t start) {
  return SDL_GetTicks64() - start;
}

// The player name stored in an Amiga save, or "" (logged) when it cannot be read.
template <typename Read>
std::string StoredSavName(const std::string& what, Read read) {
  try {
    // Only the name field is used; any exception from reading or parsing gives "", and the caller
    // then falls back to the file name.
    return read().name;
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: couldn't read name from %s: %s", what.c_str(),
                e.what());
    return "";
  }
}

// The picture of a button; sized as the button when the picture has no size of its own.
void AddPicture(DialogConfig& config, const char* key, Bitmap* picture, const SDL_Rect& at) {
  // A missing picture adds no drawable.
  if (!picture) return;
  const SDL_Rect own = picture->GetSurfaceRect();
  // A picture with no size of its own, 0 by 0, takes the button's size, 56 by 39 for both buttons
  // here.
  const bool sized = own.w > 0 && own.h > 0;
  config.drawables[key] =
      DialogDrawable{picture, {at.x, at.y, sized ? own.w : at.w, sized ? own.h : at.h}, 0};
}

}  // namespace

// Each .sav file on the disk image becomes a DiskSample row that holds the file's bytes, so a
// later load needs no file and no second extraction.
std::vector<SaveLoadScene::Entry> ListDiskSampleSaves(const std::vector<uint8_t>& disk2) {
  std::vector<SaveLoadScene::Entry> samples;
  // No disk image means no samples.
  if (disk2.empty()) return samples;
  AdfFileList* list = list_adf_files_from_buffer(disk2.data(), disk2.size(), ".sav");
  if (!list) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: failed to list .sav files on disk2");
    return samples;
  }
  for (size_t i = 0; i < list->count; ++i) {
    SaveLoadScene::Entry entry;
    entry.kind = SaveLoadScene::DiskSample;
    entry.diskName = list->names[i];
    std::string stored;
    if (AdfFileData* file = extract_adf_file_from_buffer(disk2.data(), disk2.size(), list->names[i])) {
      // The bytes are copied out before the extracted file is freed.
      entry.bytes.assign(file->data, file->data + file->size);
      free_adf_file(file);
      stored = StoredSavName(entry.diskName, [&entry] { return ParseSavBytes(entry.bytes); });
    }
    // When extraction fails the bytes stay empty; the row is still listed, and LoadEntry reports
    // the failure when it is chosen.
    entry.label = "[adf] " + NameOrFallback(entry.diskName, stored);
    samples.push_back(std::move(entry));
  }
  free_adf_file_list(list);
  return samples;
}

// Builds the rows in a fixed order: the TOML saves of the game's folder, then those directly in
// savesDir, each group sorted; then, in Save mode, the row for the typed name, or, in Load mode
// for the first game, the .sav files of dataDir followed by the disk samples.
std::vector<SaveLoadScene::Entry> ListSaveEntries(int mode, int game, const fs::path& savesDir,
                                                  const fs::path& dataDir,
                                                  const std::vector<SaveLoadScene::Entry>& samples,
                                                  const std::string& typedName) {
  std::vector<SaveLoadScene::Entry> entries;
  std::vector<fs::path> files;
  // Without a saves directory there are no TOML rows.
  if (!savesDir.empty()) {
    files = ListTomlSaves(GameSaveFolder(savesDir, game));
    for (fs::path& file : ListTomlSaves(savesDir)) files.push_back(std::move(file));
  }
  for (const fs::path& file : files) {
    SaveLoadScene::Entry entry;
    entry.kind = SaveLoadScene::Toml;
    entry.file = file;
    entry.label = file.stem().string();
    try {
      const SaveHeader header = ReadSaveTomlHeader(file);
      // A save of another game is left out entirely, not marked.
      if (!SaveMatchesGame(header.game, game)) continue;
      // The header's save_name, which falls back to the player name, replaces the file-stem label.
      entry.label = header.save_name;
    } catch (const std::exception& e) {
      // A file that cannot be read stays in the list, marked, so the player sees it is there.
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: couldn't read %s: %s", file.string().c_str(),
                  e.what());
      entry.label += "  (unreadable)";
    }
    entries.push_back(std::move(entry));
  }
  // Save mode ends with the row for the typed name and lists no Amiga saves.
  if (mode == SaveLoadScene::Save) {
    SaveLoadScene::Entry row;
    row.kind = SaveLoadScene::NewSave;
    row.label = typedName;
    entries.push_back(std::move(row));
    return entries;
  }
  // The Amiga saves are the first game's careers: the second game has no models for their cars.
  if (game != 0) return entries;
  std::error_code ec;
  fs::directory_iterator it(dataDir, ec);
  // An iteration error ends the scan quietly; entries that are not regular .sav files, or whose
  // type cannot be read, are skipped.
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->path().extension() != ".sav") continue;
    SaveLoadScene::Entry entry;
    entry.kind = SaveLoadScene::Sav;
    entry.file = it->path();
    const std::string fileName = entry.file.filename().string();
    const std::string stored =
        StoredSavName(entry.file.string(), [&entry] { return ReadSavFile(entry.file); });
    entry.label = NameOrFallback(fileName, stored);
    entries.push_back(std::move(entry));
  }
  // The disk samples come last.
  entries.insert(entries.end(), samples.begin(), samples.end());
  return entries;
}

SaveLoadScene::SaveLoadScene() : Scene(Asset{0, 1, 300, 0}, 0) {}

// dialog may point at listDialog or confirmDialog, members destroyed after this body runs;
// clearing it first means the base never holds a pointer to them once they are gone.
SaveLoadScene::~SaveLoadScene() {
  dialog = nullptr;
}

ListDialog* SaveLoadScene::GetListDialog() const {
  // BuildDialog only ever fills listDialog with a ListDialog, which this downcast relies on.
  return static_cast<ListDialog*>(listDialog.get());
}

void SaveLoadScene::Init(bool debug) {
  Scene::Init(debug);
  // The disk samples are read once here and reused by every RebuildList.
  ListSampleSaves();
}

void SaveLoadScene::ListSampleSaves() {
  const uint64_t start = SDL_GetTicks64();
  AssetManager* assets = GetContext().assets;
  samples = assets ? ListDiskSampleSaves(assets->GetCurrentDisk2Image()) : std::vector<Entry>{};
  // The timing is logged only when there is a disk image.
  if (!assets || assets->GetCurrentDisk2Image().empty()) return;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: %d sample save(s) on disk2 in %llums",
              static_cast<int>(samples.size()), static_cast<unsigned long long>(MsSince(start)));
}

void SaveLoadScene::Configure(int newMode, int newReturnScene) {
  const uint64_t t0 = SDL_GetTicks64();
  // Any mode other than Save is treated as Load.
  mode = newMode == Save ? Save : Load;
  returnScene = newReturnScene;
  // Clears a pending rebuild, because this call is itself that rebuild.
  rebuildPending = false;
  if (confirmDialog) confirmDialog->Hide();
  // The name row starts from the career's save name, cut to kMaxNameLength characters.
  name = GetContext().career ? GetContext().career->GetSaveName() : std::string();
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  if (mode == Save) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  RebuildList();
  const uint64_t t1 = SDL_GetTicks64();
  BuildDialog();
  const uint64_t t2 = SDL_GetTicks64();
  // In Save mode the row of the current save name is selected, or the new-save row when there is
  // none.
  if (mode == Save && !entries.empty()) SelectNameRow();
  SetDialog(listDialog.get());
  // Clears any old message; Update sets its own message after this call.
  SetHudMessage("");
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "SaveLoadScene::Configure: RebuildList %llums, BuildDialog %llums, total %llums",
              static_cast<unsigned long long>(t1 - t0), static_cast<unsigned long long>(t2 - t1),
              static_cast<unsigned long long>(MsSince(t0)));
}

void SaveLoadScene::RebuildList() {
  AssetManager* assets = GetContext().assets;
  const int game = assets ? assets->GetGame() : 0;
  const fs::path dataDir = assets ? assets->GetDataPath() : fs::path();
  entries = ListSaveEntries(mode, game, AssetManager::GetSavesDirectory(), dataDir, samples, name);
}

void SaveLoadScene::BuildDialog() {
  AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  const std::string actionLabel = mode == Save ? "Save it" : "Load it";
  DialogConfig config;
  config.font = font;
  config.rect = {0, 0, 320, 200};
  ButtonConfig action;
  action.rect = kActionRect;
  action.label = actionLabel;
  // The buttons draw nothing of their own; the pictures added below show them.
  action.invisible = true;
  action.id = 0;
  ButtonConfig forget = action;
  forget.rect = kForgetRect;
  forget.label = "Forget it";
  forget.id = 1;
  config.buttons = {action, forget};
  if (assets) {
    // The action picture differs between Save and Load mode.
    AddPicture(config, "action", assets->GetBitmap(Asset{0, 1, mode == Save ? 303 : 302, 0}), kActionRect);
    AddPicture(config, "forget", assets->GetBitmap(Asset{0, 1, 304, 0}), kForgetRect);
  }
  config.zones = {Zone("save_load_action", actionLabel, kActionRect, true),
                  Zone("save_load_forget", "Forget it", kForgetRect, true),
                  Zone("save_load_none", "", SDL_Rect{0, 0, 320, 200}, true)};
  config.onButtonPressed = [this](int id) {
    if (id == 0) {
      ChooseSelected();
    } else {
      Cancel();
    }
  };
  config.onZoneHover = [this](Zone& zone) { SetHudMessage(zone.text); };

  ListDialogConfig list;
  for (const Entry& entry : entries) list.items.push_back(entry.label);
  const bool dos = GetContext().Art() != ART_AMIGA;
  // The list area differs between DOS and Amiga art.
  list.listRect = dos ? SDL_Rect{88, 33, 91, 136} : SDL_Rect{79, 37, 160, 142};
  list.rowHeight = dos ? 9 : 0;
  list.textColor = {0, 0, 0, 255};
  list.selectionColor = kSelectionColor;
  // Choosing a row from the list acts like the action button.
  list.onSelect = [this](int) { ChooseSelected(); };
  // The old list may be the one whose callback is running: DialogDeleter holds its deletion back.
  if (dialog == listDialog.get()) dialog = nullptr;
  listDialog.reset(new ListDialog(config, list));
}

void SaveLoadScene::SelectNameRow() {
  ListDialog* list = GetListDialog();
  if (!list || entries.empty()) return;
  // An existing TOML save with the same normalised name is selected; otherwise the last row, the
  // new-save row.
  const int found = FindEntryByName(name);
  list->SetSelected(found >= 0 ? found : static_cast<int>(entries.size()) - 1);
}

void SaveLoadScene::RefreshNameRow() {
  ListDialog* list = GetListDialog();
  // Acts only while the new-save row is last, which ListSaveEntries ensures in Save mode.
  if (mode != Save || !list || entries.empty() || entries.back().kind != NewSave) return;
  entries.back().label = name;
  std::vector<std::string> labels;
  for (const Entry& entry : entries) labels.push_back(entry.label);
  // The whole item list is replaced with the new labels, so the selection is set again after it.
  list->SetItems(labels, {});
  SelectNameRow();
}

void SaveLoadScene::SetHudMessage(const std::string& text) {
  if (!hud) return;
  hud->SetText("");
  AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  const int width = font ? SFont_TextWidth(font, text.c_str()) : 0;
  // Centred on the 320-pixel width: text 100 pixels wide starts at x 110; with no font the width
  // is 0 and x is 160.
  hud->DrawText((320 - width) / 2, 0, text.c_str());
}

int SaveLoadScene::FindEntryByName(const std::string& text) const {
  const std::string key = NormaliseSaveName(text);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Only TOML rows are matched; the new-save row is never matched, so the typed name never finds
    // itself.
    if (entries[i].kind == Toml && NormaliseSaveName(entries[i].label) == key) return static_cast<int>(i);
  }
  return -1;
}

void SaveLoadScene::ChooseSelected() {
  ListDialog* list = GetListDialog();
  const int index = list ? list->GetSelectedIndex() : -1;
  // An invalid selection only shows the list again.
  if (index < 0 || index >= static_cast<int>(entries.size())) {
    SetDialog(listDialog.get());
    return;
  }
  const Entry entry = entries[index];
  if (mode == Save) {
    // Choosing an existing save passes its label, which SaveAs then finds and asks to overwrite.
    SaveAs(entry.kind == NewSave ? name : entry.label);
    return;
  }
  if (!LoadEntry(entry)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: load '%s' FAILED", entry.label.c_str());
    // The list is rebuilt with this message on the next Update, not here.
    RebuildLater("This save could not be loaded");
    return;
  }
  AssetManager* assets = GetContext().assets;
  AudioManager* audio = assets ? assets->GetAudioManager() : nullptr;
  // The music is restarted when the win piece is playing before the garage opens.
  if (audio && audio->IsWinPiecePlaying()) audio->RestartMusic();
  LeaveTo(SCENE_GARAGE);
}

void SaveLoadScene::SaveAs(const std::string& text) {
  // A name that is empty after trimming does nothing but show the list again.
  const std::string trimmed = TrimSaveName(text);
  if (trimmed.empty()) {
    SetDialog(listDialog.get());
    return;
  }
  const int found = FindEntryByName(trimmed);
  if (found >= 0) {
    // An existing save of that name is replaced only after the overwrite question is answered.
    ConfirmOverwrite(entries[found].file, trimmed);
    return;
  }
  AssetManager* assets = GetContext().assets;
  const fs::path savesDir = AssetManager::GetSavesDirectory();
  // This message stays only when there is no saves directory; SaveNewGameToml replaces it on its
  // own failures.
  std::string error = "There is no folder for saves";
  const std::optional<fs::path> written =
      savesDir.empty() ? std::nullopt
                       : SaveNewGameToml(GetState(), GameSaveFolder(savesDir, assets ? assets->GetGame() : 0),
                                         trimmed, &error);
  if (!written) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: save '%s' FAILED", trimmed.c_str());
    RebuildLater(error);
    return;
  }
  LeaveTo(returnScene);
}

void SaveLoadScene::WriteSave(const fs::path& file, const std::string& saveName) {
  State& state = GetState();
  // The save name is set on the State before writing, so the rewritten file carries the confirmed
  // name.
  state.SetSaveName(saveName);
  if (!SaveGameToml(state, file)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: save '%s' FAILED", file.string().c_str());
    RebuildLater("The save could not be written");
    return;
  }
  LeaveTo(returnScene);
}

void SaveLoadScene::ConfirmOverwrite(const fs::path& file, const std::string& saveName) {
  if (listDialog) listDialog->Hide();
  // Text input stops, so typing while the question shows leaves the name alone; BackToList starts
  // it again.
  SDL_StopTextInput();
  AssetManager* assets = GetContext().assets;
  DialogConfig config;
  config.font = assets ? assets->GetMainFont() : nullptr;
  config.rect = {34, 97, 252, 46};
  config.fillColor = {144, 144, 144, 255};
  config.outlineColor = {255, 255, 255, 255};
  config.colorScheme = 7;
  config.boxes = {SDL_Rect{34, 97, 252, 46}};
  config.texts = {DialogTextConfig{SDL_Rect{38, 103, 248, 10}, "Overwrite " + saveName + " ?",
                                   SDL_Color{255, 255, 255, 255}, true}};
  ButtonConfig overwrite;
  overwrite.rect = {88, 123, 66, 16};
  overwrite.label = "Overwrite";
  overwrite.id = 0;
  ButtonConfig forget;
  forget.rect = {166, 123, 66, 16};
  forget.label = "Forget it";
  forget.id = 1;
  config.buttons = {overwrite, forget};
  // Copies of file and saveName are kept, so the answer does not depend on entries, which a
  // rebuild replaces.
  config.onButtonPressed = [this, file, saveName](int id) {
    if (confirmDialog) confirmDialog->Hide();
    // Cleared before acting, so WriteSave or BackToList chooses the next dialog.
    SetDialog(nullptr);
    if (id == 0) {
      WriteSave(file, saveName);
    } else {
      BackToList();
    }
  };
  // Closing without a button counts as Forget it.
  config.onClose = [this] { BackToList(); };
  // As with the list, dialog is cleared when it points at the confirmation about to be replaced.
  if (dialog == confirmDialog.get()) dialog = nullptr;
  confirmDialog.reset(new Dialog(config));
  SetDialog(confirmDialog.get());
}

bool SaveLoadScene::LoadEntry(const Entry& entry) {
  State& state = GetState();
  // TOML rows load from their file, .sav rows from their path, and disk samples from the bytes
  // kept in the row.
  switch (entry.kind) {
    case Toml:
      return LoadGameToml(state, entry.file);
    case Sav:
      return state.LoadSaveGame(entry.file.string());
    case DiskSample:
      // Parsed from the bytes read off the disk image: no file named after the disk's contents.
      if (entry.bytes.empty()) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveLoadScene: failed to extract %s from disk2",
                    entry.diskName.c_str());
        return false;
      }
      return state.LoadSaveGame(entry.bytes);
    default:
      // A NewSave row cannot be loaded.
      return false;
  }
}

void SaveLoadScene::RebuildLater(const std::string& message) {
  // Update reads the flag and does the rebuild.
  rebuildPending = true;
  pendingMessage = message;
}

void SaveLoadScene::Update(uint64_t dtMs) {
  Scene::Update(dtMs);
  if (!rebuildPending) return;
  const std::string message = pendingMessage;
  // The name row keeps what was typed. Configure starts it from the career's save name, which a
  // failed new save leaves at the last save's: the row would repeat that save's row and the typed
  // name would be gone.
  const std::string typed = name;
  // Configure rebuilds the rows and the dialog and clears the flag.
  Configure(mode, returnScene);
  if (mode == Save) {
    name = typed;
    RefreshNameRow();
  }
  SetHudMessage(message);
}

void SaveLoadScene::BackToList() {
  if (confirmDialog) confirmDialog->Hide();
  // Text input comes back only in Save mode.
  if (mode == Save) SDL_StartTextInput();
  SetDialog(listDialog.get());
}

void SaveLoadScene::LeaveTo(int sceneId) {
  SDL_StopTextInput();
  SetDialog(nullptr);
  if (listDialog) listDialog->Hide();
  // The scene changes only when the context provides setScene.
  if (GetContext().setScene) GetContext().setScene(sceneId);
}

void SaveLoadScene::Cancel() {
  LeaveTo(returnScene);
}

int SaveLoadScene::HandleEvent(SDL_Event& e) {
  // Read before handling, so Escape and typing act on what was shown when the event arrived.
  const bool confirming = confirmDialog && confirmDialog->IsShown();
  // Escape closes the overwrite question first; a second Escape leaves the screen.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
    if (confirming) {
      BackToList();
    } else {
      Cancel();
    }
    return 1;
  }
  if (mode == Save && !confirming) {
    if (e.type == SDL_TEXTINPUT) {
      // Typed text is appended up to kMaxNameLength, and the row is relabelled at once.
      AppendTypedText(name, e.text.text, kMaxNameLength);
      RefreshNameRow();
      return 1;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
      // Backspace removes the last byte of the name; on an empty name the key is still consumed.
      if (!name.empty()) {
        name.pop_back();
        RefreshNameRow();
      }
      return 1;
    }
    if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
      // Return or keypad Enter saves under the typed name, whatever row is selected.
      SaveAs(name);
      return 1;
    }
  }
  // Other events, and every event in Load mode or while the question shows, go to the base scene.
  return Scene::HandleEvent(e);
}

void SaveLoadScene::Render() {
  Scene::Render();
  // The active dialog is drawn over the scene, and the caret over both.
  if (dialog && dialog->IsShown()) dialog->Draw();
  DrawCaret();
}

void SaveLoadScene::DrawCaret() {
  ListDialog* list = GetListDialog();
  // The caret appears only in Save mode, while the list shows and the new-save row is last.
  if (mode != Save || !list || !list->IsShown() || entries.empty() || entries.back().kind != NewSave) return;
  if ((GetRealTicks() / kCaretBlinkMs) % 2 != 0) return;
  AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  // The caret sits in the last row, just after the typed text.
  const SDL_Rect row = list->GetItemRect(static_cast<int>(entries.size()) - 1);
  if (row.w <= 0 || row.h <= 0 || !font || !gRenderer) return;
  const int x = row.x + (name.empty() ? 0 : SFont_TextWidth(font, name.c_str()));
  // One "M" wide, or 6 pixels when the font gives no width.
  int width = SFont_TextWidth(font, "M");
  if (width <= 0) width = 6;
  // Hidden when it would pass the row's right edge, as when the name fills the row.
  if (x + width > row.x + row.w) return;
  const SDL_Rect caret{x, row.y, width, row.h - 1};
  Uint8 r, g, b, a;
  // The renderer's draw colour is saved here and restored after the fill.
  SDL_GetRenderDrawColor(gRenderer, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(gRenderer, kSelectionColor.r, kSelectionColor.g, kSelectionColor.b,
                         kSelectionColor.a);
  SDL_RenderFillRect(gRenderer, &caret);
  SDL_SetRenderDrawColor(gRenderer, r, g, b, a);
}
