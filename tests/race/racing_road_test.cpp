#include <gtest/gtest.h>

#include "race/picture_pixels.h"
#include "race/racing_fixture.h"
#include "support/dos_fixture.h"

namespace {

using hmrace::RaceKind;
using hmrace::SegmentFlag;
using hmrace::TrackPlane;
using RacingRoad = RacingTest;

constexpr uint32_t kGround = Rgb(0, 112, 0);
constexpr uint32_t kYellow = Rgb(235, 215, 40);
constexpr uint32_t kWhite = Rgb(235, 235, 235);
constexpr uint32_t kPavement = Rgb(170, 170, 170);

TEST_F(RacingRoad, MarkColoursSwapBetweenTheGamesAndOnTheGrudgeStrip) {
  struct Case {
    int game;
    ArtSource art;
    int kind;
    uint32_t centre, wide;
  };
  const Case cases[] = {
      {0, ART_AMIGA, RaceKind::Road, kYellow, kWhite},
      {0, ART_AMIGA, RaceKind::Grudge, kWhite, kYellow},
      {1, ART_AMIGA, RaceKind::Hm2Road, kWhite, kYellow},
      {1, ART_AMIGA, RaceKind::Drag, kWhite, kYellow},
      {0, ART_DOS_FIRST, RaceKind::Road, Rgb(255, 255, 255), Rgb(255, 255, 85)},
      {0, ART_DOS_FIRST, RaceKind::Grudge, kWhite, kYellow},
      {1, ART_DOS_SECOND, RaceKind::Grudge, Rgb(255, 255, 255), Rgb(255, 255, 85)},
  };
  for (const Case& c : cases) {
    Make(c.game, c.art);
    Place(c.kind, 300);
    EXPECT_EQ(racing->RoadMarkColor(SegmentFlag::Dash), c.centre) << c.game << " " << c.art << " " << c.kind;
    EXPECT_EQ(racing->RoadMarkColor(SegmentFlag::Dash | SegmentFlag::DashW), c.wide)
        << c.game << " " << c.kind;
  }
}

TEST_F(RacingRoad, TheNearerHalfOfABandTakesTheNearerSegmentsFlags) {
  Make(0);
  Place(RaceKind::Road, 300);
  // Row 1 (79) is segment 302, row 2 (66) segment 303: rows 78..73 belong to 302, 72..66 to 303.
  SetPlane(TrackPlane::Flags, 302, 302, SegmentFlag::Dash);
  SetPlane(TrackPlane::Flags, 303, 303, SegmentFlag::DashW);
  SetPlane(TrackPlane::Flags, 306, 306, SegmentFlag::DashW);
  const int far = Project();
  racing->ClearView();
  racing->DrawRoadSurface(far, -1);
  for (int y = 73; y <= 78; ++y) EXPECT_EQ(ColumnsOf(y, kYellow).size(), 4u) << y;
  for (int y = 66; y <= 72; ++y) {
    EXPECT_TRUE(ColumnsOf(y, kYellow).empty()) << y;
    EXPECT_EQ(ColumnsOf(y, kWhite).size(), 320u) << y;  // the road is wider than the view here
  }
  // Farther on, segment 306 holds rows 56 and 55: a bar from edge to edge of the road.
  for (int y : {55, 56}) {
    const std::vector<int> bar = ColumnsOf(y, kWhite);
    ASSERT_GT(bar.size(), 100u);
    EXPECT_EQ(bar.back() - bar.front() + 1, static_cast<int>(bar.size()));
    EXPECT_EQ(Pixel(bar.front() - 1, y), kGround);
    EXPECT_EQ(Pixel(bar.back() + 1, y), kGround);
  }
  EXPECT_TRUE(ColumnsOf(57, kWhite).empty());
  EXPECT_EQ(Pixel(160, 64), kWhite);   // band 2 (rows 65..60) begins with segment 303 too
  EXPECT_EQ(Pixel(160, 63), kBlack);   // and goes on with the plain road of 304
  EXPECT_EQ(Pixel(160, 110), kBlack);  // the foreground below the nearest row
  EXPECT_EQ(Pixel(0, 110), kBlack);
  EXPECT_EQ(Pixel(0, 40), kBlack);  // the sky above the far row
  EXPECT_EQ(Pixel(0, 49), kGround);
}

TEST_F(RacingRoad, AnEdgeFarOffTheLeftIsCutToMinus200AndGetsItsTownKerbAtColumnZero) {
  Make(0);
  SetPlane(TrackPlane::Flags, 290, 330, SegmentFlag::City);
  Place(RaceKind::Road, 300, 3480);  // row 1's left edge lies at column -500
  const int far = Project();
  ASSERT_EQ(racing->GetRow(1).xLeft, -500);
  racing->DrawRoadSurface(far, -1);
  EXPECT_EQ(Pixel(0, 78), kPavement);
  EXPECT_EQ(Pixel(1, 78), kPavement);
  EXPECT_EQ(Pixel(2, 78), kBlack);
  EXPECT_EQ(Pixel(0, 100), kPavement);
  EXPECT_TRUE(ColumnsOf(116, kPavement).empty());  // the foreground below row 0 has no kerb lines
}

TEST_F(RacingRoad, ARoadFallingAwayInFrontLeavesOnlySkyAndGround) {
  Make(0);
  SetPlane(TrackPlane::Elevation, 0, 1119, static_cast<uint16_t>(-30));
  Place(RaceKind::Road, 300);
  const int far = Project();
  ASSERT_EQ(far, 0);
  Fill(0);
  racing->DrawRoadSurface(far, -1);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Pixel(10, y), 0u);
  EXPECT_EQ(Pixel(160, 4), kBlack);
  EXPECT_EQ(Pixel(160, 84), kBlack);
  EXPECT_EQ(Pixel(160, 85), kGround);
  EXPECT_EQ(Pixel(160, 119), kGround);
}

class RacingHm2Sky : public RacingTest {
 protected:
  // The sky picture 285: 320 x 100, transparent but for columns 0..9 of picture row 16.
  void SetUp() override {
    InstallPictures(1,
                    {{285, FromIndices(320, 100, [](int x, int y) { return y == 16 && x < 10 ? 1 : 0; })}});
    Make(1);
  }
  // The view rows that show the marked picture row, and the columns where.
  std::vector<int> MarkedRows() const {
    std::vector<int> ys;
    for (int y = 4; y < 120; ++y)
      if (Pixel(300, y) != kBlack) ys.push_back(y);
    return ys;
  }
};

TEST_F(RacingHm2Sky, TheSkyPitchesWithTheRoadAndScrollsWithTheHeading) {
  struct Case {
    int elevation;  // of the car above the road four segments behind
    int row;        // where picture row 16 shows
  };
  for (const Case& c : {Case{8, 20}, Case{20, 20}, Case{0, 12}, Case{-8, 4}, Case{-30, 4}}) {
    Place(RaceKind::Hm2Road, 300, 2400, 10, c.elevation);
    Project();
    racing->DrawRoadSurface(racing->GetViewFarRow(), -1);
    EXPECT_EQ(MarkedRows(), std::vector<int>{c.row}) << c.elevation;
    // Heading 10 scrolls the picture 20 columns to the left: its columns 0..9 show at 300..309.
    EXPECT_EQ(ColumnsOf(c.row, Pixel(300, c.row)).size(), 10u);
    EXPECT_EQ(Pixel(300, c.row) >> 24, 0xFFu);
  }
}

TEST_F(RacingHm2Sky, ACarFallingOffLooksDownIntoTheSlideBandInTheColourOfTheBanks) {
  for (ArtSource art : {ART_AMIGA, ART_DOS_SECOND}) {
    Make(1, art);
    Place(RaceKind::Hm2Road, 300, 2400, 10, -30);
    racing->GetRaceState().crashSlide = 1;
    Project();
    racing->DrawRoadSurface(racing->GetViewFarRow(), -1);
    // The picture starts at row 38 and shows its 62 remaining rows; the band fills rows 66..85.
    EXPECT_EQ(MarkedRows().front(), 66) << art;
    // The Amiga band is entry 17 of the race palette, the DOS band its DOS brown.
    const uint32_t band = art == ART_AMIGA ? racing->Hm2PaletteColor(17, 0) : Rgb(170, 85, 0);
    EXPECT_EQ(Pixel(0, 65), kBlack) << art;
    EXPECT_EQ(Pixel(0, 66), band) << art;
    EXPECT_EQ(Pixel(319, 85), band) << art;
    EXPECT_EQ(Pixel(0, 86), kBlack) << art;
  }
}

TEST_F(RacingRoad, TheSkylineStandsOnTheRowAboveTheHorizonWithTheBackdropBehind) {
  Make(0);
  const uint32_t building = Rgb(200, 10, 10);
  const uint32_t backdrop = Rgb(10, 10, 200);
  // 320 x 20: a building row 14, five rows of ground colour below it.
  racing->SkylinePictureRef() = MakeBitmap(320, 20, [&](int x, int y) {
    if (y >= 15) return kGround;
    return y == 14 && x < 40 ? building : 0u;
  });
  // 64 x 60, one opaque column 40.
  racing->HorizonPictureRef() = MakeBitmap(64, 60, [&](int x, int) { return x == 40 ? backdrop : 0u; });
  Place(RaceKind::Road, 300, 2400, 15);
  Project();
  Fill(Rgb(1, 2, 3));
  racing->DrawSkyline(50);
  EXPECT_EQ(Pixel(100, 34), Rgb(1, 2, 3));
  EXPECT_EQ(Pixel(100, 35), kBlack);  // from 50 - 1 - 14 down to the horizon
  EXPECT_EQ(Pixel(100, 49), kBlack);
  EXPECT_EQ(Pixel(100, 50), Rgb(1, 2, 3));
  // Heading 15 scrolls the skyline by 30 columns: its columns 30..39 show at 0..9 and again at 290.
  EXPECT_EQ(ColumnsOf(49, building),
            (std::vector<int>{0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   290, 291, 292, 293,
                              294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307,
                              308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319}));
  // The backdrop scrolls by the heading itself, two copies from the top of the view down to the
  // horizon: column 40 at 25 and 89.
  EXPECT_EQ(ColumnsOf(0, backdrop), (std::vector<int>{25, 89}));
  EXPECT_EQ(ColumnsOf(48, backdrop), (std::vector<int>{25, 89}));
  EXPECT_TRUE(ColumnsOf(50, backdrop).empty());
}

// The synthetic second game's skylines end, from the bottom, in a clear row, a ground row, a clear row
// and a ground row, in the ground colour of their version: the skyline stands on the horizon by the
// row above them, its lowest row of buildings, in the Amiga and the DOS version.
class RacingSyntheticSkyline : public dostest::DosTest {};

TEST_F(RacingSyntheticSkyline, TheSkylineStandsOnItsLowestRowAboveTheClearAndGroundRows) {
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "DOS" : "Amiga");
    AssetManager assets;
    dostest::Start(assets, dos ? CachedSyntheticDosGameDir(1, false) : CachedSyntheticGameDir(1, false), 1,
                   dos);
    const ArtSource art = dos ? ART_DOS_SECOND : ART_AMIGA;
    SceneContext context;
    context.assets = &assets;
    context.artSource = [art] { return art; };
    Racing racing(context);
    uint16_t* planes = racing.GetTrackPlanes();
    std::fill_n(planes, hmrace::kTrackPlaneValues, uint16_t{0});
    hmrace::RaceState& race = racing.GetRaceState();
    race.Init(planes, hmrace::RaceKind::Drag, hmrace::CarParams(), hmrace::CarParams(), 1, false,
              hmrace::RaceOptions());
    race.PlacePlayer(300, 0, 0, 2400, 0);
    racing.InterpolateCarStates();
    racing.DrawSkyline(50);

    PicturePixels skyline(racing.SkylinePictureRef().GetSurface());
    ASSERT_TRUE(skyline.Valid());
    ASSERT_EQ(skyline.Width(), 320);
    const int lowest = skyline.Height() - 5;
    SDL_Surface* view = racing.GetViewSurface();
    const auto shown = [view](int x, int y) {
      return static_cast<const uint32_t*>(view->pixels)[y * (view->pitch / 4) + x] & 0xFFFFFFu;
    };
    // Picture rows lowest - 1 and lowest on view rows 48 and 49.
    for (int r = 0; r < 2; ++r) {
      int differing = 0;
      for (int x = 0; x < 320; ++x) differing += shown(x, 49 - r) != (skyline.At(x, lowest - r) & 0xFFFFFFu);
      EXPECT_EQ(differing, 0) << "view row " << 49 - r;
    }
  }
}

}  // namespace
