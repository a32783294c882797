#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/car_model.h"
#include "career/car_model_registry.h"
#include "career/driver_profile.h"
#include "data/formats/car_data_records.h"
#include "data/formats/dos_lib.h"

// An opponent of the career: a driver's identity and that driver's car (empty until given one).
struct Opponent {
  DriverProfile profile;
  std::shared_ptr<Car> car;
};

// One of the player's picture folders in the game data directory: where it is, whether it is there,
// and its picture files (paths, sorted).
struct PictureFolder {
  std::string path;
  bool found = false;
  std::vector<std::string> files;
};
// Lists the picture folder of that name ("drivers", "stickers"). The roster reads no files itself.
using PictureFolderLister = std::function<PictureFolder(const std::string& name)>;
// Told the model and paint of every opponent car whose body is a picture of the game's lib.p, so the
// painted picture can be made before it is first drawn.
using PaintedBodyHook = std::function<void(const CarModel& model, int paint)>;

// What the roster reads of the career: the car models and, for each merged car record in order, its
// model id (-1 for a car record without a model) and its record.
struct RosterCarTables {
  const CarModelRegistry& registry;
  const std::vector<int32_t>& modelIds;
  const std::vector<HmCarSpecEntry>& specs;
};

// The DOS data of the running game that the King's picture comes from when his model is drawn from
// its set's DOS pictures; both may be null.
struct KingDosData {
  const std::vector<uint8_t>* dataFile = nullptr;
  const DosLibDirectory* lib2 = nullptr;
};

// The cast of the career: an opponent for every stock driver of the merged driver tables (the King's
// entry 21 apart), one for every face picture in the player's "drivers" folder, and the King, each
// with a random car. Opponents are handed out one after another, in a shuffled order.
//
// Opponents are shared: whoever keeps one (the diner, Vodada Divad, a drawn car) keeps it alive, so
// nothing held dangles when Build makes a new cast. The King is one object for the roster's life,
// made anew in place. Random draws come from the engine handed in. Main thread only.
class OpponentRoster {
 public:
  OpponentRoster();

  // Copies the merged tables (carSets sized to the records, new entries 0) and starts the stock
  // drivers again from the first.
  void SetDriverTables(const std::vector<HmDriverData>& records, const std::vector<std::string>& names,
                       const std::vector<int32_t>& carSets);
  // Without a lister both picture folders count as missing.
  void SetPictureFolderLister(PictureFolderLister lister) { lister_ = std::move(lister); }
  void SetPaintedBodyHook(PaintedBodyHook hook) { paintedBodyHook_ = std::move(hook); }

  // A new cast: the folder scans, the stock opponents (19 from the fallback names when there are no
  // driver tables), the custom ones, shuffled. Forgets the known opponents, the pending and current
  // one and the King's build. Models are drawn among the tables' model ids of 0 or more (the 25 stock
  // bodies when there are none).
  void Build(const RosterCarTables& tables, std::mt19937& rng);
  // A car of the model with random parts, paint, roof, bumpers, decal and tune, fitted to the model's
  // car record when the tables have one.
  std::shared_ptr<Car> MakeOpponentCar(const CarModel& model, const RosterCarTables& tables,
                                       std::mt19937& rng);
  // The identity of the next stock driver (or a fallback name), with modelId; may take a custom face.
  DriverProfile MakeStockProfile(int modelId, std::mt19937& rng);

  // The pending opponent when there is one (clearing it), else the next in turn (wrapping); it
  // becomes the current one. Null for an empty roster.
  std::shared_ptr<Opponent> NextOpponent();
  void SetPendingOpponent(std::shared_ptr<Opponent> opponent) { pending_ = std::move(opponent); }
  bool HasPendingOpponent() const { return pending_ != nullptr; }
  std::shared_ptr<Opponent> GetCurrentOpponent() const { return current_; }
  // Null outside 0..count-1.
  std::shared_ptr<Opponent> GetOpponent(int index) const;
  // The King not counted.
  int GetOpponentCount() const { return static_cast<int>(opponents_.size()); }
  bool HasOpponents() const { return !opponents_.empty(); }
  // Null outside the records.
  const HmDriverData* GetDriverData(int index) const;
  // The first opponent of exactly that name (the King is not searched), or null.
  std::shared_ptr<Opponent> FindOpponent(const std::string& name) const;
  bool IsKing(const Opponent* opponent) const { return opponent != nullptr && opponent == king_.get(); }

  // The names of the opponents the player has met, each once.
  void AddKnownOpponent(const std::string& name);
  const std::vector<std::string>& GetKnownOpponents() const { return knownOpponents_; }
  void ClearKnownOpponents() { knownOpponents_.clear(); }

  // The King, built once per cast: driver 21 of the tables (or "The King"), the game's King model with
  // the King's body picture, a stock car in paint 13 fitted to kingSpec. game 0 or 1.
  std::shared_ptr<Opponent> GetKing(const CarModelRegistry& registry, const HmCarSpecEntry& kingSpec,
                                    int game, const KingDosData& dos = {});

  // The folder scans Build runs; paths sorted.
  void LoadCustomDrivers();
  void LoadCustomStickers();
  const std::vector<std::string>& GetCustomFaces() const { return customFaces_; }
  // The file names of the stickers folder's pictures.
  const std::vector<std::string>& GetCustomStickers() const { return customStickers_; }
  // The fallback names not used yet; the next one taken is the last.
  const std::vector<std::string>& GetFallbackNames() const { return fallbackNames_; }

 private:
  std::vector<std::string> fallbackNames_;
  std::vector<HmDriverData> driverRecords_;
  std::vector<std::string> driverNames_;
  int32_t nextStockDriver_ = 0;
  std::vector<int32_t> driverCarSets_;
  std::vector<std::shared_ptr<Opponent>> opponents_;
  size_t nextOpponent_ = 0;
  std::vector<std::string> customFaces_;
  std::vector<std::string> customStickers_;
  std::vector<std::string> knownOpponents_;
  std::shared_ptr<Opponent> pending_;
  std::shared_ptr<Opponent> current_;
  std::shared_ptr<Opponent> king_;
  bool kingBuilt_ = false;
  PictureFolderLister lister_;
  PaintedBodyHook paintedBodyHook_;
};

// The name an opponent takes from a picture file: the file name without its extension, in lower
// case with the first letter upper case; fallback when that leaves nothing.
std::string DisplayNameFromFile(const std::string& path, const std::string& fallback);
