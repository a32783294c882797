#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/car_model_registry.h"
#include "career/career.h"
#include "career/reputation.h"
#include "game/save_load_error.h"

class State;

// The program's own save files: one TOML document, format version 1, with the career's money,
// clock, reputation, cars, spare parts, racer pool and known opponents.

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

// Writes the State's career to file, replacing an old file only once the new one is complete;
// false (logged) when the write failed, the old file then untouched.
bool SaveGameToml(State& state, const std::filesystem::path& file);
// Writes the career as a new save in folder under the typed name (SaveFileBase, numbered -2..-99
// when taken), never over an existing file. The path written, or none with *error set: a failed
// write, or "There is no free file name left for this save" when -99 is taken too.
std::optional<std::filesystem::path> SaveNewGameToml(State& state, const std::filesystem::path& folder,
                                                     const std::string& typedName, std::string* error);
// Rebuilds the career from the file; false with a log line, the State unchanged, on any error.
bool LoadGameToml(State& state, const std::filesystem::path& file);
// Throws SaveLoadError ("cannot open ...", "not valid TOML: ...", "unsupported save version N").
SaveHeader ReadSaveTomlHeader(const std::filesystem::path& file);
// The ".toml" regular files directly in folder (links to them too), sorted; an entry that cannot be
// read is logged and skipped. Empty for a missing folder; never throws.
std::vector<std::filesystem::path> ListTomlSaves(const std::filesystem::path& folder);
