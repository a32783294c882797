/*
 * Tests the window helpers: the integer scale that fits a screen, the mapping of mouse coordinates
 * from a 240-row area to 200 logical rows, and the window scale clamped to what SDL's video
 * display allows. The first two are plain function calls; WindowScaleTest starts and stops SDL
 * video around each test and resets the window settings on both sides.
 */
#include "core/window.h"

#include <gtest/gtest.h>

namespace {

// In every case the scale is (height - top) / logical, rounded down and at least 1: 1920x1080 with
// a 32-pixel top and 200 rows gives 1048 / 200 = 5, and with 240 rows 4.
TEST(WindowTest, FittingScale) {
  struct Case {
    int w, h, top, logical, scale;
  } cases[] = {
      {1920, 1080, 32, 200, 5}, {1920, 1080, 32, 240, 4}, {2560, 1440, 32, 200, 7},
      {640, 400, 32, 200, 1},   {300, 150, 32, 200, 1},  // never below 1
      {3840, 2160, 0, 200, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeFittingScale(c.w, c.h, c.top, c.logical), c.scale)
        << c.w << "x" << c.h << " " << c.logical;
  }
}

// Rows of the 240-tall area become y * 200 / 240 rounded down, so 239 gives 199, 120 gives 100 and
// 6 gives 5, while x stays the same.
TEST(WindowTest, MouseMappingFrom43Area) {
  const SDL_Rect area{0, 0, 320, 240};
  struct Case {
    Uint32 type;
    int x, y, wantX, wantY;
  } cases[] = {
      {SDL_MOUSEMOTION, 100, 239, 100, 199},
      {SDL_MOUSEMOTION, 100, 0, 100, 0},
      {SDL_MOUSEBUTTONDOWN, 319, 120, 319, 100},
      {SDL_MOUSEBUTTONUP, 5, 6, 5, 5},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    if (c.type == SDL_MOUSEMOTION) {
      e.motion.x = c.x;
      e.motion.y = c.y;
      MapMouseEvent(e, area);
      EXPECT_EQ(e.motion.x, c.wantX);
      EXPECT_EQ(e.motion.y, c.wantY);
    } else {
      e.button.x = c.x;
      e.button.y = c.y;
      MapMouseEvent(e, area);
      EXPECT_EQ(e.button.x, c.wantX);
      EXPECT_EQ(e.button.y, c.wantY);
    }
  }
  // Wheel events and empty areas are left alone.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 239;
  MapMouseEvent(wheel, area);
  EXPECT_EQ(wheel.wheel.y, 239);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.y = 239;
  // An area of zero width is skipped, leaving y at 239.
  MapMouseEvent(motion, SDL_Rect{0, 0, 0, 240});
  EXPECT_EQ(motion.motion.y, 239);
}

// The dummy video driver has one 1024x768 display: with a 32-pixel title bar the largest scale is 3.
class WindowScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ResetWindowSettingsForTest();
  }
  void TearDown() override {
    ResetWindowSettingsForTest();
    SDL_Quit();
  }
};

TEST_F(WindowScaleTest, ScaleIsClampedToWhatFits) {
  // (768 - 32) / 200 = 3, following the fitting rule.
  EXPECT_EQ(GetLargestWindowScale(), 3);
  // Asked scales below 1 become 1, and those above the largest become 3.
  for (auto [asked, got] : {std::pair{0, 1}, {-4, 1}, {2, 2}, {3, 3}, {9, 3}}) {
    SetWindowScale(asked);
    EXPECT_EQ(GetWindowScale(), got) << asked;
  }
  EXPECT_EQ(GetLogicalHeight(), 200);
  SetAspect43(true);
  EXPECT_EQ(GetLogicalHeight(), 240);
  EXPECT_EQ(GetLargestWindowScale(), 3);  // (768 - 32) / 240
}

}  // namespace
