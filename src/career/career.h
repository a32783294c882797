#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/car_model_registry.h"
#include "career/challenge_tables.h"
#include "career/merged_tables.h"
#include "career/opponent_roster.h"
#include "career/part.h"
#include "career/race_type.h"
#include "career/racer_pool.h"
#include "career/reputation.h"
#include "data/formats/car_data_records.h"

// What a career is made of: the player's money, name and standing, the cars and spare parts, the
// opponents, the car models, the pending race and the career clock. Plain data and rules: it draws
// nothing, reads no file and knows no scene, so saves can write it and tests can build one directly.
class Career {
 public:
  int GetBankroll() const { return bankroll_; }
  void SetBankroll(int dollars) { bankroll_ = dollars; }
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
  void SetKingQualified(bool on) { king_qualified_ = on; }
  bool IsKingReady() const { return kingReady_; }
  void SetKingReady(bool on) { kingReady_ = on; }
  // 0..20 a racer-pool index, 21 the King, -1 none.
  int GetLastChallenger() const { return last_challenger_; }
  void SetLastChallenger(int index) { last_challenger_ = index; }
  // The running game (0 first, 1 second), which the rules differ by, and the DOS data the King's
  // picture may come from.
  void SetGame(int game, KingDosData kingDos = {});
  int GetGame() const { return game_; }

  void SetPendingRace(RaceType type, int bet, bool pinkSlip);
  RaceType GetPendingRaceType() const { return pendingRaceType_; }
  int GetPendingBet() const { return pendingBet_; }
  bool IsPinkSlipRace() const { return pendingPinkSlip_; }

  // The career clock: 3600 ticks a game day, day 0 is June 16.
  uint32_t GetElapsedTicks() const { return elapsed_ticks_; }
  void SetElapsedTicks(int ticks) { elapsed_ticks_ = static_cast<uint32_t>(ticks); }
  void AddElapsedTicks(int n) { elapsed_ticks_ += static_cast<uint32_t>(n); }
  // The trip back from where the garage last sent the player, charged when the garage is next
  // entered. It is this career's: a new or loaded career starts without one.
  int GetTripBackTicks() const { return tripBackTicks_; }
  void SetTripBackTicks(int ticks) { tripBackTicks_ = ticks; }
  // Runs the clock on by dtMs of play: one tick every 120 ms (Amiga) or 100 ms (DOS), the remainder
  // carried to the next call.
  void AdvanceClock(uint64_t dtMs, bool dos);
  // Elapsed time in half-hour steps.
  int GetHours() const;
  // "June 16, 1963": the game day in the given year.
  std::string GetDateText(int year) const;
  int GetTrackVariant() const { return track_variant_; }
  // Any int maps to 0..9.
  void SetTrackVariant(int v);
  uint32_t GetRandomSeed() const { return randomSeed_; }
  void SetRandomSeed(uint32_t seed) { randomSeed_ = seed; }

  Car* GetCurrentCar() const { return currentCar_.get(); }
  std::shared_ptr<Car>& GetCurrentCarRef() { return currentCar_; }
  void SetCurrentCar(std::shared_ptr<Car> car) { currentCar_ = std::move(car); }
  std::vector<std::shared_ptr<Car>>& GetOwnedCars() { return ownedCars_; }
  void AddOwnedCar(std::shared_ptr<Car> car) { ownedCars_.push_back(std::move(car)); }
  // Erases the first element that is that same car, if any.
  void RemoveOwnedCar(const std::shared_ptr<Car>& car);
  std::vector<std::shared_ptr<Car>>& GetClassifiedCars() { return classifiedCars_; }
  int GetClassifiedGeneration() const { return classifiedGeneration_; }
  // The model id of each merged car record, position for position (-1: no model).
  std::vector<int32_t>& GetCarModelIds() { return tables_.modelIds; }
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
  const RacerPool& GetRacerPool() const { return racerPool_; }
  OpponentRoster& GetRoster() { return roster_; }
  const OpponentRoster& GetRoster() const { return roster_; }
  CarModelRegistry& GetCarModelRegistry() { return carModels_; }

  // --- The tables of the career's car sets, and what is made of them ---

  // The running game's own car records as its data file holds them.
  std::vector<HmCarSpecEntry>& GetOwnCarSpecs() { return ownCarSpecs_; }
  const std::vector<HmCarSpecEntry>& GetOwnCarSpecs() const { return ownCarSpecs_; }
  // Filled set by set by the game state; ApplyMergedTables then hands them on.
  MergedCarTables& GetMergedTables() { return tables_; }
  const MergedCarTables& GetMergedTables() const { return tables_; }
  // Gives the roster the merged driver tables and, when there are drivers and car records, starts the
  // racer pool on the car records; otherwise the pool stays as it was. setCount is for the log.
  void ApplyMergedTables(size_t setCount);
  // What the roster reads of the merged tables.
  RosterCarTables GetRosterTables() const { return {carModels_, tables_.modelIds, tables_.specs}; }
  // A new cast of opponents with random cars.
  void BuildRoster(std::mt19937& rng);
  // A stock car of the car record's model fitted to the car record; empty for a car record without a model.
  std::shared_ptr<Car> BuildCarForSpec(int spec) const;
  // The roster opponent that stands for the racer (the roster's last for a driver beyond it), given a
  // car of the racer's car record unless his car is already of that model. Null without opponents.
  std::shared_ptr<Opponent> PrepareOpponentCar(const RacerEntry& entry);
  // PrepareOpponentCar for every racer of the pool in order.
  void PrepareAllOpponentCars();
  // One randomly equipped car of every model the merged car records name, in their order, added to the
  // owned cars.
  void AddCarOfEveryModel(std::mt19937& rng);
  // The cars of the newspaper anew: a stock-looking car of each merged car record whose model has metadata,
  // fitted to the car record. Counts a generation.
  void GenerateClassifiedCars(std::mt19937& rng);

  // --- The career rules: a new career, opponents and challengers, race results ---

  // The rest of a new career once the tables are rebuilt: a new cast with their cars, new classified
  // cars, no cars or spare parts, no jail, the clock (no trip back pending), standing, King's progress,
  // challenger and pending race as at the program's start, a drawn course variant and race seed. Money
  // and name stay.
  void BeginNewCareer(std::mt19937& rng);

  // The roster's pending opponent (cleared) or the next in turn; it becomes the current one.
  std::shared_ptr<Opponent> NextOpponent() { return roster_.NextOpponent(); }
  std::shared_ptr<Opponent> GetCurrentOpponent() const { return roster_.GetCurrentOpponent(); }
  // Remembers the opponent's name (each once); null does nothing.
  void AddKnownOpponent(const Opponent* opponent);
  const std::vector<std::string>& GetKnownOpponents() const { return roster_.GetKnownOpponents(); }
  // The known list anew: each name that is a roster opponent's or the King's, in order.
  void RestoreKnownOpponents(const std::vector<std::string>& names);
  // Makes o the roster's pending opponent and, for a non-null o, the challenger: 21 for the King,
  // else the first racer whose driver is o's (unchanged when none is).
  void SetPendingOpponent(std::shared_ptr<Opponent> opponent);
  // Null when the merged car records have no King's entry.
  std::shared_ptr<Opponent> GetKing();
  bool IsKing(const Opponent* opponent) const { return roster_.IsKing(opponent); }

  // The current car's performance score; without one, that of a car of the race's default values.
  int GetPlayerScore() const;
  // The challenger's car record (the King's, or the racer's); null for none or a bad index.
  const HmCarSpecEntry* GetChallengerCarSpec() const;
  // The current opponent's driver record, else the challenging racer's; null when neither is valid.
  const HmDriverData* GetChallengerDriver() const;
  int GetChallengerScore() const;
  BetOddsInput GetBetOddsInput() const;
  // The King's chance in percent to be the next challenger.
  int GetKingChance() const;
  // Standing 1: the King drives off.
  bool IsReputationLow() const;
  void RefreshKingReady();
  // Chooses the next challenger before a car drives in: the King (when qualified, or by a roll on
  // his chance), else a racer of about the player's score dressed in the racer's looks. Nothing with
  // an empty pool or a pending opponent.
  void PickNextOpponent(std::mt19937& rng);
  // Settles a finished race (settled: the stake is paid out) and the reputations; true when the
  // race ends the game.
  bool OnRaceFinished(RaceType type, bool won, bool settled, std::mt19937& rng);
  // The current car is lost; the first remaining owned car becomes current.
  void ScrapCurrentCar();

 private:
  int32_t bankroll_ = 5750;
  std::string name_ = "Player";
  std::string save_name_;
  bool jailed_ = false;
  Reputation reputation_;
  RacerPool racerPool_;
  std::vector<HmCarSpecEntry> ownCarSpecs_;
  MergedCarTables tables_;
  int32_t last_challenger_ = -1;
  bool king_qualified_ = false;
  bool kingReady_ = false;
  // The pending race before any challenge has set one.
  static constexpr RaceType kStartRaceType = RACE_ROAD;
  static constexpr int32_t kStartBet = 50;
  RaceType pendingRaceType_ = kStartRaceType;
  int32_t pendingBet_ = kStartBet;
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
  CarModelRegistry carModels_;

  uint32_t elapsed_ticks_ = 0;
  // Sub-tick remainder of the clock, in 1/3000 tick.
  uint64_t tickAccumulator_ = 0;
  int tripBackTicks_ = 0;
  int32_t track_variant_ = 0;
  uint32_t randomSeed_ = 0;
  int32_t game_ = 0;
  KingDosData kingDos_;
};
