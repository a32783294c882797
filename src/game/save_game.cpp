/*
 * Reads, writes and lists the program's TOML career saves. A load first parses the whole file into
 * a SaveRecord. ApplySaveRecord then switches the car sets, rebuilds the racer pool and checks the
 * racers against the new tables, undoing the switch and the career if that check fails, before
 * anything else is written into the career. Both writers record the keys of the active car sets so
 * that a load can switch back to them. New saves never replace a file: they try numbered names
 * until one can be created.
 */
#include "game/save_game.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "career/car_set_def.h"
#include "core/state.h"
#include "data/safe_write.h"
#include "game/save_names.h"

namespace fs = std::filesystem;

namespace {

// A save of a long career is some tens of kilobytes.
constexpr uintmax_t kSaveMaxBytes = 16 << 20;

std::string ReadSaveFile(const fs::path& file) {
  std::error_code ec;
  // The error_code overloads keep filesystem errors from throwing; a directory, a missing file and
  // an unopenable stream all end in "cannot open".
  const bool regular = fs::is_regular_file(file, ec);
  const uintmax_t size = regular ? fs::file_size(file, ec) : 0;
  std::ifstream in(file, std::ios::binary);
  if (!regular || ec || !in) throw SaveLoadError("cannot open " + file.string());
  if (size > kSaveMaxBytes) throw SaveLoadError(file.string() + " is too large to be a save");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The racers name car records of the merged tables: checked once the save's car sets are in place.
void CheckRacersAgainstTables(const SaveRecord& record, Career& career) {
  // A record without racers has nothing to check.
  if (!record.racers) return;
  const size_t specs = career.GetMergedTables().specs.size();
  // Racers past the pool's size are ignored, here and when ApplySaveRecord copies them. Only
  // racers the record gives in full are checked: with 30 merged car records, a carSpec of 30
  // throws.
  const size_t n = std::min(record.racers->size(), career.GetRacerPool().size());
  for (size_t i = 0; i < n; ++i) {
    if (record.racer_given[i] && static_cast<size_t>((*record.racers)[i].carSpec) >= specs) {
      throw SaveLoadError("racer " + std::to_string(i) + " drives car record " +
                          std::to_string((*record.racers)[i].carSpec) +
                          ", which the car sets of this save lack");
    }
  }
}

// The save's car sets (rebuilding the tables); on a failure after that, the sets and the career go
// back to what they were.
void ApplyCarSets(State& state, const SaveRecord& record) {
  AssetManager& assets = state.GetAssetManager();
  Career& career = state.GetCareer();
  // A save without car sets keeps the sets enabled now; only its racers are checked, against the
  // current tables.
  if (!record.car_sets) {
    CheckRacersAgainstTables(record, career);
    return;
  }
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  const int game = assets.GetGame();
  std::vector<bool> enabled;
  // The current flags and a copy of the career are kept so that a failed check below can restore
  // both.
  for (size_t i = 0; i < defs.size(); ++i) enabled.push_back(assets.IsCarSetEnabled(static_cast<int>(i)));
  const Career before = career;
  for (size_t i = 0; i < defs.size(); ++i) {
    // Sets built into the running game are left as they are; every other set is enabled exactly
    // when the save lists its key.
    if (defs[i].IsBuiltInFor(game)) continue;
    const std::vector<std::string>& keys = *record.car_sets;
    const bool wanted = std::find(keys.begin(), keys.end(), defs[i].key) != keys.end();
    // A listed set whose data is missing is still marked enabled, with only a warning; its cars
    // are dropped later, when no model matches them.
    if (wanted && !assets.IsCarSetAvailable(static_cast<int>(i))) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "Save wants car set '%s' but its data is not installed; its cars will not load",
                  defs[i].key.c_str());
    }
    assets.SetCarSetEnabled(static_cast<int>(i), wanted);
  }
  // The racer pool and the merged tables are rebuilt for the new sets before the check, which
  // reads the new table size.
  state.BuildRacerPool();
  try {
    CheckRacersAgainstTables(record, career);
  } catch (const SaveLoadError&) {
    // Restores the flags and the career copy, then rethrows so that LoadGameToml reports the
    // failure.
    for (size_t i = 0; i < defs.size(); ++i) assets.SetCarSetEnabled(static_cast<int>(i), enabled[i]);
    career = before;
    throw;
  }
}

void ApplySaveRecord(State& state, const SaveRecord& record) {
  ApplyCarSets(state, record);
  Career& career = state.GetCareer();
  const CarModelRegistry& registry = career.GetCarModelRegistry();

  // From here on nothing fails.
  std::vector<std::shared_ptr<Car>> cars;
  int current = -1;
  for (size_t i = 0; i < record.cars.size(); ++i) {
    const SavedCar& saved = record.cars[i];
    CarModel key;
    key.modelId = saved.model_index;
    // A car whose model no active set holds is left out with a warning instead of failing the
    // load.
    if (registry.GetModels().count(key) == 0) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "LoadGameToml: car %d is of model %d, which no active car set holds; it is left out",
                  static_cast<int>(i) + 1, saved.model_index);
      continue;
    }
    // The saved current-car index is mapped onto the kept cars: with cars 0, 1 and 2, current 2
    // and car 1 left out, the current car becomes index 1. If the current car itself is left out,
    // the first kept car becomes current below.
    if (static_cast<int>(i) == record.current_car) current = static_cast<int>(cars.size());
    cars.push_back(CarFromRecord(saved, registry));
  }

  career.SetPlayerName(record.name);
  career.SetSaveName(record.save_name);
  career.SetBankroll(record.bankroll);
  career.SetElapsedTicks(static_cast<int>(record.elapsed_ticks));
  career.SetTripBackTicks(0);
  career.SetTrackVariant(record.track_variant);
  career.GetReputation() = record.reputation;
  career.SetKingQualified(record.king_qualified);

  career.GetOwnedCars() = cars;
  career.SetCurrentCar(nullptr);
  if (current >= 0) {
    career.SetCurrentCar(cars[static_cast<size_t>(current)]);
  } else if (!cars.empty()) {
    career.SetCurrentCar(cars.front());
  }

  career.ClearSpareParts();
  // Spares are added list by list in SpareList order; the engine list is built with EnginePartFor,
  // every other list with PartForList.
  for (int list = 0; list < kSpareListCount; ++list) {
    for (const PartFields& fields : record.spares[static_cast<size_t>(list)]) {
      switch (list) {
        case kSpareTires:
          career.AddSpareTires(PartForList(fields, kSpareTires));
          break;
        case kSpareTransmissions:
          career.AddSpareTransmission(PartForList(fields, kSpareTransmissions));
          break;
        case kSpareManifolds:
          career.AddSpareManifold(PartForList(fields, kSpareManifolds));
          break;
        case kSpareCarburetors:
          career.AddSpareCarburetor(PartForList(fields, kSpareCarburetors));
          break;
        case kSpareEngines:
          career.AddSpareEngine(EnginePartFor(fields));
          break;
        default:
          // Lists from kSpareExhausts on map onto part categories counted from PART_EXHAUST:
          // exhausts to PART_EXHAUST, mufflers to the one after it, differentials to the one after
          // that.
          career.GetSpareList(static_cast<PartCategory>(PART_EXHAUST + list - kSpareExhausts))
              .push_back(PartForList(fields, static_cast<SpareList>(list)));
          break;
      }
    }
  }

  // Without a racer pool in the record, the pool as it stands is kept and the last challenger is
  // not set.
  if (record.has_racer_pool) {
    career.SetLastChallenger(record.last_challenger);
    if (record.racers) {
      RacerPool& pool = career.GetRacerPool();
      for (size_t i = 0; i < record.racers->size() && i < pool.size(); ++i) {
        // Only entries the record gives in full replace pool entries; the others keep their
        // current values.
        if (record.racer_given[i]) pool.GetEntries()[i] = (*record.racers)[i];
      }
    }
  }
  // Opponent cars are prepared from the pool as it now stands; then the record's known opponents
  // are restored, then classified cars are generated.
  career.PrepareAllOpponentCars();
  career.RestoreKnownOpponents(record.known_opponents);
  state.GenerateClassifiedCars();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadGameToml: loaded '%s', bankroll=%d, %d owned car(s)",
              career.GetPlayerName().c_str(), career.GetBankroll(),
              static_cast<int>(career.GetOwnedCars().size()));
}

}  // namespace

// Builds the whole document first and writes it atomically, so a failed write leaves any existing
// file as it was.
bool SaveGameToml(State& state, const fs::path& file) {
  AssetManager& assets = state.GetAssetManager();
  std::vector<std::string> carSets;
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (assets.IsCarSetActive(static_cast<int>(i))) carSets.push_back(defs[i].key);
  }
  const std::string text = SaveTomlText(state.GetCareer(), assets.GetGame(), carSets);
  std::error_code ec;
  // A failure to create the folder is ignored here; the write that follows fails and reports it.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const AtomicWriteResult written = WriteFileAtomically(file, text);
  if (!written.ok) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveGameToml: write failed for %s (%s)", file.string().c_str(),
                written.error.c_str());
    return false;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveGameToml: wrote %s", file.string().c_str());
  return true;
}

std::optional<fs::path> SaveNewGameToml(State& state, const fs::path& folder, const std::string& typedName,
                                        std::string* error) {
  // The trimmed name is both the save's shown name and, through SaveFileBase, the base of its file
  // name.
  const std::string name = TrimSaveName(typedName);
  const std::string base = SaveFileBase(name);
  AssetManager& assets = state.GetAssetManager();
  std::vector<std::string> carSets;
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (assets.IsCarSetActive(static_cast<int>(i))) carSets.push_back(defs[i].key);
  }
  Career& career = state.GetCareer();
  const std::string oldSaveName = career.GetSaveName();
  // The career takes the new save name before the document is built, so the file carries it; every
  // failure path below puts the old name back.
  career.SetSaveName(name);
  const std::string text = SaveTomlText(career, assets.GetGame(), carSets);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Tries numbers 1 to kLastSaveNumber in turn through NumberedSavePath. CreateFileAtomically
  // refuses an existing path with EEXIST, which moves on to the next number; any other error stops
  // at once.
  for (int number = 1; number <= kLastSaveNumber; ++number) {
    const fs::path path = NumberedSavePath(folder, base, number);
    const AtomicWriteResult written = CreateFileAtomically(path, text);
    if (written.ok) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveGameToml: wrote %s", path.string().c_str());
      return path;
    }
    if (written.errorCode == EEXIST) continue;
    career.SetSaveName(oldSaveName);
    if (error) *error = "The save could not be written: " + written.error;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveGameToml: write failed for %s (%s)", path.string().c_str(),
                written.error.c_str());
    return std::nullopt;
  }
  // Reached only when every numbered path already exists.
  career.SetSaveName(oldSaveName);
  if (error) *error = "There is no free file name left for this save";
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveGameToml: %s-%d.toml is taken too; nothing written",
              base.c_str(), kLastSaveNumber);
  return std::nullopt;
}

bool LoadGameToml(State& state, const fs::path& file) {
  try {
    // Parsing builds the whole record without touching the State. Only ApplySaveRecord changes it,
    // and its one failing step, the car-set check, restores what it changed.
    const SaveRecord record = ParseSaveRecord(ReadSaveFile(file), state.GetAssetManager().GetGame());
    ApplySaveRecord(state, record);
    return true;
  } catch (const SaveCarsError& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadGameToml failed reading cars: %s", e.what());
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadGameToml failed: %s", e.what());
  }
  return false;
}

// Only the header is parsed, so the save list can show a file without loading it.
SaveHeader ReadSaveTomlHeader(const fs::path& file) {
  return ParseSaveHeader(ReadSaveFile(file));
}

std::vector<fs::path> ListTomlSaves(const fs::path& folder) {
  std::vector<fs::path> saves;
  std::error_code ec;
  // Every iteration step takes an error_code, so a missing folder or a read error ends the loop
  // quietly with what was found so far.
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code statError;
    const fs::file_status status = it->status(statError);
    if (statError || status.type() == fs::file_type::not_found) {
      // A link to nothing, say: the other saves still show.
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "ListTomlSaves: skipping %s: %s", it->path().string().c_str(),
                  statError ? statError.message().c_str() : "it leads to no file");
      continue;
    }
    // Directories and other entries that are not regular files are skipped without a log line; the
    // status follows links, so a link to a .toml file is listed.
    const bool regular = fs::is_regular_file(status);
    if (regular && it->path().extension() == ".toml") saves.push_back(it->path());
  }
  // Sorted by full path, so the order is the same on every call.
  std::sort(saves.begin(), saves.end());
  return saves;
}
