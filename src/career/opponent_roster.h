#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/formats/car_data_records.h"

class Car;

// An opponent of the career. Stand-in: the fields the game state reads and writes.
struct Opponent {
  std::string name;
  int driverIndex = 0;
  int modelId = 0;
  std::shared_ptr<Car> car;
};

// The opponents, the King and the known-opponent list. Stand-in: no cast of its own; an opponent set
// as pending becomes the current one, which is held shared so that it outlives a new cast.
class OpponentRoster {
 public:
  // The pending opponent when there is one (clearing it); it becomes the current one.
  std::shared_ptr<Opponent> NextOpponent() {
    if (pending_) current_ = std::move(pending_);
    return current_;
  }
  void SetPendingOpponent(std::shared_ptr<Opponent> opponent) { pending_ = std::move(opponent); }
  std::shared_ptr<Opponent> GetCurrentOpponent() const { return current_; }
  // Null outside the records.
  const HmDriverData* GetDriverData(int index) const {
    return index >= 0 && index < static_cast<int>(driverRecords_.size()) ? &driverRecords_[index] : nullptr;
  }
  void SetDriverRecords(std::vector<HmDriverData> records) { driverRecords_ = std::move(records); }
  // True when op is the King (never while the roster has none).
  bool IsKing(const Opponent* op) const { return op != nullptr && op == king_.get(); }
  void SetKing(std::shared_ptr<Opponent> king) { king_ = std::move(king); }

 private:
  std::shared_ptr<Opponent> pending_;
  std::shared_ptr<Opponent> current_;
  std::shared_ptr<Opponent> king_;
  std::vector<HmDriverData> driverRecords_;
};
