/*
 * Builds the dialog configuration for a still look into a car's engine bay, with nothing to work
 * on. BuildEngineBayViewConfig sets a black backdrop. It then uses the second game's builder when
 * the second game's DOS art is in use or the asset manager reports game 1, and the first game's
 * builder otherwise. The second game's path fills an Hm2BayParts from the car and hands a layout
 * to the shared bay placers, so this view shows the same pictures as the garage. The first game's
 * path takes its layout from LayoutFor and adds the background, part bodies and screws itself. A
 * screen-wide zone and onClose both close the view.
 */
#include "garage/bay/engine_bay_view.h"

#include <string>
#include <utility>

#include "career/car.h"
#include "career/part_compatibility.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "garage/bay/bay_layout.h"
#include "garage/bay/hm2_bay_layout.h"
#include "garage/bay/hm2_bay_parts.h"
#include "gfx/bitmap.h"
#include "ui/zone.h"

namespace {

// Adds the drawable only when the picture exists, with a zero source rect, unlike AddScrew below;
// a missing picture leaves no entry under that name.
void AddPlain(DialogConfig& config, const std::string& name, Bitmap* picture, SDL_Rect rect, int z) {
  if (picture) config.drawables[name] = {picture, rect, z, {0, 0, 0, 0}};
}

// A screw drawn screwed in: the top part of its picture.
void AddScrew(DialogConfig& config, const std::string& name, Bitmap* picture, SDL_Rect rect, int z) {
  // The source rect takes the destination's width and height from the picture's top-left corner,
  // so when frameH is a third of the picture only its first frame shows.
  if (picture) config.drawables[name] = {picture, rect, z, {0, 0, rect.w, rect.h}};
}

// The second game's bay as the garage draws it, with the car's own parts, every screw in and the wire
// plugged; the garage's controls and toolbar are not shown.
void BuildSecondGame(DialogConfig& config, const Car& car, AssetManager& assets) {
  // The layouts expect a size of 0..2; for example engine type 4 gives size 1.
  const int engineSize = car.GetEngineType() % 3;
  const int manifoldClass = ManifoldClassOfKind(car.GetManifoldKind());
  const int carburetorKind = car.GetCarburetor().kind;
  // parts keeps wirePlugged at its default of true and leaves atScrew unset, so no screw positions
  // are reported back.
  Hm2BayParts parts;
  parts.engine = car.IsEngineFitted();
  parts.manifold = car.IsManifoldFitted();
  for (int c = 0; c < 3; ++c) parts.carburetors[c] = car.HasCarburetor(c);
  parts.mountCount = car.GetCarburetorMountCount();
  const Hm2BayPicture picture = Hm2BayPictures(&assets, car);
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  if (IsSecondGameDosArt()) {
    // Every screw gets the screwed-in height (state 0) whatever its number, which is 4 rows for a
    // DOS bolt.
    parts.screwRows = [](int) { return Hm2DosBayScrewHeight(0); };
    parts.screwName = [](int s) { return "bolt_" + std::to_string(s); };
    // The area starts at x 24, where PlaceHm2DosBayParts draws the backdrop.
    config.rect = {24, 0, 200, 189};
    PlaceHm2DosBayParts(config,
                        BuildHm2DosBayLayout(engineSize, manifoldClass, carburetorKind, parts.mountCount),
                        parts, picture);
  } else {
    parts.screwRows = [](int) { return Hm2BayScrewHeight(0); };
    // The manifold's screws keep the bay's names; a carburettor's are named by its slot.
    parts.screwName = [](int s) {
      // Screws 0..5 belong to the manifold, and from 6 on each carburettor slot has two; for
      // example screw 9 gives slot (9 - 6) / 2 = 1 and index (9 - 6) % 2 = 1, so "screw_c1_1".
      if (s < 6) return "screw_" + std::to_string(s);
      return "screw_c" + std::to_string((s - 6) / 2) + "_" + std::to_string((s - 6) % 2);
    };
    // This matches the Amiga placer's bay drawable, which starts at (8, 13) and is 304 wide.
    config.rect = {8, 13, 304, 171};
    PlaceHm2BayParts(config, BuildHm2BayLayout(engineSize, manifoldClass, carburetorKind, parts.mountCount),
                     parts, picture);
  }
}

// Draws at these depths: background 0, engine and manifold bodies 2, wire 3, carburettor bodies 4,
// screws 5, so screws always show above the parts they hold.
void BuildFirstGame(DialogConfig& config, const Car& car, AssetManager& assets) {
  const BayLayout layout = LayoutFor(assets, BayPartsFromCar(car));
  // A missing bitmap comes back null here, and AddPlain and AddScrew then skip that drawable.
  const auto picture = [&](int id) { return assets.GetBitmap(Asset{0, 1, id, 0}); };
  config.rect = BayBackgroundRect();
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 255};
  // The background rect doubles as an outlined box.
  config.boxes.push_back(config.rect);
  AddPlain(config, "background", picture(288), config.rect, 0);

  Bitmap* screwPicture = picture(294);
  // Without the screw picture the frame is zero-sized; AddScrew skips the screws in that case
  // anyway.
  const SDL_Rect screwSize = screwPicture ? screwPicture->GetSurfaceRect() : SDL_Rect{0, 0, 0, 0};
  const int frameW = screwSize.w;
  // Outside DOS art the screw picture holds three frames stacked top to bottom, so a 30-row
  // picture gives 10-row frames.
  const int frameH = IsFirstGameDosArt() ? screwSize.h : screwSize.h / 3;
  const auto screwsOf = [&](int part) {
    for (int i = 0; i < ScrewCountOfPart(part); ++i) {
      // ScrewOfPart turns the part's own screw index into the bay's screw number. That number
      // picks the point in layout.screws and names the drawable.
      const int s = ScrewOfPart(part, i);
      const SDL_Point at = layout.screws[s];
      AddScrew(config, "screw_" + std::to_string(s), screwPicture,
               SDL_Rect{at.x, at.y - frameH, frameW, frameH}, 5);
    }
  };
  const auto body = [&](const std::string& name, int placement, int z) {
    // The placement index follows the calls below: 0 engine, 1 manifold, 2 + l carburettor slot l,
    // and kBayWireAttached the plugged wire.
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
    // A slot at or past the mount count is skipped even when the car reports a carburettor in it.
    if (l >= car.GetCarburetorMountCount() || !car.HasCarburetor(l)) continue;
    body("carb_body_" + std::to_string(l), l + 2, 4);
    screwsOf(l + 2);
  }
}

}  // namespace

// These defaults stay in place when there is no asset manager; a builder may replace the rect and
// colours.
DialogConfig BuildEngineBayViewConfig(const Car& car, AssetManager* assets, std::function<void()> onClose) {
  DialogConfig config;
  config.rect = {24, 0, 200, 189};
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  if (assets) {
    config.font = assets->GetMainFont();
    if (IsSecondGameDosArt() || assets->GetGame() == 1) {
      BuildSecondGame(config, car, *assets);
    } else {
      BuildFirstGame(config, car, *assets);
    }
  }
  // The zone covers the whole 320x200 screen, so a click anywhere lands on it.
  config.zones.push_back(Zone("close", "", SDL_Rect{0, 0, 320, 200}, true));
  // The lambda captures its own copy of onClose before the move on the next statement empties the
  // parameter; swapping the two would leave the zone's handler with an empty function.
  config.onZoneClick = [onClose](Zone&) {
    if (onClose) onClose();
  };
  config.onClose = std::move(onClose);
  return config;
}

// FindAssetManager may give null; the config builder then sets only the backdrop area and the
// close zone.
EngineBayView::EngineBayView(Car& car, State& state, std::function<void()> onClose)
    : dialog(new Dialog(BuildEngineBayViewConfig(car, state.FindAssetManager(), std::move(onClose)))) {}

EngineBayView::~EngineBayView() = default;
