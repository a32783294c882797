#pragma once

#include "career/part.h"

// A car of the career, always held through shared ownership. Stand-in: only what the game state
// reads and writes so far.
class Car {
 public:
  Car() = default;

  // Fuel in tenths of a gallon.
  int GetFuelTenths() const { return fuelTenths_; }
  void SetFuelTenths(int tenths) { fuelTenths_ = tenths; }
  int GetValue() const { return value_; }
  void SetValue(int value) { value_ = value; }
  int GetBodyValue() const { return bodyValue_; }
  void SetBodyValue(int value) { bodyValue_ = value; }
  int GetColor() const { return color_; }
  void SetColor(int paint) { color_ = paint; }
  // A copy of the fitted tires.
  Part GetTires() const { return tires_; }
  void SetTires(const Part& tires) { tires_ = tires; }

 private:
  int fuelTenths_ = 0;
  int value_ = 0;
  int bodyValue_ = 0;
  int color_ = 0;
  Part tires_{0, 0, 0, 0, 0};
};
