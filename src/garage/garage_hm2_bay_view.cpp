// The second game's bay dialog, composed anew from the bay's state after every change: the part
// pictures on their layout places, the screws at their heights, the click zones and the invisible
// buttons over the bay picture's own controls.
#include <SDL.h>

#include <string>
#include <vector>

#include "career/car.h"
#include "career/paint_ramps.h"
#include "career/part_compatibility.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/bay/hm2_bay_layout.h"
#include "garage/garage.h"
#include "gfx/bitmap.h"

namespace {

struct BayInputs {
  int engineSize = 0;
  int manifoldClass = 0;
  int mountCount = 0;
  int carburetorKind = 0;
};

SDL_Rect SizeAt(Bitmap* picture, int x, int y) {
  const SDL_Rect size = picture->GetSurfaceRect();
  return {x, y, size.w, size.h};
}

void PlaceClipped(DialogConfig& config, const std::string& name, Bitmap* picture, int x, int y, int z,
                  const SDL_Rect& clip) {
  if (!picture) return;
  DialogDrawable d{picture, {0, 0, 0, 0}, z, {0, 0, 0, 0}};
  d.PlaceClipped(clip, SizeAt(picture, x, y));
  config.drawables[name] = d;
}

// The top h rows of a screw picture.
void PlaceScrew(DialogConfig& config, const std::string& name, Bitmap* picture, SDL_Rect rect, int z) {
  if (picture) config.drawables[name] = {picture, rect, z, {0, 0, rect.w, rect.h}};
}

}  // namespace

ButtonConfig MakeBayButton(const SDL_Rect& rect, const std::string& label, int id) {
  ButtonConfig button;
  button.rect = rect;
  button.label = label;
  button.id = id;
  button.invisible = true;
  return button;
}

void Garage::ReplaceHm2BayDialog(DialogConfig& config) {
  config.font = Font();
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  config.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  config.onZoneClick = [this](Zone& z) { OnHm2BayZoneClicked(z.GetId()); };
  config.onButtonPressed = [this](int id) { Hm2BayButton(id); };
  const bool wasShown = hm2BayDialog && dialog == hm2BayDialog.get();
  OwnedDialog fresh(new Dialog(config));
  if (wasShown) dialog = fresh.get();
  hm2BayDialog = std::move(fresh);
  if (wasShown) hm2BayDialog->Show();
}

void Garage::Hm2BayButton(int id) {
  if (id == 0 || id == 3 || id == 4 || (id == 2 && hm2Tuning)) return Hm2TuneButton(id);
  if (id == 1) {
    if (!hm2Tuning || IsSecondGameDosArt()) Hm2BayOpenPartsPicker();
    return;
  }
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
  const int type = state[0] == Garage::HM2_PART_FITTING ? engine.type : car.GetEngineType();
  in.engineSize = type % 3;
  const int kind = state[1] == Garage::HM2_PART_FITTING ? manifold.kind : car.GetManifoldKind();
  in.manifoldClass = ManifoldClassOfKind(kind);
  in.mountCount = CarburetorMountsForManifold(kind);
  in.carburetorKind = car.GetCarburetor().kind;
  for (int c = 0; c < 3; ++c) {
    if (state[c + 2] == Garage::HM2_PART_FITTING) {
      in.carburetorKind = carburetors[c].kind;
      break;
    }
  }
  return in;
}

}  // namespace

void Garage::Hm2BayRebuild() {
  if (IsSecondGameDosArt()) return Hm2DosBayRebuild();
  const std::shared_ptr<Car> car = CurrentCar();
  AssetManager* assets = GetContext().assets;
  if (!car) return;
  const BayInputs in =
      InputsFor(*car, hm2PartState, hm2FittingEngine, hm2FittingManifold, hm2FittingCarburetors);
  const Hm2BayLayout layout =
      BuildHm2BayLayout(in.engineSize, in.manifoldClass, in.carburetorKind, in.mountCount);
  const std::vector<uint16_t> ramp = GetPaintRamp(car->GetColor());
  const auto picture = [&](int id) -> Bitmap* {
    return assets ? assets->GetPaletteVariant(assets->GetLibP(1), Asset{0, 1, id, 1}, ramp) : nullptr;
  };
  const SDL_Rect clip{8, 13, 304, 111};
  const auto removed = [this](int slot) { return hm2PartState[slot] == HM2_PART_REMOVED; };

  DialogConfig config;
  config.rect = {8, 13, 304, 171};
  if (Bitmap* bay = picture(112)) config.drawables["bay"] = {bay, SDL_Rect{8, 13, 304, 137}, 0, {0, 0, 0, 0}};
  if (Bitmap* controls = picture(113))
    config.drawables["controls"] = {controls, SDL_Rect{8, 150, 304, 34}, 1, {0, 0, 0, 0}};
  if (!removed(0)) {
    PlaceClipped(config, "engine", picture(layout.engine.pictureId), layout.engine.x, layout.engine.y, 2,
                 clip);
    PlaceClipped(config, "plug", picture(hm2WireConnected ? 11 : 10), layout.plug.x, layout.plug.y, 3, clip);
    PlaceClipped(config, "loose_wire", picture(7), layout.looseWire.x, layout.looseWire.y, 6, clip);
    config.zones.push_back(Zone("wire", "Wires", SDL_Rect{layout.plug.x, layout.plug.y, 24, 17}, true));
  }
  const auto screw = [&](int s, const Hm2BayScrew& at, bool fitting, int z) {
    const std::string name = "screw_" + std::to_string(s);
    const int state = hm2ScrewState[s];
    if (state == 0 || state == 1 || fitting) {
      const int h = Hm2BayScrewHeight(state);
      PlaceScrew(config, name, picture(6), SDL_Rect{at.x, at.y - h + 1, 4, h}, z);
    }
    config.zones.push_back(Zone(name, "A bolt", SDL_Rect{at.x - 2, at.y - 6, 8, 8}, true));
  };
  if (!removed(1)) {
    PlaceClipped(config, "manifold", picture(layout.manifold.pictureId), layout.manifold.x, layout.manifold.y,
                 4, clip);
    for (size_t j = 0; j < layout.manifoldScrews.size() && j < 6; ++j) {
      screw(static_cast<int>(j), layout.manifoldScrews[j], hm2PartState[1] == HM2_PART_FITTING, 7);
    }
  }
  for (int c = 0; c < in.mountCount && c <= 2; ++c) {
    const Hm2BaySprite& carb = layout.carburetors[c];
    if (removed(c + 2) || !carb.visible) continue;
    PlaceClipped(config, "carb_" + std::to_string(c), picture(carb.pictureId), carb.x, carb.y, c + 5, clip);
    const Hm2BaySprite& filter = layout.filters[c];
    if (filter.visible) {
      PlaceClipped(config, "filter_" + std::to_string(c), picture(filter.pictureId), filter.x, filter.y, 8,
                   clip);
    }
    for (size_t k = 0; k < 2 && k < layout.carburetorScrews[c].size(); ++k) {
      screw(Hm2BayFirstScrew(c + 2) + static_cast<int>(k), layout.carburetorScrews[c][k],
            hm2PartState[c + 2] == HM2_PART_FITTING, 9);
    }
  }
  const auto partZone = [&](int slot, const Hm2BaySprite& sprite, const char* text) {
    if (!removed(slot)) return;
    if (Bitmap* p = picture(sprite.pictureId)) {
      config.zones.push_back(Zone("part_" + std::to_string(slot), text, SizeAt(p, sprite.x, sprite.y), true));
    }
  };
  for (int c = std::min(in.mountCount, 3) - 1; c >= 0; --c) {
    if (layout.carburetors[c].visible) partZone(c + 2, layout.carburetors[c], "Carburetor");
  }
  partZone(1, layout.manifold, "Manifold");
  partZone(0, layout.engine, "Engine");

  AddHm2TuningMachine(config, layout, in.manifoldClass, in.mountCount, picture(131));
  config.buttons.push_back(MakeBayButton(SDL_Rect{49, 160, 38, 10}, "Tune", 0));
  config.buttons.push_back(MakeBayButton(SDL_Rect{136, 160, 47, 10}, "Parts", 1));
  ButtonConfig done = MakeBayButton(SDL_Rect{232, 160, 38, 10}, "Done", 2);
  done.isCancel = true;
  config.buttons.push_back(done);
  ReplaceHm2BayDialog(config);
}

void Garage::Hm2DosBayRebuild() {
  const std::shared_ptr<Car> car = CurrentCar();
  AssetManager* assets = GetContext().assets;
  if (!car) return;
  const BayInputs in =
      InputsFor(*car, hm2PartState, hm2FittingEngine, hm2FittingManifold, hm2FittingCarburetors);
  const Hm2DosBayLayout layout =
      BuildHm2DosBayLayout(in.engineSize, in.manifoldClass, in.carburetorKind, in.mountCount);
  const std::vector<uint16_t> ramp = GetPaintRamp(car->GetColor());
  const auto picture = [&](int id) -> Bitmap* {
    return assets && id >= 1000 ? assets->GetDosPaletteVariant(id - 1000, ramp, false) : nullptr;
  };
  const SDL_Rect clip{32, 4, 184, 181};
  const auto removed = [this](int slot) { return hm2PartState[slot] == HM2_PART_REMOVED; };

  DialogConfig config;
  config.rect = {24, 0, 272, 190};
  if (Bitmap* backdrop = picture(1054))
    config.drawables["backdrop"] = {backdrop, SizeAt(backdrop, 24, 0), 0, {}};
  if (Bitmap* toolbar = picture(1147))
    config.drawables["toolbar"] = {toolbar, SizeAt(toolbar, 224, 0), 0, {}};
  if (!hm2Tuning) {
    if (!removed(0))
      PlaceClipped(config, "engine", picture(layout.engine.pictureId), layout.engine.x, layout.engine.y, 2,
                   clip);
    if (!removed(1))
      PlaceClipped(config, "manifold", picture(layout.manifold.pictureId), layout.manifold.x,
                   layout.manifold.y, 3, clip);
    for (int c = 0; c < in.mountCount && c <= 2; ++c) {
      const Hm2DosBaySprite& carb = layout.carburetors[c];
      if (removed(c + 2) || carb.pictureId == 0) continue;
      PlaceClipped(config, "carb_" + std::to_string(c), picture(carb.pictureId), carb.x, carb.y, c + 4, clip);
    }
    for (int p = 0; p < kHm2SlotCount; ++p) {
      if (removed(p)) continue;
      for (int i = 0; i < Hm2BayScrewCount(p); ++i) {
        const int s = Hm2BayFirstScrew(p) + i;
        if (s >= 6) break;
        const Hm2BayPoint at = layout.screws[s];
        if (at.x == 0 && at.y == 0) continue;
        const std::string name = "screw_" + std::to_string(s);
        const int state = hm2ScrewState[s];
        const bool out = state == 2 && hm2PartState[p] == HM2_PART_FITTING;
        if (state == 0 || state == 1 || out) {
          const int h = out ? 12 : state == 1 ? 8 : 4;
          PlaceScrew(config, name, picture(1186), SDL_Rect{at.x + 24, at.y - h, 8, h}, 10);
        }
        config.zones.push_back(Zone(name, "A bolt", SDL_Rect{at.x + 19, at.y - 13, 11, 16}, true));
      }
    }
    if (!removed(0)) {
      const Hm2BayPoint plug = layout.plugAnchor;
      const bool in_ = hm2WireConnected;
      if (Bitmap* p = picture(in_ ? 1075 : 1074)) {
        config.drawables["plug"] = {
            p, in_ ? SizeAt(p, plug.x - 12, plug.y - 20) : SizeAt(p, plug.x - 9, plug.y - 22), 11, {}};
      }
      const SDL_Rect wire =
          in_ ? SDL_Rect{plug.x - 22, plug.y - 27, 21, 16} : SDL_Rect{plug.x - 19, plug.y - 29, 21, 16};
      config.zones.push_back(Zone("wire", "Wires", wire, true));
    }
    const auto partZone = [&](int slot, const Hm2DosBaySprite& sprite, const char* text) {
      if (!removed(slot) || sprite.pictureId == 0) return;
      if (Bitmap* p = picture(sprite.pictureId)) {
        config.zones.push_back(
            Zone("part_" + std::to_string(slot), text, SizeAt(p, sprite.x, sprite.y), true));
      }
    };
    for (int c = std::min(in.mountCount, 3) - 1; c >= 0; --c)
      partZone(c + 2, layout.carburetors[c], "Carburetor");
    partZone(1, layout.manifold, "Manifold");
    partZone(0, layout.engine, "Engine");
  }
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
