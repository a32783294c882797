/*
 * Checks Car, the career's car built from a CarModel: its defaults, the race parameters it hands
 * to the race simulation, how its value follows fitted parts, how carburettor mounts follow the
 * manifold, and how wear and tune values are held in range. The stored score is the simulation's
 * rating of BuildRaceParams under the current race options, and RateNow recomputes that rating to
 * compare after each change. One test sets the global gDosVersion and resets it.
 */
#include "career/car.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/formats/art_source.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_options.h"

namespace {

// Rates the car fresh under the options in force now; the car's stored score must equal this.
int RateNow(const Car& car) {
  const hmrace::RaceOptions options = hmrace::SnapshotRaceOptions();
  return hmrace::RateCarPerformance(car.BuildRaceParams(),
                                    hmrace::MakeRatingRules(options, options.hm2DosMode));
}

// Body, chopped, rear and front bumper sprites run on from the model id, so the body has a roof to
// chop and both bumpers.
CarModel Model(int make, int modelId = 183) {
  CarModel m;
  m.make = make;
  m.modelId = modelId;
  m.bodySprite = modelId;
  m.choppedSprite = modelId + 1;
  m.rearBumperSprite = modelId + 2;
  m.frontBumperSprite = modelId + 3;
  m.price = 1000;
  return m;
}

TEST(Car, ANewCar) {
  const Car car(Model(MAKE_FORD));
  EXPECT_EQ(car.GetEngine().type, 5);
  EXPECT_EQ(car.GetEngine().cubicInches, 327);
  EXPECT_EQ(car.GetPartsValue(), 0);
  // The value starts at 0, not at the model's price of 1000.
  EXPECT_EQ(car.GetValue(), 0);
  EXPECT_EQ(car.GetFuelTenths(), 160);
  EXPECT_EQ(car.GetWeightClass(), 4);
  EXPECT_EQ(car.GetTuneLevel(), 8);
  EXPECT_EQ(car.GetDifferential(), 1);
  EXPECT_EQ(car.GetDecal(), 17);
  EXPECT_TRUE(car.IsEngineFitted());
  EXPECT_TRUE(car.IsGearboxFitted());
  EXPECT_TRUE(car.IsManifoldFitted());
  EXPECT_EQ(car.CountCarburetors(), 0);
  EXPECT_EQ(car.GetCarburetor().kind, 0);
  EXPECT_EQ(car.GetGearbox().kind, 12);
  EXPECT_GT(car.GetScore(), 0);
  EXPECT_EQ(car.GetScore(), RateNow(car));
  EXPECT_EQ(car.GetModelRef().modelId, 183);
}

TEST(Car, RaceParametersFromTheParts) {
  Car car(Model(MAKE_GM));
  struct Case {
    int gearboxKind, transmissionClass;
  };
  // Gearbox kinds 0 and 2 give class 0, 3 gives 1, 8 and 12 give 2, 9 and 11 give 3, and
  // out-of-range kinds give 2.
  for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{8, 2}, Case{9, 3}, Case{11, 3}, Case{12, 2},
                        Case{-4, 2}, Case{40, 2}}) {
    car.SetGearbox(Part(0, 0, MAKE_ANY, 0, c.gearboxKind));
    EXPECT_EQ(car.BuildRaceParams().transmissionClass, c.transmissionClass) << c.gearboxKind;
  }
  car.SetManifold(MakeManifoldPart(2, MAKE_GM));
  // The first Part argument comes back as the part's wear and the last as its kind.
  car.SetCarburetor(0, Part(3000, 0, MAKE_ANY, 327, 2));
  car.SetTires(Part(20000, 0, MAKE_ANY, 322, 2));
  car.SetTuneLevel(-3);
  car.SetWeightClass(12);
  car.SetExhaustSystem(1, 1, 2);
  car.SetMufflerRemoved(true);
  car.AddEngineWear(700);
  const hmrace::CarParams p = car.BuildRaceParams();
  EXPECT_EQ(p.carburetorKind, 2);
  EXPECT_EQ(p.manifoldClass, 3);
  EXPECT_EQ(p.tireClass, 2);
  // Tire wear of 20000 is held at 10000.
  EXPECT_EQ(p.tireWear, 10000);
  EXPECT_EQ(p.carburetorWear, 3000);
  EXPECT_EQ(p.engineWear, 700);
  // A tune level of -3 comes out as a deviation of 8, and weight class 12 as 8.
  EXPECT_EQ(p.tuneDeviation, 8);
  EXPECT_EQ(p.weightClass, 8);
  EXPECT_EQ(p.engineClass, 2);
  EXPECT_EQ(p.exhaustKind, 1);
  EXPECT_EQ(p.mufflerKind, 1);
  EXPECT_TRUE(p.mufflerRemoved);
  EXPECT_EQ(p.differentialKind, 2);
  EXPECT_FALSE(p.roofChopped);
  EXPECT_FALSE(p.bumperStripped1);
  EXPECT_EQ(p.topSpeedCap, 130);

  // A body without a roof to chop or bumpers to strip counts as done.
  CarModel plain = Model(MAKE_GM);
  plain.choppedSprite = -1;
  plain.rearBumperSprite = -1;
  plain.frontBumperSprite = -1;
  const hmrace::CarParams q = Car(plain).BuildRaceParams();
  EXPECT_TRUE(q.roofChopped);
  EXPECT_TRUE(q.bumperStripped1);
  EXPECT_TRUE(q.bumperStripped2);
  // A carburettor kind other than 1 or 2 races as 0.
  car.SetCarburetor(0, Part(0, 0, MAKE_ANY, 0, 7));
  EXPECT_EQ(car.BuildRaceParams().carburetorKind, 0);
}

TEST(Car, ReRatesOnEveryChangeTheRaceFeels) {
  Car car(Model(MAKE_GM));
  const int before = car.GetScore();
  car.SetWeightClass(0);
  // Setting the weight class re-rates at once.
  EXPECT_NE(car.GetScore(), before);
  EXPECT_EQ(car.GetScore(), RateNow(car));
  // Engine wear enters the parameters and counts from the next re-rate.
  car.AddEngineWear(10000);
  EXPECT_EQ(car.BuildRaceParams().engineWear, 10000);
  car.SetRoofChopped(true);
  // Chopping the roof re-rates, now counting the wear added above; Recompute returns that same
  // score.
  EXPECT_EQ(car.GetScore(), RateNow(car));
  EXPECT_EQ(car.Recompute(), car.GetScore());
}

TEST(Car, ValueMovesWithTheParts) {
  Car car(Model(MAKE_GM));
  // Costs are the second Part argument: 200 + 50 + 50 gives the parts value of 300.
  car.SetGearbox(Part(0, 200, MAKE_GM, 0, 0));
  car.SetTires(Part(0, 50, MAKE_GM, 323, 0));
  car.SetEngine(EnginePart(5, 0, 50, MAKE_GM, 5));
  ASSERT_EQ(car.GetPartsValue(), 300);
  // SetValue sets the value outright; later fits move it by the cost difference.
  car.SetValue(1000);
  EXPECT_EQ(car.GetValue(), 1000);
  car.FitNewTires(2);  // 150 in place of 50
  EXPECT_EQ(car.GetValue(), 1100);
  EXPECT_EQ(car.GetTires().code, 322);
  EXPECT_EQ(car.GetTireClass(), 2);
  // Body value: without gearbox and engine, tires counted.
  EXPECT_EQ(car.GetBodyValue(), 1100 - 250);
  // The gearbox data stays with its cost, but 200 leaves the value; the body value stays at 850
  // since it already left out the gearbox.
  car.RemoveTransmission();
  EXPECT_EQ(car.GetValue(), 900);
  EXPECT_EQ(car.GetGearbox().cost, 200);
  EXPECT_EQ(car.GetBodyValue(), 850);

  car.SetValue(0);
  EXPECT_EQ(car.GetBodyValue(), 0) << "never below 0";

  // Costs from a damaged save are held within int32 instead of overflowing.
  car.SetGearbox(Part(0, std::numeric_limits<int>::max(), MAKE_GM, 0, 0));
  car.SetEngine(EnginePart(5, 0, std::numeric_limits<int>::max(), MAKE_GM, 5));
  EXPECT_EQ(car.GetPartsValue(), std::numeric_limits<int>::max());
  car.SetValue(std::numeric_limits<int>::min());
  EXPECT_GE(car.GetBodyValue(), 0);
}

TEST(Car, CarburettorSlotsFollowTheManifold) {
  Car car(Model(MAKE_GM));
  car.SetManifold(MakeManifoldPart(0, MAKE_GM));
  // Manifold 0 has one mount.
  car.SetCarburetor(0, MakeCarburetorPart(1));
  ASSERT_EQ(car.CountCarburetors(), 1);
  const int value = car.GetValue();

  // Slots 3 and -1 lie outside the mounts, so both calls change nothing.
  car.SetCarburetor(3, MakeCarburetorPart(2));
  car.RemoveCarburetor(-1);
  EXPECT_EQ(car.CountCarburetors(), 1);
  EXPECT_FALSE(car.HasCarburetor(3));
  EXPECT_EQ(car.GetCarburetorAt(3).kind, 0);

  // A triple 2-barrel: copies of the carburettor on the new mounts.
  car.SetManifold(MakeManifoldPart(3, MAKE_GM));
  EXPECT_EQ(car.CountCarburetors(), 3);
  EXPECT_EQ(car.GetCarburetorAt(2).kind, 1);
  EXPECT_EQ(car.GetValue(), value + 2 * 40 + 15);  // two more carburettors, a dearer manifold
  EXPECT_TRUE(car.IsDrivable());

  // Fuel injection has no mounts: every slot empties, its data stays, and the car still drives.
  car.SetManifold(MakeManifoldPart(7, MAKE_GM));
  EXPECT_EQ(car.CountCarburetors(), 0);
  EXPECT_EQ(car.GetCarburetor().kind, 1);
  EXPECT_TRUE(car.IsDrivable());

  car.SetManifold(MakeManifoldPart(2, MAKE_GM));
  EXPECT_EQ(car.CountCarburetors(), 2);
  // With two mounts, an empty slot 1 leaves the car undrivable.
  car.RemoveCarburetor(1);
  EXPECT_FALSE(car.IsDrivable());
  car.SetCarburetor(1, MakeCarburetorPart(2));

  // BlowEngine takes out engine and manifold, so no mounts remain, while slot 0 keeps its data.
  car.BlowEngine();
  EXPECT_FALSE(car.IsDrivable());
  EXPECT_FALSE(car.IsEngineFitted());
  EXPECT_FALSE(car.IsManifoldFitted());
  EXPECT_EQ(car.CountCarburetors(), 0);
  EXPECT_EQ(car.GetCarburetor().kind, 1) << "slot 0's old data";
}

TEST(Car, TuneWearAndEngineType) {
  Car car(Model(MAKE_FORD));
  // Tune offsets are held within -128..127.
  car.SetTuneOffset(200);
  EXPECT_EQ(car.GetTuneOffset(), 127);
  car.SetTuneOffset(-300);
  EXPECT_EQ(car.GetTuneOffset(), -128);

  // Negative wear adds nothing.
  car.AddEngineWear(-5);
  EXPECT_EQ(car.GetEngine().wear, 0);
  car.AddTireWear(20000);
  EXPECT_EQ(car.GetTires().wear, 10000);
  // Two maximum additions do not overflow; wear stops at 10000.
  car.AddGearboxWear(std::numeric_limits<int>::max());
  car.AddGearboxWear(std::numeric_limits<int>::max());
  EXPECT_EQ(car.GetGearbox().wear, 10000);
  car.AddEngineWear(9950);
  // CapWear lowers engine, gearbox and tire wear alike to the cap.
  car.CapWear(9900);
  EXPECT_EQ(car.GetEngine().wear, 9900);
  EXPECT_EQ(car.GetGearbox().wear, 9900);
  EXPECT_EQ(car.GetTires().wear, 9900);

  car.SetEngine(EnginePart(7, 0, 340, MAKE_FORD, 7));
  car.RemoveEngine();
  EXPECT_EQ(car.GetEngineType(), 7) << "the fitted engine's, even when out";
  EXPECT_EQ(car.GetEngineClass(), 1);
  // Imposed spec classes override the engine's own: class 3 reads as engine type 8, and the
  // manifold kind and race manifold class follow the second value.
  car.SetSpecClasses(3, 4);
  EXPECT_EQ(car.GetEngineType(), 8);
  EXPECT_EQ(car.GetEngineClass(), 3);
  EXPECT_EQ(car.GetManifoldKind(), 4);
  EXPECT_EQ(car.BuildRaceParams().manifoldClass, 4);
  // A model without a make takes its body's: 200 is a Chrysler body.
  Car unknown(Model(MAKE_ANY, 200));
  unknown.SetSpecClasses(1, -1);
  EXPECT_EQ(unknown.GetEngineType(), 1);
  // New tires of class 0 cost 50 and take the body's make as vendor.
  unknown.FitNewTires(0);
  EXPECT_EQ(unknown.GetTires().vendor, MAKE_CHRYSLER);
  EXPECT_EQ(unknown.GetTires().cost, 50);
  // Fitting an engine drops the imposed class.
  car.FitEngine(Part(0, 100, MAKE_CHRYSLER, 291, 0));
  EXPECT_EQ(car.GetSpecEngineClass(), -1);
  // The fitted Chrysler engine with code 291 reads as type 2.
  EXPECT_EQ(car.GetEngineType(), 2);
}

TEST(Car, DosPaintsMapOnlyInTheDosVersion) {
  Car car(Model(MAKE_GM));
  car.SetColor(7);
  EXPECT_EQ(car.GetColor(), 7);
  // gDosVersion is set only around the second SetColor and reset before the check, so it does not
  // carry into other tests.
  gDosVersion = true;
  car.SetColor(7);
  gDosVersion = false;
  // In the DOS version paint 7 is stored as 1.
  EXPECT_EQ(car.GetColor(), 1);
}

}  // namespace
