/*
 * Builds the options page of the running game as a list dialog whose rows are taken from one fixed
 * table of settings. Each row's flag lives in the asset manager installed in UiServices, and it is
 * reached through the row's accessor function. Clicks on rows and presses of the three buttons go
 * through SetSetting. SetSetting writes the flag and then runs the row's apply hook. The caller
 * then saves the configuration and updates the row's tick picture. The two tick pictures are
 * module globals shared by every dialog until FreeSettingsCheckboxArt releases them.
 */
#include "ui/settings_dialog.h"

#include <array>
#include <vector>

#include "data/asset_manager.h"
#include "race/sim/race_options.h"
#include "ui/checkbox.h"
#include "ui/option_page.h"
#include "ui/ui_services.h"
#include "ui/zone.h"

namespace {

// Button ids, matched in onButtonPressed to tell the three buttons apart.
constexpr int kDefaultsId = 0;
constexpr int kSaveId = 1;
constexpr int kForgetId = 2;

void ApplyUncapTopSpeed(bool on) {
  hmrace::SetUncapTopSpeed(on);
}

// The bug fixes change how a car's figures are worked out, so every owned car is rated again.
void ApplyHm2FixBugs(bool on) {
  hmrace::SetHm2FixBugs(on);
  if (GetUiServices().rerateOwnedCars) GetUiServices().rerateOwnedCars();
}

// Created on first need by EnsureSettingsCheckboxArt; a dialog's icons point at these surfaces.
SDL_Surface* gChecked = nullptr;
SDL_Surface* gUnchecked = nullptr;

AssetManager* Assets() {
  return GetUiServices().assets;
}

void SaveSettings() {
  if (AssetManager* assets = Assets()) assets->SaveSettings();
}

int RowCount() {
  return static_cast<int>(SettingRows().size());
}

}  // namespace

const std::vector<SettingRow>& SettingRows() {
  // The defaults of "Defaults"; the program itself starts with every option off until the
  // configuration file says otherwise.
  static const std::vector<SettingRow> rows = {
      {"Hill occlusion", [](AssetManager& a) -> bool& { return a.hill_occlusion; }, true, nullptr},
      {"Extra animations", [](AssetManager& a) -> bool& { return a.extra_animations; }, true, nullptr},
      {"Better clickboxes", [](AssetManager& a) -> bool& { return a.better_clickboxes; }, false, nullptr},
      {"Analog steering", [](AssetManager& a) -> bool& { return a.analog_steering; }, false, nullptr},
      {"Skip intro", [](AssetManager& a) -> bool& { return a.SkipIntro(); }, false, nullptr},
      {"Uncap top speed to 130mph (Amiga original 122mph)",
       [](AssetManager& a) -> bool& { return a.uncap_top_speed; }, false, ApplyUncapTopSpeed},
      {"Fix Hollowmere 2 Amiga bugs (inert parts, tuning)",
       [](AssetManager& a) -> bool& { return a.hm2_fix_bugs; }, false, ApplyHm2FixBugs},
      {"Interpolate (smoother framerate during races)",
       [](AssetManager& a) -> bool& { return a.smooth_racing; }, true, nullptr},
  };
  return rows;
}

// Returns a reference into the asset manager through the row's accessor, so callers can both read
// and assign the option.
bool& GetSetting(int row) {
  static bool dummy = false;
  AssetManager* assets = Assets();
  if (!assets || row < 0 || row >= RowCount()) {
    // Reset on every call, so a value written through the dummy is never read back.
    dummy = false;
    return dummy;
  }
  return SettingRows()[row].flag(*assets);
}

void SetSetting(int row, bool value) {
  // Rows outside the table change nothing and run no apply hook.
  if (row < 0 || row >= RowCount()) return;
  GetSetting(row) = value;
  if (SettingRows()[row].apply) SettingRows()[row].apply(value);
}

SDL_Surface* EnsureSettingsCheckboxArt() {
  // Each picture is made only while null, so repeated calls reuse the existing surfaces.
  if (!gChecked) gChecked = MakeCheckboxTick(true);
  if (!gUnchecked) gUnchecked = MakeCheckboxTick(false);
  if (!gChecked || !gUnchecked) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "settings_dialog: failed to decode the checkbox art");
    return nullptr;
  }
  return gUnchecked;
}

void FreeSettingsCheckboxArt() {
  SDL_FreeSurface(gChecked);
  SDL_FreeSurface(gUnchecked);
  // Nulling the pointers lets a later EnsureSettingsCheckboxArt make the pictures again.
  gChecked = gUnchecked = nullptr;
}

SDL_Surface* CheckboxArtFor(int row) {
  return GetSetting(row) ? gChecked : gUnchecked;
}

std::unique_ptr<ListDialog, DialogDeleter> MakeSettingsDialog(SFont_Font* font,
                                                              std::function<void()> onClose) {
  // The icons below need the pictures before the list is filled.
  EnsureSettingsCheckboxArt();
  // What both callbacks share: the dialog once it exists, and the values it was opened with.
  struct Shared {
    ListDialog* dialog = nullptr;
    std::function<void()> onClose;
    // One value per row, taken as the dialog opens; "Forget it" restores these.
    std::vector<bool> snapshot;
  };
  auto shared = std::make_shared<Shared>();
  shared->onClose = std::move(onClose);

  ListDialogConfig list = OptionPageListConfig();
  for (int row = 0; row < RowCount(); ++row) {
    list.items.push_back(SettingRows()[row].label);
    list.icons.push_back(CheckboxArtFor(row));
    shared->snapshot.push_back(GetSetting(row));
  }
  list.activateOnClick = true;
  list.onSelect = [shared](int row) {
    if (!shared->dialog || row < 0 || row >= RowCount()) return;
    const bool old = GetSetting(row);
    SetSetting(row, !old);
    shared->dialog->SetItemIcon(row, CheckboxArtFor(row));
    SaveSettings();
    // old is the value before the flip, so "off" is logged when the option was turned off.
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Settings: %s %s", SettingRows()[row].label,
                old ? "off" : "on");
  };

  DialogConfig config = OptionPageConfig(font, "Settings", {4, 18, 312, 1});
  // The list is a target of the gamepad's pointer: the D-pad puts the pointer on the row it selects,
  // and A there clicks that row, as the mouse does, instead of pressing "Save".
  config.zones = {Zone("option_list", "", list.listRect, true)};
  ButtonConfig save = OptionPageButton("Save", 127, kSaveId);
  save.isDefault = true;
  ButtonConfig forget = OptionPageButton("Forget it", 201, kForgetId);
  forget.isCancel = true;
  config.buttons = {OptionPageButton("Defaults", 53, kDefaultsId), save, forget};
  config.onButtonPressed = [shared](int id) {
    if (id == kDefaultsId) {
      // Every row is set and applied, even one already at its default.
      for (int row = 0; row < RowCount(); ++row) {
        SetSetting(row, SettingRows()[row].defaultValue);
        if (shared->dialog) shared->dialog->SetItemIcon(row, CheckboxArtFor(row));
      }
      SaveSettings();
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Settings: restored defaults");
      return;
    }
    if (id == kForgetId) {
      for (int row = 0; row < RowCount(); ++row) {
        // Only rows that changed are set again, so apply hooks such as the car re-rating run just
        // for them.
        if (GetSetting(row) != shared->snapshot[row]) SetSetting(row, shared->snapshot[row]);
      }
      SaveSettings();
    }
    if ((id == kForgetId || id == kSaveId) && shared->onClose) {
      // A local copy is called, so the function object stays alive even if closing the dialog
      // releases the lambdas that own shared.
      const std::function<void()> close = shared->onClose;
      close();
    }
  };

  std::unique_ptr<ListDialog, DialogDeleter> dialog(new ListDialog(config, list));
  // The callbacks check shared->dialog because the pointer is set only after the dialog's
  // constructor has returned.
  shared->dialog = dialog.get();
  return dialog;
}
