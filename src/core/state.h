#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "car/car.h"
#include "car/car_model_registry.h"
#include "car/car_spec_records.h"
#include "car/opponent_roster.h"
#include "car/part.h"
#include "car/racer_pool.h"
#include "core/reputation.h"
#include "core/scene.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"

class Diner;
class Driving;
class Ending;
class GameOverMenu;
class Garage;
class GasStation;
class GrudgeNight;
class Hm2Ending;
class Intro;
class KingOfCounty;
class NameEntry;
class Newspaper;
class SaveLoadScene;

// The kind of a race: 0 drag, 1 road, 2 the Aqueduct, 3 Vodada Divad.
enum RaceType : int32_t {
  RACE_DRAG = 0,
  RACE_ROAD = 1,
  RACE_AQUEDUCT = 2,
  RACE_GRUDGE_NIGHT = 3,
};

// The one game object of a run: the career, the game clock, the scenes with the current one, the
// loaded game data and the car models. Main thread only.
class State {
 public:
  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Starts the asset manager for the chosen game (0 first, 1 second) and version and creates the
  // scenes. An exception is logged as "Failed to initialize game state: %s" and thrown on.
  void Init(bool debug, const std::filesystem::path& dataDir, bool mute, int game, bool dos);
  // Makes every scene but the hall of fame and initialises it with the debug flag.
  void CreateScenes();
  // Releases every scene and the loaded data (their textures) before the renderer goes; the career
  // stays.
  void Shutdown();

  // Advances the career clock by the frame time in ms (the caller caps it) in the scenes where it runs.
  void Update(uint64_t dtMs);

  // Leaves the current scene and enters scene id with a fade-in. A move between two places reached
  // by car burns 2 tenths of fuel; one between garage, diner and gas station detours through the
  // cruise. An id without a scene warns and changes nothing.
  void SetScene(int id);
  // SetScene without fuel cost and without the cruise detour.
  void ForceScene(int id);
  // When a cruise destination is pending: clears it, writes it to *out and returns true.
  bool TakePendingDestination(int* out);
  // Ids 0..4: the places reached by car and the two driving modes.
  static bool UsesCar(int id);
  // Ids 0..2: garage, diner, gas station.
  static bool IsCruiseDestination(int id);

  int GetSceneId() const { return sceneId_; }
  Scene* GetCurrentScene() const { return currentScene_; }
  void SetFrameDelta(uint64_t ms) { frameDelta_ = ms; }
  uint64_t GetFrameDelta() const { return frameDelta_; }
  AssetManager& GetAssetManager() { return *assets_; }

  // The scene in that slot; null before CreateScenes.
  Driving* GetDriving() const { return driving_.get(); }
  Newspaper* GetNewspaper() const { return newspaper_.get(); }
  GrudgeNight* GetGrudgeNight() const { return grudgeNight_.get(); }
  SaveLoadScene* GetSaveLoadScene() const { return saveLoad_.get(); }
  KingOfCounty* GetKingOfCounty() const { return kingOfCounty_.get(); }

  int GetBankroll() const { return bankroll_; }
  void SetBankroll(int dollars) { bankroll_ = dollars; }
  bool IsDebug() const { return debug_; }
  std::string GetPlayerName() const { return name_; }
  // An empty name stores "Player".
  void SetPlayerName(const std::string& name);
  // The save name, or the player name while none is set.
  std::string GetSaveName() const { return save_name_.empty() ? name_ : save_name_; }
  void SetSaveName(const std::string& name) { save_name_ = name; }
  bool IsJailed() const { return jailed_; }
  void SetJailed(bool on) { jailed_ = on; }
  Reputation& GetReputation() { return reputation_; }
  bool IsKingQualified() const { return king_qualified_; }
  // Refreshed by the diner from the reputation standing.
  bool IsKingReady() const { return kingReady_; }
  void SetKingReady(bool on) { kingReady_ = on; }
  // 0..20 a racer-pool index, 21 the King, -1 none.
  int GetLastChallenger() const { return last_challenger_; }

  void SetPendingRace(RaceType type, int bet, bool pinkSlip);
  RaceType GetPendingRaceType() const { return pendingRaceType_; }
  int GetPendingBet() const { return pendingBet_; }
  bool IsPinkSlipRace() const { return pendingPinkSlip_; }

  // The career clock: 3600 ticks a game day, day 0 is June 16.
  uint32_t GetElapsedTicks() const { return elapsed_ticks_; }
  void SetElapsedTicks(int ticks) { elapsed_ticks_ = static_cast<uint32_t>(ticks); }
  void AddElapsedTicks(int n) { elapsed_ticks_ += static_cast<uint32_t>(n); }
  // Elapsed time in half-hour steps.
  int GetHours() const;
  int GetHallOfFameScore() const { return GetHours(); }
  // "June 16, 1963": the game day, in 1969 in the second game.
  std::string GetDateText();
  int GetTrackVariant() const { return track_variant_; }
  // Any int maps to 0..9.
  void SetTrackVariant(int v);
  uint32_t GetRandomSeed() const { return randomSeed_; }

  Car* GetCurrentCar() const { return currentCar_.get(); }
  std::shared_ptr<Car>& GetCurrentCarRef() { return currentCar_; }
  void SetCurrentCar(std::shared_ptr<Car> car) { currentCar_ = std::move(car); }
  std::vector<std::shared_ptr<Car>>& GetOwnedCars() { return ownedCars_; }
  void AddOwnedCar(std::shared_ptr<Car> car) { ownedCars_.push_back(std::move(car)); }
  // Erases the first element that is that same car, if any.
  void RemoveOwnedCar(const std::shared_ptr<Car>& car);
  std::vector<std::shared_ptr<Car>>& GetClassifiedCars() { return classifiedCars_; }
  int GetClassifiedGeneration() const { return classifiedGeneration_; }
  std::vector<int32_t>& GetCarModelIds() { return carModelIds_; }
  // 0 for null.
  static int GetCarValue(const Car* car);
  static int GetCarBodyValue(const Car* car);
  // Current car's fuel minus tenths, not below 0; nothing without a current car.
  void BurnFuel(int tenths);
  // No car at all, no spare tire, transmission, manifold, carburettor or engine, and under $400.
  bool IsBroke() const;

  std::vector<Part>& GetSpareTires() { return tires_; }
  std::vector<Part>& GetSpareTransmissions() { return transmissions_; }
  std::vector<Part>& GetSpareManifolds() { return manifolds_; }
  std::vector<Part>& GetSpareCarburetors() { return carburetors_; }
  std::vector<EnginePart>& GetSpareEngines() { return engines_; }
  // Mufflers for PART_MUFFLER, differentials for PART_DIFFERENTIAL, exhausts for any other value.
  std::vector<Part>& GetSpareList(PartCategory c);
  void AddSpareTires(const Part& p) { tires_.push_back(p); }
  void AddSpareTransmission(const Part& p) { transmissions_.push_back(p); }
  void AddSpareManifold(const Part& p) { manifolds_.push_back(p); }
  void AddSpareCarburetor(const Part& p) { carburetors_.push_back(p); }
  void AddSpareEngine(const EnginePart& p) { engines_.push_back(p); }
  // Each erases the first part of that kind (engines: type); false when there is none.
  bool RemoveSpareTransmission(int kind);
  bool RemoveSpareManifold(int kind);
  bool RemoveSpareCarburetor(int kind);
  bool RemoveSpareEngine(int type);
  // Erases element i of the category's list; false for an index or category out of range.
  bool RemoveSparePart(PartCategory c, size_t i);
  void ClearSpareParts();

  RacerPool& GetRacerPool() { return racerPool_; }
  OpponentRoster& GetRoster() { return roster_; }
  CarModelRegistry& GetCarModelRegistry() { return carModels_; }
  bool IsKing(const Opponent* op) const { return roster_.IsKing(op); }

 private:
  // Career.
  int32_t bankroll_ = 5750;
  bool debug_ = false;
  std::string name_ = "Player";
  std::string save_name_;
  bool jailed_ = false;
  Reputation reputation_;
  RacerPool racerPool_;
  std::vector<HmDriverData> drivers_;
  std::vector<std::string> driverNames_;
  std::vector<int32_t> driverCarSets_;
  std::vector<HmCarSpecEntry> ownCarSpecs_;
  std::vector<HmCarSpecEntry> mergedCarSpecs_;
  std::vector<int32_t> carModelIds_;
  int32_t last_challenger_ = -1;
  bool king_qualified_ = false;
  bool kingReady_ = false;
  RaceType pendingRaceType_ = RACE_ROAD;
  int32_t pendingBet_ = 50;
  bool pendingPinkSlip_ = false;
  std::vector<std::shared_ptr<Car>> ownedCars_;
  std::vector<std::shared_ptr<Car>> classifiedCars_;
  int32_t classifiedGeneration_ = 0;
  std::shared_ptr<Car> currentCar_;
  std::vector<Part> tires_;
  std::vector<Part> transmissions_;
  std::vector<Part> manifolds_;
  std::vector<Part> carburetors_;
  std::vector<EnginePart> engines_;
  std::vector<Part> exhausts_;
  std::vector<Part> mufflers_;
  std::vector<Part> differentials_;
  OpponentRoster roster_;

  // Scenes and time.
  int32_t sceneId_ = 0;
  Scene* currentScene_ = nullptr;
  uint64_t frameDelta_ = 0;
  uint32_t elapsed_ticks_ = 0;
  // Sub-tick remainder of the clock, in 1/3000 tick.
  uint64_t tickAccumulator_ = 0;
  int32_t track_variant_ = 0;
  uint32_t randomSeed_ = 0;
  // Held through a pointer so that Shutdown can release the loaded data before the renderer goes.
  std::unique_ptr<AssetManager> assets_;
  std::unique_ptr<Garage> garage_;
  std::unique_ptr<Diner> diner_;
  std::unique_ptr<GasStation> gasStation_;
  std::unique_ptr<Driving> driving_;
  std::unique_ptr<Newspaper> newspaper_;
  std::unique_ptr<KingOfCounty> kingOfCounty_;
  std::unique_ptr<NameEntry> nameEntry_;
  std::unique_ptr<SaveLoadScene> saveLoad_;
  std::unique_ptr<GameOverMenu> gameOverMenu_;
  std::unique_ptr<Ending> ending_;
  std::unique_ptr<Hm2Ending> hm2Ending_;
  std::unique_ptr<Intro> intro_;
  std::unique_ptr<GrudgeNight> grudgeNight_;
  // The hall of fame replaced by the last visit: kept until the next replacement, because the switch
  // may come from inside that scene's own event handling.
  std::unique_ptr<KingOfCounty> retiredKingOfCounty_;
  bool pendingDestinationSet_ = false;
  int32_t pendingDestination_ = 1;
  bool forceScene_ = false;
  CarModelRegistry carModels_;
};

// The global instance; it exists from first use to the end of the process.
State& GetState();

// DOS versions: the 13 paints 0..12 map onto the six DOS paints; other values pass unchanged.
int MapDosPaintIndex(int paint);
