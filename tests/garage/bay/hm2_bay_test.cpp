/*
 * Exercises the second game's engine bay: a part comes off only once every part above it is off
 * and each of its screws has been clicked out twice, removed parts go into the career's spares,
 * and a spare chosen for an empty place waits there until its screws, or the engine's wire, are
 * put back. Each fixture test builds the synthetic car, equips it, settles the garage and opens
 * the bay, then drives it through zone clicks, Hm2BayPickSpare and the dialog's buttons. Results
 * are read back as part and screw states, elapsed ticks and recorded sounds. Place 0 is the
 * engine, 1 the manifold and 2 onward the carburettors.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "career/part_compatibility.h"
#include "garage/garage_test_env.h"
#include "ui/list_dialog.h"

namespace {

// The second game's bay over the synthetic car with a single two-barrel manifold and carburettor.
class Hm2BayTest : public GarageTest {
 protected:
  // The two assertions make every test start with the bay built and on top, so later comparisons
  // of GetDialog against the bay dialog start from a known point.
  void Open(ArtSource art = ART_AMIGA) {
    Make(1, art);
    Equip(*car_);
    Settle();
    garage_->Hm2BayOpen();
    ASSERT_NE(garage_->GetHm2BayDialog(), nullptr);
    ASSERT_EQ(garage_->GetDialog(), garage_->GetHm2BayDialog());
  }
  // SetAllCarburetors fills every carburettor slot the manifold offers; with this
  // single-carburettor manifold that is slot 0 only, which the tests read back as place 2.
  static void Equip(Car& car) {
    car.SetManifold(MakeManifoldPart(MANIFOLD_2BARREL, 4));
    car.SetAllCarburetors(MakeCarburetorPart(CARBURETOR_2BARREL));
  }
  // One call is one click on the zone "screw_N". A screw's state goes 0, 1, 2 as it is clicked
  // out, so the tests click twice to take a screw fully out or put it fully back.
  void Screw(int screw, int times = 1) {
    for (int i = 0; i < times; ++i) garage_->OnHm2BayZoneClicked("screw_" + std::to_string(screw));
  }
  // With the Amiga pictures: the carburettor's two screws, then the manifold's four, then the wire.
  void StripAmiga() {
    // The carburettor goes first because the manifold's screws do nothing while it still sits on
    // top; the wire comes last because the engine only hangs on it once the manifold is off.
    Screw(6, 2);
    Screw(7, 2);
    for (int s = 0; s < 4; ++s) Screw(s, 2);
    garage_->OnHm2BayZoneClicked("wire");
  }
  // Narrows the career's elapsed-tick counter to int so the tests can compare time costs with
  // plain literals.
  int Ticks() const { return static_cast<int>(career_.GetElapsedTicks()); }
};

// Manifold screw 0 is clicked first to show that a part under a fitted one ignores clicks and
// stays silent.
TEST_F(Hm2BayTest, PartsComeOffTopFirstScrewByScrewWithTheWrench) {
  Open();
  Screw(0);
  EXPECT_EQ(garage_->GetHm2PartState(1), Garage::HM2_PART_FITTED) << "the carburettor still sits on it";
  EXPECT_TRUE(sound_.played.empty());
  Screw(6);
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_COMING_OFF);
  EXPECT_EQ(garage_->GetHm2ScrewState(6), 1);
  Screw(6, 2);
  EXPECT_EQ(garage_->GetHm2ScrewState(6), 2);
  Screw(7, 2);
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_REMOVED);
  EXPECT_FALSE(car_->HasCarburetor(0));
  ASSERT_EQ(career_.GetSpareCarburetors().size(), 1u);
  // Three clicks on screw 6, the third on a screw already out, plus two on screw 7 make five
  // sounds; the earlier click on screw 0 made none.
  ASSERT_EQ(sound_.played.size(), 5u) << "a screw already out still sounds";
  // Every click plays the same sample at one fixed volume, and its rate may land anywhere inside
  // the checked band.
  for (size_t i = 0; i < sound_.played.size(); ++i) {
    EXPECT_EQ(sound_.played[i], 10);
    EXPECT_GE(sound_.rates[i], 22512);
    EXPECT_LE(sound_.rates[i], 25568);
    EXPECT_FLOAT_EQ(sound_.volumes[i], 47.0f / 64.0f);
  }
  for (int s = 0; s < 4; ++s) Screw(s, 2);
  EXPECT_FALSE(car_->IsManifoldFitted());
  EXPECT_EQ(career_.GetSpareManifolds().size(), 1u);
  // The engine hangs on its wire alone.
  garage_->OnHm2BayZoneClicked("wire");
  EXPECT_FALSE(car_->IsEngineFitted());
  EXPECT_EQ(career_.GetSpareEngines().size(), 1u);
  // The four manifold screws and the wire add to the carburettor's screws, and all of these clicks
  // together leave the clock at 0.
  EXPECT_EQ(Ticks(), 0) << "screws and the wire cost no time";
  // A removal only flags a rebuild. RenderFrame carries it out, and the new dialog must take the
  // old one's place on screen, with no zones left for the screws or the wire of parts that are
  // gone.
  EXPECT_TRUE(garage_->IsHm2BayRebuildPending());
  garage_->RenderFrame();
  EXPECT_FALSE(garage_->IsHm2BayRebuildPending());
  EXPECT_EQ(garage_->GetDialog(), garage_->GetHm2BayDialog()) << "the new dialog replaces the shown one";
  EXPECT_EQ(garage_->GetHm2BayDialog()->GetZone("screw_0"), nullptr);
  EXPECT_EQ(garage_->GetHm2BayDialog()->GetZone("wire"), nullptr);
}

// Under the DOS art, screws 3, 1 and 2 come out before the manifold is free, and screw 0 belongs
// to the engine, so clicking the wire alone leaves the engine in.
TEST_F(Hm2BayTest, TheDosEngineHasAScrewBesidesItsWire) {
  Open(ART_DOS_SECOND);
  Screw(3, 2);
  Screw(1, 2);
  Screw(2, 2);
  EXPECT_FALSE(car_->IsManifoldFitted());
  garage_->OnHm2BayZoneClicked("wire");
  EXPECT_TRUE(car_->IsEngineFitted()) << "its screw is still in";
  Screw(0, 2);
  EXPECT_FALSE(car_->IsEngineFitted());
  // No RenderFrame runs after the engine comes out, so this check reads the dialog built when the
  // bay opened.
  EXPECT_NE(garage_->GetHm2BayDialog()->GetZone("screw_0"), nullptr);
}

// A carburettor of the wrong kind still costs 300 ticks to try, but the place stays REMOVED and a
// bubble shows. The matching one costs 225 ticks and leaves both of its screws fully out (state
// 2), ready to be turned in.
TEST_F(Hm2BayTest, ChoosingASpareCostsTimeAndAMisfitIsRefused) {
  Open();
  Screw(6, 2);
  Screw(7, 2);
  // Clearing the spares also drops the carburettor just taken off, so rows 0 and 1 are exactly the
  // two added here.
  career_.GetSpareCarburetors().clear();
  career_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_4BARREL));
  career_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_2BARREL));
  int before = Ticks();
  garage_->Hm2BayPickSpare(2, 0);
  EXPECT_EQ(Ticks() - before, 300);
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_REMOVED);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_DOES_NOT_FIT));
  before = Ticks();
  garage_->Hm2BayPickSpare(2, 1);
  EXPECT_EQ(Ticks() - before, 225);
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTING);
  EXPECT_EQ(garage_->GetHm2ScrewState(6), 2);
  // Only two rows exist, so row 9 changes neither the clock nor the place.
  garage_->Hm2BayPickSpare(2, 9);
  EXPECT_EQ(Ticks() - before, 225) << "a row outside the list is ignored";
  Screw(6, 2);
  Screw(7, 2);
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTED);
  EXPECT_TRUE(car_->HasCarburetor(0));
  // The fitted carburettor has left the list, so the refused four-barrel is the only spare left.
  ASSERT_EQ(career_.GetSpareCarburetors().size(), 1u);
  EXPECT_EQ(career_.GetSpareCarburetors()[0].kind, CARBURETOR_4BARREL);
}

TEST_F(Hm2BayTest, TheSpareChosenIsTheSpareFittedAndASoldOneIsNot) {
  Open();
  StripAmiga();
  career_.GetSpareEngines().clear();
  // Both spares are copies of the car's own engine, told apart by wear: row 0 is worn at 5000 and
  // row 1 is fresh at 0.
  EnginePart worn = car_->GetEngine();
  worn.vendor = MAKE_ANY;
  worn.wear = 5000;
  EnginePart fresh = worn;
  fresh.wear = 0;
  career_.AddSpareEngine(worn);
  career_.AddSpareEngine(fresh);
  // An engine chosen for the bay leaves the wire unconnected; the next click on the wire both
  // connects it and fits the engine.
  garage_->Hm2BayPickSpare(0, 1);
  ASSERT_EQ(garage_->GetHm2PartState(0), Garage::HM2_PART_FITTING);
  EXPECT_FALSE(garage_->IsHm2WireConnected());
  garage_->OnHm2BayZoneClicked("wire");
  ASSERT_TRUE(car_->IsEngineFitted());
  EXPECT_EQ(car_->GetEngine().wear, 0);
  ASSERT_EQ(career_.GetSpareEngines().size(), 1u);
  EXPECT_EQ(career_.GetSpareEngines()[0].wear, 5000);

  // Taken off again, chosen, then sold before it is screwed in: nothing is fitted.
  garage_->OnHm2BayZoneClicked("wire");
  ASSERT_FALSE(car_->IsEngineFitted());
  // Row 0 is chosen and then erased before the wire is clicked. The bay must notice that its spare
  // is gone rather than fit whatever now sits at row 0, so the place falls back to REMOVED and the
  // one remaining spare stays listed.
  garage_->Hm2BayPickSpare(0, 0);
  career_.GetSpareEngines().erase(career_.GetSpareEngines().begin());
  garage_->OnHm2BayZoneClicked("wire");
  EXPECT_FALSE(car_->IsEngineFitted());
  EXPECT_EQ(garage_->GetHm2PartState(0), Garage::HM2_PART_REMOVED);
  EXPECT_EQ(career_.GetSpareEngines().size(), 1u);
}

// Rows shift while a chosen spare waits in its place (a place fitted before, a spare sold
// meanwhile): each place still gets the spare chosen for it. The bay offers one place at a time, the
// lowest empty one, once the place below is fitted.
TEST_F(Hm2BayTest, AChosenSpareIsFittedWhereverItsRowHasMoved) {
  struct Case {
    int row[3];   // the row chosen for each place in turn
    int sold[3];  // a row sold while that place's spare waits, or -1
    int wear[3];  // the spare each place ends with
  };
  // Four spares told apart by their wear, 1000 a row.
  for (const Case& c :
       {Case{{0, 0, 0}, {-1, -1, -1}, {0, 1000, 2000}}, Case{{3, 1, 0}, {0, -1, -1}, {3000, 2000, 1000}}}) {
    SCOPED_TRACE(c.row[0]);
    Make(1, ART_AMIGA);
    // A three-carburettor manifold with all three slots emptied leaves places 2, 3 and 4 empty.
    // The bay offers them one at a time.
    car_->SetManifold(MakeManifoldPart(MANIFOLD_TRIPLE_2BARREL, 4));
    for (int slot = 0; slot < 3; ++slot) car_->RemoveCarburetor(slot);
    Settle();
    garage_->Hm2BayOpen();
    career_.GetSpareCarburetors().clear();
    for (int row = 0; row < 4; ++row) {
      Part spare = MakeCarburetorPart(CARBURETOR_2BARREL);
      spare.wear = 1000 * row;
      career_.AddSpareCarburetor(spare);
    }
    for (int place = 0; place < 3; ++place) {
      // Button 1 opens the spare picker. The picker must be the shown dialog before its row is
      // selected and confirmed with its button 0.
      garage_->GetHm2BayDialog()->NotifyButton(1);
      ListDialog* picker = garage_->GetHm2SparesPicker();
      ASSERT_NE(picker, nullptr);
      ASSERT_EQ(garage_->GetDialog(), picker) << place;
      picker->SetSelected(c.row[place]);
      picker->NotifyButton(0);
      ASSERT_EQ(garage_->GetHm2PartState(place + 2), Garage::HM2_PART_FITTING) << place;
      if (c.sold[place] >= 0) {
        ASSERT_TRUE(career_.RemoveSparePart(PART_CARBURETOR, c.sold[place]));
      }
      // Place p is held by screws 6 + 2p and 7 + 2p: screws 6 and 7 for place 0, 8 and 9 for place
      // 1, 10 and 11 for place 2.
      Screw(6 + 2 * place, 2);
      Screw(7 + 2 * place, 2);
      EXPECT_EQ(garage_->GetHm2PartState(place + 2), Garage::HM2_PART_FITTED) << place;
      EXPECT_EQ(car_->GetCarburetorAt(place).wear, c.wear[place]) << place;
    }
    EXPECT_EQ(car_->CountCarburetors(), 3);
  }

  // The engine chosen at row 1, then the spare of row 0 sold.
  Open();
  StripAmiga();
  EnginePart worn = car_->GetEngine();
  worn.vendor = MAKE_ANY;
  worn.wear = 5000;
  // assign replaces the spares with a single copy of the car's engine at row 0, so the worn engine
  // lands at row 1. Once row 0 is sold, it moves to row 0.
  career_.GetSpareEngines().assign(1, car_->GetEngine());
  career_.AddSpareEngine(worn);
  garage_->Hm2BayPickSpare(0, 1);
  ASSERT_TRUE(career_.RemoveSparePart(PART_ENGINE, 0));
  garage_->OnHm2BayZoneClicked("wire");
  EXPECT_EQ(garage_->GetHm2PartState(0), Garage::HM2_PART_FITTED);
  EXPECT_EQ(car_->GetEngine().wear, 5000);
  EXPECT_TRUE(career_.GetSpareEngines().empty());
}

// A half-finished fit survives closing the bay (button 2) and reopening it, screw state included.
// A part only half taken off is put back in place with its screw at 0.
TEST_F(Hm2BayTest, ReopeningKeepsAPartBeingFittedAndPutsAHalfRemovedOneBack) {
  Open();
  Screw(6, 2);
  Screw(7, 2);
  career_.GetSpareCarburetors().clear();
  career_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_2BARREL));
  garage_->Hm2BayPickSpare(2, 0);
  Screw(6);
  garage_->GetHm2BayDialog()->NotifyButton(2);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
  garage_->Hm2BayOpen();
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTING);
  EXPECT_EQ(garage_->GetHm2ScrewState(6), 1);
  Screw(6);
  Screw(7, 2);
  ASSERT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTED);
  Screw(6);
  ASSERT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_COMING_OFF);
  garage_->Hm2BayOpen();
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTED);
  EXPECT_EQ(garage_->GetHm2ScrewState(6), 0);
}

// A car built in one fixed block, so that a car made after another is gone stands at the same address.
std::shared_ptr<Car> CarInTheBlock() {
  // The storage is static and sized and aligned for one Car. Placement new builds each car in it,
  // and the deleter only runs the destructor because the block is not heap memory, so only one car
  // may live there at a time.
  alignas(Car) static unsigned char block[sizeof(Car)];
  return std::shared_ptr<Car>(new (block) Car(synthcar::MakeModel()), [](Car* car) { car->~Car(); });
}

// The first car leaves a spare waiting to be fitted in carburettor place 2. A second car built at
// the same address must open with that place simply empty, so the test fails if pending work is
// matched by the car's address alone.
TEST_F(Hm2BayTest, AnotherCarAtTheSameAddressInheritsNoPendingWork) {
  Make(1, ART_AMIGA, false);
  auto first = CarInTheBlock();
  Equip(*first);
  career_.AddOwnedCar(first);
  career_.SetCurrentCar(first);
  garage_->Hm2BayOpen();
  Screw(6, 2);
  Screw(7, 2);
  ASSERT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_REMOVED);
  career_.GetSpareCarburetors().clear();
  career_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_2BARREL));
  garage_->Hm2BayPickSpare(2, 0);
  ASSERT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTING);
  Car* const address = first.get();
  // The career's references are dropped first, so that first.reset() is the last owner and
  // actually destroys the car before the block is reused.
  career_.GetOwnedCars().clear();
  career_.SetCurrentCar(nullptr);
  first.reset();

  auto second = CarInTheBlock();
  ASSERT_EQ(second.get(), address);
  second->SetManifold(MakeManifoldPart(MANIFOLD_2BARREL, 4));
  second->RemoveCarburetor(0);
  career_.AddOwnedCar(second);
  career_.SetCurrentCar(second);
  garage_->Hm2BayOpen();
  // The second car's empty slot shows as REMOVED with screw 6 fully out, and no trace of the first
  // car's chosen spare.
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_REMOVED);
  EXPECT_EQ(garage_->GetHm2ScrewState(6), 2);
  // Releasing the career's references leaves `second` as the car's last owner when the test ends.
  career_.GetOwnedCars().clear();
  career_.SetCurrentCar(nullptr);
}

TEST_F(Hm2BayTest, PartsOpensThePickerOfTheLowestEmptyPlace) {
  Open();
  // Clicking a part zone while the carburettor is still on has nothing to put in, and answers with
  // the BUBBLE_TRANSMISSION_STILL_IN bubble.
  garage_->OnHm2BayZoneClicked("part_2");
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_TRANSMISSION_STILL_IN)) << "nothing to put in";
  Screw(6, 2);
  Screw(7, 2);
  career_.GetSpareCarburetors().clear();
  // With the carburettor off but no spares listed, Parts shows a bubble instead of an empty
  // picker.
  garage_->GetHm2BayDialog()->NotifyButton(1);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_NO_SPARE_CARBURETOR));
  career_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_2BARREL));
  garage_->GetHm2BayDialog()->NotifyButton(1);
  ListDialog* picker = garage_->GetHm2SparesPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(garage_->GetDialog(), picker);
  picker->SetSelected(0);
  picker->NotifyButton(0);
  EXPECT_EQ(garage_->GetDialog(), garage_->GetHm2BayDialog());
  EXPECT_EQ(garage_->GetHm2PartState(2), Garage::HM2_PART_FITTING);
}

}  // namespace
