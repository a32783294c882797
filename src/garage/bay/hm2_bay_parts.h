#pragma once

#include <functional>
#include <string>

#include "garage/bay/hm2_bay_layout.h"
#include "ui/dialog_config.h"

class AssetManager;
class Bitmap;
class Car;

// The second game's engine bay as a picture: the bay itself and the parts standing in it, with their
// screws and the ignition wire. The garage's bay and the diner's look under an opponent's hood both
// draw it through the placers below, so the two show the same pictures at the same places, depths and
// clip; each adds only its own area, zones, buttons and controls.

// Which parts stand in the bay and how their screws stand.
struct Hm2BayParts {
  bool engine = false;
  bool manifold = false;
  // The carburettor slots holding one; a slot at or past the mount count is never drawn.
  bool carburetors[3] = {false, false, false};
  int mountCount = 0;
  bool wirePlugged = true;
  // The rows of screw s drawn (screws numbered as the variant's bay numbers them); 0 draws nothing.
  std::function<int(int screw)> screwRows;
  // Called with each screw's base point of a part standing in the bay, in the bay's screw order.
  std::function<void(int screw, int x, int y)> atScrew;
  // The drawable's name of screw s; unset: "screw_"s.
  std::function<std::string(int screw)> screwName;
};

// A bay picture by id (lib.p ids with the Amiga pictures, LIB2 index + 1000 with the DOS ones), null
// when it cannot be had.
using Hm2BayPicture = std::function<Bitmap*(int id)>;

// The bay's pictures for the running game's art, recoloured with the car's paint; null without assets.
Hm2BayPicture Hm2BayPictures(AssetManager* assets, const Car& car);

// With the Amiga pictures: "bay", "engine", "plug", "loose_wire", "manifold", "carb_"c, "filter_"c and
// the screws s (the manifold's 0..5, carburettor slot c's 6 + 2c and 7 + 2c).
void PlaceHm2BayParts(DialogConfig& config, const Hm2BayLayout& layout, const Hm2BayParts& parts,
                      const Hm2BayPicture& picture);
// With the DOS pictures: "backdrop", "engine", "manifold", "carb_"c, the screws s (the engine's 0, the
// manifold's 1 and 2, carburettor slot c's 3 + c) and "plug".
void PlaceHm2DosBayParts(DialogConfig& config, const Hm2DosBayLayout& layout, const Hm2BayParts& parts,
                         const Hm2BayPicture& picture);
