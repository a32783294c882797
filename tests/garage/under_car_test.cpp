/*
 * Tests the garage's under-car view: where the creeper sits at each slide step, how the view's
 * state and step move when the car has no underside picture, and the picker that fits mufflers and
 * exhausts from the career's spare lists. The picker changes the car's value and sends removed
 * parts to the spares. It shows a bubble when a part does not fit or when a category has no spare.
 */
#include <gtest/gtest.h>

#include <string>

#include "garage/garage_test_env.h"
#include "ui/list_dialog.h"

namespace {

// Steps 0 and 1 share a spot. After that x grows by one per step and y falls about half as fast:
// step 55 is 54 to the right of step 1 and 28 up.
TEST(UnderCarSlideTest, TheCreeperClimbsFromUnderTheCarToItsSide) {
  struct Case {
    int step, x, y;
  };
  for (const Case& c : {Case{0, 80, 172}, Case{1, 80, 172}, Case{28, 107, 158}, Case{55, 134, 144}}) {
    const SDL_Point at = UnderCarCreeperPosition(c.step);
    EXPECT_EQ(at.x, c.x) << c.step;
    EXPECT_EQ(at.y, c.y) << c.step;
  }
}

// The second game's garage with the synthetic car, which has no underside picture.
class UnderCarTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // Settle lets the fade-in finish, so the tests start from a garage at rest.
    Make(1, ART_AMIGA);
    Settle();
  }
};

// A one-second frame stops the slide at step 50 in state 1. The next frame finds no dialog, so the
// view goes to state 3 at step 55, and a 1.2 s frame brings it back to state 0 at step 0.
TEST_F(UnderCarTest, WithoutAViewToShowTheCreeperSlidesBackAndCanComeOutAgain) {
  garage_->StartUnderCarView();
  garage_->UpdateUnderCarView(1.0);
  EXPECT_EQ(garage_->GetUnderCarState(), 1);
  EXPECT_EQ(garage_->GetUnderCarStep(), 50) << "a long frame takes every step it holds";
  garage_->UpdateUnderCarView(0.1);
  EXPECT_EQ(garage_->GetUnderCarDialog(), nullptr);
  EXPECT_EQ(garage_->GetUnderCarState(), 3);
  EXPECT_EQ(garage_->GetUnderCarStep(), 55);
  garage_->UpdateUnderCarView(1.2);
  EXPECT_EQ(garage_->GetUnderCarState(), 0);
  EXPECT_EQ(garage_->GetUnderCarStep(), 0);
  ClickZone("under_car");
  EXPECT_EQ(garage_->GetUnderCarState(), 1) << "the zone opens the view again";
}

// Value moves from 1000 to 995 with the muffler off and then to 1010 with the glass pack on. The
// elapsed-ticks check shows that none of this uses up career time.
TEST_F(UnderCarTest, MufflerOffThenASpareOn) {
  car_->SetExhaustSystem(0, 0, 0);
  car_->SetMufflerRemoved(false);
  car_->SetValue(1000);
  std::vector<Part>& mufflers = career_.GetSpareList(PART_MUFFLER);
  mufflers.clear();
  mufflers.push_back(Part(PART_MUFFLER, 1, MAKE_ANY));
  garage_->ShowUnderCarPicker(PART_MUFFLER);
  ASSERT_NE(garage_->GetUnderCarPicker(), nullptr);
  // Row 0 takes the stock muffler off: it goes to the spares, its price off the car's value.
  garage_->InstallUnderCarPart(0);
  EXPECT_TRUE(car_->IsMufflerRemoved());
  EXPECT_EQ(car_->GetValue(), 995);
  // The list now holds two spares: the glass pack and the stock muffler that came off.
  ASSERT_EQ(mufflers.size(), 2u);
  // Without a muffler there is no remove row: row 0 is the first spare, the glass pack.
  garage_->ShowUnderCarPicker(PART_MUFFLER);
  garage_->InstallUnderCarPart(0);
  EXPECT_FALSE(car_->IsMufflerRemoved());
  EXPECT_EQ(car_->GetMuffler(), 1);
  EXPECT_EQ(car_->GetValue(), 1010);
  ASSERT_EQ(mufflers.size(), 1u) << "nothing came off to go to the spares";
  EXPECT_EQ(mufflers[0].kind, 0);
  EXPECT_EQ(career_.GetElapsedTicks(), 0u);
}

// With a muffler fitted, row 0 is the remove row, so row 1 is the first spare. The stock muffler
// goes to the spares at cost 5, and the value rises by the same 10 as in the previous test.
TEST_F(UnderCarTest, AGlassPackOverTheStockMufflerAndAMisfit) {
  car_->SetExhaustSystem(0, 0, 0);
  car_->SetValue(1000);
  std::vector<Part>& mufflers = career_.GetSpareList(PART_MUFFLER);
  mufflers.clear();
  mufflers.push_back(Part(PART_MUFFLER, 1, MAKE_ANY));
  garage_->ShowUnderCarPicker(PART_MUFFLER);
  garage_->InstallUnderCarPart(1);
  EXPECT_EQ(car_->GetValue(), 1010);
  ASSERT_EQ(mufflers.size(), 1u);
  EXPECT_EQ(mufflers[0].kind, 0);
  EXPECT_EQ(mufflers[0].cost, 5);

  const int make = UnderCarCarMake(*car_);
  std::vector<Part>& exhausts = career_.GetSpareList(PART_EXHAUST);
  exhausts.clear();
  // Picks the make the car does not have, so this exhaust never fits.
  exhausts.push_back(Part(PART_EXHAUST, 1, make == MAKE_FORD ? MAKE_GM : MAKE_FORD));
  garage_->ShowUnderCarPicker(PART_EXHAUST);
  garage_->InstallUnderCarPart(0);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_DOES_NOT_FIT));
  EXPECT_EQ(car_->GetExhaust(), 0);
  // The misfit leaves the exhaust on the car and the spare in the list.
  EXPECT_EQ(exhausts.size(), 1u);
}

// An empty spare list opens no picker; the category's bubble shows instead.
TEST_F(UnderCarTest, NoSpareShowsTheCategorysMessage) {
  career_.GetSpareList(PART_DIFFERENTIAL).clear();
  garage_->ShowUnderCarPicker(PART_DIFFERENTIAL);
  EXPECT_EQ(garage_->GetUnderCarPicker(), nullptr);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_NO_UNDER_CAR_SPARE));
}

}  // namespace
