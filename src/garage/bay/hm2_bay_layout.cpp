/*
 * Computes where the second game's bay pictures stand for an engine size, manifold class,
 * carburettor kind and mount count. The Amiga layout gives sprite ids, top-left positions, screw
 * feet and air filters. The DOS layout gives picture ids lifted from base points, plus screw base
 * points. The manifold is placed relative to the engine, and each carburettor and filter relative
 * to the manifold, so one engine offset moves them all. Class and kind are clamped before they
 * index any table; the mount count only bounds the carburettor loops. All functions are pure and
 * share only constant tables.
 */
#include "garage/bay/hm2_bay_layout.h"

#include <algorithm>

namespace {

// Marks a carburettor place the manifold class does not have for that kind.
constexpr int kNone = 1000;

// Each row holds one manifold class: the first carburettor's offset from the manifold for each
// kind (cx, cy by kind), an extra x shift for slot 1, and an extra y shift for slots 1 and 2.
struct CarbOffsets {
  int cx[3];
  int cy[3];
  int slot1X;
  int laterY;
};

// Rows are indexed by the clamped class 0..8. Classes 7 and 8 have no places at all, so their
// carburettor loop ends at slot 0.
const CarbOffsets kCarbOffsets[9] = {
    {{-24, kNone, kNone}, {-14, kNone, kNone}, 0, 0},
    {{kNone, -22, -22}, {kNone, -10, -10}, 0, 0},
    {{13, kNone, kNone}, {-16, kNone, kNone}, 0, 15},
    {{kNone, 13, 13}, {kNone, -5, -5}, -35, 0},
    {{kNone, 13, 13}, {kNone, -7, -7}, -35, -2},
    {{kNone, -22, -22}, {kNone, -4, -4}, 0, 0},
    {{kNone, 13, 13}, {kNone, -7, -7}, -35, 12},
    {{kNone, kNone, kNone}, {kNone, kNone, kNone}, 0, 0},
    {{kNone, kNone, kNone}, {kNone, kNone, kNone}, 0, 0},
};

// Air filter heights above the manifold, two per class stored back to back; slot 2 of a class other
// than 2 reads on into the next class's pair. Class 6 is the last with filters: its slot 2 would read
// past the table and takes the table's last height instead.
constexpr int kFilterRows = 14;
const int kFilterY[kFilterRows] = {-10, 0, -6, 0, -19, 0, -17, -1, -19, -5, -14, 0, -19, -5};

int Clamp(int v, int lo, int hi) {
  return std::min(std::max(v, lo), hi);
}

}  // namespace

int Hm2EngineSprite(int engineSize) {
  // Any size other than 0 or 1, negative ones included, gives 21.
  return engineSize == 0 ? 8 : engineSize == 1 ? 9 : 21;
}

int Hm2ManifoldSprite(int manifoldClass) {
  static const int kSprites[9] = {12, 16, 20, 19, 22, 129, 29, 30, 31};
  // Out-of-range classes take the nearest end; for example -1 reads class 0's sprite and 12 reads
  // class 8's.
  return kSprites[Clamp(manifoldClass, 0, 8)];
}

int Hm2CarbSpriteByKind(int carburetorKind) {
  return carburetorKind == 0 ? 14 : carburetorKind == 1 ? 18 : 27;
}

int Hm2CarbSprite(int manifoldClass, int carburetorKind, int slot) {
  // Kind 1 gets side and back pictures 17 and 25; every other kind gets 26 and 28.
  const int fourBarrelSide = carburetorKind == 1 ? 17 : 26;
  const int fourBarrelBack = carburetorKind == 1 ? 25 : 28;
  switch (manifoldClass) {
    case 2:
      // Class 2 ignores the kind: slot 2 gets 23 and the other slots 13.
      return slot == 2 ? 23 : 13;
    case 3:
    case 4:
      return slot == 0 ? fourBarrelSide : Hm2CarbSpriteByKind(carburetorKind);
    case 5:
      return fourBarrelBack;
    case 6:
      return slot == 1 ? fourBarrelBack : fourBarrelSide;
    default:
      return Hm2CarbSpriteByKind(carburetorKind);
  }
}

int Hm2BayScrewHeightAt(int index) {
  static const int kHeights[4] = {2, 4, 6, 4};
  return kHeights[Clamp(index, 0, 3)];
}

int Hm2BayScrewHeight(int screwState) {
  // Any state other than 0 or 1, negative ones included, gives 6; the DOS version below likewise
  // gives 12.
  return screwState == 0 ? 2 : screwState == 1 ? 4 : 6;
}

int Hm2DosBayScrewHeight(int screwState) {
  return screwState == 0 ? 4 : screwState == 1 ? 8 : 12;
}

// Classes 0, 2 and anything outside 1..7 give 0. Class 8 never calls this, since it takes its own
// six-screw path.
int Hm2ManifoldScrewYOffset(int manifoldClass) {
  switch (manifoldClass) {
    case 1:
    case 3:
    case 4:
      return 10;
    case 5:
      return 15;
    case 6:
      return 23;
    case 7:
      return 24;
    default:
      return 0;
  }
}

int Hm2CarbScrewVariant(int manifoldClass, int slot) {
  // The result indexes kScrewX and kScrewY. Slot 0 gives 1 for classes 0 and 1, 2 for class 5, and
  // 0 otherwise; later slots give 2 for class 6, 0 for class 2's slot 1, and 1 otherwise.
  if (slot == 0) return manifoldClass == 0 || manifoldClass == 1 ? 1 : manifoldClass == 5 ? 2 : 0;
  if (manifoldClass == 6) return 2;
  return manifoldClass == 2 && slot == 1 ? 0 : 1;
}

Hm2BayLayout BuildHm2BayLayout(int engineSize, int manifoldClass, int carburetorKind, int mountCount) {
  Hm2BayLayout layout;
  // The engine size is not clamped here; Hm2EngineSprite copes with any value, and every size but
  // 0 stands 10 rows higher.
  layout.engine = {Hm2EngineSprite(engineSize), 79, engineSize == 0 ? 68 : 58, true};
  static const int kManifoldY[9] = {7, 8, 7, 8, 8, 3, -5, -6, 4};
  const int m = Clamp(manifoldClass, 0, 8);
  const int k = Clamp(carburetorKind, 0, 2);
  // For example size 0 with class 3 puts the manifold at (79 + 45, 68 + 8) = (124, 76).
  const Hm2BaySprite manifold{Hm2ManifoldSprite(m), layout.engine.x + 45, layout.engine.y + kManifoldY[m],
                              true};
  layout.manifold = manifold;

  // Class 8 gets six screws in three rows. The others get four in two rows, moved down by the
  // class's offset.
  if (m == 8) {
    static const int kX[6] = {15, 56, 12, 60, 7, 64};
    static const int kY[6] = {6, 6, 20, 20, 45, 45};
    for (int i = 0; i < 6; ++i) layout.manifoldScrews.push_back({manifold.x + kX[i], manifold.y + kY[i]});
  } else {
    static const int kX[4] = {11, 58, 6, 62};
    static const int kY[4] = {14, 14, 28, 28};
    const int offset = Hm2ManifoldScrewYOffset(m);
    for (int i = 0; i < 4; ++i)
      layout.manifoldScrews.push_back({manifold.x + kX[i], manifold.y + kY[i] + offset});
  }

  const CarbOffsets& c = kCarbOffsets[m];
  // A mount count of 0 or less places no carburettor; counts above 3 are capped at slot 2.
  for (int j = 0; j < mountCount && j <= 2; ++j) {
    // Slot 2 always sits 20 left of the manifold but keeps the kind's cy, so a missing cy still
    // stops it.
    const int dx = j == 2 ? -20 : c.cx[k];
    const int dy = c.cy[k];
    // This is a break, not a continue: once a slot has no place, the later slots keep their
    // default, invisible sprites.
    if (dx == kNone || dy == kNone) break;
    int x = manifold.x + dx;
    int y = manifold.y + dy;
    // With class 3, kind 1 and the manifold at (124, 76): slot 0 lands at (137, 71), slot 1 at
    // (137 - 35, 71) = (102, 71), and slot 2 at (104, 71 - 2) = (104, 69).
    if (j == 1) x += c.slot1X;
    if (j >= 1) y += c.laterY;
    if (j == 2) y -= 2;
    layout.carburetors[j] = {Hm2CarbSprite(m, k, j), x, y, true};
    static const int kScrewX[3] = {9, 43, 42};
    static const int kScrewY[3] = {23, 40, 26};
    const int v = Hm2CarbScrewVariant(m, j);
    // The two screws sit 27 columns apart, at the variant's offset from the carburettor's top-left
    // corner.
    layout.carburetorScrews[j].push_back({x + kScrewX[v], y + kScrewY[v]});
    layout.carburetorScrews[j].push_back({x + kScrewX[v] + 27, y + kScrewY[v]});
    // Filters use picture 15 and exist only for classes 0..6, and on class 2 only for slot 2.
    // Class 2 reads its pair's first height and sits 15 right of the manifold; the others read by
    // slot and sit 20 right. For example class 3 slot 1 reads index 7, height -1, and class 6 slot
    // 2 reads index 14, which is capped to 13, height -5.
    if ((m != 2 || j == 2) && m <= 6) {
      const int i = m == 2 ? 0 : j;
      layout.filters[j] = {15, manifold.x + (m == 2 ? 15 : 20),
                           manifold.y + kFilterY[std::min(m * 2 + i, kFilterRows - 1)], true};
    }
  }
  return layout;
}

// These heights lift a picture from its base point. An unknown id gives 0, so such a picture's top
// stands on the base.
int Hm2DosPictureHeight(int pictureId) {
  switch (pictureId) {
    case 1061:
      return 109;
    case 1062:
      return 112;
    case 1063:
      return 123;
    case 1064:
    case 1065:
    case 1069:
      return 30;
    case 1066:
    case 1068:
      return 34;
    case 1067:
      return 33;
    case 1070:
      return 37;
    case 1071:
      return 43;
    case 1082:
      return 35;
    case 1196:
      return 56;
    case 1197:
      return 50;
    case 1208:
      return 67;
    case 1210:
      return 52;
    default:
      return 0;
  }
}

Hm2BayPoint PlaceHm2DosPicture(int pictureId, Hm2BayPoint base) {
  // For example picture 1061 at base (25, 168) lands at (25 + 24, 168 - 109) = (49, 59).
  return {base.x + 24 - (pictureId == 1208 ? 1 : 0), base.y - Hm2DosPictureHeight(pictureId)};
}

Hm2DosBayLayout BuildHm2DosBayLayout(int engineSize, int manifoldClass, int carburetorKind, int mountCount) {
  Hm2DosBayLayout layout;
  // Size, class and kind are clamped so every table read stays in range; the mount count is only
  // compared with.
  const int e = Clamp(engineSize, 0, 2);
  const int m = Clamp(manifoldClass, 0, 8);
  const int k = Clamp(carburetorKind, 0, 2);
  const auto place = [](int id, Hm2BayPoint base) {
    const Hm2BayPoint at = PlaceHm2DosPicture(id, base);
    return Hm2DosBaySprite{id, at.x, at.y};
  };

  static const Hm2BayPoint kEngineBase[3] = {{25, 168}, {26, 171}, {14, 178}};
  layout.engine = place(1061 + e, kEngineBase[e]);

  static const int kManifolds[9] = {1066, 1067, 1064, 1068, 1082, 1210, 1197, 1196, 1208};
  // Picture 1065 replaces class 0's picture only with engine size 0.
  const int manifoldId = m == 0 && e == 0 ? 1065 : kManifolds[m];
  layout.manifold = place(manifoldId, {56, 91});

  static const Hm2BayPoint kEngineScrew[3] = {{147, 144}, {166, 144}, {174, 149}};
  layout.screws[0] = kEngineScrew[e];
  layout.screws[1] = {75, 90};
  // The manifold's second screw sits further left with pictures 1065 and 1064.
  layout.screws[2] = manifoldId == 1065 || manifoldId == 1064 ? Hm2BayPoint{132, 90} : Hm2BayPoint{154, 90};
  if (manifoldId == 1208) layout.screws[2].x += 1;

  static const Hm2BayPoint kCarbBase[13] = {{80, 71},  {87, 66}, {80, 66},  {56, 71}, {80, 71},
                                            {104, 71}, {64, 66}, {104, 66}, {64, 67}, {104, 67},
                                            {88, 49},  {64, 49}, {104, 49}};
  static const int kFirstBase[9] = {0, 6, 7, 10, 12, 14, 15, 0, 0};
  static const Hm2BayPoint kScrewOffset[3] = {{20, -5}, {32, -3}, {30, -3}};
  // b is the first carburettor's base index plus 4, and b == 0 (classes 7 and 8) means no
  // carburettors. Class 0 takes 4 or 5 by engine size. For example class 3 has b 10, so its slots
  // read bases 6, 7 and 8.
  const int b = m == 0 ? (e == 0 ? 4 : 5) : kFirstBase[m];
  for (int i = 0; i < 3; ++i) {
    // Resetting to (0, 0) tells PlaceHm2DosBayParts that the slot has no screw.
    layout.screws[3 + i] = {0, 0};
    const int point = b + i - 4;
    // Unlike the Amiga loop, each slot is checked on its own. The range test drops slots past the
    // table; for example class 6 (b 15) slot 2 would read index 13.
    if (b == 0 || i >= mountCount || point < 0 || point >= 13) continue;
    const Hm2BayPoint base = kCarbBase[point];
    // Every slot takes picture 1069 + kind, whatever its place.
    layout.carburetors[i] = place(1069 + k, base);
    layout.screws[3 + i] = {base.x + kScrewOffset[k].x, base.y + kScrewOffset[k].y};
  }

  static const Hm2BayPoint kPlug[3] = {{150, 175}, {168, 176}, {174, 184}};
  // The anchor depends only on engine size; the placer adds its own offsets for each plug picture.
  layout.plugAnchor = kPlug[e];
  return layout;
}
