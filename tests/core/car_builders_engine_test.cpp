/*
 * Checks that the car builders draw only from the program's shared random engine. Two cars built
 * after the same reseed, with the same spec applied, must get the same parts and score.
 * ApplyCarSpec then replaces the model's price with the spec's.
 */
#include <gtest/gtest.h>

#include "career/car_builders.h"
#include "core/random_engine.h"

namespace {

// The builders draw from the program's one engine: reseeded, it builds the same car again.
TEST(CarBuildersOnTheProgramsEngine, ReseededEngineBuildsTheSameCar) {
  CarModel model;
  model.make = MAKE_FORD;
  model.modelId = 183;
  model.price = 800;
  HmCarSpecEntry spec;
  spec.bytes[1] = 200;  // price 200
  spec.bytes[2] = 5;
  spec.bytes[5] = 1u | 2u << 3 | 1u << 6;
  spec.bytes[4] = 2;  // transmission class 2
  spec.bytes[16] = 1;

  std::shared_ptr<Car> cars[2];
  for (std::shared_ptr<Car>& car : cars) {
    // Reseeding before each build starts both draws from the same engine state.
    ReseedRandomEngineForTest(4242);
    car = MakeRandomCar(model, GetRandomEngine());
    // Before the spec is applied, the value is the model's price of 800.
    EXPECT_EQ(car->GetValue(), 800);
    ApplyCarSpec(car.get(), spec, model.make);
  }
  EXPECT_EQ(cars[0]->GetGearbox().kind, cars[1]->GetGearbox().kind);
  EXPECT_EQ(cars[0]->GetManifold().kind, cars[1]->GetManifold().kind);
  EXPECT_EQ(cars[0]->GetTires().kind, cars[1]->GetTires().kind);
  EXPECT_EQ(cars[0]->CountCarburetors(), cars[1]->CountCarburetors());
  EXPECT_EQ(cars[0]->GetScore(), cars[1]->GetScore());
  EXPECT_EQ(cars[0]->GetValue(), 200);
  EXPECT_EQ(cars[1]->GetValue(), 200);
  EXPECT_EQ(cars[0]->GetGearbox().kind, 7) << "Ford 4-speed";
}

}  // namespace
