#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "career/career.h"
#include "core/scene.h"
#include "core/scene_context.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "game/hall_dat.h"

class Driving;
class Ending;
class Hm2Ending;
class GrudgeNight;
class KingOfCounty;
class Newspaper;
class SaveLoadScene;

// The one game object of a run: the career, the game clock, the scenes with the current one, the
// loaded game data and the car models. Main thread only.
class State {
 public:
  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Starts a fresh career on the chosen game (0 first, 1 second) and version: the asset manager, the
  // race tables of the executable, the merged car and driver tables with the racer pool, the roster,
  // a car of every model for the player, the classified cars, then the scenes. An exception is logged
  // as "Failed to initialize game state: %s" and thrown on.
  void Init(bool debug, const std::filesystem::path& dataDir, bool mute, int game, bool dos);
  // Merges the car records and drivers of the game's own car set and every other active one (adding
  // their models to the registry), hands the drivers to the roster and starts the racer pool.
  void BuildRacerPool();
  // The newspaper's cars anew.
  void GenerateClassifiedCars();
  // Makes every scene but the hall of fame (both games' endings) and initialises it with the debug
  // flag and its context.
  void CreateScenes();
  // The services a scene of this run works with.
  SceneContext MakeSceneContext();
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
  // Null before Init.
  AssetManager* FindAssetManager() { return assets_.get(); }

  // The scene in that slot; null before CreateScenes.
  Driving* GetDriving() const;
  Newspaper* GetNewspaper() const;
  GrudgeNight* GetGrudgeNight() const;
  Ending* GetEnding() const;
  Hm2Ending* GetHm2Ending() const;
  SaveLoadScene* GetSaveLoadScene() const;
  KingOfCounty* GetKingOfCounty() const;
  // The scene that shows id (the cruise shares the driving scene); null when it has none.
  Scene* GetSceneById(int id) const;

  // The career: what saves write and the career rules work on. The accessors below forward to it.
  Career& GetCareer() { return career_; }
  const Career& GetCareer() const { return career_; }

  int GetBankroll() const { return career_.GetBankroll(); }
  void SetBankroll(int dollars) { career_.SetBankroll(dollars); }
  bool IsDebug() const { return debug_; }
  std::string GetPlayerName() const { return career_.GetPlayerName(); }
  // An empty name stores "Player".
  void SetPlayerName(const std::string& name) { career_.SetPlayerName(name); }
  // The save name, or the player name while none is set.
  std::string GetSaveName() const { return career_.GetSaveName(); }
  void SetSaveName(const std::string& name) { career_.SetSaveName(name); }
  bool IsJailed() const { return career_.IsJailed(); }
  void SetJailed(bool on) { career_.SetJailed(on); }
  Reputation& GetReputation() { return career_.GetReputation(); }
  bool IsKingQualified() const { return career_.IsKingQualified(); }
  // Refreshed by the diner from the reputation standing.
  bool IsKingReady() const { return career_.IsKingReady(); }
  void SetKingReady(bool on) { career_.SetKingReady(on); }
  // 0..20 a racer-pool index, 21 the King, -1 none.
  int GetLastChallenger() const { return career_.GetLastChallenger(); }

  void SetPendingRace(RaceType type, int bet, bool pinkSlip) { career_.SetPendingRace(type, bet, pinkSlip); }
  RaceType GetPendingRaceType() const { return career_.GetPendingRaceType(); }
  int GetPendingBet() const { return career_.GetPendingBet(); }
  bool IsPinkSlipRace() const { return career_.IsPinkSlipRace(); }

  // The career clock: 3600 ticks a game day, day 0 is June 16.
  uint32_t GetElapsedTicks() const { return career_.GetElapsedTicks(); }
  void SetElapsedTicks(int ticks) { career_.SetElapsedTicks(ticks); }
  void AddElapsedTicks(int n) { career_.AddElapsedTicks(n); }
  // Elapsed time in half-hour steps.
  int GetHours() const { return career_.GetHours(); }
  int GetHallOfFameScore() const { return GetHours(); }
  // "June 16, 1963": the game day, in 1969 in the second game.
  std::string GetDateText();
  int GetTrackVariant() const { return career_.GetTrackVariant(); }
  // Any int maps to 0..9.
  void SetTrackVariant(int v) { career_.SetTrackVariant(v); }
  uint32_t GetRandomSeed() const { return career_.GetRandomSeed(); }

  Car* GetCurrentCar() const { return career_.GetCurrentCar(); }
  std::shared_ptr<Car>& GetCurrentCarRef() { return career_.GetCurrentCarRef(); }
  void SetCurrentCar(std::shared_ptr<Car> car) { career_.SetCurrentCar(std::move(car)); }
  std::vector<std::shared_ptr<Car>>& GetOwnedCars() { return career_.GetOwnedCars(); }
  void AddOwnedCar(std::shared_ptr<Car> car) { career_.AddOwnedCar(std::move(car)); }
  // Erases the first element that is that same car, if any.
  void RemoveOwnedCar(const std::shared_ptr<Car>& car) { career_.RemoveOwnedCar(car); }
  std::vector<std::shared_ptr<Car>>& GetClassifiedCars() { return career_.GetClassifiedCars(); }
  int GetClassifiedGeneration() const { return career_.GetClassifiedGeneration(); }
  std::vector<int32_t>& GetCarModelIds() { return career_.GetCarModelIds(); }
  // 0 for null.
  static int GetCarValue(const Car* car) { return car ? car->GetValue() : 0; }
  static int GetCarBodyValue(const Car* car) { return car ? car->GetBodyValue() : 0; }
  // Current car's fuel minus tenths, not below 0; nothing without a current car.
  void BurnFuel(int tenths) { career_.BurnFuel(tenths); }
  // No car at all, no spare tire, transmission, manifold, carburettor or engine, and under $400.
  bool IsBroke() const { return career_.IsBroke(); }

  std::vector<Part>& GetSpareTires() { return career_.GetSpareTires(); }
  std::vector<Part>& GetSpareTransmissions() { return career_.GetSpareTransmissions(); }
  std::vector<Part>& GetSpareManifolds() { return career_.GetSpareManifolds(); }
  std::vector<Part>& GetSpareCarburetors() { return career_.GetSpareCarburetors(); }
  std::vector<EnginePart>& GetSpareEngines() { return career_.GetSpareEngines(); }
  // Mufflers for PART_MUFFLER, differentials for PART_DIFFERENTIAL, exhausts for any other value.
  std::vector<Part>& GetSpareList(PartCategory c) { return career_.GetSpareList(c); }
  void AddSpareTires(const Part& p) { career_.AddSpareTires(p); }
  void AddSpareTransmission(const Part& p) { career_.AddSpareTransmission(p); }
  void AddSpareManifold(const Part& p) { career_.AddSpareManifold(p); }
  void AddSpareCarburetor(const Part& p) { career_.AddSpareCarburetor(p); }
  void AddSpareEngine(const EnginePart& p) { career_.AddSpareEngine(p); }
  // Each erases the first part of that kind (engines: type); false when there is none.
  bool RemoveSpareTransmission(int kind) { return career_.RemoveSpareTransmission(kind); }
  bool RemoveSpareManifold(int kind) { return career_.RemoveSpareManifold(kind); }
  bool RemoveSpareCarburetor(int kind) { return career_.RemoveSpareCarburetor(kind); }
  bool RemoveSpareEngine(int type) { return career_.RemoveSpareEngine(type); }
  // Erases element i of the category's list; false for an index or category out of range.
  bool RemoveSparePart(PartCategory c, size_t i) { return career_.RemoveSparePart(c, i); }
  void ClearSpareParts() { career_.ClearSpareParts(); }

  RacerPool& GetRacerPool() { return career_.GetRacerPool(); }
  OpponentRoster& GetRoster() { return career_.GetRoster(); }
  CarModelRegistry& GetCarModelRegistry() { return career_.GetCarModelRegistry(); }
  bool IsKing(const Opponent* op) const { return career_.GetRoster().IsKing(op); }
  // Rates every owned car again; called when an option changes the rules a car is rated by.
  void RerateOwnedCars();

  // --- Career operations (the name entry has set the name and money before NewGame) ---

  // A new career: no save name, the tables and the racer pool rebuilt, then Career::BeginNewCareer.
  void NewGame();
  std::shared_ptr<Opponent> NextOpponent() { return career_.NextOpponent(); }
  std::shared_ptr<Opponent> GetCurrentOpponent() const { return career_.GetCurrentOpponent(); }
  void AddKnownOpponent(const Opponent* opponent) { career_.AddKnownOpponent(opponent); }
  const std::vector<std::string>& GetKnownOpponents() const { return career_.GetKnownOpponents(); }
  void RestoreKnownOpponents(const std::vector<std::string>& names) { career_.RestoreKnownOpponents(names); }
  void SetPendingOpponent(std::shared_ptr<Opponent> o) { career_.SetPendingOpponent(std::move(o)); }
  std::shared_ptr<Opponent> GetKing() { return career_.GetKing(); }
  std::shared_ptr<Car> BuildCarForSpec(int spec) const { return career_.BuildCarForSpec(spec); }
  std::shared_ptr<Opponent> PrepareOpponentCar(const RacerEntry& e) { return career_.PrepareOpponentCar(e); }
  void PrepareAllOpponentCars() { career_.PrepareAllOpponentCars(); }
  int GetPlayerScore() const { return career_.GetPlayerScore(); }
  const HmCarSpecEntry* GetChallengerCarSpec() const { return career_.GetChallengerCarSpec(); }
  const HmDriverData* GetChallengerDriver() const { return career_.GetChallengerDriver(); }
  int GetChallengerScore() const { return career_.GetChallengerScore(); }
  BetOddsInput GetBetOddsInput() const { return career_.GetBetOddsInput(); }
  void PickNextOpponent();
  int GetKingChance() const { return career_.GetKingChance(); }
  bool IsReputationLow() const { return career_.IsReputationLow(); }
  void RefreshKingReady() { career_.RefreshKingReady(); }
  // Called once by the race end; true when the race ends the game.
  bool OnRaceFinished(RaceType type, bool won, bool settled);
  void ScrapCurrentCar() { career_.ScrapCurrentCar(); }

  // Replaces the career with an Amiga game's save file; false (logged "LoadSaveGame failed: %s",
  // career unchanged) when the file cannot be read or holds numbers the career cannot take. The
  // bytes form takes a file read from a disk image.
  bool LoadSaveGame(const std::string& path);
  bool LoadSaveGame(const std::vector<uint8_t>& bytes);

  using HallEntry = ::HallEntry;
  // The rows of the first hall-of-fame file that opens; none when none does.
  std::vector<HallEntry> LoadHallDat();
  // Writes the rows to the first place a hall-of-fame file is looked for; an old file stays whole
  // when the write fails.
  void SaveHallDat(const std::vector<HallEntry>& rows);

 private:
  // Hands the widgets the running game's font, bankroll, clock, pictures and sound.
  void InstallUiServices();
  // The career's log lines go to the application log.
  static void InstallCareerLog();
  // The physics, scoring and course tables of the executable, and the second game's sine and
  // Aqueduct tables; a table it lacks keeps the built-in one with a warning.
  void LoadRaceTables();
  // The roster's picture folders and the painted bodies it asks for come from the loaded game.
  void InstallCareerServices();

  bool debug_ = false;
  Career career_;

  // Scenes and time.
  int32_t sceneId_ = 0;
  Scene* currentScene_ = nullptr;
  uint64_t frameDelta_ = 0;
  // Held through a pointer so that Shutdown can release the loaded data before the renderer goes.
  std::unique_ptr<AssetManager> assets_;
  // One slot per scene id, filled by CreateScenes from the one list of scenes; the hall of fame's is
  // filled anew on every visit, the cruise's stays empty (it is the driving scene).
  // One more slot holds the ending of the game not being played.
  std::array<std::unique_ptr<Scene>, kSceneIdCount + 1> scenes_;
  // The hall of fame replaced by the last visit: kept until the next replacement, because the switch
  // may come from inside that scene's own event handling.
  std::unique_ptr<Scene> retiredKingOfCounty_;
  bool pendingDestinationSet_ = false;
  int32_t pendingDestination_ = 1;
  bool forceScene_ = false;
};

// The global instance; it exists from first use to the end of the process.
State& GetState();
