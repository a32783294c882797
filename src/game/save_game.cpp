#include "game/save_game.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <toml.hpp>

#include "career/car_builders.h"
#include "career/car_set_def.h"
#include "core/random_engine.h"
#include "core/state.h"
#include "data/custom_sticker.h"
#include "data/formats/toml_text.h"
#include "data/safe_write.h"
#include "game/save_names.h"

namespace fs = std::filesystem;

namespace {

using Toml = toml::basic_value<toml::discard_comments, std::map, std::vector>;
using Table = Toml::table_type;
using Array = Toml::array_type;

constexpr int kSaveVersion = 1;
// A save of a long career is some tens of kilobytes.
constexpr uintmax_t kSaveMaxBytes = 16 << 20;
constexpr const char* kSpareKeys[kSpareListCount] = {
    "tires", "transmissions", "manifolds", "carburetors", "engines", "exhausts", "mufflers", "differentials"};
// The highest kind of each spare list, as the parts tables know them.
constexpr int32_t kSpareMaxType[kSpareListCount] = {2, 12, 8, 2, 8, 1, 1, 2};
// The kind a part has before it is made one of its list (Part's default).
constexpr int32_t kPartUnsetKind = 12;
constexpr int32_t kPaintCount = 14;
constexpr int32_t kLastWeightClass = 8;
// What the Amiga game's tune byte can give, so an imported career saves and loads again.
constexpr int32_t kMinTuneLevel = -120;
constexpr int32_t kMaxTuneLevel = 135;
constexpr int kPoolRacers = 21;
constexpr int kKingChallenger = 21;

// An error of the "car" section, which the load reports on a line of its own.
class SaveCarsError : public SaveLoadError {
 public:
  using SaveLoadError::SaveLoadError;
};

// Reads the keys of one table strictly: a missing key gives its default, a key of another type or
// a number outside its range throws, with where the key stands in the message.
class TableReader {
 public:
  TableReader(const Table& table, std::string where) : table_(table), where_(std::move(where)) {}

  const Toml* Find(const char* key) const {
    const auto it = table_.find(key);
    return it == table_.end() ? nullptr : &it->second;
  }
  bool Has(const char* key) const { return Find(key) != nullptr; }

  int64_t Int64(const char* key, int64_t def) const {
    const Toml* v = Find(key);
    if (!v) return def;
    if (!v->is_integer()) Fail(key, "should be an integer");
    return v->as_integer();
  }
  int32_t Int(const char* key, int32_t def, int64_t lo = std::numeric_limits<int32_t>::min(),
              int64_t hi = std::numeric_limits<int32_t>::max()) const {
    const int64_t n = Int64(key, def);
    if (n < lo || n > hi) {
      Fail(key, "is " + std::to_string(n) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<int32_t>(n);
  }
  std::optional<int32_t> OptionalInt(const char* key, int64_t lo, int64_t hi) const {
    if (!Has(key)) return std::nullopt;
    return Int(key, 0, lo, hi);
  }
  bool Bool(const char* key, bool def) const {
    const Toml* v = Find(key);
    if (!v) return def;
    if (!v->is_boolean()) Fail(key, "should be true or false");
    return v->as_boolean();
  }
  std::string String(const char* key, const std::string& def = "") const {
    const Toml* v = Find(key);
    if (!v) return def;
    if (!v->is_string()) Fail(key, "should be a string");
    return v->as_string();
  }
  const Table* SubTable(const char* key) const {
    const Toml* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_table()) Fail(key, "should be a table");
    return &v->as_table();
  }
  const Array* SubArray(const char* key) const {
    const Toml* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_array()) Fail(key, "should be an array");
    return &v->as_array();
  }
  std::vector<std::string> Strings(const char* key) const {
    std::vector<std::string> out;
    if (const Array* a = SubArray(key)) {
      for (const Toml& v : *a) {
        if (!v.is_string()) Fail(key, "should hold only strings");
        out.push_back(v.as_string());
      }
    }
    return out;
  }
  std::vector<int64_t> Integers(const char* key) const {
    std::vector<int64_t> out;
    if (const Array* a = SubArray(key)) out = IntegersOf(*a, key);
    return out;
  }
  std::vector<int64_t> IntegersOf(const Array& a, const std::string& what) const {
    std::vector<int64_t> out;
    for (const Toml& v : a) {
      if (!v.is_integer()) Fail(what, "should hold only integers");
      out.push_back(v.as_integer());
    }
    return out;
  }
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw SaveLoadError(where_ + "\"" + key + "\" " + what);
  }
  const std::string& Where() const { return where_; }

 private:
  const Table& table_;
  std::string where_;
};

PartFields ReadPart(const Toml& value, const std::string& where, SpareList list) {
  if (!value.is_table()) throw SaveLoadError(where + "should be a table");
  const TableReader r(value.as_table(), where);
  PartFields p;
  p.type = r.Int("type", 0, 0, kPartUnsetKind);
  if (p.type > kSpareMaxType[list] && p.type != kPartUnsetKind) {
    r.Fail("type", "is " + std::to_string(p.type) + ", not a kind of this part");
  }
  p.wear = r.Int("wear", 0);
  p.cost = r.Int("cost", 0);
  p.vendor = r.Int("vendor", 0, 0, MAKE_ANY);
  p.name = r.String("name");
  return p;
}

std::optional<PartFields> ReadCarPart(const TableReader& car, const char* key, SpareList list) {
  const Toml* v = car.Find(key);
  if (!v) return std::nullopt;
  return ReadPart(*v, car.Where() + "\"" + key + "\" ", list);
}

// 0..16 stock decals, 17 none, 18 the custom sticker.
bool IsKnownDecal(int64_t decal) {
  return decal >= 0 && decal <= 18;
}

SavedCar ReadCar(const Toml& value, int number) {
  const std::string where = "car " + std::to_string(number) + ": ";
  if (!value.is_table()) throw SaveLoadError(where + "should be a table");
  const TableReader r(value.as_table(), where);
  SavedCar c;
  const int64_t modelLimit = static_cast<int64_t>(GetCarSetDefs().size()) * 1000 - 1;
  c.model_index = r.Int("model_index", 0, 0, modelLimit);
  c.color = r.Int("color", 0, 0, kPaintCount - 1);
  c.decal = r.Int("decal", 0);
  if (!IsKnownDecal(c.decal)) r.Fail("decal", "is " + std::to_string(c.decal) + ", not a decal of the game");
  // Saves before "custom_sticker" kept the sticker's full path.
  c.custom_sticker = r.String("custom_sticker", r.String("custom_decal_path"));
  c.tune_level = r.Int("tune_level", 8, kMinTuneLevel, kMaxTuneLevel);
  c.hm2_tune = r.Int("hm2_tune", 0, -128, 127);
  c.fuel_tenths = r.Int("fuel_tenths", 160, 0, std::numeric_limits<int32_t>::max());
  c.weight_class = r.Int("weight_class", 4, 0, kLastWeightClass);
  c.spec_engine_class = r.Int("spec_engine_class", -1, -1, 3);
  c.spec_manifold_class = r.Int("spec_manifold_class", -1, -1, 4);
  c.roof_chopped = r.Bool("roof_chopped", false);
  c.bumpers_stripped = r.Bool("bumpers_stripped", false);
  c.gearbox = ReadCarPart(r, "gearbox", kSpareTransmissions);
  c.manifold = ReadCarPart(r, "manifold", kSpareManifolds);
  c.carburetor = ReadCarPart(r, "carburetor", kSpareCarburetors);
  c.tires = ReadCarPart(r, "tires", kSpareTires);
  c.engine = ReadCarPart(r, "engine", kSpareEngines);
  if (r.Has("carburetor_mounts")) c.carburetor_mounts = r.Integers("carburetor_mounts");
  c.value = r.OptionalInt("value", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  c.engine_fitted = r.Bool("engine_fitted", true);
  c.gearbox_fitted = r.Bool("gearbox_fitted", true);
  c.manifold_fitted = r.Bool("manifold_fitted", true);
  c.exhaust = r.OptionalInt("exhaust", 0, kSpareMaxType[kSpareExhausts]);
  c.muffler = r.OptionalInt("muffler", 0, kSpareMaxType[kSpareMufflers]);
  c.differential = r.OptionalInt("differential", 0, kSpareMaxType[kSpareDifferentials]);
  c.muffler_removed = r.Bool("muffler_removed", false);
  return c;
}

Toml PartToToml(const Part& part, int type) {
  Table t;
  t["type"] = type;
  t["wear"] = part.wear;
  t["cost"] = part.cost;
  t["vendor"] = part.vendor;
  if (!part.name.empty()) t["name"] = part.name;
  return Toml(std::move(t));
}

Toml EnginePartToToml(const EnginePart& engine) {
  Table t;
  t["type"] = engine.type;
  t["wear"] = engine.wear;
  t["cost"] = engine.cost;
  t["vendor"] = engine.vendor;
  if (!engine.name.empty()) t["name"] = engine.name;
  return Toml(std::move(t));
}

Toml CarToToml(const Car& car) {
  Table t;
  t["model_index"] = car.GetModelRef().modelId;
  t["color"] = car.GetColor();
  t["decal"] = car.GetDecal();
  if (!car.GetCustomDecalPath().empty()) t["custom_sticker"] = CustomStickerNameOf(car.GetCustomDecalPath());
  t["tune_level"] = car.GetTuneLevel();
  t["hm2_tune"] = car.GetTuneOffset();
  t["fuel_tenths"] = car.GetFuelTenths();
  t["weight_class"] = car.GetWeightClass();
  t["spec_engine_class"] = car.GetSpecEngineClass();
  t["spec_manifold_class"] = car.GetSpecManifoldClass();
  t["roof_chopped"] = car.IsRoofChopped();
  t["bumpers_stripped"] = car.IsFrontBumperStripped() && car.IsRearBumperStripped();
  t["gearbox"] = PartToToml(car.GetGearbox(), car.GetGearbox().kind);
  t["manifold"] = PartToToml(car.GetManifold(), car.GetManifold().kind);
  t["carburetor"] = PartToToml(car.GetCarburetor(), car.GetCarburetor().kind);
  t["tires"] = PartToToml(car.GetTires(), car.GetTires().kind);
  t["engine"] = EnginePartToToml(car.GetEngine());
  Array mounts;
  for (int slot = 0; slot < 3; ++slot) {
    if (car.HasCarburetor(slot)) mounts.emplace_back(slot);
  }
  t["carburetor_mounts"] = std::move(mounts);
  t["value"] = car.GetValue();
  t["engine_fitted"] = car.IsEngineFitted();
  t["gearbox_fitted"] = car.IsGearboxFitted();
  t["manifold_fitted"] = car.IsManifoldFitted();
  t["exhaust"] = car.GetExhaust();
  t["muffler"] = car.GetMuffler();
  t["muffler_removed"] = car.IsMufflerRemoved();
  t["differential"] = car.GetDifferential();
  return Toml(std::move(t));
}

template <typename T, typename F>
Toml ListToToml(const std::vector<T>& list, F convert) {
  Array a;
  for (const T& item : list) a.push_back(convert(item));
  return Toml(std::move(a));
}

Toml ParseSaveToml(const std::string& text) {
  if (const std::string problem = TomlTextProblem(text); !problem.empty()) {
    throw SaveLoadError("not valid TOML: " + problem);
  }
  std::istringstream stream(text);
  try {
    return toml::parse<toml::discard_comments, std::map, std::vector>(stream, "save.toml");
  } catch (const std::exception& e) {
    throw SaveLoadError(std::string("not valid TOML: ") + e.what());
  }
}

void CheckSaveVersion(const Table& doc) {
  const auto it = doc.find("version");
  const int64_t v = it != doc.end() && it->second.is_integer() ? it->second.as_integer() : 0;
  if (v != kSaveVersion) throw SaveLoadError("unsupported save version " + std::to_string(v));
}

void CheckSaveGame(const Table& doc, int game) {
  const std::string tag = TableReader(doc, "").String("game");
  if (!SaveMatchesGame(tag, game)) {
    throw SaveLoadError("this is a " + (tag.empty() ? std::string("hm1") : tag) + " save and " +
                        GameTag(game) + " is running; start that game to load it");
  }
}

std::string ReadSaveFile(const fs::path& file) {
  std::error_code ec;
  const bool regular = fs::is_regular_file(file, ec);
  const uintmax_t size = regular ? fs::file_size(file, ec) : 0;
  std::ifstream in(file, std::ios::binary);
  if (!regular || ec || !in) throw SaveLoadError("cannot open " + file.string());
  if (size > kSaveMaxBytes) throw SaveLoadError(file.string() + " is too large to be a save");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RacerEntry ReadRacer(const std::vector<int64_t>& n, int index) {
  const std::string where = "racer " + std::to_string(index) + ": ";
  if (n[0] < 0 || n[0] >= kPoolRacers)
    throw SaveLoadError(where + "driver " + std::to_string(n[0]) + " out of range");
  if (n[1] < 0 || n[1] > std::numeric_limits<int32_t>::max()) {
    throw SaveLoadError(where + "car record " + std::to_string(n[1]) + " out of range");
  }
  RacerEntry e;
  e.driver = static_cast<int32_t>(n[0]);
  e.carSpec = static_cast<int32_t>(n[1]);
  e.state = static_cast<uint8_t>(n[2] & 0xFF);
  e.paint = static_cast<uint8_t>(n[3] & 0xFF);
  e.looks = static_cast<uint8_t>(n[4] & 0xFF);
  e.downgraded = n[5] != 0 ? 1 : 0;
  e.races = static_cast<uint8_t>(n[6] & 0xFF);
  e.wins = static_cast<uint8_t>(n[7] & 0xFF);
  if (e.state != RACER_AVAILABLE && e.state != RACER_PICKED && e.state != RACER_RETIRED) {
    throw SaveLoadError(where + "state " + std::to_string(e.state) + " is not one a racer can have");
  }
  if (e.paint >= kPaintCount)
    throw SaveLoadError(where + "paint " + std::to_string(e.paint) + " out of range");
  return e;
}

// The racers name car records of the merged tables: checked once the save's car sets are in place.
void CheckRacersAgainstTables(const SaveRecord& record, Career& career) {
  if (!record.racers) return;
  const size_t specs = career.GetMergedTables().specs.size();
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
  if (!record.car_sets) {
    CheckRacersAgainstTables(record, career);
    return;
  }
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  const int game = assets.GetGame();
  std::vector<bool> enabled;
  for (size_t i = 0; i < defs.size(); ++i) enabled.push_back(assets.IsCarSetEnabled(static_cast<int>(i)));
  const Career before = career;
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].IsBuiltInFor(game)) continue;
    const std::vector<std::string>& keys = *record.car_sets;
    const bool wanted = std::find(keys.begin(), keys.end(), defs[i].key) != keys.end();
    if (wanted && !assets.IsCarSetAvailable(static_cast<int>(i))) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "Save wants car set '%s' but its data is not installed; its cars will not load",
                  defs[i].key.c_str());
    }
    assets.SetCarSetEnabled(static_cast<int>(i), wanted);
  }
  state.BuildRacerPool();
  try {
    CheckRacersAgainstTables(record, career);
  } catch (const SaveLoadError&) {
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
    if (registry.GetModels().count(key) == 0) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "LoadGameToml: car %d is of model %d, which no active car set holds; it is left out",
                  static_cast<int>(i) + 1, saved.model_index);
      continue;
    }
    if (static_cast<int>(i) == record.current_car) current = static_cast<int>(cars.size());
    cars.push_back(CarFromRecord(saved, registry));
  }

  career.SetPlayerName(record.name);
  career.SetSaveName(record.save_name);
  career.SetBankroll(record.bankroll);
  career.SetElapsedTicks(static_cast<int>(record.elapsed_ticks));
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
          career.GetSpareList(static_cast<PartCategory>(PART_EXHAUST + list - kSpareExhausts))
              .push_back(PartForList(fields, static_cast<SpareList>(list)));
          break;
      }
    }
  }

  if (record.has_racer_pool) {
    career.SetLastChallenger(record.last_challenger);
    if (record.racers) {
      RacerPool& pool = career.GetRacerPool();
      for (size_t i = 0; i < record.racers->size() && i < pool.size(); ++i) {
        if (record.racer_given[i]) pool.GetEntries()[i] = (*record.racers)[i];
      }
    }
  }
  career.PrepareAllOpponentCars();
  career.RestoreKnownOpponents(record.known_opponents);
  state.GenerateClassifiedCars();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadGameToml: loaded '%s', bankroll=%d, %d owned car(s)",
              career.GetPlayerName().c_str(), career.GetBankroll(),
              static_cast<int>(career.GetOwnedCars().size()));
}

}  // namespace

Part PartForList(const PartFields& f, SpareList list) {
  Part part;
  switch (list) {
    case kSpareTires:
      part = Part(f.wear, f.cost, f.vendor, TireCodeForKind(f.type), f.type);
      break;
    case kSpareTransmissions:
      part = MakeTransmissionPart(f.type);
      break;
    case kSpareManifolds:
      part = MakeManifoldPart(f.type, f.vendor);
      break;
    case kSpareCarburetors:
      part = MakeCarburetorPart(f.type);
      break;
    default:
      part.vendor = f.vendor;
      part.kind = f.type;
      break;
  }
  part.wear = f.wear;
  part.cost = f.cost;
  if (!f.name.empty()) part.name = f.name;
  return part;
}

EnginePart EnginePartFor(const PartFields& f) {
  EnginePart engine(f.type, f.wear, f.cost, f.vendor, BayEngineSprite(f.type));
  // The make follows from the engine: Chrysler 0..2, GM 3..5, Ford 6..8.
  engine.vendor = f.type >= 0 && f.type <= 2   ? MAKE_CHRYSLER
                  : f.type >= 3 && f.type <= 5 ? MAKE_GM
                  : f.type >= 6 && f.type <= 8 ? MAKE_FORD
                                               : MAKE_ANY;
  if (!f.name.empty()) engine.name = f.name;
  return engine;
}

std::shared_ptr<Car> CarFromRecord(const SavedCar& s, const CarModelRegistry& registry) {
  const CarModel model = registry.FindModel(s.model_index);
  std::shared_ptr<Car> car = MakeStockCar(model);
  car->SetWeightClass(s.weight_class);
  car->SetColor(s.color);
  car->SetDecal(s.decal);
  const std::string sticker = CustomStickerNameOf(s.custom_sticker);
  if (sticker.empty() && !s.custom_sticker.empty()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "LoadGameToml: custom sticker %s is not a PNG file name",
                s.custom_sticker.c_str());
  }
  car->SetCustomDecalPath(sticker);
  car->SetRoofChopped(s.roof_chopped);
  car->SetBumpersStripped(s.bumpers_stripped);
  car->SetFuelTenths(s.fuel_tenths);
  car->SetTuneLevel(s.tune_level);
  car->SetTuneOffset(s.hm2_tune);
  if (s.gearbox) car->SetGearbox(PartForList(*s.gearbox, kSpareTransmissions));
  if (s.manifold) car->SetManifold(PartForList(*s.manifold, kSpareManifolds));
  if (s.carburetor) car->SetAllCarburetors(PartForList(*s.carburetor, kSpareCarburetors));
  if (s.tires) car->SetTires(PartForList(*s.tires, kSpareTires));
  if (s.engine) car->SetEngine(EnginePartFor(*s.engine));
  if (s.spec_engine_class >= 0 || s.spec_manifold_class >= 0) {
    car->SetSpecClasses(s.spec_engine_class, s.spec_manifold_class);
  }
  if (s.carburetor_mounts) {
    for (int slot = 0; slot < 3; ++slot) {
      const std::vector<int64_t>& mounts = *s.carburetor_mounts;
      if (std::find(mounts.begin(), mounts.end(), slot) == mounts.end()) car->RemoveCarburetor(slot);
    }
  }
  if (!s.engine_fitted) car->RemoveEngine();
  if (!s.manifold_fitted) car->RemoveManifold();
  if (!s.gearbox_fitted) car->RemoveTransmission();
  car->SetExhaustSystem(s.exhaust.value_or(car->GetExhaust()), s.muffler.value_or(car->GetMuffler()),
                        s.differential.value_or(car->GetDifferential()));
  car->SetMufflerRemoved(s.muffler_removed);
  car->SetValue(s.value.value_or(model.price));
  return car;
}

std::string SaveTomlText(Career& career, int game, const std::vector<std::string>& carSets) {
  Table doc;
  doc["version"] = kSaveVersion;
  doc["game"] = GameTag(game);
  doc["name"] = career.GetPlayerName();
  doc["save_name"] = career.GetSaveName();
  doc["bankroll"] = career.GetBankroll();
  doc["elapsed_ticks"] = static_cast<int64_t>(career.GetElapsedTicks());
  doc["track_variant"] = career.GetTrackVariant();
  doc["car_sets"] = ListToToml(carSets, [](const std::string& key) { return Toml(key); });

  const Reputation& rep = career.GetReputation();
  Table reputation;
  reputation["drag_rep"] = rep.drag_rep;
  reputation["road_rep"] = rep.road_rep;
  reputation["races_completed"] = rep.races_completed;
  reputation["drag_wins"] = rep.drag_wins;
  reputation["road_wins"] = rep.road_wins;
  reputation["aqueduct_rep"] = rep.aqueduct_rep;
  reputation["grudge_won"] = rep.grudge_won;
  reputation["king_stage"] = rep.king_stage;
  reputation["king_qualified"] = career.IsKingQualified();
  doc["reputation"] = std::move(reputation);

  Array cars;
  int current = -1;
  for (const std::shared_ptr<Car>& car : career.GetOwnedCars()) {
    if (!car) continue;
    if (car.get() == career.GetCurrentCar()) current = static_cast<int>(cars.size());
    cars.push_back(CarToToml(*car));
  }
  doc["current_car"] = current;
  doc["car"] = std::move(cars);

  const auto part = [](const Part& p) { return PartToToml(p, p.kind); };
  Table spares;
  spares["tires"] = ListToToml(career.GetSpareTires(), part);
  spares["transmissions"] = ListToToml(career.GetSpareTransmissions(), part);
  spares["manifolds"] = ListToToml(career.GetSpareManifolds(), part);
  spares["carburetors"] = ListToToml(career.GetSpareCarburetors(), part);
  spares["engines"] = ListToToml(career.GetSpareEngines(), EnginePartToToml);
  spares["exhausts"] = ListToToml(career.GetSpareList(PART_EXHAUST), part);
  spares["mufflers"] = ListToToml(career.GetSpareList(PART_MUFFLER), part);
  spares["differentials"] = ListToToml(career.GetSpareList(PART_DIFFERENTIAL), part);
  doc["spares"] = std::move(spares);

  Table pool;
  pool["racers"] = ListToToml(career.GetRacerPool().GetEntries(), [](const RacerEntry& e) {
    return Toml(Array{Toml(e.driver), Toml(e.carSpec), Toml(e.state), Toml(e.paint), Toml(e.looks),
                      Toml(e.downgraded), Toml(e.races), Toml(e.wins)});
  });
  pool["last_challenger"] = career.GetLastChallenger();
  doc["racer_pool"] = std::move(pool);
  doc["known_opponents"] =
      ListToToml(career.GetKnownOpponents(), [](const std::string& n) { return Toml(n); });
  return toml::format(Toml(std::move(doc)), 80);
}

SaveRecord ParseSaveRecord(const std::string& text, int game) {
  const Toml parsed = ParseSaveToml(text);
  const Table& doc = parsed.as_table();
  CheckSaveVersion(doc);
  CheckSaveGame(doc, game);
  const TableReader r(doc, "");
  SaveRecord rec;
  rec.name = r.String("name");
  rec.save_name = r.String("save_name");
  rec.bankroll = r.Int("bankroll", 0);
  rec.elapsed_ticks = static_cast<uint32_t>(r.Int64("elapsed_ticks", 0));
  rec.track_variant = r.Int("track_variant", 0);
  if (r.Has("car_sets")) rec.car_sets = r.Strings("car_sets");

  if (const Table* rep = r.SubTable("reputation")) {
    const TableReader t(*rep, "reputation: ");
    rec.reputation.drag_rep = t.Int("drag_rep", 0);
    rec.reputation.road_rep = t.Int("road_rep", 0);
    rec.reputation.races_completed = t.Int("races_completed", 0);
    rec.reputation.drag_wins = t.Int("drag_wins", 0);
    rec.reputation.road_wins = t.Int("road_wins", 0);
    rec.reputation.aqueduct_rep = t.Int("aqueduct_rep", 0);
    rec.reputation.grudge_won = t.Int("grudge_won", 0);
    rec.reputation.king_stage = t.Int("king_stage", 0, 0, 2);
    rec.king_qualified = t.Bool("king_qualified", false);
  }

  try {
    if (const Array* cars = r.SubArray("car")) {
      for (size_t i = 0; i < cars->size(); ++i)
        rec.cars.push_back(ReadCar((*cars)[i], static_cast<int>(i) + 1));
    }
    rec.current_car = r.Int("current_car", -1);
  } catch (const SaveLoadError& e) {
    throw SaveCarsError(e.what());
  }

  if (const Table* spares = r.SubTable("spares")) {
    const TableReader t(*spares, "spares: ");
    for (int list = 0; list < kSpareListCount; ++list) {
      const char* key = kSpareKeys[list];
      const Array* parts = t.SubArray(key);
      if (!parts) continue;
      for (size_t i = 0; i < parts->size(); ++i) {
        const std::string where = std::string("spares: ") + key + " " + std::to_string(i + 1) + ": ";
        rec.spares[static_cast<size_t>(list)].push_back(
            ReadPart((*parts)[i], where, static_cast<SpareList>(list)));
      }
    }
  }

  if (const Table* pool = r.SubTable("racer_pool")) {
    const TableReader t(*pool, "racer_pool: ");
    rec.has_racer_pool = true;
    rec.last_challenger = t.Int("last_challenger", -1, -1, kKingChallenger);
    if (const Array* racers = t.SubArray("racers")) {
      rec.racers.emplace();
      for (size_t i = 0; i < racers->size(); ++i) {
        const std::string what = "racers " + std::to_string(i);
        if (!(*racers)[i].is_array()) t.Fail(what, "should be an array of integers");
        const std::vector<int64_t> numbers = t.IntegersOf((*racers)[i].as_array(), what);
        const bool given = numbers.size() >= 8;
        rec.racers->push_back(given ? ReadRacer(numbers, static_cast<int>(i)) : RacerEntry());
        rec.racer_given.push_back(given);
      }
    }
  }
  rec.known_opponents = r.Strings("known_opponents");
  return rec;
}

bool SaveGameToml(State& state, const fs::path& file) {
  AssetManager& assets = state.GetAssetManager();
  std::vector<std::string> carSets;
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (assets.IsCarSetActive(static_cast<int>(i))) carSets.push_back(defs[i].key);
  }
  const std::string text = SaveTomlText(state.GetCareer(), assets.GetGame(), carSets);
  std::error_code ec;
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
  career.SetSaveName(name);
  const std::string text = SaveTomlText(career, assets.GetGame(), carSets);
  std::error_code ec;
  fs::create_directories(folder, ec);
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
  career.SetSaveName(oldSaveName);
  if (error) *error = "There is no free file name left for this save";
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveGameToml: %s-%d.toml is taken too; nothing written",
              base.c_str(), kLastSaveNumber);
  return std::nullopt;
}

bool LoadGameToml(State& state, const fs::path& file) {
  try {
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

SaveHeader ReadSaveTomlHeader(const fs::path& file) {
  const Toml parsed = ParseSaveToml(ReadSaveFile(file));
  const Table& doc = parsed.as_table();
  CheckSaveVersion(doc);
  const TableReader r(doc, "");
  SaveHeader h;
  h.name = r.String("name");
  h.save_name = r.String("save_name", h.name);
  h.game = r.String("game");
  h.bankroll = r.Int("bankroll", 0);
  h.elapsed_ticks = static_cast<uint32_t>(r.Int64("elapsed_ticks", 0));
  return h;
}

std::vector<fs::path> ListTomlSaves(const fs::path& folder) {
  std::vector<fs::path> saves;
  std::error_code ec;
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
    const bool regular = fs::is_regular_file(status);
    if (regular && it->path().extension() == ".toml") saves.push_back(it->path());
  }
  std::sort(saves.begin(), saves.end());
  return saves;
}
