#include <climits>

#include "race/picture_pixels.h"
#include "race/sim/sprite_animation_table.h"
#include "racing_fixture.h"

namespace {

constexpr SDL_Rect kClip{0, 4, 320, 84};

class RacingRoadsideTest : public RacingTest {
 protected:
  // One DOS shape of kind 0 with a single line {x 2, y 0, length 3, colour 4} at every size.
  void OneLineShape(int kinds = 1) {
    std::vector<DosShape> shapes(kinds);
    for (DosShape& shape : shapes)
      for (int size = 0; size < 8; ++size) shape.push_back({DosShapeLine{2, 0, 3, 4}});
    racing->DosShapesRef() = shapes;
  }
};

TEST_F(RacingRoadsideTest, DosShapesMirrorAboutTheirAnchorAndStayInTheClip) {
  Make(0, ART_DOS_FIRST);
  OneLineShape();
  const uint32_t white = hmrace::DosRoadColor(0, 4, true);
  for (int facing : {-1, 1}) {
    Fill(kBlack);
    SDL_LockSurface(racing->GetViewSurface());
    racing->DrawShape(0, 100, 50, 0, facing, kClip);
    // Kinds, sizes and colours outside the lists draw nothing.
    racing->DrawShape(1, 100, 60, 0, facing, kClip);
    racing->DrawShape(0, 100, 60, 8, facing, kClip);
    racing->DrawShapeSpan(0, 319, 70, 16, kClip);
    racing->DrawShapeSpan(0, 319, 88, 4, kClip);
    SDL_UnlockSurface(racing->GetViewSurface());
    EXPECT_EQ(ColumnsOf(50, white),
              (facing < 0 ? std::vector<int>{95, 96, 97, 98} : std::vector<int>{102, 103, 104, 105}));
    EXPECT_EQ(CountOf(white), 4);
  }
}

// The mirror bands draw on the mirror's ground row moved to the surface, inside the strip of their
// game: the first game's DOS strip starts at column 242, the second game's at 240.
TEST_F(RacingRoadsideTest, MirrorBandsDrawTheirShapesInTheirStrip) {
  const uint32_t white = hmrace::DosRoadColor(0, 4, true);
  Make(0, ART_DOS_FIRST);
  OneLineShape(23);
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  // A left Object800 at the left edge 239, facing right: columns 241..244 of surface row 34 - 14.
  racing->DrawDosMirrorRowObjects(1, 239, 300, 236, 310, 34, 24, hmrace::ObjectBit::Object800, 0, 0);
  SDL_UnlockSurface(racing->GetViewSurface());
  EXPECT_EQ(ColumnsOf(20, white), (std::vector<int>{242, 243, 244}));
  EXPECT_EQ(CountOf(white), 3);

  Make(1, ART_DOS_SECOND);
  OneLineShape(23);
  Place(hmrace::RaceKind::Road, 20);
  SetPlane(hmrace::TrackPlane::HazardPos, 30, 30, 4);
  MirrorBandRef band;
  band.segment = 30;
  band.groundY = 34;
  band.archTop = 24;
  band.leftEdge = 239;
  band.rightEdge = 279;
  band.leftOuter = 236;
  band.rightOuter = 290;
  band.farSide = 300;
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  // The right post faces left; the hazard at a quarter across faces left too.
  racing->DrawHm2DosMirrorRowObjects(1, band, hmrace::ObjectBit::Object1000, hmrace::ObjectBit::Post,
                                     hmrace::SegmentFlag::Side);
  SDL_UnlockSurface(racing->GetViewSurface());
  EXPECT_EQ(ColumnsOf(20, white), (std::vector<int>{241, 242, 243, 244, 245, 246, 247, 274, 275, 276, 277}));
}

TEST_F(RacingRoadsideTest, SceneryMaskAndPictureCacheWithoutPictures) {
  Make(1, ART_DOS_SECOND);
  Place(hmrace::RaceKind::Grudge, 20);
  EXPECT_EQ(racing->SceneryRaceMask(), 0x2u);
  racing->SetCruising(true);
  EXPECT_EQ(racing->SceneryRaceMask(), 0u);
  // A DOS picture that cannot be made is kept as missing and draws nothing.
  EXPECT_EQ(racing->GetDosPicture(2047), nullptr);
  EXPECT_EQ(racing->GetDosPicture(2047), nullptr);
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  racing->DrawScaledDosPicture(2047, 100, 50, 9, 0, kClip);
  racing->DrawDosOverhead(100, 200, 20, 60, 5, 2, 0x2000, false, kClip);
  SDL_UnlockSurface(racing->GetViewSurface());
  // Posts two columns wide on each side and the beam two rows deep.
  const uint32_t red = hmrace::DosRoadColor(0, 10, true);
  EXPECT_EQ(ColumnsOf(40, red), (std::vector<int>{98, 99, 201, 202}));
  EXPECT_EQ(ColumnsOf(20, red).size(), 101u + 4u);
}

// On the synthetic game of each version, every kind of object the road view draws has a picture of
// the game's lib.p, and the rectangle it shows at each distance (the first game's animation frame
// where its picture has one) lies inside that picture, never larger than a nearer one. The race
// object holds the picture: the mirror draws the farthest rectangle whole.
TEST_F(RacingRoadsideTest, TheSyntheticGamesHaveAPictureForEveryKindOfObjectDrawn) {
  constexpr int kDrawnKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19};
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    InstallSyntheticGame(assets, game);
    Make(game);
    const RoadsideTable table =
        game == 1 ? LoadRoadsideTable(assets.GetExeData(1), kHm2RoadsideOffset, kHm2RoadsideRecords, nullptr)
                  : LoadRoadsideTable(assets.GetExeData(0), kHm1RoadsideOffset, kHm1RoadsideRecords, nullptr);
    for (int kind : kDrawnKinds) {
      SCOPED_TRACE(kind);
      const int id = racing->GetRoadsideId(kind);
      Bitmap* picture = assets.GetBitmap(Asset{0, 1, id, game});
      ASSERT_TRUE(id >= 0 && picture && picture->GetSurface());
      const int width = picture->GetSurface()->w;
      const int height = picture->GetSurface()->h;
      const SpriteAnimationInfo* anim =
          game == 0 ? FindSpriteAnimationInfo(static_cast<int16_t>(id)) : nullptr;
      SpriteRect rect;
      int nearerArea = INT_MAX;
      for (int d = 0; d < kRoadsideDistances; ++d) {
        rect = table.rects[kind][d];
        if (anim) {
          const SpriteAnimationFrame& f = anim->frames[FrameForDistance(*anim, d)];
          rect = {f.x, f.y, f.w, f.h};
        }
        const int area = rect.w * rect.h;
        EXPECT_TRUE(area > 0 && rect.x + rect.w <= width && rect.y + rect.h <= height && area <= nearerArea)
            << "distance " << d << ": " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h << " in "
            << width << "x" << height;
        nearerArea = area;
      }
      // Centred on column 280, standing on screen row 40 (surface row 26), on a ground no Amiga
      // colour (steps of 17) matches; black pixels of the picture are clear.
      const uint32_t ground = Rgb(1, 2, 3);
      Fill(ground);
      SDL_LockSurface(racing->GetViewSurface());
      racing->DrawMirrorRoadsideObject(kind, 280, 40, kRoadsideDistances);
      SDL_UnlockSurface(racing->GetViewSurface());
      PicturePixels source(picture->GetSurface());
      int shown = 0;
      int drawn = 0;
      for (int j = 0; j < rect.h; ++j) {
        for (int i = 0; i < rect.w; ++i) {
          const uint32_t c = source.At(rect.x + i, rect.y + j);
          if (PicturePixels::Alpha(c) == 0) continue;
          ++shown;
          drawn += Pixel(280 - rect.w / 2 + i, 26 - rect.h + 1 + j) == c;
        }
      }
      EXPECT_GT(shown, 0);
      EXPECT_EQ(drawn, shown);
      EXPECT_EQ(120 * 320 - CountOf(ground), shown);
    }
  }
}

// The first game's arch banners, destination signs and start light are drawn through their
// animation records: the synthetic pictures hold every frame.
TEST_F(RacingRoadsideTest, TheSyntheticFirstGamesAnimatedRaceViewPicturesHoldTheirFrames) {
  InstallSyntheticGame(assets, 0);
  for (int id : {14, 15, 16, 17, 33, 35, 97}) {
    SCOPED_TRACE(id);
    Bitmap* picture = assets.GetBitmap(Asset{0, 1, id, 0});
    const SpriteAnimationInfo* anim = FindSpriteAnimationInfo(static_cast<int16_t>(id));
    ASSERT_TRUE(picture && picture->GetSurface() && anim && anim->frameCount > 0);
    for (int f = 0; f < anim->frameCount; ++f) {
      EXPECT_LE(anim->frames[f].x + anim->frames[f].w, picture->GetSurface()->w) << f;
      EXPECT_LE(anim->frames[f].y + anim->frames[f].h, picture->GetSurface()->h) << f;
    }
  }
}

TEST_F(RacingRoadsideTest, ArchNeedsWidthForItsPostsAndItsBanner) {
  Make(0);
  hmrace::RowProjection row;
  row.xLeft = 100;
  row.xRight = 103;
  row.yTop = 20;
  row.y = 60;
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  racing->DrawArch(row, 0x1000, 3);
  SDL_UnlockSurface(racing->GetViewSurface());
  const uint32_t red = Rgb(180, 32, 32);
  EXPECT_EQ(CountOf(red), 0);
  row.xRight = 108;
  SDL_LockSurface(racing->GetViewSurface());
  racing->DrawArch(row, 0x1000, 3);
  SDL_UnlockSurface(racing->GetViewSurface());
  EXPECT_EQ(ColumnsOf(40, red), (std::vector<int>{100, 101, 107, 108}));
  EXPECT_EQ(ColumnsOf(20, red).size(), 9u);
}

}  // namespace
