// The second game's view under the car: the creeper slides out from under it, the underside shows
// the exhaust manifold, the muffler and the differential, and each is swapped for a spare of its
// kind (the muffler may also come off altogether).
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/career.h"
#include "career/part_compatibility.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/formats/car_sprites.h"
#include "data/formats/game_text.h"
#include "garage/garage.h"
#include "garage/list_panel.h"
#include "gfx/animated_bitmap.h"
#include "gfx/bitmap.h"
#include "ui/bubble.h"
#include "ui/list_dialog.h"

namespace {

// Each creeper slide step lasts 0.02 seconds, so the full 55-step slide takes about 1.1 seconds
// each way.
constexpr double kSlideStepSeconds = 0.02;
// Sums of frame times carry rounding: a whole second holds its 50 steps.
constexpr double kSlideSlack = 1e-9;
// Step 55 is the far end of the slide: UnderCarCreeperPosition maps it to (134, 144), and
// CloseUnderCarView starts the return from it.
constexpr int kSlideSteps = 55;
constexpr int kUnderside = 265;
constexpr int kCreeper = 264;

// Each slot ties a part category to the zone id and drawable key used in the under-car dialog, its
// hover title, a rect for each art set (GetRect picks one) and the game text shown when no spare
// of that category exists. ShowUnderCarDialog, the zone click handler and ShowUnderCarPicker all
// walk the table in this order.
const UnderCarSlot kUnderCarSlots[3] = {
    {PART_DIFFERENTIAL, "differential", "Differential", {80, 63, 23, 18}, {80, 63, 24, 19}, 124},
    {PART_MUFFLER, "muffler", "Muffler", {168, 88, 31, 10}, {168, 92, 24, 11}, 123},
    {PART_EXHAUST, "exhaust", "Exhaust manifold", {208, 80, 63, 15}, {200, 80, 72, 17}, 122},
};

// Rects in ListPanelGeometry's field order: dialog, list box, button box, title, separator, list,
// echo, the two buttons, then the four scroll buttons stacked at x 254.
const ListPanelGeometry kUnderCarPickerGeometry = {
    {20, 17, 245, 136}, {21, 18, 231, 95},  {21, 113, 231, 40}, {23, 21, 239, 10},  {24, 30, 239, 1},
    {24, 31, 227, 80},  {23, 117, 227, 12}, {59, 127, 66, 16},  {160, 127, 66, 16}, {254, 32, 15, 15},
    {254, 48, 15, 15},  {254, 82, 15, 15},  {254, 98, 15, 15},
};

}  // namespace

SDL_Rect UnderCarSlot::GetRect() const {
  return IsSecondGameDosArt() ? dosRect : rect;
}

const UnderCarSlot* UnderCarSlots() {
  return kUnderCarSlots;
}

// Any category other than the differential or the muffler reads the exhaust.
int UnderCarPartKind(const Car& car, int category) {
  return category == PART_DIFFERENTIAL ? car.GetDifferential()
         : category == PART_MUFFLER    ? car.GetMuffler()
                                       : car.GetExhaust();
}

// Only the muffler can be taken off, so every other category reports false.
bool IsUnderCarPartRemoved(const Car& car, int category) {
  return category == PART_MUFFLER && car.IsMufflerRemoved();
}

// A removed muffler has one fixed picture. Otherwise the picture is a base per category plus the
// kind: a differential of kind 1 gives 267, and an exhaust of kind 1 gives 270.
int UnderCarPictureId(const Car& car, int category) {
  if (IsUnderCarPartRemoved(car, category)) return 273;
  const int kind = UnderCarPartKind(car, category);
  return category == PART_DIFFERENTIAL ? 266 + kind : category == PART_MUFFLER ? 271 + kind : 269 + kind;
}

// A model open to any make takes its make from its body sprite, so the fit check in
// InstallUnderCarPart always has a concrete make.
int UnderCarCarMake(const Car& car) {
  const int make = car.GetModelRef().make;
  return make == MAKE_ANY ? GetMakeForBodySprite(car.GetModelRef().bodySprite) : make;
}

// The step is raised to at least 1, so x runs from 80 to 134 and y climbs 28 pixels over those 54:
// step 28 gives (107, 158) and step 55 gives (134, 144). Step 0 lands on (80, 172), the creeper's
// resting spot in DrawUnderCarView.
SDL_Point UnderCarCreeperPosition(int step) {
  const int x = std::max(step, 1) + 79;
  return {x, 172 - ((x - 80) * 28) / 54};
}

// Without an asset manager there is no picture, and callers then treat the view as unavailable.
Bitmap* Garage::GetUnderCarPicture(int id) const {
  AssetManager* assets = GetContext().assets;
  return assets ? assets->GetBitmap(Asset{0, 1, id, 1}) : nullptr;
}

// The states are 0 resting, 1 sliding out, 2 out under the dialog and 3 sliding back; the step
// counts from 0 at rest to 55 fully out.
void Garage::StartUnderCarView() {
  underCarState = 1;
  underCarStep = 0;
  underCarClock = 0;
}

// When the view is not resting, the return always starts from step 55, even when the creeper was
// still sliding out.
void Garage::CloseUnderCarView() {
  if (underCarState == 0) return;
  underCarState = 3;
  underCarStep = kSlideSteps;
  underCarClock = 0;
}

// The clock carries leftover time between frames, and the loop lets a long frame take several
// steps: a dt of 0.05 takes two steps and keeps 0.01. Reaching step 55 opens the dialog and ends
// stepping for the frame.
void Garage::UpdateUnderCarView(double dt) {
  if (underCarState != 1 && underCarState != 3) return;
  underCarClock += dt;
  while (underCarClock >= kSlideStepSeconds - kSlideSlack && (underCarState == 1 || underCarState == 3)) {
    underCarClock -= kSlideStepSeconds;
    if (underCarState == 1) {
      if (++underCarStep > kSlideSteps - 1) {
        underCarStep = kSlideSteps;
        underCarState = 2;
        // Without a view to show, the creeper comes back rather than stay out for good.
        if (!ShowUnderCarDialog()) CloseUnderCarView();
        break;
      }
    } else if (--underCarStep <= 0) {
      underCarStep = 0;
      underCarState = 0;
    }
  }
}

// The view is drawn in two passes: with overCar false, the resting jack and, in state 0 only, the
// creeper at rest; with overCar true, the moving creeper in every other state, with the jack drawn
// over it.
void Garage::DrawUnderCarView(bool overCar) {
  if (Game() != 1) return;
  // Loading is retried on each call while the picture is still missing.
  if (!creeperPicture) creeperPicture = GetUnderCarPicture(kCreeper);
  // The jack stands beside the creeper while no tyre change runs: its second frame cell.
  const auto drawRestingJack = [this] {
    if (!jackAnimation || tireChangePhase != 0) return;
    const SDL_Rect cell{32, 0, 32, 29};
    const SDL_Rect at{SecondGameJackX(), 157, 32, 29};
    jackAnimation->DrawRegion(cell, &at);
  };
  if (!overCar) {
    drawRestingJack();
    if (!creeperPicture || underCarState != 0) return;
    creeperPicture->SetPosition(80, 172);
    creeperPicture->SetVisible(true);
    creeperPicture->Draw();
    return;
  }
  if (!creeperPicture || underCarState == 0) return;
  const SDL_Point at = UnderCarCreeperPosition(underCarStep);
  creeperPicture->SetPosition(at.x, at.y);
  creeperPicture->SetVisible(true);
  creeperPicture->Draw();
  // The jack stays in front of the creeper that slides under the car.
  if (!jackAnimation) return;
  // During a tyre change, only the jackMaskRect part of the jack frame is redrawn over the
  // creeper, and nothing is redrawn when that part has no width.
  if (tireChangePhase == 0) return drawRestingJack();
  if (jackMaskRect.w > 0) {
    const SDL_Rect mask{SecondGameJackX(), 157, jackMaskRect.w, jackMaskRect.h};
    jackAnimation->DrawRegion(jackMaskRect, &mask);
  }
}

// The drawable sits at the slot's top-left corner and takes its size from the picture's surface.
// It keeps a zero size when there is no picture, and also for a removed muffler in the DOS art.
DialogDrawable Garage::MakeUnderCarPartDrawable(const Car& car, const UnderCarSlot& slot) const {
  Bitmap* picture = GetUnderCarPicture(UnderCarPictureId(car, slot.category));
  const SDL_Rect r = slot.GetRect();
  DialogDrawable d{picture, {r.x, r.y, 0, 0}, 1, {0, 0, 0, 0}};
  if (picture && !(IsSecondGameDosArt() && IsUnderCarPartRemoved(car, slot.category))) {
    const SDL_Rect size = picture->GetSurfaceRect();
    d.rect.w = size.w;
    d.rect.h = size.h;
  }
  return d;
}

// Returns false when there is no car or no underside picture; UpdateUnderCarView then sends the
// creeper back. The dialog sits at (24, 21) at the underside's own size, with one invisible Done
// button that also works as cancel. Each slot gets a zone and a drawable under the slot's id,
// which RefreshUnderCarView later looks up.
bool Garage::ShowUnderCarDialog() {
  const std::shared_ptr<Car> car = CurrentCar();
  Bitmap* underside = GetUnderCarPicture(kUnderside);
  if (!car || !underside) return false;
  const SDL_Rect size = underside->GetSurfaceRect();
  DialogConfig config;
  config.font = Font();
  config.rect = {24, 21, size.w, size.h};
  config.boxes.push_back(config.rect);
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  ButtonConfig done;
  done.rect = IsSecondGameDosArt() ? SDL_Rect{141, 135, 45, 17} : SDL_Rect{141, 135, 44, 16};
  done.label = "Done";
  done.id = 0;
  done.invisible = true;
  done.isCancel = true;
  config.buttons.push_back(done);
  config.drawables["background"] = {underside, config.rect, 0, {0, 0, 0, 0}};
  for (const UnderCarSlot& slot : kUnderCarSlots) {
    config.zones.push_back(Zone(slot.id, slot.title, slot.GetRect(), true));
    config.drawables[slot.id] = MakeUnderCarPartDrawable(*car, slot);
  }
  config.onButtonPressed = [this](int) {
    if (underCarDialog) underCarDialog->Hide();
    SetDialog(nullptr);
    CloseUnderCarView();
  };
  config.onZoneClick = [this](Zone& z) {
    for (const UnderCarSlot& slot : kUnderCarSlots) {
      // A click on a part opens the spare picker for that slot's category.
      if (z.GetId() == slot.id) return ShowUnderCarPicker(static_cast<PartCategory>(slot.category));
    }
  };
  config.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  underCarDialog.reset(new Dialog(config));
  SetDialog(underCarDialog.get());
  return true;
}

// After an install or a removal, each slot's drawable is rebuilt in place, so it shows the car's
// current kind or the removed-muffler picture.
void Garage::RefreshUnderCarView() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car || !underCarDialog) return;
  for (const UnderCarSlot& slot : kUnderCarSlots) {
    DialogDrawable* d = underCarDialog->GetDrawable(slot.id);
    if (!d) continue;
    *d = MakeUnderCarPartDrawable(*car, slot);
    if (d->drawable) d->drawable->SetVisible(true);
  }
}

// The picker lists an extra first row only while a muffler is still on the car, which shifts every
// spare down by one; InstallUnderCarPart undoes that shift through pickerHasRemoveRow. With no
// rows at all, the slot's no-spare bubble shows instead of the picker.
void Garage::ShowUnderCarPicker(PartCategory category) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (!car || !career) return;
  pickerCategory = category;
  pickerHasRemoveRow = category == PART_MUFFLER && !car->IsMufflerRemoved();
  std::vector<std::string> rows;
  if (pickerHasRemoveRow) rows.push_back("Remove current muffler");
  for (const Part& p : career->GetSpareList(category)) {
    rows.push_back(p.name.empty() ? PartDisplayName(category, p) : p.name);
  }
  if (rows.empty()) {
    for (const UnderCarSlot& slot : kUnderCarSlots) {
      if (slot.category == category)
        bubbles[BUBBLE_NO_UNDER_CAR_SPARE]->SetText(GameText::Get(slot.noSpareText));
    }
    return ShowBubble(BUBBLE_NO_UNDER_CAR_SPARE);
  }
  ListPanelButtons buttons{"Change", "Forget it", "_change", "_forget_it", true};
  underCarPicker.reset(MakeListPanel(
      Font(), kUnderCarPickerGeometry, "Spare parts", "under", buttons, rows,
      [this](int id) {
        // The selected row is read before Hide. Any button returns to the under-car dialog, but
        // only Change (id 0) with a selected row installs anything.
        const int row = underCarPicker ? underCarPicker->GetSelectedIndex() : -1;
        if (underCarPicker) underCarPicker->Hide();
        SetDialog(underCarDialog.get());
        if (id == 0 && row >= 0) InstallUnderCarPart(row);
      },
      [this](Zone& z) { ShowZoneText(z); }, nullptr));
  SetDialog(underCarPicker.get());
}

// With the remove row present, row 0 takes the muffler off: the old muffler goes to the spares and
// the car's value drops by its cost. Any other row names spares[row - 1]. A spare that does not
// fit the car's make stays in the list and a bubble shows instead.
void Garage::InstallUnderCarPart(int row) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (!car || !career) return;
  std::vector<Part>& spares = career->GetSpareList(pickerCategory);
  const int make = UnderCarCarMake(*car);
  const int value = car->GetValue();
  const bool removed = IsUnderCarPartRemoved(*car, pickerCategory);
  // The part on the car is rebuilt from the kind the car reports and the car's make, so it can go
  // back into the spares and supply the cost to subtract.
  const Part old(pickerCategory, UnderCarPartKind(*car, pickerCategory), make);
  if (pickerHasRemoveRow) {
    if (row == 0) {
      spares.push_back(old);
      car->SetMufflerRemoved(true);
      car->SetValue(value - old.cost);
      return RefreshUnderCarView();
    }
    --row;
  }
  if (row < 0 || row >= static_cast<int>(spares.size())) return;
  const Part chosen = spares[static_cast<size_t>(row)];
  if (!IsPartMakeCompatible(chosen.vendor, make)) return ShowBubble(BUBBLE_DOES_NOT_FIT);
  // The chosen spare is erased before the old part is appended, so the row index still points at
  // it. A removed muffler has no part to return.
  spares.erase(spares.begin() + row);
  if (!removed) spares.push_back(old);
  int exhaust = car->GetExhaust();
  int muffler = car->GetMuffler();
  int differential = car->GetDifferential();
  if (pickerCategory == PART_EXHAUST) exhaust = chosen.kind;
  if (pickerCategory == PART_MUFFLER) muffler = chosen.kind;
  if (pickerCategory == PART_DIFFERENTIAL) differential = chosen.kind;
  // All three kinds are set together; only the chosen category's kind changes.
  car->SetExhaustSystem(exhaust, muffler, differential);
  car->SetMufflerRemoved(false);
  // A removed muffler's cost was already subtracted when it came off. Otherwise, a value of 5000
  // with an old part of 200 and a chosen one of 350 becomes 5150.
  car->SetValue(value - (removed ? 0 : old.cost) + chosen.cost);
  RefreshUnderCarView();
}
