/*
 * Checks the Gamepad layer over SDL's game controller API using virtual pads. With no controller,
 * every read is released. Hot-plugging keeps the controller in use and falls back to another
 * plugged one when that controller is pulled. Each Poll samples the buttons into a held bitmask
 * plus a pressed-this-frame edge, and raw axis values pass through a dead zone to a range of -1 to
 * 1. Device events reach Gamepad only through HandleDeviceEvent, and button and axis state changes
 * only after an SDL update followed by Poll.
 */
#include "core/gamepad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core_test_env.h"
#include "support/virtual_pad.h"

namespace {

using padtest::VirtualPad;

class GamepadTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    Gamepad::Close();
    pads_.clear();
    // The gamepad is closed and the pads removed before the subsystem they depend on is shut down.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    CoreTest::TearDown();
  }
  VirtualPad& Plug(const char* name) {
    pads_.push_back(std::make_unique<VirtualPad>(name));
    EXPECT_TRUE(pads_.back()->Plugged()) << SDL_GetError();
    return *pads_.back();
  }
  // Hands the queued device events to the gamepad, as the main loop does.
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Gamepad::HandleDeviceEvent(e);
  }
  static void Frame() {
    SDL_GameControllerUpdate();
    Gamepad::Poll();
  }
  std::vector<std::unique_ptr<VirtualPad>> pads_;
};

TEST_F(GamepadTest, WithoutAControllerEverythingReadsReleased) {
  Gamepad::Open();
  Frame();
  // Open with nothing plugged leaves the gamepad closed.
  EXPECT_FALSE(Gamepad::IsOpen());
  EXPECT_EQ(Gamepad::GetName(), "none");
  EXPECT_EQ(Gamepad::GetAxis(SDL_CONTROLLER_AXIS_LEFTX), 0.0f);
  EXPECT_FALSE(Gamepad::IsAxisPushed(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  EXPECT_FALSE(Gamepad::IsButtonDown(SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(Gamepad::GetButtons().held, 0u);
}

TEST_F(GamepadTest, HotPlugKeepsOneControllerAndFallsBackToTheNext) {
  LogCapture log;
  Plug("Pad One");
  Pump();
  EXPECT_EQ(Gamepad::GetName(), "Pad One");
  EXPECT_EQ(log.Count("Gamepad connected: Pad One"), 1);
  VirtualPad& two = Plug("Pad Two");
  Pump();
  EXPECT_EQ(Gamepad::GetName(), "Pad One");
  // Pulling out the one not in use changes nothing.
  two.Unplug();
  Pump();
  EXPECT_EQ(Gamepad::GetName(), "Pad One");
  EXPECT_EQ(log.Count("Gamepad disconnected"), 0);
  Plug("Pad Three");
  Pump();
  pads_[0]->Unplug();
  Pump();
  // Pad Two is already gone, so losing Pad One falls back to Pad Three and logs a single
  // disconnect.
  EXPECT_EQ(log.Count("Gamepad disconnected"), 1);
  EXPECT_EQ(Gamepad::GetName(), "Pad Three");
  pads_[2]->Unplug();
  Pump();
  EXPECT_FALSE(Gamepad::IsOpen());
}

TEST_F(GamepadTest, ButtonsArePolledOncePerFrame) {
  VirtualPad& pad = Plug("Pad");
  Pump();
  ASSERT_TRUE(Gamepad::IsOpen());
  // Every one of the controller's buttons reaches its bit (the virtual pad has no touchpad).
  for (int b = 0; b < 20; ++b) {
    pad.SetButton(b, true);
    Frame();
    EXPECT_TRUE(Gamepad::IsButtonDown(b)) << b;
    EXPECT_TRUE(Gamepad::WasButtonPressed(b)) << b;
    // Only bit b is set, because the previous button was released in the frame before.
    EXPECT_EQ(Gamepad::GetButtons().held, 1u << b) << b;
    Frame();
    EXPECT_TRUE(Gamepad::IsButtonDown(b)) << b;
    // The button is still held, but the press edge lasts for one Poll only.
    EXPECT_FALSE(Gamepad::WasButtonPressed(b)) << b;
    pad.SetButton(b, false);
    Frame();
    EXPECT_FALSE(Gamepad::IsButtonDown(b)) << b;
  }
  Gamepad::Close();
  EXPECT_EQ(Gamepad::GetButtons().held, 0u);
}

TEST_F(GamepadTest, AxesHaveADeadZoneAndReachOne) {
  VirtualPad& pad = Plug("Pad");
  Pump();
  struct Case {
    Sint16 raw;
    float value;
    bool pushed;
  } cases[] = {
      {0, 0.0f, false},        {8000, 0.0f, false}, {-8000, 0.0f, false},   {8001, 1 / 24767.0f, true},
      {20384, 0.50002f, true}, {32767, 1.0f, true}, {-32768, -1.0f, false}, {-20384, -0.50002f, false},
  };
  for (const Case& c : cases) {
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.raw);
    Frame();
    EXPECT_NEAR(Gamepad::GetAxis(SDL_CONTROLLER_AXIS_LEFTX), c.value, 1e-4) << c.raw;
    EXPECT_EQ(Gamepad::IsAxisPushed(SDL_CONTROLLER_AXIS_LEFTX), c.pushed) << c.raw;
  }
}

}  // namespace
