#pragma once

#include <memory>
#include <string>

class Car;

// An opponent of the career. Stand-in: the fields the game state reads and writes.
struct Opponent {
  std::string name;
  int driverIndex = 0;
  int modelId = 0;
  std::shared_ptr<Car> car;
};

// The opponents, the King and the known-opponent list. Stand-in: no opponents.
class OpponentRoster {
 public:
  // True when op is the King (never while the roster is empty).
  bool IsKing(const Opponent* op) const { return op != nullptr && op == king_; }

 private:
  const Opponent* king_ = nullptr;
};
