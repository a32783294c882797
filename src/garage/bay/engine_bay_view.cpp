#include "garage/bay/engine_bay_view.h"

#include <string>
#include <utility>
#include <vector>

#include "career/car.h"
#include "career/paint_ramps.h"
#include "career/part_compatibility.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/bay/bay_layout.h"
#include "garage/bay/hm2_bay_layout.h"
#include "gfx/bitmap.h"
#include "ui/zone.h"

namespace {

struct PartInputs {
  int engineSize;
  int manifoldClass;
  int carburetorKind;
  int mountCount;
};

PartInputs InputsOf(const Car& car) {
  return {car.GetEngineType() % 3, ManifoldClassOfKind(car.GetManifoldKind()), car.GetCarburetor().kind,
          car.GetCarburetorMountCount()};
}

// The carburettor slots shown: below the mount count, at most three, and holding a carburettor.
bool ShowsCarburetor(const Car& car, int slot) {
  return slot < car.GetCarburetorMountCount() && slot <= 2 && car.HasCarburetor(slot);
}

SDL_Rect SizedAt(Bitmap* picture, int x, int y) {
  const SDL_Rect size = picture->GetSurfaceRect();
  return {x, y, size.w, size.h};
}

void AddPlain(DialogConfig& config, const std::string& name, Bitmap* picture, SDL_Rect rect, int z) {
  if (picture) config.drawables[name] = {picture, rect, z, {0, 0, 0, 0}};
}

void AddClipped(DialogConfig& config, const std::string& name, Bitmap* picture, int x, int y, int z,
                const SDL_Rect& clip) {
  if (!picture) return;
  DialogDrawable d{picture, {0, 0, 0, 0}, z, {0, 0, 0, 0}};
  d.PlaceClipped(clip, SizedAt(picture, x, y));
  config.drawables[name] = d;
}

// A screw drawn screwed in: the top part of its picture.
void AddScrew(DialogConfig& config, const std::string& name, Bitmap* picture, SDL_Rect rect, int z) {
  if (picture) config.drawables[name] = {picture, rect, z, {0, 0, rect.w, rect.h}};
}

void BuildSecondGameDos(DialogConfig& config, const Car& car, AssetManager& assets) {
  const std::vector<uint16_t> ramp = GetPaintRamp(car.GetColor());
  const PartInputs in = InputsOf(car);
  const Hm2DosBayLayout layout =
      BuildHm2DosBayLayout(in.engineSize, in.manifoldClass, in.carburetorKind, in.mountCount);
  const auto picture = [&](int id) { return assets.GetDosPaletteVariant(id - 1000, ramp, false); };
  const SDL_Rect clip{32, 4, 184, 181};
  const auto bolt = [&](int k) {
    const Hm2BayPoint p = layout.screws[k];
    if (p.x == 0 && p.y == 0) return;
    AddScrew(config, "bolt_" + std::to_string(k), picture(1186), SDL_Rect{p.x + 24, p.y - 4, 8, 4}, 10);
  };

  config.rect = {24, 0, 200, 189};
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  if (Bitmap* backdrop = picture(1054)) AddPlain(config, "backdrop", backdrop, SizedAt(backdrop, 24, 0), 0);
  if (car.IsEngineFitted()) {
    AddClipped(config, "engine", picture(layout.engine.pictureId), layout.engine.x, layout.engine.y, 2, clip);
    bolt(0);
    if (Bitmap* plug = picture(1075)) {
      AddPlain(config, "plug", plug, SizedAt(plug, layout.plugAnchor.x - 12, layout.plugAnchor.y - 20), 11);
    }
  }
  if (car.IsManifoldFitted()) {
    AddClipped(config, "manifold", picture(layout.manifold.pictureId), layout.manifold.x, layout.manifold.y,
               3, clip);
    bolt(1);
    bolt(2);
  }
  for (int i = 0; i < 3; ++i) {
    const Hm2DosBaySprite& carb = layout.carburetors[i];
    if (!ShowsCarburetor(car, i) || carb.pictureId == 0) continue;
    AddClipped(config, "carb_" + std::to_string(i), picture(carb.pictureId), carb.x, carb.y, i + 4, clip);
    bolt(i + 3);
  }
}

void BuildSecondGameAmiga(DialogConfig& config, const Car& car, AssetManager& assets) {
  const std::vector<uint16_t> ramp = GetPaintRamp(car.GetColor());
  const PartInputs in = InputsOf(car);
  const Hm2BayLayout layout =
      BuildHm2BayLayout(in.engineSize, in.manifoldClass, in.carburetorKind, in.mountCount);
  const auto picture = [&](int id) {
    return assets.GetPaletteVariant(assets.GetLibP(1), Asset{0, 1, id, 1}, ramp);
  };
  const SDL_Rect clip{8, 13, 304, 111};
  const auto screw = [&](const std::string& name, Hm2BayScrew p, int z) {
    AddScrew(config, name, picture(6), SDL_Rect{p.x, p.y - 1, 4, 2}, z);
  };

  config.rect = {8, 13, 304, 171};
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  AddPlain(config, "bay", picture(112), SDL_Rect{8, 13, 304, 137}, 0);
  if (car.IsEngineFitted()) {
    AddClipped(config, "engine", picture(layout.engine.pictureId), layout.engine.x, layout.engine.y, 2, clip);
    AddClipped(config, "plug", picture(11), layout.plug.x, layout.plug.y, 3, clip);
    AddClipped(config, "loose_wire", picture(7), layout.looseWire.x, layout.looseWire.y, 6, clip);
  }
  if (car.IsManifoldFitted()) {
    AddClipped(config, "manifold", picture(layout.manifold.pictureId), layout.manifold.x, layout.manifold.y,
               4, clip);
    for (size_t j = 0; j < layout.manifoldScrews.size(); ++j) {
      screw("screw_" + std::to_string(j), layout.manifoldScrews[j], 7);
    }
  }
  for (int i = 0; i < 3; ++i) {
    const Hm2BaySprite& carb = layout.carburetors[i];
    if (!ShowsCarburetor(car, i) || !carb.visible) continue;
    const std::string slot = std::to_string(i);
    AddClipped(config, "carb_" + slot, picture(carb.pictureId), carb.x, carb.y, i + 5, clip);
    const Hm2BaySprite& filter = layout.filters[i];
    if (filter.visible)
      AddClipped(config, "filter_" + slot, picture(filter.pictureId), filter.x, filter.y, 8, clip);
    for (size_t k = 0; k < layout.carburetorScrews[i].size(); ++k) {
      screw("screw_c" + slot + "_" + std::to_string(k), layout.carburetorScrews[i][k], 9);
    }
  }
}

void BuildFirstGame(DialogConfig& config, const Car& car, AssetManager& assets) {
  const BayLayout layout = LayoutFor(assets, BayPartsFromCar(car));
  const auto picture = [&](int id) { return assets.GetBitmap(Asset{0, 1, id, 0}); };
  config.rect = BayBackgroundRect();
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 255};
  config.boxes.push_back(config.rect);
  AddPlain(config, "background", picture(288), config.rect, 0);

  Bitmap* screwPicture = picture(294);
  const SDL_Rect screwSize = screwPicture ? screwPicture->GetSurfaceRect() : SDL_Rect{0, 0, 0, 0};
  const int frameW = screwSize.w;
  const int frameH = IsFirstGameDosArt() ? screwSize.h : screwSize.h / 3;
  const auto screwsOf = [&](int part) {
    for (int i = 0; i < ScrewCountOfPart(part); ++i) {
      const int s = ScrewOfPart(part, i);
      const SDL_Point at = layout.screws[s];
      AddScrew(config, "screw_" + std::to_string(s), screwPicture,
               SDL_Rect{at.x, at.y - frameH, frameW, frameH}, 5);
    }
  };
  const auto body = [&](const std::string& name, int placement, int z) {
    const BayPartPlacement& p = layout.placements[placement];
    AddPlain(config, name, picture(p.pictureId), p.rect, z);
  };

  if (car.IsEngineFitted()) {
    body("engine_body", 0, 2);
    body("engine_wire", kBayWireAttached, 3);
    screwsOf(0);
  }
  if (car.IsManifoldFitted()) {
    body("manifold_body", 1, 2);
    screwsOf(1);
  }
  for (int l = 0; l < 3; ++l) {
    if (l >= car.GetCarburetorMountCount() || !car.HasCarburetor(l)) continue;
    body("carb_body_" + std::to_string(l), l + 2, 4);
    screwsOf(l + 2);
  }
}

}  // namespace

DialogConfig BuildEngineBayViewConfig(const Car& car, AssetManager* assets, std::function<void()> onClose) {
  DialogConfig config;
  config.rect = {24, 0, 200, 189};
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  if (assets) {
    config.font = assets->GetMainFont();
    if (IsSecondGameDosArt()) {
      BuildSecondGameDos(config, car, *assets);
    } else if (assets->GetGame() == 1) {
      BuildSecondGameAmiga(config, car, *assets);
    } else {
      BuildFirstGame(config, car, *assets);
    }
  }
  config.zones.push_back(Zone("close", "", SDL_Rect{0, 0, 320, 200}, true));
  config.onZoneClick = [onClose](Zone&) {
    if (onClose) onClose();
  };
  config.onClose = std::move(onClose);
  return config;
}

EngineBayView::EngineBayView(Car& car, State& state, std::function<void()> onClose)
    : dialog(new Dialog(BuildEngineBayViewConfig(car, state.FindAssetManager(), std::move(onClose)))) {}

EngineBayView::~EngineBayView() = default;
