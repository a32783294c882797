/*
 * Builds and hands out the career's opponents. SetDriverTables must come before Build, because
 * MakeStockProfile reads the copied driver tables through nextStockDriver_. Build scans the
 * picture folders through the lister, makes one opponent per stock driver and one per custom face,
 * each with a car from MakeOpponentCar, and shuffles them. NextOpponent then walks that order in a
 * cycle, with a pending opponent taking priority. GetKing builds the King once per cast from
 * driver entry 21 and the game's King model, and may take his body picture from the DOS data.
 */
#include "career/opponent_roster.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "career/car_builders.h"
#include "career/car_set_def.h"
#include "career/career_log.h"
#include "data/formats/game_data_reader.h"

namespace {

// Taken from the back when the driver tables run out.
const std::vector<std::string>& FallbackNames() {
  // 19 names. Build copies them into fallbackNames_, and MakeStockProfile pops them from the back.
  static const std::vector<std::string> names = {
      "Mike",  "Ralph", "Kirk",    "Biff",   "Butch", "Wally", "Chip",  "Eddie", "Ernie", "Dick",
      "Steve", "John",  "Charlie", "George", "Clyde", "Buck",  "Spike", "Bill",  "Vinnie"};
  return names;
}
// The sixteenth fallback driver always wears the last face of the range; the others never do.
constexpr size_t kSixteenthName = 15;

constexpr int kFirstFace = 342;
constexpr int kLastFace = 363;
// Entry 21 of a game's driver table is the King.
constexpr int kKingEntry = 21;
constexpr int kDecalNone = 17;
constexpr int kDecalCustom = 18;
constexpr int kStockDecals = 17;  // 0..16
constexpr int kKingPaint = 13;

// The 25 body pictures of the first game's cars.
constexpr int kBuiltinModelIds[] = {179, 183, 187, 191, 194, 197, 200, 204, 206, 210, 214, 216, 220,
                                    224, 228, 232, 236, 240, 244, 248, 252, 256, 260, 264, 268};

// Both bounds are inclusive.
int Uniform(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

// The record's face sprite number is one above the sprite the profile stores.
int FaceOf(const HmDriverData& record) {
  return record.GetFaceSprite() - 1;
}

}  // namespace

// For example, "drivers/BOB.png" gives "Bob".
std::string DisplayNameFromFile(const std::string& path, const std::string& fallback) {
  std::string name = std::filesystem::path(path).stem().string();
  if (name.empty()) return fallback;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

OpponentRoster::OpponentRoster() : fallbackNames_(FallbackNames()), king_(std::make_shared<Opponent>()) {}

void OpponentRoster::SetDriverTables(const std::vector<HmDriverData>& records,
                                     const std::vector<std::string>& names,
                                     const std::vector<int32_t>& carSets) {
  driverRecords_ = records;
  driverNames_ = names;
  driverCarSets_ = carSets;
  // MakeStockProfile and GetKing index the car sets by record index, so the vector is sized to
  // match the records.
  driverCarSets_.resize(driverRecords_.size(), 0);
  nextStockDriver_ = 0;
}

void OpponentRoster::LoadCustomDrivers() {
  customFaces_.clear();
  // Without a lister, the default folder has found false, so the scan logs and stops.
  const PictureFolder folder = lister_ ? lister_("drivers") : PictureFolder{"drivers", false, {}};
  CareerLogInfo("LoadCustomDrivers: looking in %s", folder.path.c_str());
  if (!folder.found) {
    CareerLogInfo("LoadCustomDrivers: directory not found");
    return;
  }
  customFaces_ = folder.files;
  CareerLogInfo("Loaded %zu custom driver faces from drivers/", customFaces_.size());
}

void OpponentRoster::LoadCustomStickers() {
  customStickers_.clear();
  if (!lister_) return;
  const PictureFolder folder = lister_("stickers");
  if (!folder.found) return;
  // A car keeps only the sticker's file name; its drawn view finds the file in the stickers folder.
  for (const std::string& file : folder.files)
    customStickers_.push_back(std::filesystem::path(file).filename().string());
  CareerLogInfo("Loaded %zu custom sticker paths for roster", customStickers_.size());
}

// The folder scans run first, because the custom faces decide how many extra opponents there are
// and which faces stock drivers may wear.
void OpponentRoster::Build(const RosterCarTables& tables, std::mt19937& rng) {
  LoadCustomDrivers();
  LoadCustomStickers();

  std::vector<int> modelIds;
  for (int32_t id : tables.modelIds) {
    if (id >= 0) modelIds.push_back(id);
  }
  // Model ids below 0 mark car records without a model, so they are never drawn.
  if (modelIds.empty()) modelIds.assign(std::begin(kBuiltinModelIds), std::end(kBuiltinModelIds));
  const auto pickModel = [&] {
    return modelIds[static_cast<size_t>(Uniform(rng, 0, static_cast<int>(modelIds.size()) - 1))];
  };

  opponents_.clear();
  knownOpponents_.clear();
  pending_ = nullptr;
  current_ = nullptr;
  kingBuilt_ = false;
  // Every cast has all its fallback names: a new career without driver tables must not find them
  // used up by the one before.
  fallbackNames_ = FallbackNames();

  // With 30 records and 30 names, stock is 29: MakeStockProfile skips entry 21 and uses entries
  // 0..20 and 22..29. Tables of 22 or fewer entries count whole (21 or fewer are never skipped).
  // With no tables, stock is 19, one per fallback name.
  size_t stock = std::min(driverRecords_.size(), driverNames_.size());
  if (stock >= static_cast<size_t>(kKingEntry + 1)) --stock;
  if (stock < 1) stock = fallbackNames_.size();
  for (size_t i = 0; i < stock; ++i) {
    const int id = pickModel();
    auto opponent = std::make_shared<Opponent>();
    opponent->profile = MakeStockProfile(id, rng);
    opponent->car = MakeOpponentCar(tables.registry.FindModel(id), tables, rng);
    opponents_.push_back(std::move(opponent));
  }
  for (const std::string& face : customFaces_) {
    const int id = pickModel();
    auto opponent = std::make_shared<Opponent>();
    opponent->car = MakeOpponentCar(tables.registry.FindModel(id), tables, rng);
    // An empty stem leaves the name empty.
    opponent->profile.name = DisplayNameFromFile(face, "");
    opponent->profile.carModelId = id;
    opponent->profile.faceSprite = kFirstFace;
    opponent->profile.customFacePath = face;
    opponents_.push_back(std::move(opponent));
  }
  // The stock and custom opponents are mixed together, so the turn order does not follow the
  // tables.
  std::shuffle(opponents_.begin(), opponents_.end(), rng);
  nextOpponent_ = 0;

  CareerLogInfo("--- Opponent roster (%zu) ---", opponents_.size());
  for (size_t i = 0; i < opponents_.size(); ++i) {
    const DriverProfile& p = opponents_[i]->profile;
    if (!p.customFacePath.empty()) {
      CareerLogInfo("  %zu. %s (custom: %s)", i + 1, p.name.c_str(), p.customFacePath.c_str());
    } else {
      CareerLogInfo("  %zu. %s (stock sprite %d)", i + 1, p.name.c_str(), p.faceSprite);
    }
  }
}

DriverProfile OpponentRoster::MakeStockProfile(int modelId, std::mt19937& rng) {
  DriverProfile p;
  // Skipping entry 21 here keeps the King's record out of the stock cast; GetKing uses it.
  if (nextStockDriver_ == kKingEntry) nextStockDriver_ = kKingEntry + 1;
  const auto i = static_cast<size_t>(nextStockDriver_);
  if (i < driverRecords_.size() && i < driverNames_.size()) {
    p.name = driverNames_[i];
    p.faceSprite = FaceOf(driverRecords_[i]);
    p.stockIndex = nextStockDriver_;
    p.carSet = driverCarSets_[i];
    ++nextStockDriver_;
  } else if (fallbackNames_.empty()) {
    p.name = "Driver";
    p.faceSprite = kFirstFace;
  } else {
    p.name = fallbackNames_.back();
    fallbackNames_.pop_back();
    // Matches by name against the list's index 15, which Build's copy keeps at the same place
    // because names are only popped from the back.
    if (p.name == FallbackNames()[kSixteenthName]) {
      p.faceSprite = kLastFace;
    } else {
      // Redraws until the face is not 363, so the other fallback drivers get faces 342..362
      // evenly.
      do {
        p.faceSprite = Uniform(rng, kFirstFace, kLastFace);
      } while (p.faceSprite == kLastFace);
    }
  }
  p.carModelId = modelId;
  if (!customFaces_.empty()) {
    // A stock driver may wear one of the player's faces.
    const int x = Uniform(rng, 0, static_cast<int>(customFaces_.size()) + kKingEntry);
    if (x > kKingEntry) {
      p.customFacePath = customFaces_[static_cast<size_t>(x - kKingEntry - 1)];
      p.name = DisplayNameFromFile(p.customFacePath, p.name);
    }
  }
  return p;
}

std::shared_ptr<Car> OpponentRoster::MakeOpponentCar(const CarModel& model, const RosterCarTables& tables,
                                                     std::mt19937& rng) {
  std::shared_ptr<Car> car = MakeRandomCar(model, rng);
  car->SetColor(Uniform(rng, 0, 12));
  car->SetRoofChopped(Uniform(rng, 0, 1) == 1);
  // The coin is drawn even when the model cannot chop its roof, so the number of draws per car
  // stays the same.
  if (!model.CanChopRoof()) car->SetRoofChopped(false);
  car->SetBumpersStripped(model.HasBumpers() && Uniform(rng, 0, 1) == 1);
  const CarSetDef* set = FindCarSetDef(model.carSet);
  // The hook runs after the paint is set, so it is given the car's final paint.
  if (paintedBodyHook_ && !model.usesSetArt && set && set->dosArt == 0)
    paintedBodyHook_(model, car->GetColor());

  // One car in four gets no decal. The rest choose evenly among the 17 stock decals and the custom
  // stickers; a draw of 17 or more picks sticker x - 17 and marks the decal as custom.
  if (Uniform(rng, 0, 3) == 0) {
    car->SetDecal(kDecalNone);
  } else if (!customStickers_.empty()) {
    const int x = Uniform(rng, 0, static_cast<int>(customStickers_.size()) + kStockDecals - 1);
    if (x >= kStockDecals) {
      car->SetDecal(kDecalCustom);
      car->SetCustomDecalPath(customStickers_[static_cast<size_t>(x - kStockDecals)]);
    } else {
      car->SetDecal(x);
    }
  } else {
    car->SetDecal(Uniform(rng, 0, kStockDecals - 1));
  }
  // One car in four is tuned to 8, and the rest draw 0..12, so 8 comes up with chance 1/4 + 3/4 ×
  // 1/13.
  car->SetTuneLevel(Uniform(rng, 0, 3) == 0 ? 8 : Uniform(rng, 0, 12));

  // The model's own car record: the first merged car record that names the model.
  const size_t n = std::min(tables.modelIds.size(), tables.specs.size());
  for (size_t p = 0; p < n; ++p) {
    if (tables.modelIds[p] == model.modelId) {
      ApplyCarSpec(car.get(), tables.specs[p], model.make);
      break;
    }
  }
  return car;
}

std::shared_ptr<Opponent> OpponentRoster::NextOpponent() {
  if (pending_) {
    // A pending opponent is handed out once and is not counted in the turn order, so nextOpponent_
    // stays where it was.
    current_ = std::move(pending_);
    pending_ = nullptr;
    return current_;
  }
  if (opponents_.empty()) {
    current_ = nullptr;
    return nullptr;
  }
  // Keeps the index inside the vector before it is read, so a stale index cannot be used.
  if (nextOpponent_ >= opponents_.size()) nextOpponent_ = 0;
  current_ = opponents_[nextOpponent_];
  nextOpponent_ = (nextOpponent_ + 1) % opponents_.size();
  return current_;
}

std::shared_ptr<Opponent> OpponentRoster::GetOpponent(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= opponents_.size()) return nullptr;
  return opponents_[static_cast<size_t>(index)];
}

const HmDriverData* OpponentRoster::GetDriverData(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= driverRecords_.size()) return nullptr;
  return &driverRecords_[static_cast<size_t>(index)];
}

std::shared_ptr<Opponent> OpponentRoster::FindOpponent(const std::string& name) const {
  for (const std::shared_ptr<Opponent>& o : opponents_) {
    if (o->profile.name == name) return o;
  }
  return nullptr;
}

void OpponentRoster::AddKnownOpponent(const std::string& name) {
  if (std::find(knownOpponents_.begin(), knownOpponents_.end(), name) == knownOpponents_.end()) {
    knownOpponents_.push_back(name);
  }
}

std::shared_ptr<Opponent> OpponentRoster::GetKing(const CarModelRegistry& registry,
                                                  const HmCarSpecEntry& kingSpec, int game,
                                                  const KingDosData& dos) {
  // Build clears kingBuilt_, so the first call after a new cast builds the King again into the
  // same object, which every holder of king_ then sees.
  if (kingBuilt_ && king_->car) return king_;

  DriverProfile profile;
  constexpr size_t kTables = kKingEntry + 1;
  // Both tables need entry 21; otherwise the King gets the default name and first face.
  if (driverRecords_.size() >= kTables && driverNames_.size() >= kTables) {
    profile.stockIndex = kKingEntry;
    profile.name = driverNames_[kKingEntry];
    profile.faceSprite = FaceOf(driverRecords_[kKingEntry]);
    profile.carSet = driverCarSets_[kKingEntry];
  } else {
    profile.name = "The King";
    profile.faceSprite = kFirstFace;
  }

  const bool second = game == 1;
  // Game 1 is the second game: its King model is in the set found by FindBuiltinCarSet(1),
  // numbered set * 1000 + body like every other model.
  const int modelId = second ? FindBuiltinCarSet(1) * 1000 + 205 : 197;
  profile.carModelId = modelId;
  CarModel model = registry.FindModel(modelId);
  model.bodySprite = second ? 263 : 272;
  if (model.usesSetArt && dos.dataFile && dos.lib2) {
    const GameDataReader reader;
    const size_t lib2Count =
        std::min(static_cast<size_t>(std::max(dos.lib2->count, 0)), dos.lib2->entries.size());
    const std::vector<CarSpriteRefs> refs =
        second ? reader.ReadHm2DosCarSpriteRefs(*dos.dataFile) : reader.ReadDosCarSpriteRefs(*dos.dataFile);
    // The last sprite row of the DOS data gives the King's body; d is -1 when there are no rows,
    // and then the default body picture stays.
    const int d = refs.empty() ? -1 : refs.back().bodySprite;
    const bool inside = d >= 0 && static_cast<size_t>(d) < lib2Count;
    if (second) {
      const std::vector<CarMetadata_t> metadata = reader.ReadHm2DosCarMetadata(*dos.dataFile);
      if (inside && !metadata.empty()) {
        const DOSBitmapEntry_t& e = dos.lib2->entries[static_cast<size_t>(d)];
        model.bodySprite = d;
        model.bodyWidth = e.width;
        model.bodyHeight = e.height;
        model.layout = metadata.back().layout;
        // The bitmap height less 26, clamped to 0..255, goes into layout byte 12. Here, unlike the
        // other game, the whole layout comes from the last metadata record.
        model.layout[12] = static_cast<uint8_t>(std::clamp(e.height - 26, 0, 255));
      }
    } else {
      if (inside) {
        const DOSBitmapEntry_t& e = dos.lib2->entries[static_cast<size_t>(d)];
        model.bodySprite = d;
        model.bodyWidth = e.width;
        model.bodyHeight = e.height;
        model.layout[12] = static_cast<uint8_t>(std::clamp(e.height - 28, 0, 255));
      }
      // The King's placement row of the DOS data.
      if (dos.dataFile->size() > 1219) std::copy_n(dos.dataFile->begin() + 1216, 4, model.layout.begin());
    }
  }
  model.hoodSprite = -1;
  if (second) model.pictureFamily = 0;

  std::shared_ptr<Car> car = MakeStockCar(model);
  car->SetRoofChopped(false);
  car->SetBumpersStripped(false);
  car->SetDecal(kDecalNone);
  // Paint 13 is outside the 0..12 range that MakeOpponentCar draws from, so no other opponent gets
  // it.
  car->SetColor(kKingPaint);
  ApplyCarSpec(car.get(), kingSpec, model.make);

  king_->profile = profile;
  king_->car = car;
  kingBuilt_ = true;
  return king_;
}
