/*
 * Exercises the first game's engine bay through the garage, starting from the car MakeBay sets up.
 * Tests click screws and wires through OnBayZoneClicked, pick spares in the list pickers, and
 * advance the bay with UpdateEngineBay in tenth-second frames. Results are read from the part
 * states, the career's spare lists, the elapsed ticks and the recorded sounds. Parts are numbered
 * 0 for the engine, 1 for the manifold and 2 to 4 for carburettor slots 0 to 2, as the pickers'
 * slot + 2 shows. Each test calls MakeBay first, since every helper goes through bay_.
 */
#include <gtest/gtest.h>

#include <string>

#include "career/part_compatibility.h"
#include "garage/bay/engine_bay.h"
#include "garage/garage_test_env.h"
#include "gfx/animated_bitmap.h"
#include "ui/list_dialog.h"

namespace {

// The first game's garage with its car's bay open: a Chrysler with a V6, the triple 2-barrel manifold
// (three mounts) and three 2-barrel carburettors.
class GarageBayTest : public GarageTest {
 protected:
  // The bay is refreshed only after the engine, manifold and carburettors are set, so it is built
  // from these parts. The garage's dialog is then pointed at the bay's current dialog so that key
  // events reach it.
  void MakeBay(ArtSource art) {
    Make(0, art);
    car_->SetEngine(EnginePart(0, 0, 0, MAKE_CHRYSLER, 289));
    car_->SetManifold(MakeManifoldPart(MANIFOLD_TRIPLE_2BARREL, MAKE_ANY));
    car_->SetAllCarburetors(MakeCarburetorPart(0));
    garage_->RefreshEngineBay();
    bay_ = garage_->GetEngineBay();
    ASSERT_NE(bay_, nullptr);
    garage_->SetDialog(bay_->GetCurrentDialog());
  }
  // A fatal assertion in a void helper returns only from the helper, so a missing zone fails the
  // test with its name while the caller keeps running.
  void ClickBay(const std::string& zone) {
    Zone* z = bay_->GetOverviewDialog()->GetZone(zone);
    ASSERT_NE(z, nullptr) << zone;
    garage_->OnBayZoneClicked(*z);
  }
  // Each call is one click. Two clicks take a screw fully out or in, and each click costs 29 ticks
  // in the cost tests below.
  void ClickScrew(int screw, int times) {
    for (int i = 0; i < times; ++i) ClickBay("screw_" + std::to_string(screw));
  }
  // Narrows the career clock to int so tick differences can be compared against plain sums.
  int Ticks() const { return static_cast<int>(career_.GetElapsedTicks()); }
  // Frames of 0.1 s.
  void Run(double seconds) {
    // The 1e-9 margin absorbs the drift from adding 0.1: ten additions give 0.9999999999999999,
    // which is still below 1.0 and would run an eleventh frame without it.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) garage_->UpdateEngineBay(0.1);
  }
  // Unscrews the part with all its screws (and the engine's wire).
  void TakeOut(int part) {
    // Two clicks per screw. The engine also needs its wire clicked, and the engine test shows the
    // wire may come before or after the screw.
    const int screws = ScrewCountOfPart(part);
    for (int i = 0; i < screws; ++i) ClickScrew(ScrewOfPart(part, i), 2);
    if (part == 0) ClickBay("wire_0");
  }
  // Chooses spare row `row` in the engine picker and lets it land.
  void PickEngine(int row) {
    // Button 0 confirms the selected row and button 1 is "Forget it". The 1.5 s run covers the 15
    // frames that the lowering takes (see the wrong-make test).
    garage_->ShowEngineDialog();
    ListDialog* picker = garage_->GetEnginePicker();
    ASSERT_NE(picker, nullptr);
    picker->SetSelected(row);
    picker->NotifyButton(0);
    Run(1.5);
  }

  // Owned by the garage and set by MakeBay. Null until then.
  EngineBay* bay_ = nullptr;
};

TEST_F(GarageBayTest, TuneLevelsMoveTheKnobPaceTheEngineAndRetuneTheIdle) {
  for (ArtSource art : {ART_AMIGA, ART_DOS_FIRST}) {
    SCOPED_TRACE(art);
    MakeBay(art);
    sound_.engine.clear();
    Dialog* tuning = bay_->GetTuningDialog();
    bay_->GetOverviewDialog()->NotifyButton(EngineBay::BUTTON_TUNE);
    ASSERT_EQ(bay_->GetState(), EngineBay::STATE_TUNING);
    ASSERT_EQ(garage_->GetDialog(), tuning);
    const int level = car_->GetTuneLevel();
    ASSERT_EQ(sound_.engine.back(), "bay start " + std::to_string(level - 8));
    // The level starts at the car's own value and is clamped at 0. Fourteen presses pass 0 from
    // any start of 14 or below.
    for (int i = 0; i < 14; ++i) tuning->NotifyButton(0);  // Retard down to 0 and past it
    EXPECT_EQ(bay_->GetTuneLevel(), 0);
    EXPECT_EQ(car_->GetTuneLevel(), 0);
    ASSERT_NE(tuning->GetDrawable("tune_knob"), nullptr);
    const SDL_Rect knob0 = tuning->GetDrawable("tune_knob")->rect;
    // The knob moves 2 px per level: on Amiga x is 108 at level 0, 124 at level 8 and 132 at level
    // 12. On DOS y is 59 at level 0 and 75 at level 8.
    EXPECT_EQ(art == ART_AMIGA ? knob0.x : knob0.y, art == ART_AMIGA ? 108 : 59);
    for (int i = 0; i < 7; ++i) tuning->NotifyButton(1);
    sound_.engine.clear();
    tuning->NotifyButton(1);  // 7 -> 8: in tune
    // The idle sound is named by the distance from level 8: level 12 plays "bay tune 4", and the
    // opening "bay start" uses level - 8 the same way.
    EXPECT_EQ(sound_.engine, (std::vector<std::string>{"bay tune 0"}));
    ASSERT_NE(tuning->GetDrawable("tune_knob"), nullptr);
    const SDL_Rect knob8 = tuning->GetDrawable("tune_knob")->rect;
    EXPECT_EQ(art == ART_AMIGA ? knob8.x : knob8.y, art == ART_AMIGA ? 124 : 75);
    for (int i = 0; i < 6; ++i) tuning->NotifyButton(1);
    EXPECT_EQ(bay_->GetTuneLevel(), 12);
    EXPECT_EQ(sound_.engine.back(), "bay tune 4");
    if (art == ART_AMIGA) {
      ASSERT_NE(tuning->GetDrawable("tune_knob"), nullptr);
      EXPECT_EQ(tuning->GetDrawable("tune_knob")->rect.x, 132);
      ASSERT_NE(tuning->GetDrawable("crank_animation"), nullptr);
      auto* crank = dynamic_cast<AnimatedBitmap*>(tuning->GetDrawable("crank_animation")->drawable);
      ASSERT_NE(crank, nullptr);
    }
    // Done goes back to the overview and the idle stops.
    tuning->NotifyButton(2);
    EXPECT_EQ(bay_->GetState(), EngineBay::STATE_OVERVIEW);
    EXPECT_EQ(garage_->GetDialog(), bay_->GetOverviewDialog());
    EXPECT_EQ(sound_.engine.back(), "bay stop");
    EXPECT_FALSE(bay_->IsEngineSoundOn());
  }
}

// Taking out only carburettor slot 0 already leaves this car undrivable, so Tune is refused and
// the bay stays in the overview.
TEST_F(GarageBayTest, TuneIsRefusedForACarThatCannotRun) {
  MakeBay(ART_AMIGA);
  TakeOut(2);
  EXPECT_FALSE(car_->IsDrivable());
  bay_->GetOverviewDialog()->NotifyButton(EngineBay::BUTTON_TUNE);
  EXPECT_EQ(bay_->GetState(), EngineBay::STATE_OVERVIEW);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::kBubbleCount));  // the message bubble, after the 22
}

TEST_F(GarageBayTest, TheWholeStackComesOutScrewByScrewAtItsExactCost) {
  for (ArtSource art : {ART_AMIGA, ART_DOS_FIRST}) {
    SCOPED_TRACE(art);
    // Spares are cleared first, so the counts checked afterwards are exactly the removed parts:
    // three carburettors, one manifold and one engine.
    career_.ClearSpareParts();
    MakeBay(art);
    const int carbClicks = art == ART_AMIGA ? 2 : 4;
    int expected = Ticks();
    // Parts come out top-down, from carburettors to engine, so each one leaves on its own rather
    // than riding out with the engine.
    for (int part : {4, 3, 2, 1, 0}) {
      TakeOut(part);
      // Each part costs 29 ticks per click, two clicks per screw, plus its own clock cost, plus 59
      // for the engine's wire.
      expected += 29 * 2 * ScrewCountOfPart(part) + BayPartClockCost(part) + (part == 0 ? 59 : 0);
      EXPECT_EQ(garage_->GetBayPartState(part), Garage::BAY_PART_OUT) << part;
      EXPECT_EQ(Ticks(), expected) << part;
    }
    // This only holds if ScrewCountOfPart(2) follows the art: 2*2 = 4*1 on Amiga (one screw) and
    // 2*4 = 4*2 on DOS (two screws).
    EXPECT_EQ(2 * carbClicks, 2 * 2 * ScrewCountOfPart(2));
    EXPECT_EQ(career_.GetSpareCarburetors().size(), 3u);
    EXPECT_EQ(career_.GetSpareManifolds().size(), 1u);
    EXPECT_EQ(career_.GetSpareEngines().size(), 1u);
    EXPECT_FALSE(car_->IsEngineFitted());
    EXPECT_FALSE(car_->IsManifoldFitted());
    EXPECT_EQ(car_->CountCarburetors(), 0);
    // A click on a screw of a part that is out costs nothing.
    ClickScrew(0, 1);
    EXPECT_EQ(Ticks(), expected);
  }
}

TEST_F(GarageBayTest, TheEngineTakesEverythingOnItWithItAndChargesOnlyItself) {
  MakeBay(ART_AMIGA);
  const int before = Ticks();
  // 59 ticks for the wire, 2 × 29 for the two screw clicks, and 900 for the engine alone. Nothing
  // fitted on top of the engine adds its own cost.
  ClickBay("wire_0");  // the wire first, then the screw: either order
  ClickScrew(0, 2);
  EXPECT_EQ(Ticks() - before, 59 + 29 * 2 + 900);
  for (int part = 0; part < kBayPartCount; ++part)
    EXPECT_EQ(garage_->GetBayPartState(part), Garage::BAY_PART_OUT);
  EXPECT_EQ(career_.GetSpareCarburetors().size(), 3u);
  EXPECT_EQ(career_.GetSpareManifolds().size(), 1u);
  EXPECT_EQ(career_.GetSpareEngines().size(), 1u);
  // Two screw turns, no sound for the wire.
  EXPECT_EQ(sound_.played, (std::vector<int>{11, 11}));
}

TEST_F(GarageBayTest, PlacesWaitForWhatTheyStandOn) {
  MakeBay(ART_AMIGA);
  // With the engine still fitted, the parts picker opens no engine picker.
  garage_->ShowBayPartsPicker();
  EXPECT_EQ(garage_->GetEnginePicker(), nullptr);
  TakeOut(0);
  career_.AddSpareManifold(MakeManifoldPart(0, MAKE_ANY));
  ClickBay("part_1");  // the manifold needs an engine first
  EXPECT_EQ(garage_->GetManifoldPicker(), nullptr);
  // Once the engine is out, its place opens the engine picker, and that picker becomes the
  // garage's dialog.
  ClickBay("part_0");
  ASSERT_NE(garage_->GetEnginePicker(), nullptr);
  EXPECT_EQ(garage_->GetDialog(), garage_->GetEnginePicker());
  garage_->GetEnginePicker()->NotifyButton(1);  // "Forget it"
  EXPECT_EQ(garage_->GetDialog(), bay_->GetCurrentDialog());
}

TEST_F(GarageBayTest, AWrongMakeEngineIsLoweredThenRefusedAtItsCost) {
  MakeBay(ART_AMIGA);
  TakeOut(0);
  // A Ford engine in a Chrysler car. The first constructor argument shows up as the bay's
  // engineCode 7.
  const EnginePart ford(7, 0, 0, MAKE_FORD, 290);
  career_.AddSpareEngine(ford);
  const size_t spares = career_.GetSpareEngines().size();
  garage_->ShowEngineDialog();
  ListDialog* picker = garage_->GetEnginePicker();
  picker->NotifyButton(0);  // nothing selected: nothing happens
  EXPECT_EQ(garage_->GetDialog(), picker);
  // The Ford was added last, so it sits on the last row.
  picker->SetSelected(static_cast<int>(spares) - 1);
  picker->NotifyButton(0);
  EXPECT_TRUE(garage_->IsBayPartRejected(0));
  EXPECT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_LOWERING);
  EXPECT_EQ(garage_->GetBayParts().engineCode, 7);
  const int before = Ticks();
  // Fourteen frames leave it still lowering, and the fifteenth ends the refusal.
  Run(1.4);
  EXPECT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_LOWERING);
  Run(0.1);
  EXPECT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_OUT);
  EXPECT_FALSE(garage_->IsBayPartRejected(0));
  // A refused fit still charges 1200 ticks. The engine returns to the spares, so their count is
  // unchanged.
  EXPECT_EQ(Ticks() - before, 1200);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_DOES_NOT_FIT));
  EXPECT_EQ(career_.GetSpareEngines().size(), spares);
  EXPECT_FALSE(car_->IsEngineFitted());
}

TEST_F(GarageBayTest, PickerRefusalsFollowMakeEngineAndManifold) {
  MakeBay(ART_AMIGA);
  TakeOut(1);
  career_.GetSpareManifolds().clear();
  career_.AddSpareManifold(MakeManifoldPart(MANIFOLD_4BARREL, MAKE_ANY));  // not on a V6
  garage_->ShowManifoldDialog();
  garage_->GetManifoldPicker()->SetSelected(0);
  garage_->GetManifoldPicker()->NotifyButton(0);
  EXPECT_TRUE(garage_->IsBayPartRejected(1));
  EXPECT_EQ(garage_->GetDialog(), bay_->GetCurrentDialog());
  // The run lets the refusal finish before the next pick. The triple manifold added next lands on
  // row 1.
  Run(1.5);
  career_.AddSpareManifold(MakeManifoldPart(MANIFOLD_TRIPLE_2BARREL, MAKE_ANY));
  garage_->ShowManifoldDialog();
  garage_->GetManifoldPicker()->SetSelected(1);
  garage_->GetManifoldPicker()->NotifyButton(0);
  EXPECT_FALSE(garage_->IsBayPartRejected(1));
}

TEST_F(GarageBayTest, PickersListEverySpareOrShowTheirBubble) {
  MakeBay(ART_AMIGA);
  career_.ClearSpareParts();
  Dialog* overview = bay_->GetCurrentDialog();
  garage_->ShowEngineDialog();
  // With no spare engine, no picker opens. A bubble shows instead and the overview stays current.
  EXPECT_EQ(garage_->GetEnginePicker(), nullptr);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_NO_SPARE_ENGINE));
  EXPECT_EQ(garage_->GetDialog(), overview);

  // A 4-barrel carburettor on the 2-barrel manifold of slot 2's place: listed, chosen, refused.
  car_->SetManifold(MakeManifoldPart(MANIFOLD_2BARREL, MAKE_ANY));
  career_.AddSpareCarburetor(MakeCarburetorPart(CARBURETOR_4BARREL));
  garage_->ShowCarburetorDialog(2);
  ListDialog* picker = garage_->GetCarburetorPicker();
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(picker->GetZone("carb_switch_it"), nullptr);
  ASSERT_NE(picker->GetZone("carb_scroll_top"), nullptr);
  EXPECT_EQ(picker->GetZone("carb_scroll_top")->GetText(), "\\");
  picker->SetSelected(0);
  picker->NotifyButton(0);
  EXPECT_TRUE(garage_->IsBayPartRejected(4));
  // The 4-barrel carburettor is listed and can be chosen, but part 4 (slot 2) is lowered and
  // refused.
  EXPECT_EQ(garage_->GetBayPartState(4), Garage::BAY_PART_LOWERING);
  EXPECT_EQ(garage_->GetBayParts().carburetorKinds[2], CARBURETOR_4BARREL);
  // Slots outside 0..2 open nothing.
  garage_->ShowCarburetorDialog(3);
  EXPECT_EQ(garage_->GetCarburetorPicker(), picker);
}

TEST_F(GarageBayTest, EscapeClosesTheOverviewAndLeavesTheTuningView) {
  MakeBay(ART_AMIGA);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SDL_Event enter = escape;
  enter.key.keysym.sym = SDLK_RETURN;
  // Escape first leaves the tuning view for the overview. A second Escape closes the bay, leaving
  // no garage dialog.
  garage_->HandleEvent(enter);  // Return presses Tune
  ASSERT_EQ(garage_->GetDialog(), bay_->GetTuningDialog());
  garage_->HandleEvent(escape);
  EXPECT_EQ(garage_->GetDialog(), bay_->GetOverviewDialog());
  garage_->HandleEvent(escape);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
  EXPECT_FALSE(bay_->GetOverviewDialog()->IsShown());
}

TEST_F(GarageBayTest, TheChosenSpareIsTheOneFitted) {
  MakeBay(ART_AMIGA);
  TakeOut(0);
  career_.GetSpareEngines().clear();
  EnginePart fresh(0, 0, 0, MAKE_CHRYSLER, 289);
  EnginePart worn(0, 5000, 0, MAKE_CHRYSLER, 289);
  career_.AddSpareEngine(fresh);
  career_.AddSpareEngine(worn);
  // The fresh engine is on row 0 and the worn one (wear 5000) on row 1.
  PickEngine(1);
  // After landing, the engine waits half fitted. It counts as fitted only once both screw clicks
  // and the wire are done.
  ASSERT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_SCREWING_IN);
  EXPECT_FALSE(garage_->IsBayWireAttached());
  ClickScrew(0, 2);
  ClickBay("wire_0");
  EXPECT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_FITTED);
  EXPECT_TRUE(car_->IsEngineFitted());
  EXPECT_EQ(car_->GetEngine().wear, 5000);
  ASSERT_EQ(career_.GetSpareEngines().size(), 1u);
  EXPECT_EQ(career_.GetSpareEngines()[0].wear, 0);
}

TEST_F(GarageBayTest, ASpareSoldWhileItIsScrewedOnIsNotFitted) {
  MakeBay(ART_AMIGA);
  TakeOut(0);
  career_.GetSpareEngines().clear();
  career_.AddSpareEngine(EnginePart(0, 0, 0, MAKE_CHRYSLER, 289));
  PickEngine(0);
  ASSERT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_SCREWING_IN);
  // The chosen spare is sold while it is being screwed on. Finishing the screws and wire then
  // leaves the place out and shows the no-spare bubble.
  ASSERT_TRUE(career_.RemoveSparePart(PART_ENGINE, 0));
  ClickScrew(0, 2);
  ClickBay("wire_0");
  EXPECT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_OUT);
  EXPECT_FALSE(car_->IsEngineFitted());
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_NO_SPARE_ENGINE));
  EXPECT_TRUE(career_.GetSpareEngines().empty());
}

// Rows shift while chosen spares wait in their places (another place fitted first, a spare sold): each
// place still gets its own spare, and only the spares fitted leave the list.
TEST_F(GarageBayTest, AChosenSpareIsFittedWhereverItsRowHasMoved) {
  // rowOfSlot is the picker row chosen for each slot at the moment of its pick. screwOrder is the
  // order in which the slots are screwed in.
  struct Case {
    int rowOfSlot[3];
    int screwOrder[3];
  };
  for (const Case& c : {Case{{0, 1, 2}, {0, 1, 2}}, Case{{2, 1, 0}, {2, 1, 0}}}) {
    SCOPED_TRACE(c.rowOfSlot[0]);
    MakeBay(ART_AMIGA);
    career_.GetSpareCarburetors().clear();
    for (int part : {4, 3, 2}) TakeOut(part);
    ASSERT_EQ(career_.GetSpareCarburetors().size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
      garage_->ShowCarburetorDialog(slot);
      garage_->GetCarburetorPicker()->SetSelected(c.rowOfSlot[slot]);
      garage_->GetCarburetorPicker()->NotifyButton(0);
    }
    Run(1.5);
    // Only the first screw is clicked. On Amiga a carburettor has one screw (see the cost test),
    // so two clicks fit it.
    for (int slot : c.screwOrder) {
      ClickScrew(ScrewOfPart(slot + 2, 0), 2);
      EXPECT_EQ(garage_->GetBayPartState(slot + 2), Garage::BAY_PART_FITTED) << slot;
    }
    EXPECT_EQ(car_->CountCarburetors(), 3);
    EXPECT_TRUE(career_.GetSpareCarburetors().empty());
  }

  // The engine chosen at row 1, then the spare of row 0 sold.
  MakeBay(ART_AMIGA);
  // The worn engine (wear 5000) is chosen on row 1, and then row 0 is sold, which shifts the
  // chosen spare to row 0.
  TakeOut(0);
  career_.GetSpareEngines().clear();
  career_.AddSpareEngine(EnginePart(0, 0, 0, MAKE_CHRYSLER, 289));
  career_.AddSpareEngine(EnginePart(0, 5000, 0, MAKE_CHRYSLER, 289));
  PickEngine(1);
  ASSERT_TRUE(career_.RemoveSparePart(PART_ENGINE, 0));
  ClickScrew(0, 2);
  ClickBay("wire_0");
  EXPECT_EQ(garage_->GetBayPartState(0), Garage::BAY_PART_FITTED);
  EXPECT_EQ(car_->GetEngine().wear, 5000);
  EXPECT_TRUE(career_.GetSpareEngines().empty());
}

// The pending fit for slot 0 stays with the first car. Switching cars rebuilds the bay from the
// new car's parts, with nothing half done.
TEST_F(GarageBayTest, BayWorkBelongsToTheCarItBeganOn) {
  MakeBay(ART_AMIGA);
  TakeOut(2);
  ASSERT_EQ(career_.GetSpareCarburetors().size(), 1u);
  garage_->ShowCarburetorDialog(0);
  garage_->GetCarburetorPicker()->SetSelected(0);
  garage_->GetCarburetorPicker()->NotifyButton(0);
  Run(1.5);
  ASSERT_EQ(garage_->GetBayPartState(2), Garage::BAY_PART_SCREWING_IN);
  // Leaving and coming back with the same car keeps the work.
  garage_->OnSceneLeave();
  garage_->OnSceneEnter();
  garage_->OnFadeDone();
  EXPECT_EQ(garage_->GetBayPartState(2), Garage::BAY_PART_SCREWING_IN);
  // Another car: the bay shows that car, and nothing of the old work reaches it.
  auto other = std::make_shared<Car>(synthcar::MakeModel());
  other->SetManifold(MakeManifoldPart(MANIFOLD_TRIPLE_2BARREL, MAKE_ANY));
  other->SetAllCarburetors(MakeCarburetorPart(2));
  career_.AddOwnedCar(other);
  career_.SetCurrentCar(other);
  garage_->RefreshEngineBay();
  for (int part = 0; part < kBayPartCount; ++part)
    EXPECT_EQ(garage_->GetBayPartState(part), Garage::BAY_PART_FITTED);
  EXPECT_EQ(garage_->GetBayParts().carburetorKinds[0], 2);
  // Screw 3 is on part 2 (slot 0) in this layout, so two clicks take that carburettor out of the
  // other car, leaving it two.
  ClickScrew(3, 2);
  EXPECT_EQ(garage_->GetBayPartState(2), Garage::BAY_PART_OUT);
  EXPECT_EQ(other->CountCarburetors(), 2);
  // The old car's carburettor never left the spares; the other car's joined it.
  ASSERT_EQ(career_.GetSpareCarburetors().size(), 2u);
  // The first car's carburettor was never fitted, so it stays first in the spares, and the other
  // car's kind-2 carburettor is appended after it.
  EXPECT_EQ(career_.GetSpareCarburetors()[0].kind, 0);
  EXPECT_EQ(career_.GetSpareCarburetors()[1].kind, 2);
  EXPECT_FALSE(car_->HasCarburetor(0));
}

}  // namespace
