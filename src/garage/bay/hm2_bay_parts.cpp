/*
 * Turns a bay layout and the set of parts present into named, depth-ordered drawables in a
 * DialogConfig. Hm2BayPictures gives a lookup that recolours pictures with the car's paint ramp.
 * The two placers ask that lookup for each id and clip every part to the bay's area. Screws are
 * drawn through the Hm2BayParts callbacks, which choose each screw's rows and name and receive its
 * base point. Nothing is kept between calls except what is written into the config.
 */
#include "garage/bay/hm2_bay_parts.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "career/car.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "gfx/bitmap.h"

namespace {

// The caller must pass a non-null picture; the rect is the picture's full size at (x, y).
SDL_Rect SizeAt(Bitmap* picture, int x, int y) {
  const SDL_Rect size = picture->GetSurfaceRect();
  return {x, y, size.w, size.h};
}

void PlaceClipped(DialogConfig& config, const std::string& name, Bitmap* picture, int x, int y, int z,
                  const SDL_Rect& clip) {
  if (!picture) return;
  // DialogDrawable::PlaceClipped sets the rect and source from the clip and the full-size rect.
  DialogDrawable d{picture, {0, 0, 0, 0}, z, {0, 0, 0, 0}};
  d.PlaceClipped(clip, SizeAt(picture, x, y));
  config.drawables[name] = d;
}

// A screw standing rows high with its foot on the bay: the top rows of its picture at (x, top).
void PlaceScrew(DialogConfig& config, const Hm2BayParts& parts, Bitmap* picture, int screw, SDL_Point base,
                SDL_Point foot, int width, int z) {
  // With no row function, or with rows at or below 0, nothing is drawn, but the base point is
  // still reported to atScrew.
  const int rows = parts.screwRows ? parts.screwRows(screw) : 0;
  if (rows > 0 && picture) {
    // The screw stands on its foot; for example foot (100, 50) with 4 rows covers y 46..49 and
    // takes the picture's top 4 rows.
    const SDL_Rect rect{foot.x, foot.y - rows, width, rows};
    const std::string name = parts.screwName ? parts.screwName(screw) : "screw_" + std::to_string(screw);
    config.drawables[name] = {picture, rect, z, {0, 0, width, rows}};
  }
  // atScrew gets the base point, not the foot. The Amiga foot is one row lower, and the DOS foot
  // 24 columns further right.
  if (parts.atScrew) parts.atScrew(screw, base.x, base.y);
}

bool ShowsCarburetor(const Hm2BayParts& parts, int slot) {
  // A carburettor is drawn only when its slot is under the mount count, at most 2, and filled.
  return slot < parts.mountCount && slot <= 2 && parts.carburetors[slot];
}

}  // namespace

Hm2BayPicture Hm2BayPictures(AssetManager* assets, const Car& car) {
  // Without assets every id gives null, so the placers add no pictures.
  if (!assets) return [](int) -> Bitmap* { return nullptr; };
  // Each lookup holds its own ramp, moved into the lambda once for each call of this function.
  std::vector<uint16_t> ramp = GetPaintRamp(car.GetColor());
  if (IsSecondGameDosArt()) {
    return [assets, ramp = std::move(ramp)](int id) -> Bitmap* {
      // DOS ids below 1000 give null, and id - 1000 is the index passed on.
      return id >= 1000 ? assets->GetDosPaletteVariant(id - 1000, ramp, false) : nullptr;
    };
  }
  return [assets, ramp = std::move(ramp)](int id) -> Bitmap* {
    return assets->GetPaletteVariant(assets->GetLibP(1), Asset{0, 1, id, 1}, ramp);
  };
}

void PlaceHm2BayParts(DialogConfig& config, const Hm2BayLayout& layout, const Hm2BayParts& parts,
                      const Hm2BayPicture& picture) {
  // Parts are clipped to 111 rows, while the bay picture is 137 high, so no part draws over the
  // bay's bottom 26 rows.
  const SDL_Rect clip{8, 13, 304, 111};
  if (Bitmap* bay = picture(112)) config.drawables["bay"] = {bay, SDL_Rect{8, 13, 304, 137}, 0, {0, 0, 0, 0}};
  if (parts.engine) {
    PlaceClipped(config, "engine", picture(layout.engine.pictureId), layout.engine.x, layout.engine.y, 2,
                 clip);
    // Depths here are bay 0, engine 2, plug 3, manifold 4, carburettors 5..7, loose wire 6,
    // manifold screws 7, filters 8 and carburettor screws 9.
    PlaceClipped(config, "plug", picture(parts.wirePlugged ? 11 : 10), layout.plug.x, layout.plug.y, 3, clip);
    PlaceClipped(config, "loose_wire", picture(7), layout.looseWire.x, layout.looseWire.y, 6, clip);
  }
  // The Amiga screw's point is its foot row.
  const auto screw = [&](int s, const Hm2BayScrew& at, int z) {
    PlaceScrew(config, parts, picture(6), s, {at.x, at.y}, {at.x, at.y + 1}, 4, z);
  };
  if (parts.manifold) {
    PlaceClipped(config, "manifold", picture(layout.manifold.pictureId), layout.manifold.x, layout.manifold.y,
                 4, clip);
    // At most six manifold screws are drawn, numbered 0..5.
    for (size_t j = 0; j < layout.manifoldScrews.size() && j < 6; ++j) {
      screw(static_cast<int>(j), layout.manifoldScrews[j], 7);
    }
  }
  for (int c = 0; c < 3; ++c) {
    const Hm2BaySprite& carb = layout.carburetors[c];
    // A slot the layout left invisible, because its loop stopped earlier, is skipped even when the
    // part is present.
    if (!ShowsCarburetor(parts, c) || !carb.visible) continue;
    PlaceClipped(config, "carb_" + std::to_string(c), picture(carb.pictureId), carb.x, carb.y, c + 5, clip);
    const Hm2BaySprite& filter = layout.filters[c];
    if (filter.visible) {
      PlaceClipped(config, "filter_" + std::to_string(c), picture(filter.pictureId), filter.x, filter.y, 8,
                   clip);
    }
    for (size_t k = 0; k < 2 && k < layout.carburetorScrews[c].size(); ++k) {
      // Slot c's screws are numbered 6 + 2c and 7 + 2c; for example slot 2 gives 10 and 11.
      screw(6 + 2 * c + static_cast<int>(k), layout.carburetorScrews[c][k], 9);
    }
  }
}

void PlaceHm2DosBayParts(DialogConfig& config, const Hm2DosBayLayout& layout, const Hm2BayParts& parts,
                         const Hm2BayPicture& picture) {
  const SDL_Rect clip{32, 4, 184, 181};
  if (Bitmap* backdrop = picture(1054))
    config.drawables["backdrop"] = {backdrop, SizeAt(backdrop, 24, 0), 0, {0, 0, 0, 0}};
  if (parts.engine)
    PlaceClipped(config, "engine", picture(layout.engine.pictureId), layout.engine.x, layout.engine.y, 2,
                 clip);
  if (parts.manifold)
    PlaceClipped(config, "manifold", picture(layout.manifold.pictureId), layout.manifold.x, layout.manifold.y,
                 3, clip);
  for (int c = 0; c < 3; ++c) {
    const Hm2DosBaySprite& carb = layout.carburetors[c];
    if (!ShowsCarburetor(parts, c) || carb.pictureId == 0) continue;
    PlaceClipped(config, "carb_" + std::to_string(c), picture(carb.pictureId), carb.x, carb.y, c + 4, clip);
  }
  // Screw 0 holds the engine, 1 and 2 the manifold, 3 + c carburettor slot c; the layout's base points
  // are in the backdrop's own columns, 24 left of the screen's.
  const bool holds[6] = {parts.engine,         parts.manifold,       parts.manifold,
                         parts.carburetors[0], parts.carburetors[1], parts.carburetors[2]};
  for (int s = 0; s < 6; ++s) {
    const Hm2BayPoint at = layout.screws[s];
    // Slots at or past the mount count already have (0, 0) from the layout, so they are skipped
    // here even though holds reads only the part flags.
    if (!holds[s] || (at.x == 0 && at.y == 0)) continue;
    // The bolts are 8 wide at depth 10, above every part.
    PlaceScrew(config, parts, picture(1186), s, {at.x, at.y}, {at.x + 24, at.y}, 8, 10);
  }
  if (parts.engine) {
    const Hm2BayPoint plug = layout.plugAnchor;
    if (Bitmap* p = picture(parts.wirePlugged ? 1075 : 1074)) {
      // The plug is at depth 11, above everything. The plugged picture sits 12 left and 20 up from
      // the anchor, the unplugged one 9 left and 22 up.
      config.drawables["plug"] = {
          p,
          parts.wirePlugged ? SizeAt(p, plug.x - 12, plug.y - 20) : SizeAt(p, plug.x - 9, plug.y - 22),
          11,
          {0, 0, 0, 0}};
    }
  }
}
