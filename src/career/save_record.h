#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/car_model_registry.h"
#include "career/career.h"
#include "career/reputation.h"
#include "career/save_load_error.h"

// The program's own save files: one TOML document, format version 1, with the career's money,
// clock, reputation, cars, spare parts, racer pool and known opponents. Here the document is
// written and read; the game reads and writes the files and applies a record to its State.

// "hm2" for game 1, "hm1" for any other id: the game of a save, its folder of saves, and the start
// of the game's configuration keys.
const char* GameTag(int game);
// The tag, or "hm1" when it is empty, is exactly the game's tag.
bool SaveMatchesGame(const std::string& tag, int game);

// What the save list shows of a file.
struct SaveHeader {
  std::string name;
  std::string save_name;  // "name" when the file has none
  int32_t bankroll = 0;
  uint32_t elapsed_ticks = 0;
  std::string game;
};

// A part table as read, before the part of its list is built.
struct PartFields {
  int32_t type = 0;
  int32_t wear = 0;
  int32_t cost = 0;
  int32_t vendor = 0;
  std::string name;
};

// A car table as read; an absent optional key leaves the newly built car's value.
struct SavedCar {
  int32_t model_index = 0;
  int32_t color = 0;
  int32_t decal = 0;
  // The custom sticker's file name in the stickers folder (older saves kept a full path, of which
  // only the file name counts), or empty.
  std::string custom_sticker;
  int32_t tune_level = 8;
  int32_t hm2_tune = 0;
  int32_t fuel_tenths = 160;
  int32_t weight_class = 4;
  int32_t spec_engine_class = -1;
  int32_t spec_manifold_class = -1;
  bool roof_chopped = false;
  bool bumpers_stripped = false;
  std::optional<PartFields> gearbox, manifold, carburetor, tires, engine;
  std::optional<std::vector<int64_t>> carburetor_mounts;
  std::optional<int32_t> value;
  bool engine_fitted = true;
  bool gearbox_fitted = true;
  bool manifold_fitted = true;
  std::optional<int32_t> exhaust, muffler, differential;
  bool muffler_removed = false;
};

// The spare lists in the document's order.
enum SpareList {
  kSpareTires,
  kSpareTransmissions,
  kSpareManifolds,
  kSpareCarburetors,
  kSpareEngines,
  kSpareExhausts,
  kSpareMufflers,
  kSpareDifferentials,
  kSpareListCount
};

// A whole save document, read and checked: every key of the right type, every number that indexes
// something in its range. Nothing of the State is touched to make it.
struct SaveRecord {
  std::string name;
  std::string save_name;
  int32_t bankroll = 0;
  uint32_t elapsed_ticks = 0;
  int32_t track_variant = 0;
  std::optional<std::vector<std::string>> car_sets;
  Reputation reputation;
  bool king_qualified = false;
  std::vector<SavedCar> cars;
  int32_t current_car = -1;
  std::array<std::vector<PartFields>, kSpareListCount> spares;
  bool has_racer_pool = false;
  int32_t last_challenger = -1;
  std::optional<std::vector<RacerEntry>> racers;  // entries of fewer than 8 numbers stay as they are
  std::vector<bool> racer_given;                  // per element of racers: it had 8 numbers or more
  std::vector<std::string> known_opponents;
};

// An error of the "car" section, which the load reports on a line of its own.
class SaveCarsError : public SaveLoadError {
 public:
  using SaveLoadError::SaveLoadError;
};

// The document of a career: game is the running game, carSets the keys of the active car sets.
std::string SaveTomlText(Career& career, int game, const std::vector<std::string>& carSets);
// Parses and checks a document for the running game. Throws SaveLoadError: "not valid TOML: ...",
// "unsupported save version N", the other game's save, a key of the wrong type, a number out of range.
SaveRecord ParseSaveRecord(const std::string& text, int game);
// The part a table in the list stands for (a car's gearbox is a transmission, and so on).
Part PartForList(const PartFields& fields, SpareList list);
EnginePart EnginePartFor(const PartFields& fields);
// The car the table describes, on the registry's model (an empty model for an unknown id).
std::shared_ptr<Car> CarFromRecord(const SavedCar& saved, const CarModelRegistry& registry);
// What the save list shows of a document. Throws SaveLoadError ("not valid TOML: ...", "unsupported
// save version N").
SaveHeader ParseSaveHeader(const std::string& text);
