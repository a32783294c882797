// The garage's car list, game menu, options, video, sound and radio dialogs.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "core/scene_ids.h"
#include "core/window.h"
#include "data/asset_manager.h"
#include "garage/garage.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/checkbox.h"
#include "ui/hud.h"
#include "ui/key_bindings_dialog.h"
#include "ui/list_dialog.h"
#include "ui/settings_dialog.h"

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kGreenFill{0, 208, 0, 255};
constexpr SDL_Color kBlueOutline{0, 111, 239, 255};

// A panel with one box over its rectangle.
DialogConfig Panel(SFont_Font* font, SDL_Rect rect, SDL_Color fill, SDL_Color outline) {
  DialogConfig c;
  c.font = font;
  c.rect = rect;
  c.fillColor = fill;
  c.outlineColor = outline;
  // colorScheme -1 and the single box cover the given rect. Callers that size rect.h afterwards
  // set boxes again to match.
  c.colorScheme = -1;
  c.boxes.push_back(rect);
  return c;
}

void AddText(DialogConfig& c, SDL_Rect rect, const std::string& text, bool centered) {
  DialogTextConfig t;
  t.rect = rect;
  t.text = text;
  t.color = kWhite;
  t.centered = centered;
  c.texts.push_back(t);
}

// A button that reports its id, with a zone of the same rectangle.
ButtonConfig& AddButton(DialogConfig& c, const std::string& label, int id, SDL_Rect rect, const char* zoneId,
                        const std::string& zoneText) {
  // The returned reference points into c.buttons, so it is valid only until the next button is
  // added; callers set isDefault or isCancel on it at once. The zone shares the button's
  // rectangle, so hovering shows zoneText.
  ButtonConfig b;
  b.rect = rect;
  b.label = label;
  b.id = id;
  c.buttons.push_back(b);
  c.zones.emplace_back(zoneId, zoneText, rect, true);
  return c.buttons.back();
}

// Enter and Escape both press it.
void AddForgetIt(DialogConfig& c, int id, SDL_Rect rect) {
  ButtonConfig& b = AddButton(c, "Forget it", id, rect, "back", "Forget it");
  b.isDefault = true;
  b.isCancel = true;
}

// Short names of the sound sources, by code.
const char* MusicSourceName(int s) {
  static const char* const kNames[] = {"None", "PC spkr", "Amiga", "AdLib", "C64"};
  // Codes outside each table fall back to its first name. The tables order differently: code 1 is
  // "PC spkr" for music and effects but "AdLib" for the engine.
  return s >= 0 && s <= 4 ? kNames[s] : "None";
}
const char* EngineSourceName(int s) {
  static const char* const kNames[] = {"Amiga", "AdLib", "PC spkr", "C64"};
  return s >= 0 && s <= 3 ? kNames[s] : "Amiga";
}
const char* SfxSourceName(int s) {
  static const char* const kNames[] = {"Amiga", "PC spkr", "AdLib", "C64"};
  return s >= 0 && s <= 3 ? kNames[s] : "Amiga";
}

// Engine sources: 0 Amiga, 1 AdLib, 2 PC speaker, 3 C64.
int NextEngineSource(int current, bool c64) {
  // Cycles 0, 1, 2, then 3 only when c64 is true, else back to 0; 3 and any unknown code go to 0.
  switch (current) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return c64 ? 3 : 0;
    default:
      return 0;
  }
}

}  // namespace

SFont_Font* Garage::Font() const {
  const AssetManager* assets = GetContext().assets;
  // Returns null when there are no assets; callers that measure text then fall back to a height of
  // 10.
  return assets ? assets->GetMainFont() : nullptr;
}

void Garage::ShowZoneText(Zone& zone) {
  // Hovering a zone puts its text in the HUD's message line; without a HUD nothing shows.
  if (hud) hud->SetMessage(zone.GetText().c_str());
}

// --- Car list ---

void Garage::InitCarListDialog() {
  // Builds the list with rows in owned order and no icons; OpenCarList replaces them with sorted
  // rows and swatches each time it opens. Old swatches are freed first, while the previous dialog
  // still holds them.
  FreeCarListSwatches();
  DialogConfig c = Panel(Font(), SDL_Rect{36, 26, 260, 136}, kGreenFill, kBlueOutline);
  // Two boxes replace Panel's single box: the upper one holds the list, the lower one the echo
  // line and the buttons.
  c.boxes = {SDL_Rect{37, 27, 246, 95}, SDL_Rect{37, 123, 246, 40}};
  AddText(c, SDL_Rect{39, 30, 240, 10}, "Your cars", true);
  c.lines.push_back(SDL_Rect{40, 39, 240, 1});
  AddButton(c, "Switch it", 0, SDL_Rect{50, 138, 66, 16}, "switch_it", "Switch it").isDefault = true;
  AddButton(c, "Sell it", 1, SDL_Rect{126, 138, 66, 16}, "sell_it", "Sell it");
  AddButton(c, "Forget it", 2, SDL_Rect{201, 138, 66, 16}, "car_forget_it", "Forget it").isCancel = true;
  // The four scroll zones share the rectangles of the list's top, up, down and bottom buttons set
  // below, so hovering each shows its own text.
  c.zones.emplace_back("scroll_top", "\\", SDL_Rect{285, 41, 15, 15}, true);
  c.zones.emplace_back("scroll_down", "]", SDL_Rect{285, 91, 15, 15}, true);
  c.zones.emplace_back("scroll_up", "[", SDL_Rect{285, 57, 15, 15}, true);
  c.zones.emplace_back("scroll_bottom", "^", SDL_Rect{285, 107, 15, 15}, true);
  c.onButtonPressed = [this](int id) { OnCarListButton(id); };
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  ListDialogConfig l;
  l.listRect = SDL_Rect{40, 40, 242, 80};
  l.echoRect = SDL_Rect{39, 127, 242, 12};
  l.topButtonRect = SDL_Rect{285, 41, 15, 15};
  l.upButtonRect = SDL_Rect{285, 57, 15, 15};
  l.downButtonRect = SDL_Rect{285, 91, 15, 15};
  l.bottomButtonRect = SDL_Rect{285, 107, 15, 15};
  // Inside Garage, the member function ListDialog hides the class of that name. The lambda
  // therefore calls the member, and the next line names the class as ::ListDialog.
  l.onSelect = [this](int i) { ListDialog(i); };
  carListDialog.reset(new ::ListDialog(c, l));
  std::vector<std::string> rows;
  Career* career = GetCareer();
  if (career) {
    for (const std::shared_ptr<Car>& car : career->GetOwnedCars()) rows.push_back(car->GetModelRef().name);
  }
  carListDialog->SetItems(rows, {});
}

void Garage::OpenCarList() {
  Career* career = GetCareer();
  carListCars.clear();
  if (career) carListCars = career->GetOwnedCars();
  // Plain byte order of the names, as the original compared them.
  std::sort(carListCars.begin(), carListCars.end(),
            [](const std::shared_ptr<Car>& a, const std::shared_ptr<Car>& b) {
              return a->GetModelRef().name < b->GetModelRef().name;
            });
  FreeCarListSwatches();
  std::vector<std::string> rows;
  // Rows, swatches and carListCars are filled in the same order, so a list index picks the same
  // car in OnCarListButton and ListDialog. std::sort is not stable, so cars with equal names may
  // come in either order.
  for (const std::shared_ptr<Car>& car : carListCars) {
    rows.push_back(car->GetModelRef().name);
    // Each swatch is a 10x6 surface made here and freed in FreeCarListSwatches.
    carListSwatches.push_back(MakePaintSwatch(car->GetColor(), 10, 6));
  }
  carListDialog->SetItems(rows, carListSwatches);
  SetDialog(carListDialog.get());
}

void Garage::FreeCarListSwatches() {
  // The list's rows point at the swatches: they lose their pictures first.
  if (carListDialog) {
    for (int i = 0; i < static_cast<int>(carListSwatches.size()); ++i) carListDialog->SetItemIcon(i, nullptr);
  }
  // Clearing after freeing means a second call frees nothing twice.
  for (SDL_Surface* s : carListSwatches) SDL_FreeSurface(s);
  carListSwatches.clear();
}

void Garage::SwitchToCar(const std::shared_ptr<Car>& car) {
  // car must be non-null. The can, and the colour Forget it returns to, follow the chosen car at
  // once.
  carListDialog->Hide();
  paintCanColor = paintSelection = car->GetColor();
  RefreshPaintCan();
  const std::shared_ptr<Car> current = CurrentCar();
  if (current) {
    // With a car already in the garage, the chosen one waits in pendingCar while the current one
    // drives out; the career's current car is not changed here.
    pendingCar = car;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Garage::ListDialog: Switching from current car (ptr: %p) to pending car (ptr: %p)",
                static_cast<void*>(current.get()), static_cast<void*>(car.get()));
    StartAnimateCar(current, nullptr, MODE_DRIVES_OUT);
    return;
  }
  // With no current car the switch is immediate: the career's car, the engine bay and the sign
  // change before the new car is animated in place.
  GetCareer()->SetCurrentCar(car);
  RefreshEngineBay();
  UpdateSign();
  StartAnimateCar(car, nullptr, MODE_STAYS);
}

void Garage::OnCarListButton(int id) {
  const int i = carListDialog->GetSelectedIndex();
  // Any index outside carListCars counts as no selection.
  const bool valid = i >= 0 && i < static_cast<int>(carListCars.size());
  switch (id) {
    case 0:
      // Switch it acts only on a car other than the current one; otherwise, or with no selection,
      // the list just closes.
      if (valid && carListCars[i] != CurrentCar()) return SwitchToCar(carListCars[i]);
      carListDialog->Hide();
      break;
    case 1:
      carListDialog->Hide();
      // Selling needs a selection; without one, the dialog slot is cleared as well.
      if (valid) {
        StartSellCar(carListCars[i]);
      } else {
        SetDialog(nullptr);
      }
      break;
    case 2:
      carListDialog->Hide();
      break;
    default:
      break;
  }
}

void Garage::ListDialog(int index) {
  // Out-of-range indices are ignored. A valid pick updates the can even when it is the current
  // car, but switches only to a different car.
  if (index < 0 || index >= static_cast<int>(carListCars.size())) return;
  const std::shared_ptr<Car> car = carListCars[index];
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage::ListDialog: Selected index=%d, car=%s (ptr: %p)", index,
              car->GetModelRef().name.c_str(), static_cast<void*>(car.get()));
  paintCanColor = paintSelection = car->GetColor();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car list: Updating paint can to color %d for selected car",
              paintCanColor);
  RefreshPaintCan();
  if (car == CurrentCar()) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage::ListDialog: Same car selected, ignoring");
    return;
  }
  SwitchToCar(car);
}

// --- Game menu ---

void Garage::InitGameMenuDialog() {
  DialogConfig c = Panel(Font(), SDL_Rect{82, 77, 156, 76}, kGreenFill, kBlueOutline);
  AddText(c, SDL_Rect{85, 80, 150, 10}, "Save, Restart, or Quit.", true);
  c.lines.push_back(SDL_Rect{85, 89, 150, 1});
  AddButton(c, "Save Game", 0, SDL_Rect{92, 94, 66, 16}, "save_game", "Save Game").isDefault = true;
  AddButton(c, "Old Game", 1, SDL_Rect{92, 112, 66, 16}, "old_game", "Old Game");
  AddButton(c, "New Game", 2, SDL_Rect{92, 130, 66, 16}, "new_game", "New Game");
  AddButton(c, "Options", 5, SDL_Rect{164, 94, 66, 16}, "options", "Options");
  AddButton(c, "Quit", 3, SDL_Rect{164, 112, 66, 16}, "quit", "Quit");
  AddButton(c, "Forget it", 4, SDL_Rect{164, 130, 66, 16}, "forget_it", "Forget it").isCancel = true;
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onButtonPressed = [this](int id) { OnGameMenuButton(id); };
  gameMenuDialog.reset(new Dialog(c));
}

void Garage::OnGameMenuButton(int id) {
  // Indexed by button id: id 4 (Forget it) has no entry, so it logs nothing, and Options is id 5.
  static const char* const kLogWords[] = {"Save Game", "Load Game", "New Game",
                                          "Quit Game", nullptr,     "Options"};
  // Ids outside 0..5 are dropped before the table is read.
  if (id < 0 || id > 5) return;
  if (kLogWords[id])
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage::MenuDialogConfig::onButtonPressed: %s", kLogWords[id]);
  const SceneContext& context = GetContext();
  switch (id) {
    case 0:
    case 1:
      gameMenuDialog->Hide();
      SetDialog(nullptr);
      // The save/load scene is told 1 for saving and 0 for loading, with the garage as the scene
      // to return to, before the switch.
      if (context.configureSaveLoad) context.configureSaveLoad(id == 0 ? 1 : 0, SCENE_GARAGE);
      SwitchScene(SCENE_SAVE_LOAD);
      break;
    case 2:
      gameMenuDialog->Hide();
      SwitchScene(SCENE_NAME_ENTRY);
      break;
    case 3: {
      // Quit posts SDL_QUIT to SDL's event queue instead of leaving directly; the menu stays as it
      // is.
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      break;
    }
    case 4:
      gameMenuDialog->Hide();
      break;
    case 5:
      gameMenuDialog->Hide();
      // Options is rebuilt on every visit, so its labels show current values.
      InitOptionsDialog();
      SetDialog(optionsDialog.get());
      break;
    default:
      break;
  }
}

// --- Options and video ---

void Garage::InitOptionsDialog() {
  AssetManager* assets = GetContext().assets;
  SFont_Font* font = Font();
  // Without a font, a text height of 10 is assumed for centring labels in their rows.
  const int textH = font ? SFont_TextHeight(font) : 10;
  // Height 0 is a placeholder: the rows are laid out first, and then rect.h and the box are set
  // from where they end.
  DialogConfig c = Panel(font, SDL_Rect{60, 24, 200, 0}, kGreenFill, kBlueOutline);
  AddText(c, SDL_Rect{60, 27, 200, 10}, "Options", true);
  c.lines.push_back(SDL_Rect{63, 36, 194, 1});
  // r is the top of the current 18-pixel row, and labels are centred in it. With textH 10, the
  // text sits (18 - 10) / 2 = 4 below r.
  int r = 41;
  // Without assets the speed reads 12; a speed of 6 gets the "(orig)" mark.
  const int speed = assets ? assets->GetRaceSpeed() : 12;
  char label[32];
  std::snprintf(label, sizeof label, speed == 6 ? "Race speed: %d (orig)" : "Race speed: %d", speed);
  AddText(c, SDL_Rect{65, r + (18 - textH) / 2, 190, 10}, label, false);
  AddButton(c, "[", 9, SDL_Rect{235, r + 2, 20, 14}, "race_speed_up", "Faster races");
  AddButton(c, "]", 10, SDL_Rect{211, r + 2, 20, 14}, "race_speed_down", "Slower races, 6 is the original");
  r += 18;
  // The sound row's hover text says why sound may be off: output failed, or sound is muted.
  const bool sound = assets && assets->GetAudioManager();
  const char* soundText = sound                          ? "Volume, soundtrack and engine sound"
                          : AudioManager::OutputFailed() ? "No sound device could be opened"
                                                         : "Game is in muted mode (--mute)";
  struct Row {
    const char* label;
    int id;
    const char* zone;
    const char* text;
  };
  const Row rows[] = {
      {"Video", 12, "video", "Window size and fullscreen"},
      {"Sound", 11, "sound", soundText},
      {"Key bindings", 7, "key_bindings", "See every control"},
      {"Settings", 8, "settings", "Other settings"},
  };
  for (const Row& row : rows) {
    AddButton(c, row.label, row.id, SDL_Rect{65, r + 1, 190, 16}, row.zone, row.text);
    r += 18;
  }
  AddForgetIt(c, 5, SDL_Rect{189, r + 1, 66, 16});
  // The speed row ends at 59, the four button rows at 131, and Forget it spans 132 to 148. So h =
  // 131 - 24 + 22 = 129, the panel runs from 24 to 153, and the box is reset to match.
  c.rect.h = r - 24 + 22;
  c.boxes = {c.rect};
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onButtonPressed = [this](int id) { OnOptionsButton(id); };
  optionsDialog.reset(new Dialog(c));
}

void Garage::ReturnToOptions(Dialog* from) {
  // Options is built again before it is shown, so a changed setting appears in its labels.
  from->Hide();
  InitOptionsDialog();
  SetDialog(optionsDialog.get());
}

void Garage::OnOptionsButton(int id) {
  AssetManager* assets = GetContext().assets;
  switch (id) {
    case 5:
      optionsDialog->Hide();
      // Forget it in Options goes back to the game menu, not to the garage.
      SetDialog(gameMenuDialog.get());
      break;
    case 7:
      optionsDialog->Hide();
      ShowKeyBindingsDialog();
      break;
    case 8:
      optionsDialog->Hide();
      ShowSettingsDialog();
      break;
    case 9:
    case 10:
      if (!assets) return;
      // Up is id 9 and down is id 10; the value is saved at once. The shown dialog is not rebuilt
      // inside its own callback; optionsRebuildPending marks it for that.
      assets->SetRaceSpeed(assets->GetRaceSpeed() + (id == 9 ? 1 : -1));
      assets->SaveSettings();
      optionsRebuildPending = true;
      break;
    case 11:
      // Without an audio manager the Sound press does nothing and Options stays open.
      if (!assets || !assets->GetAudioManager()) return;
      optionsDialog->Hide();
      InitSoundDialog();
      SetDialog(soundDialog.get());
      break;
    case 12:
      optionsDialog->Hide();
      InitVideoDialog();
      SetDialog(videoDialog.get());
      break;
    default:
      break;
  }
}

void Garage::ShowKeyBindingsDialog() {
  // Each call builds a fresh dialog: the old one is destroyed and its strips freed, then a new one
  // is made whose close action returns to Options.
  keyBindingsDialog.reset();
  FreeKeyBindingStrips();
  keyBindingsDialog = MakeKeyBindingsDialog(Font(), [this] { ReturnToOptions(keyBindingsDialog.get()); });
  SetDialog(keyBindingsDialog.get());
}

void Garage::ShowSettingsDialog() {
  // Same order as key bindings, with the checkbox art in place of the strips.
  settingsDialog.reset();
  FreeSettingsCheckboxArt();
  settingsDialog = MakeSettingsDialog(Font(), [this] { ReturnToOptions(settingsDialog.get()); });
  SetDialog(settingsDialog.get());
}

void Garage::InitVideoDialog() {
  SFont_Font* font = Font();
  const int textH = font ? SFont_TextHeight(font) : 10;
  const int largest = GetLargestWindowScale();
  const int height = GetLogicalHeight();
  const int scale = GetWindowScale();
  const bool aspect = IsAspect43();
  std::vector<std::string> rows;
  // One row per whole scale from 1 to largest; with a height of 200, n = 2 gives "2x   640x400".
  // With 4:3 on, every fifth scale gets " *", explained by the note under the list.
  for (int n = 1; n <= largest; ++n) {
    rows.push_back(std::to_string(n) + "x   " + std::to_string(320 * n) + "x" + std::to_string(height * n) +
                   (aspect && n % 5 == 0 ? " *" : ""));
  }
  std::string now = "Now: " + std::to_string(320 * scale) + "x" + std::to_string(height * scale);
  SDL_Rect bounds{0, 0, 0, 0};
  // SDL_GetWindowDisplayIndex returns a negative code on failure, which is taken as display 0;
  // with no window, display 0 is used.
  const int display = gWindow ? std::max(0, SDL_GetWindowDisplayIndex(gWindow)) : 0;
  // In fullscreen with readable display bounds, Now shows the screen size and the picture size at
  // the scale that fits it.
  if (IsFullscreen() && SDL_GetDisplayBounds(display, &bounds) == 0) {
    const int fit = ComputeFittingScale(bounds.w, bounds.h, 0, height);
    now = "Now: " + std::to_string(bounds.w) + "x" + std::to_string(bounds.h) + ", picture " +
          std::to_string(320 * fit) + "x" + std::to_string(height * fit);
  }

  // The video panel uses a grey fill with a white outline; its height is set after layout, as in
  // Options.
  DialogConfig c = Panel(font, SDL_Rect{60, 14, 200, 0}, SDL_Color{144, 144, 144, 255}, kWhite);
  AddText(c, SDL_Rect{60, 17, 200, 10}, "Video", true);
  c.lines.push_back(SDL_Rect{63, 26, 194, 1});
  int r = 31;
  AddText(c, SDL_Rect{65, r + 2, 190, 10}, "Window size:", false);
  r += 13;
  ListDialogConfig l;
  l.items = rows;
  l.listRect = SDL_Rect{69, r, 165, 64};
  l.topButtonRect = SDL_Rect{240, r, 15, 15};
  l.upButtonRect = SDL_Rect{240, r + 16, 15, 15};
  // The down and bottom buttons sit at r + 33 and r + 49, so their 15-pixel squares end inside the
  // 64-pixel list column.
  l.downButtonRect = SDL_Rect{240, r + 64 - 31, 15, 15};
  l.bottomButtonRect = SDL_Rect{240, r + 64 - 15, 15, 15};
  l.textColor = kWhite;
  l.activateOnClick = true;
  l.rowHeight = 10;
  // scale is captured when the dialog is built. In fullscreen the list can't change the window
  // size, so the highlight returns to the current scale's row.
  l.onSelect = [this, scale](int i) {
    if (IsFullscreen()) {
      videoDialog->SetSelected(scale - 1);
      return;
    }
    // Row i is scale i + 1, so the first row gives 1x.
    SetWindowScale(i + 1);
    SaveWindowSettings();
    videoRebuildPending = true;
  };
  // Hover zones are gathered here and replace c.zones at the end, keeping the Forget it zone that
  // AddForgetIt adds.
  std::vector<Zone> zones;
  zones.emplace_back("scale_list",
                     IsFullscreen() ? "Window size, used when fullscreen is off"
                                    : "Window size, whole multiples that fit the screen",
                     l.listRect, true);
  r += 64 + 4;
  if (aspect) {
    AddText(c, SDL_Rect{65, r, 190, 10}, "* integer scale, sharpest", false);
    r += 10;
  }
  AddText(c, SDL_Rect{65, r, 190, 10}, now, false);
  r += 12;

  CheckboxConfig full;
  full.rect = SDL_Rect{241, r + 1, 14, 14};
  full.id = 2;
  // The checkboxes point at Garage fields, which are refreshed from the current state each time
  // the dialog is built. They outlive the dialog and start from the real settings.
  fullscreenChecked = IsFullscreen();
  full.value = &fullscreenChecked;
  full.onChange = [this](bool v) {
    SetFullscreen(v);
    SaveWindowSettings();
    videoRebuildPending = true;
  };
  c.extraButtons.push_back(new Checkbox(full));
  AddText(c, SDL_Rect{65, r + (16 - textH) / 2, 190, 10}, "Fullscreen:", false);
  zones.emplace_back("fullscreen", "Fill the screen at the largest whole scale (F11)", full.rect, true);
  r += 16;

  aspectChecked = aspect;
  CheckboxConfig ratio;
  ratio.rect = SDL_Rect{241, r + 1, 14, 14};
  ratio.id = 3;
  ratio.value = &aspectChecked;
  ratio.onChange = [this](bool v) {
    SetAspect43(v);
    SaveWindowSettings();
    videoRebuildPending = true;
  };
  c.extraButtons.push_back(new Checkbox(ratio));
  AddText(c, SDL_Rect{65, r + (16 - textH) / 2, 190, 10}, "4:3 aspect ratio:", false);
  zones.emplace_back("aspect", "Corrected aspect ratio", ratio.rect, true);
  r += 16;

  AddForgetIt(c, 4, SDL_Rect{189, r, 66, 16});
  // At this point c.zones holds only the Forget it zone, so back() is that zone.
  zones.push_back(c.zones.back());
  c.zones = zones;
  // With 4:3 off, r ends at 156, so h = 156 - 14 + 20 = 162. The panel then reaches 176, below the
  // Forget it button's bottom at 172.
  c.rect.h = r - 14 + 20;
  c.boxes = {c.rect};
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onButtonPressed = [this](int id) {
    // Only Forget it (4) is handled here; the list and the checkboxes use their own callbacks.
    if (id != 4) return;
    ReturnToOptions(videoDialog.get());
  };
  videoDialog.reset(new ::ListDialog(c, l));
  // Highlights the current scale's row.
  videoDialog->SetSelected(scale - 1);
}

// --- Sound and radio ---

void Garage::InitSoundDialog() {
  AssetManager* assets = GetContext().assets;
  AudioManager* audioManager = assets ? assets->GetAudioManager() : nullptr;
  if (!audioManager) return;
  // Only the soundtrack versions this audio manager has are offered, in a fixed order. The list is
  // copied into the button callback, so cycling uses the order from build time.
  std::vector<int> sources;
  if (audioManager->HasAmigaMusic()) sources.push_back(AudioManager::MUSIC_SOURCE_AMIGA);
  if (audioManager->HasPcSpeakerMusic()) sources.push_back(AudioManager::MUSIC_SOURCE_PC_SPEAKER);
  if (audioManager->HasAdlibMusic()) sources.push_back(AudioManager::MUSIC_SOURCE_ADLIB);
  if (audioManager->HasC64Music()) sources.push_back(AudioManager::MUSIC_SOURCE_C64);

  SFont_Font* font = Font();
  const int textH = font ? SFont_TextHeight(font) : 10;
  DialogConfig c = Panel(font, SDL_Rect{60, 24, 200, 0}, kGreenFill, kBlueOutline);
  AddText(c, SDL_Rect{60, 27, 200, 10}, "Sound", true);
  c.lines.push_back(SDL_Rect{63, 36, 194, 1});
  int r = 41;
  const struct {
    const char* name;
    int volume;
    int up;
    const char* upZone;
    const char* upText;
    const char* downZone;
    const char* downText;
  } volumes[] = {
      {"Sound: ", audioManager->GetSfxVolume(), 0, "sound_up", "Sound louder", "sound_down", "Sound quieter"},
      {"Music: ", audioManager->GetMusicVolume(), 2, "music_up", "Music louder", "music_down",
       "Music quieter"},
  };
  for (const auto& v : volumes) {
    // Volumes show in steps of ten percent, so 7 reads "70%". Up ids are 0 and 2, and each down id
    // is one more.
    AddText(c, SDL_Rect{65, r + (18 - textH) / 2, 190, 10}, v.name + std::to_string(v.volume * 10) + "%",
            false);
    AddButton(c, "[", v.up, SDL_Rect{235, r + 2, 20, 14}, v.upZone, v.upText);
    AddButton(c, "]", v.up + 1, SDL_Rect{211, r + 2, 20, 14}, v.downZone, v.downText);
    r += 18;
  }
  const auto sourceRow = [&](const char* text, const char* label, int id, const char* zone,
                             const char* zoneText) {
    AddText(c, SDL_Rect{65, r + (18 - textH) / 2, 190, 10}, text, false);
    AddButton(c, label, id, SDL_Rect{189, r + 1, 66, 16}, zone, zoneText);
    r += 18;
  };
  // With no soundtrack versions the Soundtrack row is left out and the rows below move up.
  if (!sources.empty())
    sourceRow("Soundtrack:", MusicSourceName(audioManager->GetMusicSource()), 4, "music_source",
              "Switch music version");
  sourceRow("Engine:", EngineSourceName(audioManager->GetEngineSource()), 5, "engine_source",
            "Amiga sample, Hollowmere 2's AdLib, Hollowmere's PC speaker or the C64");
  sourceRow("Effects:", SfxSourceName(audioManager->GetSfxSource()), 7, "sfx_source",
            "Amiga samples, Hollowmere's PC speaker, Hollowmere 2's AdLib or the C64");
  AddForgetIt(c, 6, SDL_Rect{189, r + 1, 66, 16});
  c.rect.h = r - 24 + 22;
  c.boxes = {c.rect};
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onButtonPressed = [this, sources](int id) { OnSoundButton(id, sources); };
  soundDialog.reset(new Dialog(c));
}

void Garage::OnSoundButton(int id, const std::vector<int>& musicSources) {
  AssetManager* assets = GetContext().assets;
  AudioManager* audioManager = assets ? assets->GetAudioManager() : nullptr;
  if (!audioManager) return;
  switch (id) {
    case 0:
    case 1:
      audioManager->SetSfxVolume(audioManager->GetSfxVolume() + (id == 0 ? 1 : -1));
      break;
    case 2:
    case 3:
      audioManager->SetMusicVolume(audioManager->GetMusicVolume() + (id == 2 ? 1 : -1));
      break;
    case 4: {
      // Cycling needs at least two versions. A current source not in the list counts as position
      // 0, so it moves to the second. For example, with {Amiga, AdLib} and AdLib playing, p = 1
      // and (1 + 1) % 2 = 0 picks Amiga.
      if (musicSources.size() < 2) return;
      const auto it = std::find(musicSources.begin(), musicSources.end(), audioManager->GetMusicSource());
      const size_t p = it == musicSources.end() ? 0 : static_cast<size_t>(it - musicSources.begin());
      audioManager->SetMusicSource(static_cast<MusicSource>(musicSources[(p + 1) % musicSources.size()]),
                                   true);
      break;
    }
    case 5: {
      // A source whose player cannot start is stepped past, so the button never sticks on one.
      const int start = audioManager->GetEngineSource();
      int next = start;
      do {
        next = NextEngineSource(next, audioManager->CanUseC64Engine());
        audioManager->SetEngineSource(next);
      } while (audioManager->GetEngineSource() != next && next != start);
      break;
    }
    case 7: {
      const int current = audioManager->GetSfxSource();
      int next = 0;
      // Effects cycle 0 to 1. From 1 they go to 2 when AdLib patches exist, else to 3 when C64
      // effects can be used, else to 0. From 2 they go to 3 or 0, and 3 or any unknown code goes
      // to 0.
      if (current == 0) {
        next = 1;
      } else if (current == 1) {
        next = audioManager->HasAdlibPatches() ? 2 : audioManager->CanUseC64Effects() ? 3 : 0;
      } else if (current == 2) {
        next = audioManager->CanUseC64Effects() ? 3 : 0;
      }
      audioManager->SetSfxSource(next);
      break;
    }
    case 6:
      // Forget it returns before the save below, since nothing changed.
      ReturnToOptions(soundDialog.get());
      return;
    default:
      return;
  }
  // Every accepted change is saved at once, and the dialog is marked for rebuilding because its
  // labels are fixed when built.
  assets->SaveSettings();
  soundRebuildPending = true;
}

void Garage::ShowRadioDialog() {
  AssetManager* assets = GetContext().assets;
  AudioManager* audioManager = assets ? assets->GetAudioManager() : nullptr;
  // The radio opens only while music is loaded.
  if (!audioManager || !audioManager->HasCurrentMusic()) return;
  const int count = audioManager->GetSongCount();
  // With one song the title has no counter and the step buttons get empty labels. The counter is
  // 1-based, so index 0 of 3 reads "(1/3)". snprintf cuts the title to 63 characters.
  const bool several = count > 1;
  char title[64];
  if (several) {
    std::snprintf(title, sizeof title, "%s (%d/%d)", audioManager->GetSongTitle().c_str(),
                  audioManager->GetSongIndex() + 1, count);
  } else {
    std::snprintf(title, sizeof title, "%s", audioManager->GetSongTitle().c_str());
  }
  DialogConfig c = Panel(Font(), SDL_Rect{88, 60, 144, 46}, kGreenFill, kBlueOutline);
  AddText(c, SDL_Rect{88, 64, 144, 10}, title, true);
  c.lines.push_back(SDL_Rect{90, 85, 140, 1});
  AddButton(c, several ? "<<" : "", 0, SDL_Rect{92, 88, 24, 14}, "radio_prev", "Previous song");
  // The Play/Pause label is chosen from the state at build time.
  AddButton(c, audioManager->IsMusicPaused() ? "Play" : "Pause", 1, SDL_Rect{120, 88, 50, 14}, "radio_pp",
            "Play / Pause");
  AddButton(c, several ? ">>" : "", 2, SDL_Rect{174, 88, 24, 14}, "radio_next", "Next song");
  AddButton(c, "X", 3, SDL_Rect{204, 88, 24, 14}, "radio_close", "Close");
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  c.onButtonPressed = [this](int id) { OnRadioButton(id); };
  c.onClose = [this] {
    radioDialog->Hide();
    SetDialog(nullptr);
  };
  // A shown radio is hidden before its replacement is made.
  if (radioDialog && radioDialog->IsShown()) radioDialog->Hide();
  radioDialog.reset(new Dialog(c));
  radioDialog->Show();
  SetDialog(radioDialog.get());
}

void Garage::OnRadioButton(int id) {
  AssetManager* assets = GetContext().assets;
  AudioManager* audioManager = assets ? assets->GetAudioManager() : nullptr;
  if (!audioManager) return;
  switch (id) {
    case 0:
      audioManager->PreviousSong();
      break;
    case 1:
      if (audioManager->IsMusicPaused()) {
        audioManager->ResumeMusic();
      } else {
        audioManager->PauseMusic();
      }
      break;
    case 2:
      audioManager->NextSong();
      break;
    case 3:
      radioDialog->Hide();
      SetDialog(nullptr);
      return;
    default:
      return;
  }
  // After a song change or a pause, the title and the Play/Pause label fixed at build time are out
  // of date; radioRefreshPending marks that.
  radioRefreshPending = true;
}
