#include <climits>
#include <map>
#include <vector>

#include "data/formats/dos_exe.h"
#include "data/game_files.h"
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

// The course bits that stand an object of a kind beside the road view's row: a bit of the left or
// right object plane or of the flags (with the town's flag for kind 2), and the side it stands on.
struct KindOnCourse {
  int kind;
  hmrace::TrackPlane plane;
  uint16_t bit;
  int side;  // -1: ends two columns left of the left edge; 1: starts two right of the right edge
};
constexpr KindOnCourse kKindsOnCourse[] = {
    {0, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Object20, -1},
    {1, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Post, -1},
    {2, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Object40, -1},
    {3, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Object800, -1},
    {4, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Object100, -1},
    {5, hmrace::TrackPlane::Flags, hmrace::SegmentFlag::Spr5, 1},
    {6, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Object1000, -1},
    {7, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::BuildingFront, -1},
    {8, hmrace::TrackPlane::RightObjects, hmrace::ObjectBit::BuildingUpper, 1},
    {9, hmrace::TrackPlane::Flags, hmrace::SegmentFlag::Sign, 1},
    {10, hmrace::TrackPlane::RightObjects, hmrace::ObjectBit::Object40, 1},
    {11, hmrace::TrackPlane::LeftObjects, hmrace::ObjectBit::Object80, -1},
    {15, hmrace::TrackPlane::Flags, hmrace::SegmentFlag::NarrowWarn, 1},
    {16, hmrace::TrackPlane::Flags, hmrace::SegmentFlag::CurveL, 1},
    {17, hmrace::TrackPlane::Flags, hmrace::SegmentFlag::CurveR, 1},
    {18, hmrace::TrackPlane::RightObjects, hmrace::ObjectBit::Object2000, 1},
    {19, hmrace::TrackPlane::RightObjects, hmrace::ObjectBit::Object4000, 1},
};

// The rectangles by which the mirror scales its banner pictures, smallest first.
constexpr SpriteRect kMirrorBannerRects[11] = {
    {19, 82, 7, 4},   {27, 81, 8, 5},   {36, 80, 9, 6},   {30, 70, 11, 7}, {16, 70, 13, 8}, {0, 69, 15, 10},
    {46, 74, 18, 12}, {43, 60, 21, 14}, {38, 43, 26, 17}, {0, 43, 38, 26}, {0, 0, 64, 43}};

// On the synthetic game of each version the race object draws every kind of object, near and far, in
// the main view and in the mirror, as the rectangle of its picture for the distance: the first game's
// pictures by the frame of their animation record, which holds every frame, the second game's by the
// roadside table. The mirror scales its banners by their rectangles. Pixel for pixel on a ground no
// Amiga colour (steps of 17) matches; black pixels of the pictures are clear.
TEST_F(RacingRoadsideTest, TheSyntheticGamesObjectsShowTheirFrameForTheDistance) {
  const uint32_t ground = Rgb(1, 2, 3);
  // Every pixel of the surface: the picture's rectangle where it lands at (x, y) inside the clip, where
  // the picture is not clear; the ground elsewhere (unless the picture stands on something else).
  const auto expectDrawn = [&](Bitmap* picture, const SpriteRect& r, int x, int y, const SDL_Rect& clip,
                               bool alone = true) {
    PicturePixels source(picture->GetSurface());
    if (r.x + r.w > source.Width() || r.y + r.h > source.Height()) {
      ADD_FAILURE() << r.x << "," << r.y << " " << r.w << "x" << r.h << " outside the picture's "
                    << source.Width() << "x" << source.Height();
      return;
    }
    int shown = 0;
    int wrong = 0;
    for (int v = 0; v < 120; ++v) {
      for (int u = 0; u < 320; ++u) {
        uint32_t expected = ground;
        const int i = u - x;
        const int j = v - y;
        const SDL_Point at{u, v};
        if (i >= 0 && i < r.w && j >= 0 && j < r.h && SDL_PointInRect(&at, &clip) &&
            PicturePixels::Alpha(source.At(r.x + i, r.y + j)) != 0) {
          expected = source.At(r.x + i, r.y + j);
          ++shown;
        } else if (!alone) {
          continue;
        }
        wrong += Pixel(u, v) != expected;
      }
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(wrong, 0) << r.x << "," << r.y << " " << r.w << "x" << r.h << " at " << x << "," << y;
  };
  const SDL_Rect view{0, 0, 320, 120};
  // Mirror rows 22..43 of columns 242..317.
  const SDL_Rect strip{242, 8, 76, 22};
  constexpr int kNear = 0;
  constexpr int kFar = 10;
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    InstallSyntheticGame(assets, game);
    Make(game);
    const RoadsideTable table =
        game == 1 ? LoadRoadsideTable(assets.GetExeData(1), kHm2RoadsideOffset, kHm2RoadsideRecords, nullptr)
                  : LoadRoadsideTable(assets.GetExeData(0), kHm1RoadsideOffset, kHm1RoadsideRecords, nullptr);
    // The rectangle of a kind's picture for a distance class.
    const auto rectFor = [&](int kind, int d) {
      const SpriteAnimationInfo* anim =
          game == 0 ? FindSpriteAnimationInfo(static_cast<int16_t>(racing->GetRoadsideId(kind))) : nullptr;
      if (!anim) return table.rects[kind][d];
      const SpriteAnimationFrame& f = anim->frames[FrameForDistance(*anim, d)];
      return SpriteRect{f.x, f.y, f.w, f.h};
    };
    // The mirror draws the kinds of the road view, the arches' banners (12 to 14) and in the second
    // game the kinds of its road race (20 to 22). Each kind's picture holds its rectangle at every
    // distance, none larger than a nearer one.
    std::vector<int> mirrorKinds;
    for (const KindOnCourse& k : kKindsOnCourse) mirrorKinds.push_back(k.kind);
    for (int kind : {12, 13, 14}) mirrorKinds.push_back(kind);
    if (game == 1)
      for (int kind : {20, 21, 22}) mirrorKinds.push_back(kind);
    std::map<int, Bitmap*> pictures;
    for (int kind : mirrorKinds) {
      SCOPED_TRACE(kind);
      const int id = racing->GetRoadsideId(kind);
      Bitmap* picture = id >= 0 ? assets.GetBitmap(Asset{0, 1, id, game}) : nullptr;
      ASSERT_TRUE(picture && picture->GetSurface()) << id;
      EXPECT_TRUE(game == 1 || FindSpriteAnimationInfo(static_cast<int16_t>(id))) << id;
      int nearerArea = INT_MAX;
      for (int d = 0; d < kRoadsideDistances; ++d) {
        const SpriteRect r = rectFor(kind, d);
        const int area = r.w * r.h;
        EXPECT_TRUE(area > 0 && area <= nearerArea && r.x + r.w <= picture->GetSurface()->w &&
                    r.y + r.h <= picture->GetSurface()->h)
            << "distance " << d << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h << " in "
            << picture->GetSurface()->w << "x" << picture->GetSurface()->h;
        nearerArea = area;
        // Each distance has a frame of its own, none cut from the middle of the nearest, so that
        // what a frame shows is not cut by the edges of a farther one.
        const SpriteRect n = rectFor(kind, 0);
        EXPECT_FALSE(d > 0 && r.x >= n.x && r.y >= n.y && r.x + r.w <= n.x + n.w && r.y + r.h <= n.y + n.h)
            << "distance " << d << " lies inside the nearest frame";
      }
      pictures[kind] = picture;
    }

    // The main view: the object alone on the segment of row 2 (the nearest size) or row 12 (the
    // farthest) of a straight level drag strip, the player on the road's edge on the object's side,
    // so that the edge stands in the middle of the view.
    for (const KindOnCourse& k : kKindsOnCourse) {
      SCOPED_TRACE(k.kind);
      for (int d : {kNear, kFar}) {
        SCOPED_TRACE(d);
        ClearPlanes();
        Place(hmrace::RaceKind::Drag, 100, k.side < 0 ? 1500 : 3300);
        int farRow = Project();
        ASSERT_GE(farRow, d + 2);
        const int segment = racing->GetRow(d + 2).segment;
        SetPlane(k.plane, segment, segment, k.bit);
        if (k.kind == 2) SetPlane(hmrace::TrackPlane::Flags, segment, segment, hmrace::SegmentFlag::City);
        farRow = Project();
        Fill(ground);
        SDL_LockSurface(racing->GetViewSurface());
        racing->DrawRoadsideObjects(farRow);
        SDL_UnlockSurface(racing->GetViewSurface());
        const SpriteRect r = rectFor(k.kind, d);
        const hmrace::RowProjection& row = racing->GetRow(d + 2);
        expectDrawn(pictures[k.kind], r, k.side < 0 ? row.xLeft - 2 - r.w : row.xRight + 2, row.y - r.h,
                    view);
      }
    }

    // The main view's arches before the player, near and far: the start and finish arch, and the
    // arches with flag 0x8000 and 0x4000, each banner framed by the record written here, centred below
    // the top of its arch.
    const struct {
      uint16_t flags;
      int16_t record;
      int id[2];  // the banner of the first game, the second
    } arches[] = {{hmrace::SegmentFlag::StartBanner, 14, {14, 41}},
                  {hmrace::SegmentFlag::Overhead8000, 33, {33, 58}},
                  {hmrace::SegmentFlag::Overhead4000, 35, {35, 60}}};
    for (const auto& arch : arches) {
      SCOPED_TRACE(arch.record);
      Bitmap* banner = assets.GetBitmap(Asset{0, 1, arch.id[game], game});
      const SpriteAnimationInfo* anim = FindSpriteAnimationInfo(arch.record);
      ASSERT_TRUE(banner && banner->GetSurface() && anim);
      for (int d : {kNear, kFar}) {
        SCOPED_TRACE(d);
        ClearPlanes();
        Place(hmrace::RaceKind::Drag, 100);
        ASSERT_GE(Project(), d + 2);
        const int segment = racing->GetRow(d + 2).segment;
        SetPlane(hmrace::TrackPlane::Flags, segment, segment, arch.flags);
        const int farRow = Project();
        Fill(ground);
        SDL_LockSurface(racing->GetViewSurface());
        racing->DrawRoadsideObjects(farRow);
        SDL_UnlockSurface(racing->GetViewSurface());
        const SpriteAnimationFrame& f = anim->frames[FrameForDistance(*anim, d)];
        const hmrace::RowProjection& row = racing->GetRow(d + 2);
        expectDrawn(banner, {f.x, f.y, f.w, f.h}, (row.xLeft + row.xRight) / 2 - f.w / 2,
                    std::max(row.yTop, 0) + 1, view, false);
      }
    }

    // The mirror: centred on column 280, standing on mirror row 40, at its nearest and farthest
    // (distance d + 1 shows the rectangle of class d).
    for (int kind : mirrorKinds) {
      SCOPED_TRACE(kind);
      for (int d : {kNear, kFar}) {
        SCOPED_TRACE(d);
        Fill(ground);
        SDL_LockSurface(racing->GetViewSurface());
        racing->DrawMirrorRoadsideObject(kind, 280, 40, d + 1);
        SDL_UnlockSurface(racing->GetViewSurface());
        const SpriteRect r = rectFor(kind, d);
        expectDrawn(pictures[kind], r, 280 - r.w / 2, 40 - r.h + 1 - 14, strip);
      }
    }

    // The mirror's scaled banners: the start and finish arch's and the town arches', centred on
    // (280, mirror row 32), at their largest and smallest.
    for (int id : game == 0 ? std::vector<int>{14, 43, 44} : std::vector<int>{41, 68, 69}) {
      SCOPED_TRACE(id);
      Bitmap* picture = assets.GetBitmap(Asset{0, 1, id, game});
      ASSERT_TRUE(picture && picture->GetSurface());
      for (int distance : {0, 10}) {
        SCOPED_TRACE(distance);
        Fill(ground);
        SDL_LockSurface(racing->GetViewSurface());
        racing->DrawMirrorScaledPicture(picture, 280, 32, distance);
        SDL_UnlockSurface(racing->GetViewSurface());
        const SpriteRect& r = kMirrorBannerRects[10 - distance];
        expectDrawn(picture, r, 280 - r.w / 2, 32 - r.h / 2 - 14, strip);
      }
    }
  }
}

// The roadside shapes that the race object reads from the synthetic DOS game's files: the first game's
// from its executable, the second game's from its shape file by the index in its executable.
std::vector<DosShape> SyntheticDosShapes(int game) {
  const std::vector<uint8_t> image = MakeSyntheticDosExeImage(game);
  if (game == 0) return ReadDosExeShapes(image);
  const std::vector<uint8_t> index = ReadDosExeBytes(image, kHm2ShapeIndexSegment, kHm2ShapeIndexOffset,
                                                     kHm2ShapeIndexRowSize * kHm2ShapeIndexRows);
  for (const SyntheticDiskFile& file : MakeSyntheticDosFiles(1))
    if (file.first == kDosShapesName) return ReadDosShapes(file.second, index);
  return {};
}

// On the synthetic DOS games every kind of object beside the road shows at every row the race draws
// objects on (1 to 10), and grows as it comes nearer: the shape for the row (the farthest rows take
// size 0) stands wider and taller than at the rows behind it, from the farthest row to the nearest.
TEST_F(RacingRoadsideTest, TheSyntheticDosShapesGrowAsTheyComeNearer) {
  const uint32_t ground = Rgb(1, 2, 3);
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    Make(game, game == 0 ? ART_DOS_FIRST : ART_DOS_SECOND);
    racing->DosShapesRef() = SyntheticDosShapes(game);
    for (const KindOnCourse& k : kKindsOnCourse) {
      SCOPED_TRACE(k.kind);
      int fartherW = 0;
      int fartherH = 0;
      for (int row = 10; row >= 1; --row) {
        ClearPlanes();
        Place(hmrace::RaceKind::Drag, 100, k.side < 0 ? 1500 : 3300);
        racing->SetCruising(true);
        ASSERT_GE(Project(), row);
        const int segment = racing->GetRow(row).segment;
        SetPlane(k.plane, segment, segment, k.bit);
        if (k.kind == 2) SetPlane(hmrace::TrackPlane::Flags, segment, segment, hmrace::SegmentFlag::City);
        const int farRow = Project();
        Fill(ground);
        SDL_LockSurface(racing->GetViewSurface());
        racing->DrawRoadsideObjects(farRow);
        SDL_UnlockSurface(racing->GetViewSurface());
        int left = 320;
        int right = -1;
        int top = 120;
        int bottom = -1;
        for (int y = 0; y < 120; ++y)
          for (int x = 0; x < 320; ++x)
            if (Pixel(x, y) != ground) {
              left = std::min(left, x);
              right = std::max(right, x);
              top = std::min(top, y);
              bottom = std::max(bottom, y);
            }
        const int w = right - left + 1;
        const int h = bottom - top + 1;
        EXPECT_GE(right, 0) << "row " << row << " shows nothing";
        // Rows 9 and 10 take the farthest size, 3 and nearer the nearest; the nearest rows cut the
        // object at the view's edge.
        if (row <= 8 && row >= 3) {
          EXPECT_TRUE(w > fartherW && h > fartherH)
              << "row " << row << ": " << w << "x" << h << " behind it " << fartherW << "x" << fartherH;
        } else {
          EXPECT_GE(h, fartherH) << "row " << row;
        }
        fartherW = w;
        fartherH = h;
      }
    }
  }
}

// The race view's other pictures that it frames by the first game's animation records hold every
// frame: the first game's arch banners, destination signs and start light, and the second game's arch
// banners, which it frames by the first game's banner records.
TEST_F(RacingRoadsideTest, TheSyntheticRaceViewPicturesHoldTheirRecordsFrames) {
  const struct {
    int game;
    int id;
    int record;
  } cases[] = {{0, 14, 14}, {0, 15, 15}, {0, 16, 16}, {0, 17, 17}, {0, 33, 33},
               {0, 35, 35}, {0, 97, 97}, {1, 41, 14}, {1, 58, 33}, {1, 60, 35}};
  for (int game : {0, 1}) InstallSyntheticGame(assets, game);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Bitmap* picture = assets.GetBitmap(Asset{0, 1, c.id, c.game});
    const SpriteAnimationInfo* anim = FindSpriteAnimationInfo(static_cast<int16_t>(c.record));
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
