/*
 * Builds and drives the engine bay's overview and tuning dialogs. The constructor computes a
 * BayLayout and fills an overview DialogConfig with invisible buttons, hover zones and layered
 * drawables. It then copies that config into a tuning config with its own buttons, zones and
 * drawables, creates both dialogs, and applies the starting tune level. Each carburettor slot and
 * each screw gets its own Bitmap copy owned by the bay, so visibility is set per slot.
 * SetTuneLevel feeds the car, the animation pace, the knob and the idle sound, while the refresh
 * methods re-derive pictures, rectangles and visibility from the layout after the car changes.
 */
#include "garage/bay/engine_bay.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_service.h"
#include "career/car.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/list_panel.h"
#include "gfx/animated_bitmap.h"
#include "race/sim/sprite_animation_table.h"

namespace {

bool Dos() {
  return IsFirstGameDosArt();
}

// Sidebar picture rectangle at the top right, or the sidebar's usual size when the picture is missing.
SDL_Rect SidebarRect(const Bitmap* b) {
  if (!b) return SDL_Rect{225, 0, 71, 190};
  const SDL_Rect s = b->GetSurfaceRect();
  return SDL_Rect{225, 0, s.w, s.h};
}

// The tuning view's animated engine parts, by picture.
struct EngineAnimation {
  const char* name;
  int picture;
  SDL_Rect rect;
};
// The names are drawable keys in the Amiga tuning dialog; SetTuneLevel looks them up by name to
// change each animation's pace.
constexpr EngineAnimation kEngineAnimations[] = {
    {"engine_tune_animation", 273, {65, 37, 86, 53}},   {"left_piston_animation", 274, {53, 68, 42, 55}},
    {"right_piston_animation", 275, {134, 68, 41, 54}}, {"crank_animation", 276, {79, 122, 71, 33}},
    {"flywheel_animation", 277, {148, 122, 43, 34}},    {"cam_animation", 278, {95, 109, 39, 14}},
};

}  // namespace

EngineBay::EngineBay(int initialTuneLevel, const SceneContext& ctx, std::function<void(int)> buttons,
                     std::function<void(Zone&)> zoneHover, std::function<void(Zone&)> zoneClick,
                     std::function<BayParts()> bayParts)
    : context(ctx),
      tuneLevel(initialTuneLevel),
      bayPartsSource(std::move(bayParts)),
      buttonCallback(std::move(buttons)) {
  // The layout comes from CurrentBayParts, so a bayParts callback given here already shapes the
  // constructor's rectangles.
  const BayLayout layout = ComputeLayout();
  const Car* car = CurrentCar();
  // Without a car, one carburettor mount is assumed, which enables only the slot 0 zone.
  const int mounts = car ? car->GetCarburetorMountCount() : 1;
  const bool dos = Dos();

  const SDL_Rect dialogRect = dos ? SDL_Rect{96, 9, 200, 175} : SDL_Rect{24, 0, 200, 189};
  DialogConfig overview;
  overview.font = context.assets ? context.assets->GetMainFont() : nullptr;
  overview.rect = dialogRect;
  overview.fillColor = {0, 0, 0, 255};
  overview.outlineColor = {0, 0, 0, 0};
  overview.boxes = dos ? std::vector<SDL_Rect>{{96, 9, 200, 175}}
                       : std::vector<SDL_Rect>{{28, 4, 193, 181}, {225, 1, 71, 189}, {223, 0, 2, 187}};
  const SDL_Rect tuneRect = dos ? SDL_Rect{111, 158, 40, 12} : SDL_Rect{243, 31, 39, 9};
  const SDL_Rect partsRect = dos ? SDL_Rect{176, 158, 40, 12} : SDL_Rect{243, 90, 39, 9};
  const SDL_Rect doneRect = dos ? SDL_Rect{242, 158, 40, 12} : SDL_Rect{243, 150, 39, 9};
  overview.buttons = {InvisibleButton(tuneRect, "Tune", BUTTON_TUNE, true, false),
                      InvisibleButton(partsRect, "Parts", BUTTON_PARTS, false, false),
                      InvisibleButton(doneRect, "Done", BUTTON_DONE, false, true)};
  // The first enabled zone under the pointer wins: screws over the wire over the carburettors over
  // the manifold over the engine.
  overview.zones = {Zone("tune", "Tune", tuneRect, true), Zone("parts", "Parts", partsRect, true),
                    Zone("done", "Done", doneRect, true)};
  // Zone ids "screw_N" and "part_N" are the names RefreshFromCar and RefreshZoneRects look up
  // later.
  for (int s = 0; s < kBayScrewCount; ++s)
    overview.zones.emplace_back("screw_" + std::to_string(s), "Screw", ScrewZoneRect(layout.screws[s]), true);
  overview.zones.emplace_back("wire_0", "Wire", layout.placements[kBayWireAttached].rect, true);
  // A carburettor zone starts enabled only below the mount count; with two mounts, part_2 and
  // part_3 are enabled.
  for (int k = 0; k < 3; ++k)
    overview.zones.emplace_back("part_" + std::to_string(k + 2), "Carburetor", layout.placements[k + 2].rect,
                                k < mounts);
  overview.zones.emplace_back("part_1", "Manifold", layout.placements[1].rect, true);
  overview.zones.emplace_back("part_0", "Engine", layout.placements[0].rect, true);

  // The lambda captures a copy of the callback, not this.
  std::function<void(int)> callback = buttonCallback;
  overview.onButtonPressed = [callback](int id) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "=== OVERVIEW BUTTON CALLBACK ===");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Overview button index: %d", id);
    if (id == BUTTON_TUNE) SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Tune button pressed in overview");
    if (callback) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Calling original buttonCallback from overview");
      callback(id);
    }
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "=== END OVERVIEW BUTTON CALLBACK ===");
  };
  overview.onZoneHover = zoneHover ? std::move(zoneHover) : [](Zone& z) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Engine Bay Zone Hover: %s (Zone ID: %s)", z.GetText().c_str(),
                z.GetId().c_str());
  };
  overview.onZoneClick = std::move(zoneClick);

  Bitmap* background = dos ? DosPicture(69) : Picture(288);
  overview.drawables["background"] = {background, BayBackgroundRect(), 0, {0, 0, 0, 0}};
  if (dos) {
    overview.drawables["button_sidebar"] = {DosPicture(222), SDL_Rect{96, 148, 200, 36}, 1, {0, 0, 0, 0}};
  } else {
    Bitmap* sidebar = Picture(295);
    overview.drawables["button_sidebar"] = {sidebar, SidebarRect(sidebar), 1, {0, 0, 0, 0}};
  }
  for (int part = 0; part < 2; ++part) {
    const BayPartPlacement& p = layout.placements[part];
    overview.drawables[BodyDrawableName(part)] = {Picture(p.pictureId), p.rect, 2, {0, 0, 0, 0}};
  }
  const BayPartPlacement& wire = layout.placements[kBayWireAttached];
  overview.drawables["engine_wire"] = {Picture(wire.pictureId), wire.rect, 3, {0, 0, 0, 0}};
  for (int k = 0; k < 3; ++k) {
    const BayPartPlacement& p = layout.placements[k + 2];
    // A missing picture leaves the slot's copy null, so that drawable has nothing to draw.
    if (Bitmap* picture = Picture(p.pictureId)) carbBodyBitmaps[k] = std::make_unique<Bitmap>(*picture);
    overview.drawables[BodyDrawableName(k + 2)] = {carbBodyBitmaps[k].get(), p.rect, 4, {0, 0, 0, 0}};
  }
  Bitmap* screw = Picture(294);
  // Each screw gets its own copy of picture 294, and its full size is recorded. Without the
  // picture the size stays {0, 0} and the drawable is zero-sized.
  for (int s = 0; s < kBayScrewCount; ++s) {
    if (screw) {
      screwBitmaps[s] = std::make_unique<Bitmap>(*screw);
      const SDL_Rect size = screw->GetSurfaceRect();
      screwPictureSize[s] = {size.w, size.h};
    }
    const int w = screwPictureSize[s].first;
    // The source rectangle shows only the first frame. Example: an Amiga screw picture 30 high
    // gives a 10-pixel frame, drawn from at.y - 10.
    const int h = ScrewFrameHeight(s);
    const SDL_Point at = layout.screws[s];
    overview.drawables["screw_" + std::to_string(s)] = {screwBitmaps[s].get(), SDL_Rect{at.x, at.y - h, w, h},
                                                        5, SDL_Rect{0, 0, w, h}};
  }

  // The copy keeps the font, rectangle, boxes, colours and the hover and click handlers; only the
  // buttons, zones and drawables are replaced.
  DialogConfig tuning = overview;
  const SDL_Rect retardRect = dos ? SDL_Rect{202, 58, 14, 20} : SDL_Rect{98, 9, 10, 11};
  const SDL_Rect advanceRect = dos ? SDL_Rect{202, 89, 14, 20} : SDL_Rect{143, 9, 10, 11};
  const SDL_Rect tuneDoneRect = dos ? SDL_Rect{177, 158, 40, 12} : SDL_Rect{243, 90, 39, 9};
  const SDL_Rect tuneDoneZone = dos ? SDL_Rect{176, 158, 40, 12} : SDL_Rect{243, 90, 39, 9};
  tuning.buttons = {InvisibleButton(retardRect, "Retard", 0, false, false),
                    InvisibleButton(advanceRect, "Advance", 1, false, false),
                    InvisibleButton(tuneDoneRect, "Done", 2, true, true)};
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Tuning buttons created:");
  for (size_t i = 0; i < tuning.buttons.size(); ++i)
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "  Button %zu: %s (index: %d)", i,
                tuning.buttons[i].label.c_str(), tuning.buttons[i].id);
  tuning.zones = {Zone("retard", "Retard", retardRect, true), Zone("advance", "Advance", advanceRect, true),
                  Zone("done_tune", "Done", tuneDoneZone, true)};
  // Tuning ids 0..2 go to OnTuningButton. This lambda captures this, and the tuning dialog is
  // owned by this bay.
  tuning.onButtonPressed = [this](int id) { OnTuningButton(id); };
  // Cleared so that none of the overview pictures appear in the tuning view.
  tuning.drawables.clear();
  AddTuningDrawables(tuning);

  overviewDialog.reset(new Dialog(overview));
  tuningDialog.reset(new Dialog(tuning));
  // Visibility is set only after the dialogs exist; without a car every carburettor body is
  // hidden.
  for (int k = 0; k < 3; ++k) {
    if (carbBodyBitmaps[k]) carbBodyBitmaps[k]->SetVisible(car && car->HasCarburetor(k));
  }
  for (int s = 0; s < kBayScrewCount; ++s) {
    const int slot = CarbSlotOfScrew(s);
    // Screws 0..2 always show. Carburettor screws need a carburettor in their slot and must be
    // used by the current art, so the Amiga screws 6..8 stay hidden.
    if (screwBitmaps[s])
      screwBitmaps[s]->SetVisible(slot < 0 || (car && car->HasCarburetor(slot) && IsScrewUsed(s)));
  }
  // Run last so the knob and the animation pace, which need tuningDialog, match the level. The
  // level is also written to the car.
  SetTuneLevel(initialTuneLevel);
}

EngineBay::~EngineBay() {
  // Stops the idle if it is still playing.
  UpdateEngineSound(false);
}

void EngineBay::AddTuningDrawables(DialogConfig& tuning) {
  // DOS tuning view: a strobe looping through three 16-pixel-wide frames of picture 75 at a fixed
  // pace. The knob is the 8x11 cut at x 48 of that same picture.
  if (Dos()) {
    tuning.drawables["background"] = {DosPicture(71), SDL_Rect{96, 9, 200, 175}, 0, {0, 0, 0, 0}};
    Bitmap* strobe = DosPicture(75);
    if (strobe) {
      const SDL_Rect r{160, 52, 16, 94};
      animations[6] = std::make_unique<AnimatedBitmap>(*strobe, r);
      animations[6]->SetFrames({{0, 0, 16, 94}, {16, 0, 16, 94}, {32, 0, 16, 94}});
      animations[6]->SetFrameTime(0.0549451f);
      animations[6]->SetLoop(true);
      animations[6]->Play();
    }
    tuning.drawables["dos_strobe"] = {animations[6].get(), SDL_Rect{160, 52, 16, 94}, 5, {0, 0, 0, 0}};
    tuning.drawables["tune_knob"] = {strobe, SDL_Rect{176, 75, 8, 11}, 6, SDL_Rect{48, 0, 8, 11}};
    return;
  }
  tuning.drawables["background"] = {Picture(288), SDL_Rect{24, 0, 200, 189}, 0, {0, 0, 0, 0}};
  Bitmap* sidebar = Picture(324);
  tuning.drawables["button_sidebar_done"] = {sidebar, SidebarRect(sidebar), 1, {0, 0, 0, 0}};
  tuning.drawables["engine_backdrop"] = {Picture(317), SDL_Rect{34, 31, 168, 152}, 2, {0, 0, 0, 0}};
  tuning.drawables["tuning_gadget"] = {Picture(369), SDL_Rect{98, 9, 56, 11}, 3, {0, 0, 0, 0}};
  // A missing picture leaves animations[i] null, and the drawable with it. Each animation's pace
  // table comes from FindSpriteAnimationInfo.
  for (size_t i = 0; i < 6; ++i) {
    const EngineAnimation& a = kEngineAnimations[i];
    if (Bitmap* picture = Picture(a.picture)) {
      animations[i] = std::make_unique<AnimatedBitmap>(*picture, a.rect);
      animations[i]->SetAnimation(FindSpriteAnimationInfo(static_cast<int16_t>(a.picture)));
      animations[i]->Play();
    }
    tuning.drawables[a.name] = {animations[i].get(), a.rect, 5, {0, 0, 0, 0}};
  }
  tuning.drawables["tune_knob"] = {Picture(370), SDL_Rect{124, 22, 16, 10}, 5, {0, 0, 0, 0}};
}

Car* EngineBay::CurrentCar() const {
  return context.career ? context.career->GetCurrentCar() : nullptr;
}

Bitmap* EngineBay::Picture(int id) const {
  return context.assets ? context.assets->GetBitmap(Asset{0, 1, id, 0}) : nullptr;
}

Bitmap* EngineBay::DosPicture(int id) const {
  return context.assets ? context.assets->GetDosPaletteVariant(id, {}, false) : nullptr;
}

int EngineBay::ScrewFrameHeight(int screw) const {
  const int h = screwPictureSize[screw].second;
  return Dos() ? h : h / 3;
}

Dialog* EngineBay::GetCurrentDialog() const {
  return currentState == STATE_TUNING ? tuningDialog.get() : overviewDialog.get();
}

void EngineBay::SwitchToState(int state) {
  // The early return keeps a repeated switch to tuning from restarting the idle.
  if (state == currentState) return;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "EngineBay::SwitchToState: %d -> %d", currentState, state);
  currentState = state;
  UpdateEngineSound(state == STATE_TUNING);
}

void EngineBay::ResetToOverview() {
  // Unlike SwitchToState, this sets the state and stops the idle even when already in the
  // overview.
  currentState = STATE_OVERVIEW;
  UpdateEngineSound(false);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "EngineBay::ResetToOverview: Reset to overview state");
}

void EngineBay::SetTuneLevel(int level) {
  level = std::clamp(level, 0, 12);
  const int before = tuneLevel;
  tuneLevel = level;
  // tuneFraction is level / 16: level 8 gives 0.5 and level 12 gives 0.75, so the frame time 1 -
  // tuneFraction runs from 1.0 at level 0 down to 0.25 at level 12.
  tuneFraction = 0.0625f * static_cast<float>(level);
  // The idle is retuned only on a real change, and UpdateEngineSound plays it only in the tuning
  // state.
  if (level != before) UpdateEngineSound(true);
  if (Car* car = CurrentCar()) car->SetTuneLevel(level);
  // Before the tuning dialog exists, only the fields and the car change.
  if (!tuningDialog) return;
  for (const EngineAnimation& a : kEngineAnimations) {
    DialogDrawable* d = tuningDialog->GetDrawable(a.name);
    // Null drawables and ones that are not AnimatedBitmap are skipped. The DOS strobe is not in
    // the table, so its pace never changes.
    if (auto* anim = d ? dynamic_cast<AnimatedBitmap*>(d->drawable) : nullptr)
      anim->SetFrameTime(1.0f - tuneFraction);
  }
  if (DialogDrawable* knob = tuningDialog->GetDrawable("tune_knob")) {
    // The DOS knob moves 2 pixels down per level above in-tune: level 12 puts it at y 83, level 0
    // at y 59. The Amiga knob moves right, and level 8 gives x 124, matching its starting
    // rectangle.
    if (Dos())
      knob->rect = SDL_Rect{176, 75 + 2 * (level - kInTune), 8, 11};
    else
      knob->rect.x = 108 + 2 * level;
  }
}

void EngineBay::UpdateEngineSound(bool on) {
  SoundService* sound = context.sound;
  if (!sound) return;
  if (on && currentState == STATE_TUNING) {
    // The sound gets the distance from in-tune; level 5 gives -3.
    const int offset = tuneLevel - kInTune;
    if (bayEngineSoundOn) {
      sound->SetBayEngineTune(offset);
    } else {
      sound->StartBayEngine(offset);
      bayEngineSoundOn = true;
    }
  } else if (bayEngineSoundOn) {
    sound->StopBayEngine();
    bayEngineSoundOn = false;
  }
}

void EngineBay::OnTuningButton(int id) {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "=== TUNING BUTTON CALLBACK ===");
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "tunelevel %d, buttonIndex: %d", tuneLevel, id);
  switch (id) {
    case 0:
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Retard button pressed - decreasing tune level");
      SetTuneLevel(tuneLevel - 1);
      break;
    case 1:
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Advance button pressed - increasing tune level");
      SetTuneLevel(tuneLevel + 1);
      break;
    case 2:
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Done button pressed - switching back to overview");
      SwitchToState(STATE_OVERVIEW);
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Current state after switch: %d", currentState);
      // Reported as kTuningDone so the owner can tell it from the overview's Done, which is also
      // id 2.
      if (buttonCallback) buttonCallback(kTuningDone);
      break;
    default:
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Unknown button index: %d", id);
      if (buttonCallback) buttonCallback(id);
      break;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "=== END TUNING BUTTON CALLBACK ===");
}

void EngineBay::RefreshFromCar() {
  Car* car = CurrentCar();
  if (!car || !overviewDialog) return;
  // The car's level is read first; SetTuneLevel writes the clamped value back to the car.
  SetTuneLevel(car->GetTuneLevel());
  const BayLayout layout = ComputeLayout();
  const int mounts = car->GetCarburetorMountCount();
  for (int part = 0; part < kBayPartCount; ++part) {
    const BayPartPlacement& p = layout.placements[part];
    // SetBodySprite keeps the old copy's visibility, and the next line then replaces it with
    // fitted-and-available.
    SetBodySprite(part, p.pictureId);
    SetBodyVisible(part, IsPartFitted(part));
    if (DialogDrawable* d = overviewDialog->GetDrawable(BodyDrawableName(part))) {
      d->rect = p.rect;
      d->srcRect = SDL_Rect{0, 0, 0, 0};
    }
    if (Zone* z = overviewDialog->GetZone("part_" + std::to_string(part))) {
      z->SetRect(p.rect);
      // The engine and manifold zones are always enabled; carburettor part p needs at least p - 1
      // mounts, so with two mounts parts 2 and 3 are enabled.
      z->SetEnabled(part <= 1 || mounts >= part - 1);
    }
  }
  if (DialogDrawable* wire = overviewDialog->GetDrawable("engine_wire")) wire->srcRect = SDL_Rect{0, 0, 0, 0};
  for (int s = 0; s < kBayScrewCount; ++s) {
    const int slot = CarbSlotOfScrew(s);
    // A screw's zone follows used even when its part is missing, but its picture shows only when
    // the owning part is fitted.
    const bool used = slot < 0 || (slot < mounts && IsScrewUsed(s));
    const SDL_Point at = layout.screws[s];
    if (Zone* z = overviewDialog->GetZone("screw_" + std::to_string(s))) {
      z->SetRect(ScrewZoneRect(at));
      z->SetEnabled(used);
    }
    if (screwBitmaps[s]) screwBitmaps[s]->SetVisible(used && IsPartFitted(PartOfScrew(s)));
    if (DialogDrawable* d = overviewDialog->GetDrawable("screw_" + std::to_string(s))) {
      const int w = screwPictureSize[s].first;
      const int h = ScrewFrameHeight(s);
      d->rect = SDL_Rect{at.x, at.y - h, w, h};
      d->srcRect = SDL_Rect{0, 0, w, h};
    }
  }
}

// Moves the zones only; enabled states and picture visibility stay as they are.
void EngineBay::RefreshZoneRects() {
  if (!overviewDialog) return;
  const BayLayout layout = ComputeLayout();
  for (int part = 0; part < kBayPartCount; ++part) {
    if (Zone* z = overviewDialog->GetZone("part_" + std::to_string(part)))
      z->SetRect(layout.placements[part].rect);
  }
  for (int s = 0; s < kBayScrewCount; ++s) {
    if (Zone* z = overviewDialog->GetZone("screw_" + std::to_string(s)))
      z->SetRect(ScrewZoneRect(layout.screws[s]));
  }
}

void EngineBay::HideEmptyCarburetorSlots() {
  if (!overviewDialog) return;
  for (int part = 2; part < kBayPartCount; ++part) {
    // Only hides: slots that are available are left untouched.
    if (IsPartSlotAvailable(part)) continue;
    SetBodyVisible(part, false);
    const int k = part - 2;
    for (int s : {3 + k, 6 + k}) {
      if (screwBitmaps[s]) screwBitmaps[s]->SetVisible(false);
    }
  }
}

void EngineBay::SetBodySprite(int part, int pictureId) {
  if (!overviewDialog || part < 0 || part >= kBayPartCount) return;
  DialogDrawable* d = overviewDialog->GetDrawable(BodyDrawableName(part));
  if (!d) return;
  Bitmap* picture = Picture(pictureId);
  // The engine and manifold point straight at the asset bitmap. A carburettor gets a fresh copy
  // that takes over the old copy's visibility; a missing picture leaves the drawable null.
  if (part < 2) {
    d->drawable = picture;
    return;
  }
  std::unique_ptr<Bitmap>& copy = carbBodyBitmaps[part - 2];
  const bool visible = copy && copy->IsVisible();
  copy.reset(picture ? new Bitmap(*picture) : nullptr);
  if (copy) copy->SetVisible(visible);
  d->drawable = copy.get();
}

void EngineBay::SetBodyVisible(int part, bool shown) {
  if (!overviewDialog || part < 0 || part >= kBayPartCount) return;
  DialogDrawable* d = overviewDialog->GetDrawable(BodyDrawableName(part));
  if (d && d->drawable) d->drawable->SetVisible(shown && IsPartSlotAvailable(part));
}

std::string EngineBay::BodyDrawableName(int part) {
  if (part == 0) return "engine_body";
  if (part == 1) return "manifold_body";
  return "carb_body_" + std::to_string(part - 2);
}

bool EngineBay::IsPartFitted(int part) const {
  const Car* car = CurrentCar();
  if (!car) return false;
  if (part == 0) return car->IsEngineFitted();
  if (part == 1) return car->IsManifoldFitted();
  return car->HasCarburetor(part - 2);
}

bool EngineBay::IsPartSlotAvailable(int part) const {
  const Car* car = CurrentCar();
  // Without a car every slot counts as available.
  if (part <= 1 || !car) return true;
  // Part p needs p - 1 mounts; part 4, slot 2, needs three.
  return part - 1 <= car->GetCarburetorMountCount();
}

BayParts EngineBay::CurrentBayParts() const {
  // A bayParts callback takes precedence over the current car.
  if (bayPartsSource) return bayPartsSource();
  if (const Car* car = CurrentCar()) return BayPartsFromCar(*car);
  return BayParts{};
}

BayLayout EngineBay::ComputeLayout() const {
  if (context.assets) return LayoutFor(*context.assets, CurrentBayParts());
  // Without an asset manager every picture size is all zero.
  return BuildBayLayout(CurrentBayParts(), {});
}

SDL_Point EngineBay::GetScrewPoint(int screw) const {
  // Out-of-range screws give {0, 0}. Each call recomputes the whole layout.
  if (screw < 0 || screw >= kBayScrewCount) return SDL_Point{0, 0};
  return ComputeLayout().screws[screw];
}

Bitmap* EngineBay::GetScrewBitmap(int screw) const {
  return screw >= 0 && screw < kBayScrewCount ? screwBitmaps[screw].get() : nullptr;
}

std::pair<int, int> EngineBay::GetScrewPictureSize(int screw) const {
  return screw >= 0 && screw < kBayScrewCount ? screwPictureSize[screw] : std::pair<int, int>{0, 0};
}
