/*
 * Turns a BayParts description into a BayLayout of screen rectangles and screw points.
 * BuildBayLayout picks a picture id for each part and the wire, asks the size callback for that
 * picture's size, and hands it to the matching placement function. Every placement function asks
 * IsFirstGameDosArt on each call and picks the DOS or Amiga anchors. Screw points come from fixed
 * tables per engine size class; carburettor screws take the carburettor anchor plus a small
 * offset. The last functions map between bay parts and screw indices.
 */
#include "garage/bay/bay_layout.h"

#include <algorithm>

#include "career/car.h"
#include "career/part.h"
#include "career/part_compatibility.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "gfx/bitmap.h"

namespace {

// Bottom-left anchors of the carburettor pictures by index 4..13, relative to the bay origin.
constexpr SDL_Point kCarbAnchorsAmiga[10] = {{80, 56},  {87, 51}, {80, 51},  {56, 56}, {80, 56},
                                             {104, 56}, {64, 51}, {104, 51}, {64, 52}, {104, 52}};
// The same ten anchors for the DOS pictures; CarburetorPoint picks one table per call.
constexpr SDL_Point kCarbAnchorsDos[10] = {{90, 70},  {98, 70}, {94, 70},  {64, 70}, {90, 70},
                                           {115, 70}, {72, 71}, {111, 71}, {71, 69}, {115, 69}};

// Kinds outside 0..2 fall back to 0, so the kind can index the three-entry offset tables in
// ScrewPoint.
int SlotKind(int k) {
  return k >= 0 && k <= 2 ? k : 0;
}

}  // namespace

BayLayout LayoutFor(AssetManager& assets, const BayParts& parts) {
  return BuildBayLayout(parts, [&assets](int id) {
    // A missing bitmap gives an all-zero size, so the part is still placed from its anchor, with
    // zero width and height.
    Bitmap* b = assets.GetBitmap(Asset{0, 1, id, 0});
    return b ? b->GetSurfaceRect() : SDL_Rect{0, 0, 0, 0};
  });
}

BayParts BayPartsFromCar(const Car& car) {
  BayParts p;
  p.engineCode = car.GetEngineType();
  p.manifoldKind = car.GetManifoldKind();
  for (int k = 0; k < 3; ++k) p.carburetorKinds[k] = car.GetCarburetorAt(k).kind;
  return p;
}

BayLayout BuildBayLayout(const BayParts& parts, const BayPictureSize& sizeOf) {
  BayLayout l;
  // Records the picture id at index and the rectangle that the placement function derives from the
  // picture's size; an empty sizeOf makes every size all zero.
  auto place = [&](int index, int id, const std::function<SDL_Rect(const SDL_Rect&)>& at) {
    l.placements[index].pictureId = id;
    l.placements[index].rect = at(sizeOf ? sizeOf(id) : SDL_Rect{0, 0, 0, 0});
  };
  const int engine = parts.engineCode;
  const int manifold = parts.manifoldKind;
  place(0, BayEngineSprite(engine), [&](const SDL_Rect& s) { return EnginePlacement(s, engine); });
  place(1, BayManifoldSprite(manifold, engine), [](const SDL_Rect& s) { return ManifoldPlacement(s); });
  for (int k = 0; k < 3; ++k) {
    place(k + 2, BayCarburetorSprite(parts.carburetorKinds[k]),
          [&](const SDL_Rect& s) { return CarburetorPlacement(s, manifold, engine, k); });
  }
  // Both wire pictures go through WirePlacement, which on DOS picks its anchor by the picture's
  // height.
  place(kBayWireAttached, 293, [&](const SDL_Rect& s) { return WirePlacement(s, engine); });
  place(kBayWireDetached, 292, [&](const SDL_Rect& s) { return WirePlacement(s, engine); });
  for (int s = 0; s < kBayScrewCount; ++s) {
    // Screws 0..2 have slot -1 and borrow slot 0's kind; ScrewPoint reads the kind only for
    // carburettor screws.
    const int slot = CarbSlotOfScrew(s);
    l.screws[s] = ScrewPoint(s, engine, manifold, parts.carburetorKinds[slot < 0 ? 0 : slot]);
  }
  return l;
}

// Example: codes 2, 5 and 8, and any code outside 0..8, fall to the default class 2.
int EngineSizeClass(int engineCode) {
  switch (engineCode) {
    case 0:
    case 3:
    case 6:
      return 0;
    case 1:
    case 4:
    case 7:
      return 1;
    default:
      return 2;
  }
}

int BayCarburetorSprite(int carburetorKind) {
  return carburetorKind == 1 ? 326 : carburetorKind == 2 ? 327 : 325;
}

// The answer moves screw 2 left: to 144 instead of 160 with the DOS pictures, to 131 instead of
// 153 with the Amiga ones.
bool ManifoldUsesInnerScrew(int manifoldKind, int engineCode) {
  const int cls = ManifoldClassOfKind(manifoldKind);
  return cls == 2 || (cls == 0 && EngineSizeClass(engineCode) == 0);
}

SDL_Point CarburetorPoint(int manifoldKind, int engineCode, int slot) {
  const int cls = ManifoldClassOfKind(manifoldKind);
  static constexpr int kBase[5] = {5, 6, 7, 10, 12};
  // The manifold class picks a first anchor index, and the slots count up from it. Example: class
  // 3, slot 2 gives 10 + 2 = 12, which is table entry 8.
  int base = kBase[std::clamp(cls, 0, 4)];
  if (cls == 0 && EngineSizeClass(engineCode) == 0) base = 4;
  // The clamp keeps index - 4 inside the ten-entry tables; class 4 with slot 2 gives 14, which is
  // clamped to 13.
  const int index = std::clamp(base + slot, 4, 13);
  return IsFirstGameDosArt() ? kCarbAnchorsDos[index - 4] : kCarbAnchorsAmiga[index - 4];
}

// The anchor is the picture's bottom-left corner relative to the bay. The DOS bay origin is (96,
// 9), the Amiga one (24, 0). Example: DOS anchor (80, 56) with a picture 20 high gives top-left
// (176, 45).
SDL_Rect PlaceBottomLeft(const SDL_Rect& size, SDL_Point a) {
  if (IsFirstGameDosArt()) return SDL_Rect{a.x + 96, a.y + 9 - size.h, size.w, size.h};
  return SDL_Rect{a.x + 24, a.y - size.h, size.w, size.h};
}

// With the DOS pictures the anchor is the top-left corner, with the Amiga pictures the bottom-left
// one. Big engines sit further left.
SDL_Rect EnginePlacement(const SDL_Rect& size, int engineCode) {
  const bool big = EngineSizeClass(engineCode) == 2;
  if (IsFirstGameDosArt()) {
    const SDL_Point a = big ? SDL_Point{16, 68} : SDL_Point{24, 68};
    return SDL_Rect{a.x + 96, a.y + 9, size.w, size.h};
  }
  const SDL_Point a = big ? SDL_Point{14, 165} : SDL_Point{24, 156};
  return SDL_Rect{a.x + 24, a.y - size.h, size.w, size.h};
}

SDL_Rect ManifoldPlacement(const SDL_Rect& size) {
  return PlaceBottomLeft(size, SDL_Point{56, 76});
}

SDL_Rect CarburetorPlacement(const SDL_Rect& size, int manifoldKind, int engineCode, int slot) {
  return PlaceBottomLeft(size, CarburetorPoint(manifoldKind, engineCode, slot));
}

// Amiga wires use a fixed top-left corner, the table point minus (12, 22). DOS wires no taller
// than 11 pixels use the short table.
SDL_Rect WirePlacement(const SDL_Rect& size, int engineCode) {
  const int c = EngineSizeClass(engineCode);
  if (IsFirstGameDosArt()) {
    // The two wire pictures differ in height; each hangs from its own anchor.
    static constexpr SDL_Point kTall[3] = {{75, 113}, {83, 110}, {83, 118}};
    static constexpr SDL_Point kShort[3] = {{64, 122}, {72, 119}, {72, 127}};
    const SDL_Point p = size.h <= 11 ? kShort[c] : kTall[c];
    return SDL_Rect{p.x + 96, p.y + 9, size.w, size.h};
  }
  static constexpr SDL_Point kPoints[3] = {{150, 160}, {168, 161}, {174, 169}};
  return SDL_Rect{kPoints[c].x - 12, kPoints[c].y - 22, size.w, size.h};
}

// Example with Amiga pictures: screw 3 on a class-1 manifold gives base 6, so anchor {80, 51};
// kind 0 adds {18, -4}, giving (98, 47), and the +24 bay offset gives (122, 47).
SDL_Point ScrewPoint(int screw, int engineCode, int manifoldKind, int carburetorKind) {
  const int c = EngineSizeClass(engineCode);
  const int k = SlotKind(carburetorKind);
  const bool inner = ManifoldUsesInnerScrew(manifoldKind, engineCode);
  if (IsFirstGameDosArt()) {
    static constexpr SDL_Point kEngine[3] = {{109, 112}, {120, 111}, {124, 116}};
    static constexpr SDL_Point kFirst[3] = {{10, -1}, {11, -1}, {11, -1}};
    static constexpr SDL_Point kSecond[3] = {{21, -1}, {29, -1}, {29, -1}};
    SDL_Point p{0, 0};
    if (screw <= 0) {
      p = kEngine[c];
    } else if (screw == 1) {
      p = {68, 74};
    } else if (screw == 2) {
      p = inner ? SDL_Point{144, 74} : SDL_Point{160, 74};
    } else {
      const SDL_Point a = CarburetorPoint(manifoldKind, engineCode, CarbSlotOfScrew(screw));
      const SDL_Point o = screw < 6 ? kFirst[k] : kSecond[k];
      p = {a.x + o.x, a.y + o.y};
    }
    return SDL_Point{p.x + 94, p.y + 9};
  }
  static constexpr SDL_Point kEngine[3] = {{147, 129}, {166, 129}, {174, 134}};
  static constexpr SDL_Point kCarb[3] = {{18, -4}, {30, -2}, {30, -2}};
  SDL_Point p{0, 0};
  if (screw <= 0) {
    p = kEngine[c];
  } else if (screw == 1) {
    p = {74, 75};
  } else if (screw == 2) {
    p = inner ? SDL_Point{131, 75} : SDL_Point{153, 75};
  } else if (screw <= 5) {
    const SDL_Point a = CarburetorPoint(manifoldKind, engineCode, screw - 3);
    p = {a.x + kCarb[k].x, a.y + kCarb[k].y};
  } else {
    // The Amiga pictures have no second carburettor screw: off the screen.
    return SDL_Point{-100, -100};
  }
  return SDL_Point{p.x + 24, p.y};
}

// The hit box runs from 13 pixels above the point to 3 below it; it is 6 wide with DOS pictures
// and 10 wide, from 2 left of the point, with Amiga ones.
SDL_Rect ScrewZoneRect(SDL_Point p) {
  if (IsFirstGameDosArt()) return SDL_Rect{p.x, p.y - 13, 6, 16};
  return SDL_Rect{p.x - 2, p.y - 13, 10, 16};
}

SDL_Rect BayBackgroundRect() {
  return IsFirstGameDosArt() ? SDL_Rect{96, 9, 200, 143} : SDL_Rect{24, 0, 200, 189};
}

SDL_Rect BayViewClipRect() {
  return IsFirstGameDosArt() ? SDL_Rect{96, 13, 200, 134} : SDL_Rect{28, 4, 193, 181};
}

int CarbSlotOfScrew(int screw) {
  if (screw >= 6 && screw <= 8) return screw - 6;
  if (screw >= 3 && screw <= 5) return screw - 3;
  return -1;
}

// Part 0 maps to screw 0, part 1 to screw 1, and carburettor parts 2..4 to screws 3..5.
int FirstScrewOfPart(int part) {
  return part <= 0 ? 0 : part == 1 ? 1 : part + 1;
}

int ScrewCountOfPart(int part) {
  if (part == 1) return 2;
  if (part >= 2 && part <= 4) return IsFirstGameDosArt() ? 2 : 1;
  return 1;
}

// Carburettor screws step by 3, so part 3's second screw is 4 + 3 = 7; the manifold's two screws
// are 1 and 2.
int ScrewOfPart(int part, int i) {
  return FirstScrewOfPart(part) + (part >= 2 ? 3 * i : i);
}

int PartOfScrew(int screw) {
  const int slot = CarbSlotOfScrew(screw);
  if (slot >= 0) return slot + 2;
  return screw == 0 ? 0 : 1;
}

// With the Amiga pictures each carburettor has a single screw, so screws 6..8 come out unused;
// with the DOS pictures all nine are used.
bool IsScrewUsed(int screw) {
  const int part = PartOfScrew(screw);
  for (int i = 0; i < ScrewCountOfPart(part); ++i) {
    if (ScrewOfPart(part, i) == screw) return true;
  }
  return false;
}
