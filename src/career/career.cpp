#include "career/career.h"

#include <algorithm>

#include "career/calendar.h"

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
  tickAccumulator_ += dtMs * (dos ? 30 : 25);
  elapsed_ticks_ += static_cast<uint32_t>(tickAccumulator_ / 3000);
  tickAccumulator_ %= 3000;
}

void Career::SetTrackVariant(int v) {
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
      return EraseAt(GetSpareList(c), i);
  }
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
