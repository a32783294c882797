/*
 * Checks how career cars are built from a model: a stock car with its make's V6, a random car
 * whose parts are drawn from the compatibility lists in a fixed order from the caller's generator,
 * and a packed car record laid over a built car by ApplyCarSpec. The tests replay the same mt19937
 * seed to predict each draw, so any change in the number or order of draws fails them. Tune drift
 * is checked for range and sign only.
 */
#include "career/car_builders.h"

#include <gtest/gtest.h>

#include <random>

#include "career/part_compatibility.h"

namespace {

// Model id 183 and a default price of 1500, which the built car's value is compared against.
CarModel Model(int make, int price = 1500) {
  CarModel m;
  m.make = make;
  m.modelId = 183;
  m.price = price;
  return m;
}

// Every field a builder sets.
void ExpectSameCar(const Car& a, const Car& b) {
  EXPECT_EQ(a.GetEngine().type, b.GetEngine().type);
  EXPECT_EQ(a.GetGearbox().kind, b.GetGearbox().kind);
  EXPECT_EQ(a.GetManifold().kind, b.GetManifold().kind);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(a.GetCarburetorAt(slot).kind, b.GetCarburetorAt(slot).kind);
  EXPECT_EQ(a.GetTires().kind, b.GetTires().kind);
  EXPECT_EQ(a.GetValue(), b.GetValue());
  EXPECT_EQ(a.GetScore(), b.GetScore());
  EXPECT_EQ(a.GetSpecEngineClass(), b.GetSpecEngineClass());
  EXPECT_EQ(a.GetWeightClass(), b.GetWeightClass());
}

// Packs a car record: price big-endian in bytes 0 and 1, weight class in byte 2, the packed part
// classes big-endian in bytes 4 and 5, and 1 in byte 16, which the tests read back as the
// differential.
HmCarSpecEntry Spec(unsigned price, unsigned weight, unsigned packed) {
  HmCarSpecEntry s;
  s.bytes[0] = static_cast<uint8_t>(price >> 8);
  s.bytes[1] = static_cast<uint8_t>(price);
  s.bytes[2] = static_cast<uint8_t>(weight);
  s.bytes[4] = static_cast<uint8_t>(packed >> 8);
  s.bytes[5] = static_cast<uint8_t>(packed);
  s.bytes[16] = 1;
  return s;
}

TEST(CarBuilders, StockCarTakesTheMakesV6) {
  struct Case {
    int make, engine;
  };
  // MAKE_ANY gets the same engine as GM; each engine's code equals its type and its vendor is the
  // make.
  for (const Case& c : {Case{MAKE_FORD, 6}, Case{MAKE_CHRYSLER, 0}, Case{MAKE_GM, 3}, Case{MAKE_ANY, 3}}) {
    const std::shared_ptr<Car> car = MakeStockCar(Model(c.make));
    ASSERT_TRUE(car);
    EXPECT_EQ(car->GetEngine().type, c.engine);
    EXPECT_EQ(car->GetEngine().cost, 100);
    EXPECT_EQ(car->GetEngine().code, c.engine);
    EXPECT_EQ(car->GetEngine().vendor, c.make);
    EXPECT_EQ(car->GetValue(), 1500);
  }
}

TEST(CarBuilders, RandomCarDrawsInOrder) {
  for (uint32_t seed : {1u, 7u, 99u}) {
    std::mt19937 rng(seed);
    std::mt19937 replay(seed);
    const std::shared_ptr<Car> car = MakeRandomCar(Model(MAKE_FORD), rng);
    // No engine list: no engine draw; then transmission, manifold, carburettor, tires.
    const int gearbox = AllowedTransmissions(6)[std::uniform_int_distribution<int>(0, 3)(replay)];
    const int manifold = AllowedManifolds(6)[std::uniform_int_distribution<int>(0, 1)(replay)];
    const int carburetor = AllowedCarburetors(manifold)[std::uniform_int_distribution<int>(0, 0)(replay)];
    // Tires are drawn as a kind from 0 to 2 directly, with no list behind the draw.
    const int tires = std::uniform_int_distribution<int>(0, 2)(replay);
    EXPECT_EQ(car->GetEngine().type, 6);
    EXPECT_EQ(car->GetGearbox().kind, gearbox);
    EXPECT_EQ(car->GetManifold().kind, manifold);
    EXPECT_EQ(car->GetManifold().vendor, MAKE_FORD);
    EXPECT_EQ(car->GetCarburetor().kind, carburetor);
    EXPECT_EQ(car->GetTires().kind, tires);
    // Equal next outputs mean the builder drew exactly the four values replayed above.
    EXPECT_EQ(rng(), replay()) << "as many draws as replayed";
  }

  // With an engine list the engine is drawn first.
  CarModel listed = Model(MAKE_GM);
  listed.engines = {{4}, {5}};
  std::mt19937 rng(3);
  std::mt19937 replay(3);
  // Two listed engines: one draw over 0..1 picks the engine before any part draw.
  const int engine = listed.engines[std::uniform_int_distribution<int>(0, 1)(replay)].type;
  EXPECT_EQ(MakeRandomCar(listed, rng)->GetEngine().type, engine);
}

TEST(CarBuilders, RandomCarsOverManySeeds) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 300; ++i) {
    // Makes cycle through 0, 1 and 2 while the price changes on each car, so the value is seen to
    // follow the model's price.
    const int make = i % 3;
    const std::shared_ptr<Car> car = MakeRandomCar(Model(make, 700 + i), rng);
    EXPECT_EQ(car->GetValue(), 700 + i);
    // V6 engines: a 2-barrel or a triple 2-barrel with 2-barrel carburettors on every mount.
    const int manifold = car->GetManifold().kind;
    EXPECT_TRUE(manifold == MANIFOLD_2BARREL || manifold == MANIFOLD_TRIPLE_2BARREL) << manifold;
    // One carburettor for the 2-barrel manifold, three for the triple.
    EXPECT_EQ(car->CountCarburetors(), manifold == MANIFOLD_2BARREL ? 1 : 3);
    EXPECT_EQ(car->GetCarburetor().kind, CARBURETOR_2BARREL);
    EXPECT_TRUE(IsPartMakeCompatible(car->GetGearbox().vendor, make));
    EXPECT_TRUE(car->IsDrivable());
  }
  // V8 engines from a list take every manifold but the triple, each with its carburettors.
  CarModel v8 = Model(MAKE_GM);
  v8.engines = {{5}};
  for (int i = 0; i < 200; ++i) {
    const std::shared_ptr<Car> car = MakeRandomCar(v8, rng);
    EXPECT_NE(car->GetManifold().kind, MANIFOLD_TRIPLE_2BARREL);
    EXPECT_TRUE(car->IsDrivable());
    EXPECT_EQ(car->GetValue(), 1500);
  }
}

TEST(CarBuilders, CarRecordsFitTheirClasses) {
  // Transmission bits 3, carburettor bits 3, engine bits 7, manifold bits 6, tires 2.
  const unsigned packed = 7u | 6u << 3 | 3u << 6 | 3u << 8 | 2u << 10;
  const std::shared_ptr<Car> car = MakeStockCar(Model(MAKE_CHRYSLER));
  // The second game's exhaust and muffler fitted and differential 2, none of them a new car's.
  HmCarSpecEntry spec = Spec(2222, 7, packed);
  spec.bytes[14] = 1;
  spec.bytes[15] = 1;
  spec.bytes[16] = 2;
  ApplyCarSpec(car.get(), spec, MAKE_CHRYSLER);
  // The gearbox kind comes from the transmission class in bits 8 and 9, mapped through the make:
  // Chrysler's class 3 is kind 11.
  EXPECT_EQ(car->GetGearbox().kind, 11);
  EXPECT_EQ(car->GetCarburetor().kind, 2);
  EXPECT_EQ(car->GetSpecEngineClass(), 3);
  EXPECT_EQ(car->GetSpecManifoldClass(), 4);
  EXPECT_EQ(car->GetTireClass(), 2);
  EXPECT_EQ(car->GetWeightClass(), 7);
  EXPECT_EQ(car->GetExhaust(), 1);
  EXPECT_EQ(car->GetMuffler(), 1);
  EXPECT_EQ(car->GetDifferential(), 2);
  EXPECT_EQ(car->GetValue(), 2222);
  EXPECT_EQ(car->GetEngine().type, 0) << "the fitted engine stays";
  // Racing manifold class 4: two mounts filled.
  EXPECT_EQ(car->CountCarburetors(), 2);

  struct Case {
    int make, classBits, kind;
  };
  // Only bits 8 and up are set, so each case shows the gearbox kind one make gives one class.
  for (const Case& c :
       {Case{MAKE_FORD, 0, 1}, Case{MAKE_GM, 2, 6}, Case{MAKE_ANY, 1, 3}, Case{MAKE_FORD, 3, 10}}) {
    const std::shared_ptr<Car> other = MakeStockCar(Model(c.make));
    ApplyCarSpec(other.get(), Spec(100, 4, static_cast<unsigned>(c.classBits) << 8), c.make);
    EXPECT_EQ(other->GetGearbox().kind, c.kind);
  }
  // A null car must be accepted without a crash.
  ApplyCarSpec(nullptr, Spec(1, 1, 1), MAKE_GM);
}

TEST(CarBuilders, SameSeedSameCar) {
  for (uint32_t seed : {5u, 6u}) {
    std::mt19937 a(seed);
    std::mt19937 b(seed);
    // Both generators share a seed, so the two cars must match before and after the same spec.
    const HmCarSpecEntry spec = Spec(900, 3, 1u | 2u << 3 | 1u << 6 | 2u << 8);
    const std::shared_ptr<Car> first = MakeRandomCar(Model(MAKE_FORD), a);
    const std::shared_ptr<Car> second = MakeRandomCar(Model(MAKE_FORD), b);
    ExpectSameCar(*first, *second);
    ApplyCarSpec(first.get(), spec, MAKE_FORD);
    ApplyCarSpec(second.get(), spec, MAKE_FORD);
    ExpectSameCar(*first, *second);
  }
}

TEST(CarBuilders, TuneDrift) {
  std::mt19937 rng(2024);
  for (int i = 0; i < 2000; ++i) {
    // From 0 the drift may land anywhere in -127..126.
    const int fromZero = DriftTuneOffset(0, rng);
    EXPECT_GE(fromZero, -127);
    EXPECT_LE(fromZero, 126);
    const int start = 1 + i % 127;
    const int fromAbove = DriftTuneOffset(start, rng);
    // A positive offset either stays or moves within 0..126; it never crosses zero, and a negative
    // one below likewise stays at or below 0.
    EXPECT_TRUE(fromAbove == start || (fromAbove >= 0 && fromAbove <= 126)) << start << " -> " << fromAbove;
    const int below = -1 - i % 128;
    const int fromBelow = DriftTuneOffset(below, rng);
    EXPECT_TRUE(fromBelow == below || (fromBelow <= 0 && fromBelow >= -127)) << below << " -> " << fromBelow;
  }
}

}  // namespace
