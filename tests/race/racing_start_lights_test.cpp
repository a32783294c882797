#include <gtest/gtest.h>

#include <vector>

#include "race/racing_fixture.h"

namespace {

using hmrace::RaceKind;
using hmrace::RacePhase;
using RacingStartLight = RacingTest;

// A pixel that tells where in its picture it came from.
uint32_t Coded(int x, int y) {
  return Rgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7);
}

TEST_F(RacingStartLight, TheFirstGamesLightShowsTheStagingFrameThenSlidesUpOut) {
  Make(0);
  racing->StartLightPictureRef() = MakeBitmap(48, 32, Coded);
  Place(RaceKind::Road, 300);
  hmrace::RaceState& race = racing->GetRaceState();
  race.phase = RacePhase::Staging;
  Fill(0);
  racing->DrawStartLight();
  EXPECT_EQ(Pixel(130, 4), Coded(24, 0));
  EXPECT_EQ(Pixel(153, 35), Coded(47, 31));
  EXPECT_EQ(Pixel(154, 4), 0u);
  EXPECT_EQ(Pixel(130, 36), 0u);
  EXPECT_EQ(CountOf(0u), 320 * 120 - 24 * 32);

  race.phase = RacePhase::Running;
  racing->SetStartLightFade(20);
  Fill(0);
  racing->DrawStartLight();
  EXPECT_EQ(Pixel(130, 4), Coded(0, 12));
  EXPECT_EQ(Pixel(153, 23), Coded(23, 31));
  EXPECT_EQ(Pixel(130, 24), 0u);

  // Gone once the race is over or the light has slid out, and never on the grudge strip.
  race.phase = RacePhase::Over;
  Fill(0);
  racing->DrawStartLight();
  race.phase = RacePhase::Running;
  racing->SetStartLightFade(0);
  racing->DrawStartLight();
  racing->SetStartLightFade(32);
  race.raceKind = RaceKind::Grudge;
  racing->DrawStartLight();
  EXPECT_EQ(CountOf(0u), 320 * 120);
}

TEST_F(RacingStartLight, TreeLampsFollowThePhaseAndTheCountdown) {
  Make(0);
  Place(RaceKind::Grudge, 10);
  hmrace::RaceState& race = racing->GetRaceState();
  struct Case {
    uint8_t phase;
    int countdown;
    int column0, column1;
  };
  const Case cases[] = {
      {RacePhase::Staging, 41, 0, -1},  // stage
      {RacePhase::Staging, 40, -1, 1},  // amber
      {RacePhase::Running, 0, -1, 2},   // green
      {RacePhase::Over, 0, -1, 2},
  };
  for (const Case& c : cases) {
    race.phase = c.phase;
    race.startCountdown = c.countdown;
    EXPECT_EQ(racing->StartTreeLamp(0), c.column0) << c.countdown;
    EXPECT_EQ(racing->StartTreeLamp(1), c.column1) << c.countdown;
  }
}

class RacingStartPanel : public RacingTest {
 protected:
  void SetUp() override {
    InstallPictures(1,
                    {
                        {289, SolidPicture(48, 82, 3)},
                        // Three lamp frames of 48 columns in colours 1, 2 and 4.
                        {290, FromIndices(144, 82, [](int x, int) { return x < 48   ? 1
                                                                           : x < 96 ? 2
                                                                                    : 4; })},
                        {291, FromIndices(200, 90, [](int x, int) { return x < 128 ? 5 : 6; })},
                        {292, SolidPicture(8, 4, 1)},
                        {293, SolidPicture(16, 8, 1)},
                        {294, SolidPicture(24, 12, 1)},
                        {295, SolidPicture(32, 16, 1)},
                    });
    Make(1);
    Place(RaceKind::Hm2Road, 300);
    racing->GetRaceState().phase = RacePhase::Staging;
  }
  // The colour of a pixel of one of the installed pictures, as the view shows it.
  uint32_t PictureColour(int id, int x, int y) {
    SDL_Surface* s = assets.GetBitmap(Asset{0, 1, id, 1})->GetSurface();
    uint32_t v = 0;
    SDL_memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
  }
  uint32_t Panel() { return PictureColour(289, 0, 0); }
  uint32_t Lamp(int frame) { return PictureColour(290, 48 * frame, 0); }
  std::vector<int> Span(int y, uint32_t colour) const {
    const std::vector<int> xs = ColumnsOf(y, colour);
    if (xs.empty()) return {};
    return {xs.front(), xs.back()};
  }
};

TEST_F(RacingStartPanel, ThePanelShowsTheLampOfTheCountdownThenSlidesOutForGood) {
  hmrace::RaceState& race = racing->GetRaceState();
  race.startCountdown = 41;
  Fill(0);
  racing->DrawStartLight();
  EXPECT_EQ(Span(4, Panel()), (std::vector<int>{8, 55}));
  EXPECT_EQ(Span(85, Lamp(0)), (std::vector<int>{56, 103}));  // the stage lamp
  EXPECT_EQ(Pixel(56, 86), 0u);
  race.startCountdown = 40;
  racing->DrawStartLight();
  EXPECT_EQ(Span(4, Lamp(1)), (std::vector<int>{56, 103}));  // amber

  // Standing at the green the panel stays; moving, it slides 8 columns a frame.
  race.phase = RacePhase::Running;
  racing->DrawStartLight();
  EXPECT_EQ(racing->GetStartPanelScroll(), 0);
  race.player.speed = 1;
  for (int frame = 1; frame <= 11; ++frame) {
    Fill(0);
    racing->DrawStartLight();
    EXPECT_EQ(racing->GetStartPanelScroll(), 8 * frame);
  }
  EXPECT_EQ(Span(40, Lamp(2)), (std::vector<int>{8, 15}));  // the last 8 columns of the green lamp
  EXPECT_EQ(CountOf(0u), 320 * 120 - 8 * 82);
  Fill(0);
  racing->DrawStartLight();
  EXPECT_EQ(racing->GetStartPanelScroll(), 96);
  race.player.speed = 0;
  racing->DrawStartLight();
  EXPECT_EQ(CountOf(0u), 320 * 120);
}

TEST_F(RacingStartPanel, TheStartTreeSegmentFollowsTheCarsUntilThePanelHasGone) {
  hmrace::RaceState& race = racing->GetRaceState();
  race.player.segment = 205;
  race.opponent.segment = 203;
  racing->DrawStartLight();
  EXPECT_EQ(racing->GetStartTreeSegment(), 203);
  race.opponent.segment = 230;
  racing->DrawStartLight();
  EXPECT_EQ(racing->GetStartTreeSegment(), 206);
  racing->SetCruising(true);
  race.player.segment = 100;
  racing->DrawStartLight();
  EXPECT_EQ(racing->GetStartTreeSegment(), 206);
}

TEST_F(RacingStartPanel, TheMirrorShowsTheTreeFromBehindOnceThePanelHasGone) {
  const SDL_Rect strip{242, 8, 76, 22};
  Fill(0);
  racing->DrawMirrorStartTree(5, 280, 20, true, strip);
  EXPECT_EQ(CountOf(0u), 320 * 120);  // the panel still shows the start
  hmrace::RaceState& race = racing->GetRaceState();
  race.phase = RacePhase::Running;
  race.player.speed = 10;
  for (int frame = 0; frame < 12; ++frame) racing->DrawStartLight();
  ASSERT_GE(racing->GetStartPanelScroll(), 89);
  struct Case {
    int mirrorRow;
    int width, height;  // of the picture drawn, 0 for none
  };
  for (const Case& c :
       {Case{5, 32, 16}, Case{2, 16, 8}, Case{0, 8, 4}, Case{3, 24, 12}, Case{6, 0, 0}, Case{-1, 0, 0}}) {
    Fill(0);
    racing->DrawMirrorStartTree(c.mirrorRow, 280, 28, true, strip);
    EXPECT_EQ(320 * 120 - CountOf(0u), c.width * c.height) << c.mirrorRow;
    if (c.width > 0) {
      EXPECT_NE(Pixel(280 - c.width / 2, 27), 0u);
    }
  }
  // Cut to the strip: standing at its left edge only the right half shows.
  Fill(0);
  racing->DrawMirrorStartTree(5, 242, 28, true, strip);
  EXPECT_EQ(320 * 120 - CountOf(0u), 16 * 16);
}

TEST_F(RacingStartPanel, TheGrudgeTreeStandsOnItsRowWithTheLampsOfTheStart) {
  Place(RaceKind::Grudge, 10);
  hmrace::RaceState& race = racing->GetRaceState();
  race.phase = RacePhase::Staging;
  race.startCountdown = 50;
  racing->InterpolateCarStates();
  racing->ProjectRoadRows();
  const hmrace::RowProjection& row = racing->GetRow(4);
  Fill(0);
  racing->DrawGrudgeStartTree(4);
  // The small body (32 x 58), centred on the road and standing on the row (57), cut at the top of the
  // view; the stage lamp in column 0 (16 x 7 from x 128 of the picture), 6 rows below the body's top.
  ASSERT_EQ(row.y, 57);
  const int x = (row.xLeft + row.xRight) / 2 - 16;
  const uint32_t body = PictureColour(291, 0, 0);
  const uint32_t lamp = PictureColour(291, 128, 0);
  EXPECT_EQ(Span(56, body), (std::vector<int>{x, x + 31}));
  EXPECT_EQ(Span(57, body), std::vector<int>{});
  EXPECT_EQ(Span(0, body), (std::vector<int>{x, x + 31}));
  EXPECT_EQ(Span(5, lamp), (std::vector<int>{x, x + 15}));
  EXPECT_EQ(Span(11, lamp), (std::vector<int>{x, x + 15}));
  EXPECT_EQ(Span(12, lamp), std::vector<int>{});
  Fill(0);
  racing->DrawGrudgeStartTree(5);  // too far for the tree
  EXPECT_EQ(CountOf(0u), 320 * 120);
}

}  // namespace
