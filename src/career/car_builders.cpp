/*
 * Builds ready-made cars (stock, random, or fitted from a car record) and drifts the second game's
 * tune bolt. Each builder creates the car, fits parts through the Car setters, each of which
 * re-rates it, and sets the value last, so the value equals the price with those parts in. Random
 * choices are uniform over the compatibility lists for the engine or manifold already chosen.
 */
#include "career/car_builders.h"

#include <algorithm>
#include <vector>

#include "career/part.h"
#include "career/part_compatibility.h"

namespace {

// A draw from 0 to n - 1.
int Draw(std::mt19937& rng, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

template <typename T>
int DrawFrom(const std::vector<T>& list, int fallback, std::mt19937& rng) {
  // An empty list returns the fallback without consuming a draw.
  if (list.empty()) return fallback;
  return static_cast<int>(list[static_cast<size_t>(Draw(rng, static_cast<int>(list.size())))]);
}

int BaseV6(int make) {
  if (make == MAKE_CHRYSLER) return 0;
  return make == MAKE_FORD ? 6 : 3;
}

void FitEngineOfType(Car& car, int type, int make) {
  car.SetEngine(EnginePart(type, 0, EngineListPrice(type), make, type));
}

}  // namespace

std::shared_ptr<Car> MakeStockCar(const CarModel& model) {
  auto car = std::make_shared<Car>(model);
  FitEngineOfType(*car, BaseV6(model.make), model.make);
  car->SetValue(model.price);
  return car;
}

int RandomEngineType(const CarModel& model, std::mt19937& rng) {
  if (model.engines.empty()) return BaseV6(model.make);
  return model.engines[static_cast<size_t>(Draw(rng, static_cast<int>(model.engines.size())))].type;
}

int RandomTransmissionKind(int engineType, std::mt19937& rng) {
  return DrawFrom(AllowedTransmissions(engineType), TRANSMISSION_4SPEED_ANY, rng);
}

int RandomManifoldKind(int engineType, std::mt19937& rng) {
  return DrawFrom(AllowedManifolds(engineType), MANIFOLD_2BARREL, rng);
}

int RandomCarburetorKind(int manifoldKind, std::mt19937& rng) {
  return DrawFrom(AllowedCarburetors(manifoldKind), CARBURETOR_2BARREL, rng);
}

std::shared_ptr<Car> MakeRandomCar(const CarModel& model, std::mt19937& rng) {
  auto car = std::make_shared<Car>(model);
  const int engine = RandomEngineType(model, rng);
  FitEngineOfType(*car, engine, model.make);
  // Draws come in the order engine, transmission, manifold, carburettor, tires; reordering these
  // calls changes which car a given seed builds.
  car->SetGearbox(MakeTransmissionPart(RandomTransmissionKind(engine, rng)));
  const int manifold = RandomManifoldKind(engine, rng);
  car->SetManifold(MakeManifoldPart(manifold, model.make));
  car->SetAllCarburetors(MakeCarburetorPart(RandomCarburetorKind(manifold, rng)));
  car->FitNewTires(Draw(rng, 3));
  car->SetValue(model.price);
  return car;
}

void ApplyCarSpec(Car* car, const HmCarSpecEntry& spec, int make) {
  if (!car) return;
  // Transmission kinds by class 0..3 for the make.
  static constexpr int kRows[3][4] = {{2, 5, 8, 11}, {1, 4, 7, 10}, {0, 3, 6, 9}};
  const int* row = kRows[make == MAKE_CHRYSLER ? 0 : make == MAKE_FORD ? 1 : 2];
  const int carburetor = static_cast<int>(std::min(spec.GetCarburetorClass(), 2u));
  const int transmission = static_cast<int>(std::min(spec.GetTransmissionClass(), 3u));
  const int tires = static_cast<int>(std::min(spec.GetTireClass(), 2u));
  car->SetExhaustSystem(spec.bytes[14], spec.bytes[15], spec.bytes[16]);
  car->SetAllCarburetors(MakeCarburetorPart(carburetor));
  car->SetGearbox(MakeTransmissionPart(row[transmission]));
  car->FitNewTires(tires);
  car->SetWeightClass(spec.bytes[2]);
  // Set after the carburettors, so the refit uses the mount count of the imposed manifold class.
  car->SetSpecClasses(static_cast<int>(std::min(spec.GetEngineClass(), 3u)),
                      static_cast<int>(std::min(spec.GetManifoldClass(), 4u)));
  car->SetValue(static_cast<int>(spec.GetPrice()));
}

int DriftTuneOffset(int tuneOffset, std::mt19937& rng) {
  if (Draw(rng, 3) == 0) return tuneOffset;
  if (tuneOffset > 0) {
    // From 50, a draw of 80 exceeds it and a fresh 0..126 value replaces it; from 126 no draw can
    // exceed it, so it stays.
    const int a = Draw(rng, 127);
    return tuneOffset < a ? Draw(rng, 127) : tuneOffset;
  }
  if (tuneOffset == 0) return Draw(rng, 254) - 127;
  // From -127, only a = 127 brings a new value in -127..0.
  const int a = Draw(rng, 128);
  return tuneOffset >= -a ? -Draw(rng, 128) : tuneOffset;
}
