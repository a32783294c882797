// The second game's bay dialog, composed anew from the bay's state after every change: the bay and its
// parts as the diner's hood view draws them too (hm2_bay_parts.h), with the screws at their heights,
// the click zones and the invisible buttons over the bay picture's own controls.
#include <SDL.h>

#include <string>

#include "career/car.h"
#include "career/part_compatibility.h"
#include "data/formats/art_source.h"
#include "garage/bay/hm2_bay_layout.h"
#include "garage/bay/hm2_bay_parts.h"
#include "garage/garage.h"
#include "gfx/bitmap.h"

namespace {

// The four values that pick the bay's layout. InputsFor fills them, and both rebuilds pass them to
// BuildHm2BayLayout or BuildHm2DosBayLayout.
struct BayInputs {
  int engineSize = 0;
  int manifoldClass = 0;
  int mountCount = 0;
  int carburetorKind = 0;
};

// Places the picture's own width and height at (x, y), so a click zone covers exactly the sprite
// drawn there.
SDL_Rect SizeAt(Bitmap* picture, int x, int y) {
  const SDL_Rect size = picture->GetSurfaceRect();
  return {x, y, size.w, size.h};
}

}  // namespace

// Hm2BayButton dispatches on the id. The label is only what the button carries, since nothing of
// it is drawn.
ButtonConfig MakeBayButton(const SDL_Rect& rect, const std::string& label, int id) {
  ButtonConfig button;
  button.rect = rect;
  button.label = label;
  button.id = id;
  button.invisible = true;
  return button;
}

// Swaps in a dialog built fresh from config. If the old dialog was the garage's current one,
// `dialog` is pointed at the new one before the move assignment destroys the old one, so it never
// points at a freed dialog. The new dialog is then shown in its place.
void Garage::ReplaceHm2BayDialog(DialogConfig& config) {
  config.font = Font();
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  config.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  config.onZoneClick = [this](Zone& z) { OnHm2BayZoneClicked(z.GetId()); };
  config.onButtonPressed = [this](int id) { Hm2BayButton(id); };
  // This has to be worked out before hm2BayDialog is replaced, because afterwards the old pointer
  // is gone.
  const bool wasShown = hm2BayDialog && dialog == hm2BayDialog.get();
  OwnedDialog fresh(new Dialog(config));
  if (wasShown) dialog = fresh.get();
  hm2BayDialog = std::move(fresh);
  if (wasShown) hm2BayDialog->Show();
}

// Ids: 0 Tune, 1 Parts, 2 Done, 3 Retard, 4 Advance. While tuning, Done goes to Hm2TuneButton and
// ends tuning rather than closing the bay. With the Amiga pictures, Parts does nothing during
// tuning.
void Garage::Hm2BayButton(int id) {
  if (id == 0 || id == 3 || id == 4 || (id == 2 && hm2Tuning)) return Hm2TuneButton(id);
  if (id == 1) {
    if (!hm2Tuning || IsSecondGameDosArt()) Hm2BayOpenPartsPicker();
    return;
  }
  // Done outside tuning closes the bay and leaves the garage with no current dialog.
  if (id == 2) {
    if (hm2BayDialog) hm2BayDialog->Hide();
    SetDialog(nullptr);
  }
}

namespace {

// The kinds the bay draws: those of the parts being fitted, else the car's.
BayInputs InputsFor(const Car& car, const std::array<int, Garage::kHm2SlotCount>& state,
                    const EnginePart& engine, const Part& manifold, const std::array<Part, 3>& carburetors) {
  BayInputs in;
  // Slot 0 is the engine, slot 1 the manifold and slots 2 to 4 the carburetors. For example,
  // engine type 5 gives size 5 % 3 = 2.
  const int type = state[0] == Garage::HM2_PART_FITTING ? engine.type : car.GetEngineType();
  in.engineSize = type % 3;
  const int kind = state[1] == Garage::HM2_PART_FITTING ? manifold.kind : car.GetManifoldKind();
  in.manifoldClass = ManifoldClassOfKind(kind);
  in.mountCount = CarburetorMountsForManifold(kind);
  in.carburetorKind = car.GetCarburetor().kind;
  // Only the first carburetor slot being fitted counts, and the loop breaks there. Otherwise the
  // car's own carburetor kind stays.
  for (int c = 0; c < 3; ++c) {
    if (state[c + 2] == Garage::HM2_PART_FITTING) {
      in.carburetorKind = carburetors[c].kind;
      break;
    }
  }
  return in;
}

}  // namespace

// The parts standing in the bay and how their screws stand: a screw is drawn while it is in or half
// out, and standing fully out on a part being fitted.
Hm2BayParts Garage::Hm2BayShownParts(int mountCount) const {
  // Both fitted parts and parts being fitted count as standing. Only a removed part is left out.
  const auto stands = [this](int slot) { return hm2PartState[slot] != HM2_PART_REMOVED; };
  Hm2BayParts parts;
  parts.engine = stands(0);
  parts.manifold = stands(1);
  for (int c = 0; c < 3; ++c) parts.carburetors[c] = stands(c + 2);
  parts.mountCount = mountCount;
  parts.wirePlugged = hm2WireConnected;
  // A height of 0 hides the screw. Any other height comes from the DOS table or the Amiga table,
  // depending on the art in use.
  parts.screwRows = [this](int s) {
    const int state = hm2ScrewState[s];
    const bool out = state == 2 && hm2PartState[Hm2BayPartOfScrew(s)] == HM2_PART_FITTING;
    if (state != 0 && state != 1 && !out) return 0;
    return IsSecondGameDosArt() ? Hm2DosBayScrewHeight(state) : Hm2BayScrewHeight(state);
  };
  return parts;
}

// Builds the whole Amiga bay from scratch on each call. Without a current car it returns and the
// old dialog stays.
void Garage::Hm2BayRebuild() {
  if (IsSecondGameDosArt()) return Hm2DosBayRebuild();
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return;
  const BayInputs in =
      InputsFor(*car, hm2PartState, hm2FittingEngine, hm2FittingManifold, hm2FittingCarburetors);
  const Hm2BayLayout layout =
      BuildHm2BayLayout(in.engineSize, in.manifoldClass, in.carburetorKind, in.mountCount);
  const Hm2BayPicture picture = Hm2BayPictures(GetContext().assets, *car);
  const auto removed = [this](int slot) { return hm2PartState[slot] == HM2_PART_REMOVED; };

  DialogConfig config;
  config.rect = {8, 13, 304, 171};
  // The bay picture's control strip runs along the bottom at layer 1, and the invisible buttons
  // sit over it.
  if (Bitmap* controls = picture(113))
    config.drawables["controls"] = {controls, SDL_Rect{8, 150, 304, 34}, 1, {0, 0, 0, 0}};
  // The wire zone exists only while the engine is in the bay.
  if (!removed(0))
    config.zones.push_back(Zone("wire", "Wires", SDL_Rect{layout.plug.x, layout.plug.y, 24, 17}, true));
  Hm2BayParts parts = Hm2BayShownParts(in.mountCount);
  // PlaceHm2BayParts calls this for each screw it places, so screw zones are added in placing
  // order. The callback holds config by reference, but parts is local and dies at the end of this
  // function.
  parts.atScrew = [&config](int s, int x, int y) {
    // For example, a screw at (100, 50) gets the zone {98, 44, 8, 8}.
    config.zones.push_back(Zone("screw_" + std::to_string(s), "A bolt", SDL_Rect{x - 2, y - 6, 8, 8}, true));
  };
  PlaceHm2BayParts(config, layout, parts, picture);
  // Only removed parts get a zone. It covers where that part's sprite sits in the layout.
  const auto partZone = [&](int slot, const Hm2BaySprite& sprite, const char* text) {
    if (!removed(slot)) return;
    if (Bitmap* p = picture(sprite.pictureId)) {
      config.zones.push_back(Zone("part_" + std::to_string(slot), text, SizeAt(p, sprite.x, sprite.y), true));
    }
  };
  // Carburetors are taken from the highest mount down, capped at the three slots. A mount count of
  // 0 adds no carburetor zone.
  for (int c = std::min(in.mountCount, 3) - 1; c >= 0; --c) {
    if (layout.carburetors[c].visible) partZone(c + 2, layout.carburetors[c], "Carburetor");
  }
  partZone(1, layout.manifold, "Manifold");
  partZone(0, layout.engine, "Engine");

  // Called after the part zones so that its tune-bolt zones, inserted at the front, come before
  // them.
  AddHm2TuningMachine(config, layout, in.manifoldClass, in.mountCount, picture(131));
  config.buttons.push_back(MakeBayButton(SDL_Rect{49, 160, 38, 10}, "Tune", 0));
  config.buttons.push_back(MakeBayButton(SDL_Rect{136, 160, 47, 10}, "Parts", 1));
  // The cancel flag marks Done as the dialog's cancel button.
  ButtonConfig done = MakeBayButton(SDL_Rect{232, 160, 38, 10}, "Done", 2);
  done.isCancel = true;
  config.buttons.push_back(done);
  ReplaceHm2BayDialog(config);
}

// The DOS counterpart of Hm2BayRebuild, with its own layout, dialog rectangle and zone offsets.
void Garage::Hm2DosBayRebuild() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return;
  const BayInputs in =
      InputsFor(*car, hm2PartState, hm2FittingEngine, hm2FittingManifold, hm2FittingCarburetors);
  const Hm2DosBayLayout layout =
      BuildHm2DosBayLayout(in.engineSize, in.manifoldClass, in.carburetorKind, in.mountCount);
  const Hm2BayPicture picture = Hm2BayPictures(GetContext().assets, *car);
  const auto removed = [this](int slot) { return hm2PartState[slot] == HM2_PART_REMOVED; };

  DialogConfig config;
  config.rect = {24, 0, 272, 190};
  if (Bitmap* toolbar = picture(1147))
    config.drawables["toolbar"] = {toolbar, SizeAt(toolbar, 224, 0), 0, {}};
  // The tuning view shows the bare backdrop: no part, screw or wire, and none of their zones.
  Hm2BayParts parts = hm2Tuning ? Hm2BayParts{} : Hm2BayShownParts(in.mountCount);
  // For example, a screw at (100, 50) gets the zone {119, 37, 11, 16}.
  parts.atScrew = [&config](int s, int x, int y) {
    config.zones.push_back(
        Zone("screw_" + std::to_string(s), "A bolt", SDL_Rect{x + 19, y - 13, 11, 16}, true));
  };
  PlaceHm2DosBayParts(config, layout, parts, picture);
  if (!hm2Tuning) {
    if (!removed(0)) {
      const Hm2BayPoint plug = layout.plugAnchor;
      // The wire zone sits at a different offset depending on whether the wire is plugged in:
      // plugged starts at (plug.x-22, plug.y-27), unplugged at (plug.x-19, plug.y-29).
      const SDL_Rect wire = hm2WireConnected ? SDL_Rect{plug.x - 22, plug.y - 27, 21, 16}
                                             : SDL_Rect{plug.x - 19, plug.y - 29, 21, 16};
      config.zones.push_back(Zone("wire", "Wires", wire, true));
    }
    const auto partZone = [&](int slot, const Hm2DosBaySprite& sprite, const char* text) {
      // A picture id of 0 means the layout has no sprite for that slot, so no zone is made.
      if (!removed(slot) || sprite.pictureId == 0) return;
      if (Bitmap* p = picture(sprite.pictureId)) {
        config.zones.push_back(
            Zone("part_" + std::to_string(slot), text, SizeAt(p, sprite.x, sprite.y), true));
      }
    };
    // Unlike the Amiga view, there is no visible check here. The picture id test in partZone
    // filters instead.
    for (int c = std::min(in.mountCount, 3) - 1; c >= 0; --c)
      partZone(c + 2, layout.carburetors[c], "Carburetor");
    partZone(1, layout.manifold, "Manifold");
    partZone(0, layout.engine, "Engine");
  }
  // During tuning, Retard (3) and Advance (4) take the place of Tune and Parts. Done (id 2) is
  // always present.
  if (hm2Tuning) {
    config.buttons.push_back(MakeBayButton(SDL_Rect{157, 93, 22, 18}, "Retard", 3));
    config.buttons.push_back(MakeBayButton(SDL_Rect{157, 112, 22, 16}, "Advance", 4));
  } else {
    config.buttons.push_back(MakeBayButton(SDL_Rect{241, 30, 42, 11}, "Tune", 0));
    config.buttons.push_back(MakeBayButton(SDL_Rect{241, 149, 42, 11}, "Parts", 1));
  }
  ButtonConfig done = MakeBayButton(SDL_Rect{241, 89, 42, 11}, "Done", 2);
  done.isCancel = true;
  config.buttons.push_back(done);
  ReplaceHm2BayDialog(config);
}
