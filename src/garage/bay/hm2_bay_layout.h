#pragma once

#include <vector>

// Where the second game's engine bay puts its parts: the engine, the manifold, up to three
// carburettors with their air filters, the screws, the plug and the ignition wire. The inputs are
// the engine size (engine type % 3: 0 V6, 1 small V8, 2 big V8), the manifold class
// (ManifoldClassOfKind), the carburettor kind (0 2-barrel, 1 4-barrel, 2 4-barrel racing) and the
// manifold's carburettor mount count.

struct Hm2BayScrew {
  int x = 0;
  int y = 0;
};

struct Hm2BayPoint {
  int x = 0;
  int y = 0;
};

// One placement with the Amiga pictures (lib.p ids).
struct Hm2BaySprite {
  int pictureId = -1;
  int x = 0;
  int y = 0;
  bool visible = false;
};

// With the Amiga pictures. Screw points are the bottom of the screw.
struct Hm2BayLayout {
  Hm2BaySprite engine;
  Hm2BaySprite manifold;
  Hm2BaySprite carburetors[3];
  Hm2BaySprite filters[3];
  std::vector<Hm2BayScrew> manifoldScrews;
  std::vector<Hm2BayScrew> carburetorScrews[3];
  Hm2BayPoint plug{65, 107};
  Hm2BayPoint looseWire{126, 111};
};

// One placement with the DOS pictures (LIB2 index + 1000); picture 0 means none.
struct Hm2DosBaySprite {
  int pictureId = 0;
  int x = 0;
  int y = 0;
};

// With the DOS pictures. Part placements are screen points (the bay backdrop stands at x 24); the
// screws (0 the engine's, 1 and 2 the manifold's, 3 + i carburettor slot i's; (0, 0) for none) and
// the plug anchor are base points to which the view adds its own offsets.
struct Hm2DosBayLayout {
  Hm2DosBaySprite engine;
  Hm2DosBaySprite manifold;
  Hm2DosBaySprite carburetors[3];
  Hm2BayPoint screws[6];
  Hm2BayPoint plugAnchor;
};

Hm2BayLayout BuildHm2BayLayout(int engineSize, int manifoldClass, int carburetorKind, int mountCount);
Hm2DosBayLayout BuildHm2DosBayLayout(int engineSize, int manifoldClass, int carburetorKind, int mountCount);

// 8 (V6), 9 (small V8) or 21.
int Hm2EngineSprite(int engineSize);
int Hm2ManifoldSprite(int manifoldClass);
int Hm2CarbSprite(int manifoldClass, int carburetorKind, int slot);
// 14, 18 or 27.
int Hm2CarbSpriteByKind(int carburetorKind);
// The visible height of an Amiga bay screw: 2 screwed in, 4 half out, 6 out.
int Hm2BayScrewHeight(int screwState);
// The visible height of a DOS bay bolt: 4 screwed in, 8 half out, 12 out.
int Hm2DosBayScrewHeight(int screwState);
// 2, 4, 6, 4 for indexes 0..3 (clamped).
int Hm2BayScrewHeightAt(int index);
int Hm2ManifoldScrewYOffset(int manifoldClass);
// 0..2: which of the three screw offsets a carburettor slot uses.
int Hm2CarbScrewVariant(int manifoldClass, int slot);
// 0 for a picture the layout does not know.
int Hm2DosPictureHeight(int pictureId);
// The screen point of a DOS picture whose bottom-left stands at the base point.
Hm2BayPoint PlaceHm2DosPicture(int pictureId, Hm2BayPoint base);
