// Needle maths of the four gauge variants, and the rear-view mirror's strip and glass.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "race/racing.h"
#include "racing_fixture.h"

namespace {

TEST(GaugeMathTest, FirstGameNeedleTableEntries) {
  struct Case {
    int value, index;
  } cases[] = {{0, 0}, {-5, 0}, {129, 81}, {130, 81}, {200, 81}, {5590 / 43, 81}, {42 / 43, 0}, {25, 15}};
  for (const Case& c : cases) EXPECT_EQ(NeedleLineIndex(c.value), c.index) << c.value;
}

TEST(GaugeMathTest, SecondGameDosDialAngles) {
  EXPECT_EQ(Hm2DosTachAngle(0), 225);
  EXPECT_EQ(Hm2DosTachAngle(3000), 90);
  EXPECT_EQ(Hm2DosTachAngle(5700), -31);
  EXPECT_EQ(Hm2DosTachAngle(9000), -31);
  EXPECT_EQ(Hm2DosSpeedAngle(2, 105), 0);
  EXPECT_EQ(Hm2DosSpeedAngle(1, 70), 90);
}

TEST(GaugeMathTest, DialSineFoldsEveryQuadrant) {
  std::vector<uint8_t> table(91);
  for (int a = 0; a <= 90; ++a) table[a] = static_cast<uint8_t>(a + 100);
  struct Case {
    int angle, value;
  } cases[] = {{-90, -190}, {270, -190}, {180, -100}, {450, 190},
               {30, 130},   {150, 130},  {200, -120}, {-30, -130}};
  for (const Case& c : cases) EXPECT_EQ(DialSine(table, c.angle), c.value) << c.angle;
  EXPECT_EQ(DialSine(std::vector<uint8_t>(90), 30), 0) << "a short table";
}

TEST(GaugeMathTest, FirstGameDosNeedleReadsBothEnds) {
  std::vector<uint8_t> table(524);
  table[2 * 130] = 5;
  table[2 * 130 + 1] = static_cast<uint8_t>(-3);
  table[262 + 2 * 130] = static_cast<uint8_t>(-7);
  table[263 + 2 * 130] = 20;
  GaugeLine line;
  ASSERT_TRUE(DosNeedleLine(table, 196, 200, line)) << "values above 130 draw 130";
  EXPECT_EQ(line.x1, 201);
  EXPECT_EQ(line.y1, 145);
  EXPECT_EQ(line.x2, 189);
  EXPECT_EQ(line.y2, 122);
  table.pop_back();
  EXPECT_FALSE(DosNeedleLine(table, 196, 0, line));
}

class MirrorTest : public RacingTest {};

TEST_F(MirrorTest, SpansStayInsideTheStrip) {
  // The mirror tests build on the fixture's race object with no game files and cleared course
  // planes.
  Make(0);
  Fill(kBlack);
  const uint32_t red = Rgb(255, 0, 0);
  // Strip rows 21 and 44 lie outside the strip, so these spans draw nothing. Row 30 lands on
  // surface row 16 (strip rows sit 14 rows up), and its ends given high-to-low still draw, clipped
  // to columns 242..317, which is 76 pixels.
  racing->DrawMirrorSpan(200, 400, 21, red);
  racing->DrawMirrorSpan(200, 400, 44, red);
  EXPECT_EQ(CountOf(red), 0);
  racing->DrawMirrorSpan(400, 200, 30, red);
  const std::vector<int> xs = ColumnsOf(30 - 14, red);
  ASSERT_EQ(xs.size(), 76u);
  EXPECT_EQ(xs.front(), 242);
  EXPECT_EQ(xs.back(), 317);
}

TEST_F(MirrorTest, TheGlassShowsSixteenRowsOfTheStrip) {
  Make(0);
  Fill(kBlack);
  SDL_Surface* s = racing->GetViewSurface();
  auto* p = static_cast<uint32_t*>(s->pixels);
  const int stride = s->pitch / 4;
  // Each strip pixel's colour encodes its own column minus 240 and its row, so every glass pixel
  // shows where it was copied from. For example, glass pixel (7, 87) shows strip column 242, row
  // 13.
  for (int y = 13; y < 29; ++y)
    for (int x = 242; x < 320; ++x) p[y * stride + x] = Rgb(x - 240, y, 1);
  racing->CopyMirrorToGlass();
  EXPECT_EQ(Pixel(7, 87), Rgb(2, 13, 1));
  EXPECT_EQ(Pixel(34, 87), Rgb(29, 13, 1));
  // Glass rows do not share one right edge. Row 87 stops at column 34 while row 88 reaches 35 and
  // shows strip column 270, row 14.
  EXPECT_EQ(Pixel(35, 87), kBlack) << "row 0 ends at column 34";
  EXPECT_EQ(Pixel(35, 88), Rgb(30, 14, 1));
  EXPECT_EQ(Pixel(32, 102), Rgb(27, 28, 1));
  EXPECT_EQ(Pixel(33, 102), kBlack);
  EXPECT_EQ(Pixel(6, 95), kBlack);
}

TEST_F(MirrorTest, FirstGameStripShowsTheRoadBehindOnLevelGround) {
  Make(0);
  // The planes are all zero, so segment 500 is level, straight ground.
  Place(hmrace::RaceKind::Road, 500);
  racing->DrawRaceView();
  const uint32_t grass = hmrace::GrassColor(false);
  // Grass beside the road in the far bands (the near rows' road is wider than the glass), the road
  // between, and black above the far row without a horizon picture.
  int grassRows = 0, firstGrass = 99;
  // A row counts as grass only when column 243 shows grass. Column 316 must match it and column
  // 280 must show road.
  for (int row = 22; row <= 43; ++row) {
    if (Pixel(243, row - 14) != grass) continue;
    ++grassRows;
    firstGrass = std::min(firstGrass, row);
    EXPECT_EQ(Pixel(316, row - 14), grass) << row;
    EXPECT_EQ(Pixel(280, row - 14), hmrace::RoadColor(false)) << row;
  }
  EXPECT_GT(grassRows, 0);
  EXPECT_EQ(Pixel(243, 22 - 14), kBlack);
  EXPECT_GT(firstGrass, 36) << "the mirror's horizon is row 36";
}

TEST_F(MirrorTest, FlybyStepsStopAtTheCourseEnds) {
  Make(0);
  racing->SetDebugMode(true);
  ASSERT_TRUE(racing->ToggleFlyby());
  // Jumps far past either end, followed by single steps, test the clamps: the start holds at
  // segment 0, eighth 0, and the end at segment 1119, eighth 7.
  racing->JumpFlyby(-2000);
  racing->StepFlyby(-1);
  EXPECT_EQ(racing->GetFlybySegment(), 0);
  EXPECT_EQ(racing->GetFlybyEighths(), 0);
  racing->JumpFlyby(5000);
  racing->StepFlyby(7);
  racing->StepFlyby(1);
  EXPECT_EQ(racing->GetFlybySegment(), 1119);
  EXPECT_EQ(racing->GetFlybyEighths(), 7);
  // The left bracket does nothing unshifted, and with shift it moves back 10 segments, from 1119
  // to 1109.
  EXPECT_FALSE(racing->HandleFlybyKey(SDLK_LEFTBRACKET, false));
  EXPECT_TRUE(racing->HandleFlybyKey(SDLK_LEFTBRACKET, true));
  EXPECT_EQ(racing->GetFlybySegment(), 1109);
  // Home and End go to the road course's bounds, 200 and 1019, not the plane ends.
  EXPECT_TRUE(racing->HandleFlybyKey(SDLK_HOME));
  EXPECT_EQ(racing->GetFlybySegment(), 200);
  EXPECT_TRUE(racing->HandleFlybyKey(SDLK_END));
  EXPECT_EQ(racing->GetFlybySegment(), 1019) << "the first game's road course";
  const int lateral = racing->GetFlybyLateral();
  // The comma moves the camera 40 units of lateral to the left, and the player's car is re-placed
  // to match.
  EXPECT_TRUE(racing->HandleFlybyKey(SDLK_COMMA));
  EXPECT_EQ(racing->GetFlybyLateral(), lateral - 40);
  EXPECT_EQ(racing->GetRaceState().PlayerCar().lateral, lateral - 40) << "the camera re-places the car";
}

}  // namespace
