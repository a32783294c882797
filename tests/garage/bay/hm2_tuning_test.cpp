/*
 * Covers the second game's tuning. Two free functions are checked first: one turns a bolt by
 * wrapping a signed offset, and one maps an offset to a notch column. Then Tune (button 0) is
 * driven in the bay: under the Amiga art a machine slides in and its bolt zone changes the car's
 * tune offset, while under the DOS art a scope's buttons 3 and 4 step the setting. Done (button 2)
 * ends tuning, and the tests check when that costs time.
 */
#include <gtest/gtest.h>

#include <string>

#include "career/part_compatibility.h"
#include "garage/garage_test_env.h"

namespace {

TEST(Hm2TuneBoltTest, BoltsWrapAndTheNotchMarksSixteenBands) {
  struct Bolt {
    int from;
    bool b;
    int to;
  };
  // The cases agree with a step of 37 when b is set and 6 when it is not, wrapped into -128..127.
  // For example, 127 + 6 = 133 wraps to -123, and 100 + 37 = 137 wraps to -119.
  for (const Bolt& c :
       {Bolt{100, true, -119}, Bolt{0, false, 6}, Bolt{127, false, -123}, Bolt{-128, true, -91}}) {
    EXPECT_EQ(Hm2TuneBoltOffset(c.from, c.b), c.to) << c.from;
  }
  struct Notch {
    int offset, column;
  };
  // Offsets fall into bands of 16 counted from -128 and shifted by 14. So -113 gives 15 / 16 = 0,
  // which is column 14, and 127 gives 255 / 16 = 15, which is column 29.
  for (const Notch& c : {Notch{-128, 14}, Notch{-113, 14}, Notch{-112, 15}, Notch{112, 29}, Notch{127, 29}}) {
    EXPECT_EQ(Hm2TuneNotchColumn(c.offset), c.column) << c.offset;
  }
}

// The second game's bay over the synthetic car, drivable with one two-barrel carburettor.
class Hm2TuningTest : public GarageTest {
 protected:
  void Open(ArtSource art) {
    Make(1, art);
    car_->SetManifold(MakeManifoldPart(MANIFOLD_2BARREL, 4));
    car_->SetAllCarburetors(MakeCarburetorPart(CARBURETOR_2BARREL));
    ASSERT_TRUE(car_->IsDrivable());
    Settle();
    garage_->Hm2BayOpen();
  }
  void Button(int id) { garage_->GetHm2BayDialog()->NotifyButton(id); }
  int Ticks() const { return static_cast<int>(career_.GetElapsedTicks()); }
};

TEST_F(Hm2TuningTest, TheAmigaMachineSlidesInForItsBoltsAndOut) {
  Open(ART_AMIGA);
  // The machine starts off-screen at -76. After 1.66 s of animation it has reached 7, and 0.02 s
  // more brings it to 8.
  Button(0);
  ASSERT_TRUE(garage_->IsHm2Tuning());
  EXPECT_EQ(garage_->GetHm2SlideOffset(), -76);
  Button(2);
  garage_->Hm2BayAnimateSlide(1.66);
  EXPECT_TRUE(garage_->IsHm2Tuning()) << "Done is ignored while the machine moves";
  EXPECT_EQ(garage_->GetHm2SlideOffset(), 7);
  garage_->Hm2BayAnimateSlide(0.02);
  EXPECT_EQ(garage_->GetHm2SlideOffset(), 8);
  // The bolt zone only exists on a bay rebuilt after the machine is in place.
  garage_->Hm2BayRebuild();
  Dialog* bay = garage_->GetHm2BayDialog();
  ASSERT_NE(bay->GetZone("tune_b"), nullptr);
  car_->SetTuneOffset(100);
  garage_->OnHm2BayZoneClicked("tune_b");
  EXPECT_EQ(car_->GetTuneOffset(), -119);
  Button(0);
  EXPECT_EQ(garage_->GetHm2SlideOffset(), 8) << "Tune while the machine is out is ignored";
  Button(1);
  EXPECT_EQ(garage_->GetHm2SparesPicker(), nullptr) << "Parts does nothing while tuning";
  Button(2);
  // Done slides the machine back out, and the offset reads 8 again once tuning has ended. Neither
  // the slide nor the bolt costs time or plays a sound.
  garage_->Hm2BayAnimateSlide(1.70);
  EXPECT_FALSE(garage_->IsHm2Tuning());
  EXPECT_EQ(garage_->GetHm2SlideOffset(), 8);
  EXPECT_EQ(Ticks(), 0);
  EXPECT_TRUE(sound_.played.empty());
}

TEST_F(Hm2TuningTest, TuningNeedsEveryPartOnButNotTheUnusedMounts) {
  Open(ART_AMIGA);
  // A single click sets the carburettor coming off, which is enough for Tune to be refused.
  garage_->OnHm2BayZoneClicked("screw_6");
  Button(0);
  EXPECT_FALSE(garage_->IsHm2Tuning()) << "a carburettor coming off";
  garage_->OnHm2BayZoneClicked("screw_6");
  garage_->OnHm2BayZoneClicked("screw_6");
  // Closing and re-opening puts the half-removed carburettor back.
  garage_->Hm2BayOpen();
  EXPECT_TRUE(garage_->Hm2BayCanTune());
}

TEST_F(Hm2TuningTest, TheDosScopeStepsTheSettingAndItsCloseCostsAnHour) {
  Open(ART_DOS_SECOND);
  Button(0);
  ASSERT_TRUE(garage_->IsHm2Tuning());
  // The frame applies the rebuild, after which the scope's dialog has no screw zones.
  garage_->RenderFrame();
  EXPECT_EQ(garage_->GetHm2BayDialog()->GetZone("screw_0"), nullptr) << "the scope hides the parts";
  // Ten presses of button 3 bring the setting to -88, and ten of button 4 then bring it to 40.
  for (int i = 0; i < 10; ++i) Button(3);
  EXPECT_EQ(car_->GetTuneOffset(), -88);
  for (int i = 0; i < 10; ++i) Button(4);
  EXPECT_EQ(car_->GetTuneOffset(), 40);
  garage_->RenderFrame();
  const int before = Ticks();
  Button(2);
  EXPECT_FALSE(garage_->IsHm2Tuning());
  EXPECT_EQ(Ticks() - before, 300);
  // Leaving the garage while tuning ends it without time passing.
  Button(0);
  ASSERT_TRUE(garage_->IsHm2Tuning());
  // Leaving the scene also ends tuning, but unlike Done it adds no ticks.
  garage_->OnSceneLeave();
  EXPECT_FALSE(garage_->IsHm2Tuning());
  EXPECT_EQ(Ticks() - before, 300);
}

}  // namespace
