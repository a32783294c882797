/*
 * Prices and names parts, and maps between the game's part-list ids, part kinds and sprite
 * numbers. Lookup tables inside the file give engine rows, transmission prices, codes and vendors,
 * and manifold, carburetor and tire prices. InTable bounds-checks every lookup except the manifold
 * class lookup, and out-of-table kinds mostly fall back to price 0 or a default sprite. The
 * *FromPartId functions take a list id to a kind, the Make*Part builders turn a kind into a priced
 * Part, and the Bay*Sprite functions give the engine bay pictures.
 */
#include "career/part.h"

#include <algorithm>

#include "career/part_compatibility.h"

namespace {

struct EngineRow {
  const char* name;
  int cubicInches;
  int lowRating;
  int highRating;
  int price;
};

// The rows are grouped by make in threes: a 200-cubic-inch V6, then a small V8, then a large V8.
// BayEngineSprite depends on this grouping.
constexpr EngineRow kEngines[9] = {
    {"Chrysler V6", 200, 185, 225, 100},     {"Chrysler V8 285", 285, 255, 305, 360},
    {"Chrysler V8 340", 340, 290, 340, 525}, {"GM V6", 200, 180, 220, 100},
    {"GM V8 282", 282, 250, 300, 350},       {"GM V8 327", 327, 300, 360, 500},
    {"Ford V6", 200, 190, 230, 100},         {"Ford V8 292", 292, 260, 310, 340},
    {"Ford V8 351", 351, 320, 380, 475},
};

constexpr int kTransmissionPrices[13] = {130, 120, 125, 175, 160, 170, 250, 260, 245, 400, 405, 410, 275};
// The racing 4-speeds come after the all-makes 4-speed in the game's part list.
constexpr int kTransmissionCodes[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 9};
constexpr int kTransmissionVendors[3] = {MAKE_GM, MAKE_FORD, MAKE_CHRYSLER};

// By manifold class. The game's table stops at class 7: the supercharger (class 8) takes the price of
// the classes beside it (5 to 7), none of which the first game's part list sells new. It reaches a
// builder only from a saved game, whose loader then restores the saved cost.
constexpr int kManifoldPrices[9] = {20, 25, 35, 35, 60, 0, 0, 0, 0};

constexpr int kCarburetorPrices[3] = {25, 40, 60};
constexpr int kTirePrices[3] = {50, 80, 150};

// N comes from the array's own size, so the bound always matches the table it checks.
template <typename T, size_t N>
bool InTable(const T (&)[N], int i) {
  return i >= 0 && static_cast<size_t>(i) < N;
}

}  // namespace

Part::Part(int category, int kind, int make) : kind(kind) {
  // Only exhausts are tied to a make. For example, Ford tube headers (kind 1) cost 10 + 45 = 55.
  vendor = category == PART_EXHAUST ? make : MAKE_ANY;
  cost = UnderCarPrice(category, kind, vendor);
}

EnginePart::EnginePart(int type, int wear, int cost, int vendor, int code)
    : type(type), wear(wear), cost(cost), vendor(vendor), code(code) {
  // An unknown type takes row 5's cubic inches and ratings but keeps its own type, so
  // EngineDisplayName still gives "Unknown Engine".
  const EngineRow& row = kEngines[InTable(kEngines, type) ? type : 5];
  lowRating = row.lowRating;
  highRating = row.highRating;
  cubicInches = row.cubicInches;
}

int EngineListPrice(int type) {
  return InTable(kEngines, type) ? kEngines[type].price : 0;
}

int TransmissionListPrice(int kind) {
  return InTable(kTransmissionPrices, kind) ? kTransmissionPrices[kind] : 0;
}

int CarburetorListPrice(int kind) {
  return InTable(kCarburetorPrices, kind) ? kCarburetorPrices[kind] : 0;
}

int ManifoldListPrice(int kind) {
  // No bounds check here, so ManifoldClassOfKind must return a class in 0..8.
  return kManifoldPrices[ManifoldClassOfKind(kind)];
}

int TireListPrice(int kind) {
  return InTable(kTirePrices, kind) ? kTirePrices[kind] : 0;
}

int UnderCarPrice(int category, int kind, int make) {
  switch (category) {
    case PART_EXHAUST: {
      // The base price is 10 for MAKE_FORD, 20 for MAKE_CHRYSLER and 15 for any other make;
      // headers (kind 1) add 45.
      const int base = make == MAKE_FORD ? 10 : make == MAKE_CHRYSLER ? 20 : 15;
      return base + (kind == 1 ? 45 : 0);
    }
    case PART_MUFFLER:
      return kind == 1 ? 15 : 5;
    case PART_DIFFERENTIAL:
      return kind == 2 ? 150 : kind == 1 ? 80 : 50;
    default:
      return 0;
  }
}

Part MakeTransmissionPart(int kind) {
  const bool known = InTable(kTransmissionPrices, kind);
  // A kind outside the table only comes from a damaged save; such a box fits every make.
  const int vendor = known && kind != 12 ? kTransmissionVendors[kind % 3] : MAKE_ANY;
  return Part(0, TransmissionListPrice(kind), vendor, known ? kTransmissionCodes[kind] : 0, kind);
}

Part MakeManifoldPart(int kind, int vendor) {
  // Engine type 5 is not a V6 type, so kind 0 gets sprite 331.
  return Part(0, ManifoldListPrice(kind), vendor, BayManifoldSprite(kind, 5), kind);
}

Part MakeCarburetorPart(int kind) {
  // Kinds 0..2 get codes 325..327.
  return Part(0, CarburetorListPrice(kind), MAKE_ANY, InTable(kCarburetorPrices, kind) ? 325 + kind : 0,
              kind);
}

int TireCodeForKind(int kind) {
  if (kind == 1) return 321;
  if (kind == 2) return 322;
  // Every kind other than 1 and 2, kind 0 included, gives 323.
  return 323;
}

EnginePart MakeEngineFromPart(const Part& part) {
  // Each make maps to its largest V8 row: 2, 8, or 5 for MAKE_ANY and GM.
  const int type = part.vendor == MAKE_CHRYSLER ? 2 : part.vendor == MAKE_FORD ? 8 : 5;
  return EnginePart(type, part.wear, part.cost, part.vendor, part.code);
}

int WearPercent(int wear) {
  // Wear runs 0..10000, so the result is 0..100. For example, 4567 gives 45.
  return std::clamp(wear, 0, 10000) / 100;
}

std::string EngineDisplayName(const EnginePart& engine) {
  return InTable(kEngines, engine.type) ? kEngines[engine.type].name : "Unknown Engine";
}

std::string PartDisplayName(int category, const Part& part) {
  switch (category) {
    case PART_EXHAUST: {
      const std::string make = part.vendor == MAKE_FORD       ? "Ford"
                               : part.vendor == MAKE_CHRYSLER ? "Chrysler"
                                                              : "GM";
      return make + (part.kind == 1 ? " tube headers" : " stock exhaust manifold");
    }
    case PART_MUFFLER:
      return part.kind == 1 ? "Glass Pack Muffler" : "Stock Muffler";
    case PART_DIFFERENTIAL:
      return part.kind == 2   ? "Differential 4.11:1"
             : part.kind == 1 ? "Differential 3.73:1"
                              : "Differential 2.78:1";
    default:
      return "";
  }
}

bool EngineTypeFromPartId(int id, int* type, int* code) {
  // The game lists GM, Ford, Chrysler within each size.
  static constexpr int kTypes[9] = {3, 6, 0, 4, 7, 1, 5, 8, 2};
  if (!InTable(kTypes, id)) return false;
  *type = kTypes[id];
  *code = 289 + id / 3;
  return true;
}

bool TransmissionKindFromPartId(int id, int* kind) {
  static constexpr int kKinds[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 9, 10, 11};
  // id - 9 is the transmission's code from kTransmissionCodes, so ids 9..21 give back the kinds:
  // id 18 gives kind 12.
  if (!InTable(kKinds, id - 9)) return false;
  *kind = kKinds[id - 9];
  return true;
}

bool TireKindFromPartId(int id, int* kind) {
  if (id < 40 || id > 42) return false;
  *kind = id - 40;
  return true;
}

bool ManifoldKindFromPartId(int id, int* kind) {
  // Three ids per manifold, in the game's class order.
  static constexpr int kKinds[5] = {0, 1, 3, 2, 4};
  if (id < 25 || id > 39) return false;
  *kind = kKinds[(id - 25) / 3];
  return true;
}

bool CarburetorKindFromPartId(int id, int* kind) {
  if (id < 22 || id > 24) return false;
  *kind = id - 22;
  return true;
}

int BayManifoldSprite(int manifoldKind, int engineType) {
  switch (manifoldKind) {
    case 0:
      // Only kind 0 depends on the engine: the V6 types 0, 3 and 6 get 332, and the others get
      // 331.
      return engineType == 0 || engineType == 3 || engineType == 6 ? 332 : 331;
    case 1:
      return 330;
    case 2:
      return 329;
    case 3:
      return 333;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      return 328;
    default:
      return 331;
  }
}

int BayEngineSprite(int engineType) {
  // Each condition is one column of kEngines' size groups: V6, small V8, large V8. Types outside
  // 0..8 get the large V8 sprite.
  if (engineType == 0 || engineType == 3 || engineType == 6) return 289;
  if (engineType == 1 || engineType == 4 || engineType == 7) return 290;
  return 291;
}
