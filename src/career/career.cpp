/*
 * Implements the Career's bookkeeping: the player's name, the pending race, the career clock,
 * owned cars and spare part lists, and the step from merged car tables to opponents and classified
 * cars. Cars are built by looking up a merged record's model id in the car model registry, then
 * fitting the model to the record with ApplyCarSpec. ApplyMergedTables must run after the tables
 * are filled so that the roster and the racer pool see them.
 */
#include "career/career.h"

#include <algorithm>

#include "career/calendar.h"
#include "career/car_builders.h"
#include "career/career_log.h"

void Career::SetPlayerName(const std::string& name) {
  name_ = name.empty() ? "Player" : name;
}

void Career::SetPendingRace(RaceType type, int bet, bool pinkSlip) {
  pendingRaceType_ = type;
  pendingBet_ = bet;
  pendingPinkSlip_ = pinkSlip;
}

int Career::GetHours() const {
  return ClockToHalfHours(static_cast<int>(elapsed_ticks_));
}

std::string Career::GetDateText(int year) const {
  return FormatDate(static_cast<int>(elapsed_ticks_), year);
}

void Career::AdvanceClock(uint64_t dtMs, bool dos) {
  // Each millisecond adds 25 (Amiga) or 30 (DOS) to the accumulator and 3000 make a tick: 250 ms
  // on the Amiga gives 6250, which is two ticks, with 250 carried to the next call.
  tickAccumulator_ += dtMs * (dos ? 30 : 25);
  elapsed_ticks_ += static_cast<uint32_t>(tickAccumulator_ / 3000);
  tickAccumulator_ %= 3000;
}

void Career::SetTrackVariant(int v) {
  // Adding 10 before the second modulo lifts negative remainders: -3 gives (-3 + 10) % 10 = 7.
  track_variant_ = ((v % 10) + 10) % 10;
}

void Career::RemoveOwnedCar(const std::shared_ptr<Car>& car) {
  auto it = std::find(ownedCars_.begin(), ownedCars_.end(), car);
  if (it != ownedCars_.end()) ownedCars_.erase(it);
}

void Career::BurnFuel(int tenths) {
  if (!currentCar_) return;
  currentCar_->SetFuelTenths(std::max(0, currentCar_->GetFuelTenths() - tenths));
}

bool Career::IsBroke() const {
  // Exhausts, mufflers and differentials are not counted here.
  return !currentCar_ && ownedCars_.empty() && tires_.empty() && transmissions_.empty() &&
         manifolds_.empty() && carburetors_.empty() && engines_.empty() && bankroll_ < 400;
}

std::vector<Part>& Career::GetSpareList(PartCategory c) {
  if (c == PART_MUFFLER) return mufflers_;
  if (c == PART_DIFFERENTIAL) return differentials_;
  return exhausts_;
}

namespace {

template <typename T, typename Key>
bool EraseFirst(std::vector<T>& list, Key key) {
  auto it = std::find_if(list.begin(), list.end(), key);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

template <typename T>
bool EraseAt(std::vector<T>& list, size_t i) {
  // An index past the end is refused instead of erased.
  if (i >= list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

}  // namespace

bool Career::RemoveSpareTransmission(int kind) {
  return EraseFirst(transmissions_, [kind](const Part& p) { return p.kind == kind; });
}

bool Career::RemoveSpareManifold(int kind) {
  return EraseFirst(manifolds_, [kind](const Part& p) { return p.kind == kind; });
}

bool Career::RemoveSpareCarburetor(int kind) {
  return EraseFirst(carburetors_, [kind](const Part& p) { return p.kind == kind; });
}

bool Career::RemoveSpareEngine(int type) {
  return EraseFirst(engines_, [type](const EnginePart& p) { return p.type == type; });
}

bool Career::RemoveSparePart(PartCategory c, size_t i) {
  switch (c) {
    case PART_ENGINE:
      return EraseAt(engines_, i);
    case PART_TRANSMISSION:
      return EraseAt(transmissions_, i);
    case PART_CARBURETOR:
      return EraseAt(carburetors_, i);
    case PART_MANIFOLD:
      return EraseAt(manifolds_, i);
    case PART_TIRES:
      return EraseAt(tires_, i);
    case PART_EXHAUST:
    case PART_MUFFLER:
    case PART_DIFFERENTIAL:
      // These three share GetSpareList, which picks the list by category.
      return EraseAt(GetSpareList(c), i);
  }
  // Reached only for a value outside the enumerators handled above.
  return false;
}

void Career::ClearSpareParts() {
  tires_.clear();
  transmissions_.clear();
  manifolds_.clear();
  carburetors_.clear();
  engines_.clear();
  exhausts_.clear();
  mufflers_.clear();
  differentials_.clear();
}

void Career::ApplyMergedTables(size_t setCount) {
  CareerLogInfo("Merged tables: %zu car specs, %zu drivers across %zu sets", tables_.specs.size(),
                tables_.drivers.size(), setCount);
  roster_.SetDriverTables(tables_.drivers, tables_.driverNames, tables_.driverCarSets);
  // The roster gets the driver tables even when they are empty; in that case the racer pool is
  // left untouched.
  if (tables_.drivers.empty() || tables_.specs.empty()) {
    CareerLogInfo("Car/driver tables empty (drivers=%zu carspecs=%zu) - pool disabled",
                  tables_.drivers.size(), tables_.specs.size());
    return;
  }
  racerPool_.Init(tables_.specs, MakeRacerFlags(tables_, carModels_));
  CareerLogInfo("RacerPool initialised: %d active opponents", racerPool_.CountActive());
}

void Career::BuildRoster(std::mt19937& rng) {
  roster_.Build(GetRosterTables(), rng);
}

std::shared_ptr<Car> Career::BuildCarForSpec(int spec) const {
  // spec must index both the car records and the model ids, which run in parallel.
  if (spec < 0 || static_cast<size_t>(spec) >= tables_.specs.size() ||
      static_cast<size_t>(spec) >= tables_.modelIds.size()) {
    return nullptr;
  }
  const int32_t id = tables_.modelIds[static_cast<size_t>(spec)];
  if (id < 0) return nullptr;
  const CarModel model = carModels_.FindModel(id);
  std::shared_ptr<Car> car = MakeStockCar(model);
  // The spec is fitted only when a car was built.
  if (car) ApplyCarSpec(car.get(), tables_.specs[static_cast<size_t>(spec)], model.make);
  return car;
}

std::shared_ptr<Opponent> Career::PrepareOpponentCar(const RacerEntry& entry) {
  std::shared_ptr<Opponent> opponent =
      roster_.GetOpponent(std::min(entry.driver, roster_.GetOpponentCount() - 1));
  if (!opponent || entry.carSpec < 0 || static_cast<size_t>(entry.carSpec) >= tables_.modelIds.size()) {
    return opponent;
  }
  const int32_t id = tables_.modelIds[static_cast<size_t>(entry.carSpec)];
  // An opponent already driving the record's model keeps his car, so his equipment survives
  // repeated calls.
  if (opponent->car && opponent->car->GetModelRef().modelId == id) return opponent;
  // Otherwise the car is rebuilt from the record, and the profile's model id is updated to match.
  opponent->car = BuildCarForSpec(entry.carSpec);
  opponent->profile.carModelId = id;
  return opponent;
}

void Career::PrepareAllOpponentCars() {
  for (const RacerEntry& entry : racerPool_.GetEntries()) PrepareOpponentCar(entry);
}

void Career::AddCarOfEveryModel(std::mt19937& rng) {
  // Negative ids mean no model; an id repeated in the table yields one car per occurrence.
  for (int32_t id : tables_.modelIds) {
    if (id < 0) continue;
    ownedCars_.push_back(roster_.MakeOpponentCar(carModels_.FindModel(id), GetRosterTables(), rng));
  }
}

void Career::GenerateClassifiedCars(std::mt19937& rng) {
  classifiedCars_.clear();
  // The generation counts every call, even one that produces no cars.
  ++classifiedGeneration_;
  for (size_t i = 0; i < tables_.specs.size() && i < tables_.modelIds.size(); ++i) {
    const int32_t id = tables_.modelIds[i];
    if (id < 0) continue;
    // The game's files keep the placement row where a name would stand: a model without metadata
    // has it empty.
    if (carModels_.GetCarMetadata(id).layout[0] == 0) continue;
    const CarModel model = carModels_.FindModel(id);
    std::shared_ptr<Car> car = roster_.MakeOpponentCar(model, GetRosterTables(), rng);
    // The roster's random looks are reset to stock, then ApplyCarSpec fits the car to its record.
    car->SetRoofChopped(false);
    car->SetBumpersStripped(false);
    car->SetDecal(17);
    ApplyCarSpec(car.get(), tables_.specs[i], model.make);
    classifiedCars_.push_back(std::move(car));
  }
  CareerLogInfo("Generated %zu classified cars", classifiedCars_.size());
}
