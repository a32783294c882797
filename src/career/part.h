#pragma once

#include <cstdint>
#include <string>

// Part categories, in the order the game numbers them; 5 to 7 are the under-car parts.
enum PartCategory {
  PART_ENGINE = 0,
  PART_TRANSMISSION = 1,
  PART_CARBURETOR = 2,
  PART_MANIFOLD = 3,
  PART_TIRES = 4,
  PART_EXHAUST = 5,
  PART_MUFFLER = 6,
  PART_DIFFERENTIAL = 7,
};

// Makes, as a part's vendor and a model's make. The game's own records order GM, Ford, Chrysler;
// their readers convert.
enum : int32_t {
  MAKE_CHRYSLER = 0,
  MAKE_FORD = 1,
  MAKE_GM = 2,
  MAKE_CUSTOM = 3,
  MAKE_ANY = 4,
};

// A part of the spare inventory or of a car (not an engine). Wear is in hundredths of a percent,
// 0 new to 10000 worn out; cost is what the part adds to the value of a car it is fitted to; code is
// the part's picture in the first game's sprite library, for a transmission its place in the game's
// part list; an empty name means the standard name.
struct Part {
  Part() = default;
  Part(int wear, int cost, int vendor, int code, int kind)
      : wear(wear), cost(cost), vendor(vendor), code(code), kind(kind) {}
  // An under-car part (category 5..7): exhausts fit the given make, the others every make; the cost
  // is UnderCarPrice of the category, kind and that vendor.
  Part(int category, int kind, int make);

  int32_t wear = 0;
  int32_t cost = 0;
  int32_t vendor = MAKE_ANY;
  int32_t code = 290;
  std::string name;
  int32_t kind = 12;
};

// A spare or fitted engine. Types 0..8: Chrysler 0..2, GM 3..5, Ford 6..8, each V6, small V8, big
// V8 (size class = type % 3). The constructor sets the three figures from the type; a type outside
// 0..8 gets those of type 5.
struct EnginePart {
  EnginePart() = default;
  EnginePart(int type, int wear, int cost, int vendor, int code);

  int32_t type = 5;
  int32_t wear = 0;
  int32_t cost = 0;
  int32_t vendor = MAKE_GM;
  int32_t code = 290;
  int32_t lowRating = 300;
  int32_t highRating = 360;
  int32_t cubicInches = 327;
  std::string name;
};

// New parts: wear 0 and the list price of the kind.
// Transmission kinds 0..11 are automatic, 3-speed, 4-speed and racing 4-speed in groups of three
// (GM, Ford, Chrysler); kind 12 is a 4-speed that fits every make. Outside 0..12: cost 0, code 0 and
// vendor 4.
Part MakeTransmissionPart(int kind);
// Manifold kinds 0..8: 2-barrel, 4-barrel, dual-quad, triple 2-barrel, racing, tunnel ram, dual
// tunnel ram, fuel injection, supercharger. The code is the engine bay's manifold picture.
Part MakeManifoldPart(int kind, int vendor);
// Carburettor kinds 0..2: 2-barrel, 4-barrel, racing 4-barrel; fits every make.
Part MakeCarburetorPart(int kind);
// Tire picture of a kind (0 stock, 1 brand name, 2 racing): 323, 321, 322; the code decides the
// tire class a car races with.
int TireCodeForKind(int kind);

// List prices in dollars; 0 outside the tables.
int EngineListPrice(int type);
int TransmissionListPrice(int kind);
int CarburetorListPrice(int kind);
// By the manifold's class.
int ManifoldListPrice(int kind);
int TireListPrice(int kind);
// Exhausts (5) by make and kind, mufflers (6) and differentials (7) by kind; 0 for other categories.
int UnderCarPrice(int category, int kind, int make);

// An engine from a plain part record (as some saves store it): the make's big V8 (Chrysler 340,
// Ford 351, GM 327 for any other vendor) with the record's wear, cost, vendor and code.
EnginePart MakeEngineFromPart(const Part& part);
// Wear clamped to 0..10000, in whole percent.
int WearPercent(int wear);

// "GM V8 327" and the like; "Unknown Engine" for a type outside 0..8.
std::string EngineDisplayName(const EnginePart& engine);
// Names of the under-car parts (categories 5..7); empty for any other category.
std::string PartDisplayName(int category, const Part& part);

// The first game's part ids 0..42, as its save files and part list number them. Each writes through
// its out-parameter and returns true, or returns false and writes nothing for an id outside its range.
bool EngineTypeFromPartId(int id, int* type, int* code);
bool TransmissionKindFromPartId(int id, int* kind);
bool TireKindFromPartId(int id, int* kind);
bool ManifoldKindFromPartId(int id, int* kind);
bool CarburetorKindFromPartId(int id, int* kind);

// The engine bay's picture of a manifold kind on an engine type: kind 0 has its own picture on a V6.
int BayManifoldSprite(int manifoldKind, int engineType);
// The engine bay's picture of an engine type, by size class: 289 V6, 290 small V8, 291 big V8 (and
// any type outside 0..8).
int BayEngineSprite(int engineType);
