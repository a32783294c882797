/*
 * Tests the first game's transmission view. Each of the two screws comes out after two clicks,
 * after which the gearbox drops into the spares. A picked spare then slides in over timed updates,
 * where it is refused if it does not fit or otherwise screwed in. The fixture opens the view on
 * the car with a 3-speed, fitted or already out, and offers helpers for clicking screws, running
 * the install clock, picking a picker row and sending keys. PickTooEarlyAndGoBack drives the same
 * picker path either with keys or through a ScenePad pointed at the view's Select button.
 */
#include <gtest/gtest.h>

#include <memory>

#include "career/part_compatibility.h"
#include "core/scene_pad.h"
#include "garage/garage_test_env.h"
#include "gfx/bitmap.h"
#include "ui/list_dialog.h"
#include "ui/ui_services.h"

namespace {

// The transmission view over the synthetic Chrysler with a Chrysler 3-speed.
class TransmissionViewTest : public GarageTest {
 protected:
  void Open(bool fitted = true) {
    Make(0, ART_AMIGA);
    car_->SetGearbox(MakeTransmissionPart(TRANSMISSION_3SPEED_CHRYSLER));
    if (!fitted) car_->RemoveTransmission();
    Settle();
    garage_->ShowTransmissionInstallDialog();
    view_ = garage_->TransmissionViewDialog();
    ASSERT_NE(view_, nullptr);
  }
  bool Shown(const char* drawable) {
    DialogDrawable* d = view_->GetDrawable(drawable);
    // A drawable counts as shown only if it exists, carries a picture and that picture is visible.
    return d && d->drawable && dynamic_cast<Bitmap*>(d->drawable)->IsVisible();
  }
  void Turn(int screw, int times) {
    for (int i = 0; i < times; ++i) garage_->OnTransmissionScrewClicked(screw);
  }
  void Run(double seconds) {
    // Steps of 0.05 s, with 1e-9 of slack so that accumulated float error adds no extra step.
    // Run(0.4) makes 8 updates and Run(1.55) makes 31.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) garage_->UpdateTransmissionInstall(0.05);
  }
  // Picks spare row `row` in the picker.
  void Pick(int row) {
    // Rows follow the spares list, and the removed gearbox takes row 0 in the tests that unscrew
    // it first.
    garage_->ShowTransmissionDialog();
    ListDialog* picker = garage_->GetTransmissionPicker();
    ASSERT_NE(picker, nullptr);
    picker->SetSelected(row);
    picker->NotifyButton(0);
  }
  int Ticks() const { return static_cast<int>(career_.GetElapsedTicks()); }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    garage_->HandleEvent(e);
  }
  // With the keys or with the controller: "Select" in the view, a spare picked and confirmed while
  // the old transmission is still in, then back twice.
  void PickTooEarlyAndGoBack(bool withPad) {
    Open();
    career_.AddSpareTransmission(MakeTransmissionPart(TRANSMISSION_4SPEED_CHRYSLER));
    std::unique_ptr<ScenePad> pad;
    if (withPad) {
      pad = std::make_unique<ScenePad>(garage_.get(), &gameNow);
      const SDL_Rect select = view_->GetButtons()[0]->GetRect();
      // The pad's A button acts on the pointer, so the pointer is parked at the centre of the
      // view's first button.
      ScenePad::PutPointer(select.x + select.w / 2, select.y + select.h / 2);
    }
    auto press = [&](int button, SDL_Keycode key) { withPad ? pad->Tap(button) : Key(key); };
    press(SDL_CONTROLLER_BUTTON_A, SDLK_RETURN);
    ListDialog* picker = garage_->GetTransmissionPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(garage_->GetDialog(), picker);
    // With a single spare listed, Down stays on row 0.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN);
    ASSERT_EQ(picker->GetSelectedIndex(), 0);
    // Confirming while the old transmission is still in shows a bubble but keeps the picker shown
    // and on top.
    press(SDL_CONTROLLER_BUTTON_A, SDLK_RETURN);
    EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_TRANSMISSION_STILL_IN));
    EXPECT_EQ(garage_->GetDialog(), picker);
    EXPECT_TRUE(picker->IsShown());
    // Back from the picker the view answers again: its "Done" closes it.
    press(SDL_CONTROLLER_BUTTON_B, SDLK_ESCAPE);
    EXPECT_FALSE(picker->IsShown());
    EXPECT_EQ(garage_->GetDialog(), view_);
    press(SDL_CONTROLLER_BUTTON_B, SDLK_ESCAPE);
    EXPECT_FALSE(view_->IsShown());
    EXPECT_EQ(garage_->GetDialog(), nullptr);
    EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_FITTED);
  }

  Dialog* view_ = nullptr;
};

TEST_F(TransmissionViewTest, ACarWithoutATransmissionOpensWithItOut) {
  Open(false);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_OUT);
  EXPECT_FALSE(Shown("transmission"));
  EXPECT_FALSE(Shown("screw_0"));
  EXPECT_FALSE(Shown("screw_1"));
  // With no transmission in, button 1 (Done) closes the view at once.
  view_->NotifyButton(1);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
}

TEST_F(TransmissionViewTest, ScrewsComeOutOneStepAClickAndDonePutsThemBackForFree) {
  Open();
  const int before = Ticks();
  Turn(0, 1);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_UNSCREWING);
  // One click puts the screw part way out. Done puts it back to 0 at no cost and keeps the view
  // open.
  view_->NotifyButton(1);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_FITTED);
  EXPECT_EQ(garage_->GetTransmissionScrewState(0), 0);
  EXPECT_EQ(garage_->GetDialog(), view_);
  Turn(0, 2);
  Turn(1, 2);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_OUT);
  // Taking both screws out leaves the clock 900 ticks on, counted from before the first click, and
  // plays no sound.
  EXPECT_EQ(Ticks() - before, 900);
  EXPECT_FALSE(car_->IsGearboxFitted());
  ASSERT_EQ(career_.GetSpareTransmissions().size(), 1u);
  EXPECT_EQ(career_.GetSpareTransmissions()[0].kind, TRANSMISSION_3SPEED_CHRYSLER);
  EXPECT_FALSE(Shown("transmission"));
  EXPECT_TRUE(sound_.played.empty());
  // Back from the picker, once the screws have fallen, the view shows no transmission and no screws.
  Run(0.4);
  garage_->ShowTransmissionDialog();
  // Button 1 of the picker goes back without picking anything.
  garage_->GetTransmissionPicker()->NotifyButton(1);
  EXPECT_EQ(garage_->GetDialog(), view_);
  EXPECT_FALSE(Shown("transmission"));
  EXPECT_FALSE(Shown("screw_0"));
  EXPECT_FALSE(Shown("screw_1"));
}

TEST_F(TransmissionViewTest, ASpareIsChosenOnlyOnceTheOldOneIsOut) {
  Open();
  career_.AddSpareTransmission(MakeTransmissionPart(TRANSMISSION_4SPEED_CHRYSLER));
  Pick(0);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_TRANSMISSION_STILL_IN));
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_FITTED);
  EXPECT_EQ(garage_->GetDialog(), garage_->GetTransmissionPicker());
}

TEST_F(TransmissionViewTest, EnterOnAPickedSpareKeepsThePickerOpenUntilItGoesBackToTheView) {
  PickTooEarlyAndGoBack(false);
}

TEST_F(TransmissionViewTest, ThePadsAOnAPickedSpareKeepsThePickerOpenUntilItGoesBackToTheView) {
  PickTooEarlyAndGoBack(true);
}

TEST_F(TransmissionViewTest, AWrongMakeSpareStopsShortAndIsRefused) {
  Open();
  Turn(0, 2);
  Turn(1, 2);
  // The added spare is of another make, at row 1 behind the removed 3-speed.
  career_.AddSpareTransmission(MakeTransmissionPart(TRANSMISSION_4SPEED_FORD));
  Pick(1);
  EXPECT_EQ(garage_->GetDialog(), view_);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_MOVING_IN);
  const int before = Ticks();
  // The slide ends in REFUSED after 1200 ticks, with the picture stopped 24 pixels short of its
  // rest position.
  Run(1.55);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_REFUSED);
  EXPECT_EQ(Ticks() - before, 1200);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_DOES_NOT_FIT));
  const SDL_Point size{8, 1};  // the synthetic transmission picture
  ASSERT_NE(view_->GetDrawable("transmission"), nullptr);
  EXPECT_EQ(view_->GetDrawable("transmission")->rect.x, TransmissionRestPosition(size, false).x - 24);
  view_->NotifyButton(1);  // "Done" waits
  EXPECT_EQ(garage_->GetDialog(), view_);
  // The bubble hides itself on the widgets' clock.
  UiServices services;
  // Points the widgets' clock at gameNow, so moving gameNow forward by 6000 lets the bubble
  // expire. The two frames then return the view to OUT, with both spares still listed.
  services.clock = [this] { return gameNow; };
  SetUiServices(services);
  gameNow += 6000;
  garage_->RenderFrame();
  garage_->RenderFrame();
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_OUT);
  EXPECT_EQ(career_.GetSpareTransmissions().size(), 2u);
}

TEST_F(TransmissionViewTest, TheChosenSpareIsScrewedInAndLeavesTheList) {
  Open();
  Turn(0, 2);
  Turn(1, 2);
  Part worn = MakeTransmissionPart(TRANSMISSION_4SPEED_CHRYSLER);
  worn.wear = 6000;
  // Rows are now the removed 3-speed, a fresh 4-speed and the worn one at row 2, which is the one
  // picked.
  career_.AddSpareTransmission(MakeTransmissionPart(TRANSMISSION_4SPEED_CHRYSLER));
  career_.AddSpareTransmission(worn);
  Pick(2);
  const int before = Ticks();
  // Sliding in costs 900 ticks, and it leaves both screws fully out, ready to be turned in.
  Run(1.55);
  ASSERT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_SCREWING_IN);
  EXPECT_EQ(Ticks() - before, 900);
  EXPECT_EQ(garage_->GetTransmissionScrewState(0), 2);
  EXPECT_EQ(garage_->GetTransmissionScrewState(1), 2);
  // Screw 1 comes in at once, screw 0 0.35 s later.
  EXPECT_TRUE(Shown("screw_1"));
  EXPECT_FALSE(Shown("screw_0"));
  Run(0.4);
  EXPECT_TRUE(Shown("screw_0"));
  Turn(0, 2);
  // The state only reaches FITTED on the last of the four clicks.
  Turn(1, 1);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_SCREWING_IN);
  Turn(1, 1);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_FITTED);
  EXPECT_TRUE(car_->IsGearboxFitted());
  EXPECT_EQ(car_->GetGearbox().wear, 6000);
  // The worn spare has left the list, so row 1 is the fresh 4-speed.
  ASSERT_EQ(career_.GetSpareTransmissions().size(), 2u);
  EXPECT_EQ(career_.GetSpareTransmissions()[1].wear, 0);
}

TEST_F(TransmissionViewTest, ASpareSoldWhileItIsScrewedInIsNotFitted) {
  Open();
  Turn(0, 2);
  Turn(1, 2);
  career_.AddSpareTransmission(MakeTransmissionPart(TRANSMISSION_4SPEED_CHRYSLER));
  Pick(1);
  Run(1.55);
  // The picked spare at row 1 is sold while its screws are still out. Turning them in then fits
  // nothing, and the view shows a bubble and returns to OUT.
  ASSERT_TRUE(career_.RemoveSparePart(PART_TRANSMISSION, 1));
  Turn(0, 2);
  Turn(1, 2);
  EXPECT_EQ(garage_->GetTransmissionViewState(), Garage::TRANSMISSION_OUT);
  EXPECT_FALSE(car_->IsGearboxFitted());
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_NO_SPARES));
  EXPECT_EQ(career_.GetSpareTransmissions().size(), 1u);
}

TEST(TransmissionGeometryTest, PicturesByKind) {
  // Each pair is a kind and the sprite expected for it; -1 gets the same sprite as kinds 0, 2 and
  // 13.
  const std::pair<int, int> cases[] = {{0, 284},  {2, 284},  {3, 283},  {8, 285}, {9, 282},
                                       {11, 282}, {12, 285}, {13, 284}, {-1, 284}};
  for (const auto& c : cases) EXPECT_EQ(TransmissionSprite(c.first), c.second) << c.first;
  // Screw frame 1 is 8 pixels wide and frame 7 is 12.
  EXPECT_EQ(TransmissionScrewFrame(1).w, 8);
  EXPECT_EQ(TransmissionScrewFrame(7).w, 12);
}

}  // namespace
