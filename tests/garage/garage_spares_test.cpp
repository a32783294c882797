/*
 * Checks the garage's spare-parts list and its tire change. Each test builds a garage through the
 * GarageTest fixture, puts spares into `career_`, and drives the garage by clicks, dialog buttons
 * or direct `UpdateTireChange` steps. The list tests check the order and labels that
 * `CollectSpareParts` gives and how the spare dialog opens and closes. The tire tests follow the
 * change from phase 1 back to 0. They check when the sets trade places, how the jack lifts the
 * car, which sounds play, the ticks it costs, and what happens on a long stall or when the current
 * car changes mid-change.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "car/car_bitmap.h"
#include "garage/garage_test_env.h"
#include "ui/list_dialog.h"

namespace {

// Builds a tire set of the given kind and wear; the tests tell sets apart only by reading back
// `.kind` and `.wear`.
Part Tires(int kind, int wear) {
  return Part(wear, 0, MAKE_ANY, TireCodeForKind(kind), kind);
}

// Adds a helper that steps a running tire change to its end at a fixed frame length.
class GarageSparesTest : public GarageTest {
 protected:
  // Frames of dt until the change is over; the time at which each phase ended.
  std::vector<double> RunTireChange(double dt) {
    std::vector<double> ends;
    double t = 0;
    int phase = garage_->GetTireChangePhase();
    // The 60 s cap stops the loop if the change never returns to phase 0. Started in phase 2, the
    // result has seven entries: one per change from 2 to 3 up to the final change from 8 to 0.
    while (phase != 0 && t < 60) {
      garage_->UpdateTireChange(dt);
      t += dt;
      if (garage_->GetTireChangePhase() != phase) {
        ends.push_back(t);
        phase = garage_->GetTireChangePhase();
      }
    }
    return ends;
  }
};

TEST_F(GarageSparesTest, TheSpareListRunsInItsCategoryOrder) {
  Make(0, ART_AMIGA);
  career_.AddSpareEngine(EnginePart(3, 0, 0, MAKE_GM, 289));
  career_.AddSpareEngine(EnginePart(4, 4000, 0, MAKE_GM, 290));
  career_.AddSpareManifold(MakeManifoldPart(1, MAKE_GM));
  std::vector<std::pair<int, int>> got;
  for (const Garage::SpareRef& r : garage_->CollectSpareParts()) got.emplace_back(r.category, r.index);
  // The two engines share category 0 and keep their order of addition, so they get indices 0 and
  // 1. The manifold is the first entry of category 3.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {3, 0}}));
  // The second engine was added with 4000 as its second argument, and the entry reports that as
  // its wear.
  EXPECT_EQ(garage_->CollectSpareParts()[1].wear, 4000);

  career_.ClearSpareParts();
  // Added in category order; listed with manifolds before carburettors.
  career_.AddSpareEngine(EnginePart(3, 0, 0, MAKE_GM, 289));
  career_.AddSpareTransmission(MakeTransmissionPart(6));
  career_.AddSpareCarburetor(MakeCarburetorPart(1));
  career_.AddSpareManifold(MakeManifoldPart(1, MAKE_GM));
  career_.AddSpareTires(Tires(1, 0));
  // These categories have no `AddSpare` call of their own, so parts go straight into their lists.
  for (PartCategory c : {PART_EXHAUST, PART_MUFFLER, PART_DIFFERENTIAL})
    career_.GetSpareList(c).push_back(Part(c, 0, MAKE_GM));
  std::vector<int> categories;
  for (const Garage::SpareRef& r : garage_->CollectSpareParts()) {
    categories.push_back(r.category);
    EXPECT_EQ(r.index, 0);
  }
  // Category 3 (manifold) comes before 2 (carburettor). Every other category keeps numeric order,
  // and each list holds one part, so every index is 0.
  EXPECT_EQ(categories, (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 7}));
  EXPECT_EQ(garage_->CollectSpareParts()[4].label, "Brand name tires (new)");
  garage_->ShowSparePartsDialog();
  ASSERT_NE(garage_->GetSparePartsDialog(), nullptr);
  EXPECT_EQ(garage_->GetDialog(), garage_->GetSparePartsDialog());
  // The spare dialog opens with nothing selected, and button 1 closes it without touching the
  // lists.
  EXPECT_EQ(garage_->GetSparePartsDialog()->GetSelectedIndex(), -1);
  garage_->GetSparePartsDialog()->NotifyButton(1);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
}

TEST_F(GarageSparesTest, SwitchingTiresSwapsTheChosenSetWithTheCars) {
  Make(0, ART_AMIGA);
  Settle();
  car_->SetTires(Tires(0, 2500));
  for (int k = 0; k < 3; ++k) career_.AddSpareTires(Tires(k, 100 * k));
  ClickZone("tires");
  ListDialog* dialog = garage_->GetTireDialog();
  ASSERT_NE(dialog, nullptr);
  // The tire dialog opens on the first spare.
  EXPECT_EQ(dialog->GetSelectedIndex(), 0);
  dialog->SetSelected(1);
  dialog->NotifyButton(0);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
  EXPECT_EQ(garage_->GetTireChangePhase(), 1);
  const std::vector<Part>& spares = career_.GetSpareTires();
  ASSERT_EQ(spares.size(), 3u);
  // At the click, the chosen kind-1 set leaves the list, and the car's worn set (wear 2500) goes
  // to the end.
  EXPECT_EQ(spares[0].kind, 0);
  EXPECT_EQ(spares[1].kind, 2);
  EXPECT_EQ(spares[2].wear, 2500);
  // The car keeps its set until the change is over.
  EXPECT_EQ(car_->GetTires().wear, 2500);
  RunTireChange(0.01);
  EXPECT_EQ(car_->GetTires().kind, 1);
  EXPECT_EQ(car_->GetTires().wear, 100);
}

TEST_F(GarageSparesTest, NoTiresChangeHandsWithoutACarView) {
  // Without `Settle` the car has no view yet, so button 0 starts no change. The spare list and the
  // car's tires stay as they were.
  Make(0, ART_AMIGA);  // the car has not been drawn yet
  career_.AddSpareTires(Tires(2, 0));
  const Part before = car_->GetTires();
  garage_->ShowTireDialog();
  ListDialog* dialog = garage_->GetTireDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->NotifyButton(0);
  EXPECT_EQ(garage_->GetTireChangePhase(), 0);
  ASSERT_EQ(career_.GetSpareTires().size(), 1u);
  EXPECT_EQ(career_.GetSpareTires()[0].kind, 2);
  EXPECT_EQ(car_->GetTires().kind, before.kind);
}

TEST_F(GarageSparesTest, TheTireChangeRunsItsPhasesOnTime) {
  Make(0, ART_AMIGA);
  Settle();
  const CarBitmap* view = garage_->GetCarBitmap(car_);
  const SDL_Rect rear = view->GetWheelRect(0);
  const SDL_Rect front = view->GetWheelRect(1);
  // Each wheel's roll time in seconds comes from its rect's x: a wheel at x 69 gives (69 + 31) /
  // 100 = 1.0 s.
  const double rearRoll = (rear.x + 31) / 100.0;
  const double frontRoll = (front.x + 31) / 100.0;
  const uint32_t ticks = career_.GetElapsedTicks();
  sound_.played.clear();
  garage_->StartTireChange(Tires(2, 0));
  ASSERT_EQ(garage_->GetTireChangePhase(), 1);
  // No other action can start while a change runs.
  EXPECT_FALSE(garage_->CanStartAction());

  // The car rises a pixel as each stroke's animated part ends.
  garage_->UpdateTireChange(0.5);
  // Phase 1 lasts at most 0.5 s and leaves the jack at y 123.
  ASSERT_EQ(garage_->GetTireChangePhase(), 2);
  EXPECT_EQ(garage_->GetJackY(), 123.0f);
  garage_->UpdateTireChange(0.35);
  EXPECT_EQ(garage_->GetCarLift(), 0);
  garage_->UpdateTireChange(0.02);
  // The first lift lands between 0.35 s and 0.37 s into phase 2.
  EXPECT_EQ(garage_->GetCarLift(), 1);
  garage_->UpdateTireChange(3.1);
  EXPECT_EQ(garage_->GetTireChangePhase(), 2);
  // After 3.1 s more the car has reached its full lift of 7 but is still in phase 2.
  EXPECT_EQ(garage_->GetCarLift(), 7);

  // Phases 3 to 8, each from the end of the one before.
  const std::vector<double> ends = RunTireChange(0.01);
  // The expected lengths of phases 3 to 8. Phases 3 to 6 each add 0.3 s to a wheel's roll time;
  // phases 7 and 8 are fixed.
  const double durations[] = {0.3 + rearRoll, 0.3 + frontRoll, rearRoll + 0.3, frontRoll + 0.3, 3.57, 0.5};
  ASSERT_EQ(ends.size(), 7u);
  for (size_t i = 1; i < ends.size(); ++i)
    EXPECT_NEAR(ends[i] - ends[i - 1], durations[i - 1], 0.011) << i + 2;
  // The whole change costs 600 ticks of career time.
  EXPECT_EQ(career_.GetElapsedTicks(), ticks + 600);
  EXPECT_EQ(garage_->GetCarLift(), 0);
  EXPECT_EQ(car_->GetTires().kind, 2);
  // The raise above was stepped coarsely: only the two strokes whose animated part a step landed in
  // sounded. The lowering, in fine steps, sounds all seven.
  std::vector<int> expected(2, 8);
  for (int id : {19, 19, 20, 20, 21}) expected.push_back(id);
  expected.insert(expected.end(), 7, 8);
  EXPECT_EQ(sound_.played, expected);
}

TEST_F(GarageSparesTest, ALongStallEndsOnePhaseAtATime) {
  Make(0, ART_AMIGA);
  Settle();
  garage_->StartTireChange(Tires(1, 0));
  // One 30 s step ends only phase 1. The time left over is not spent on phase 2, which otherwise
  // takes about 3.5 s.
  garage_->UpdateTireChange(30.0);
  EXPECT_EQ(garage_->GetTireChangePhase(), 2);
  garage_->UpdateTireChange(30.0);
  EXPECT_EQ(garage_->GetTireChangePhase(), 3);
  // The next long step ends phase 2 and leaves the car fully lifted.
  EXPECT_EQ(garage_->GetCarLift(), 7);
}

TEST_F(GarageSparesTest, TheSecondGamesJackSoundsEachStrokeAtItsPitch) {
  Make(1, ART_AMIGA);
  Settle();
  sound_.played.clear();
  sound_.rates.clear();
  sound_.engine.clear();
  garage_->StartTireChange(Tires(1, 0));
  // In the second game the jack starts at y 157.
  EXPECT_EQ(garage_->GetJackY(), 157.0f);
  garage_->UpdateTireChange(0.5);
  // 400 steps of 0.01 s cover the whole raise.
  for (int i = 0; i < 400; ++i) garage_->UpdateTireChange(0.01);  // the raise
  std::vector<int> rates;
  for (size_t i = 0; i < sound_.played.size(); ++i) {
    if (sound_.played[i] == 10) rates.push_back(sound_.rates[i]);
  }
  ASSERT_EQ(rates.size(), 7u);
  // Integer division gives each stroke a higher rate than the one before: stroke 0 plays at
  // 3579545 / 390 = 9178, and stroke 6 at 3579545 / 366 = 9780.
  for (int s = 0; s < 7; ++s) EXPECT_EQ(rates[s], 3579545 / (390 - 4 * s)) << s;
  while (garage_->GetTireChangePhase() == 3) garage_->UpdateTireChange(0.01);
  // Running phase 3 to its end turns the hum on once and off once.
  EXPECT_EQ(sound_.engine, (std::vector<std::string>{"hum on", "hum off"}));
}

TEST_F(GarageSparesTest, ACarChangedUnderTheJackKeepsItsTiresAndTheSparesAgree) {
  Make(0, ART_AMIGA);
  Settle();
  car_->SetTires(Tires(0, 1000));
  career_.AddSpareTires(Tires(2, 0));
  ClickZone("tires");
  garage_->GetTireDialog()->NotifyButton(0);
  ASSERT_EQ(garage_->GetTireChangePhase(), 1);
  auto other = std::make_shared<Car>(synthcar::MakeModel());
  other->SetTires(Tires(1, 3000));
  career_.AddOwnedCar(other);
  // The career's current car is switched while phase 1 runs.
  career_.SetCurrentCar(other);
  RunTireChange(0.05);
  // Neither car gets the new set. The spare list ends as it began, with only the kind-2 set, so
  // the swap made at the click does not leave a set lost or doubled.
  EXPECT_EQ(car_->GetTires().kind, 0);
  EXPECT_EQ(other->GetTires().kind, 1);
  ASSERT_EQ(career_.GetSpareTires().size(), 1u);
  EXPECT_EQ(career_.GetSpareTires()[0].kind, 2);
}

}  // namespace
