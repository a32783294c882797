/*
 * Draws the roadside scenery of the race view one projected row at a time, from the far end toward
 * the car. DrawRoadsideObjects picks a path for each row by art source. Second-game DOS shapes and
 * first-game DOS rows go through a placement routine and then DrawDosCalls with a clip rectangle.
 * Every other art source goes through PlaceAmigaRow, whose RoadsideCall list the switch hands to
 * the picture, hazard, rock, sign and arch helpers. Each placement routine fills a fixed local
 * array of at most kMaxRoadsideCalls entries and returns how many it wrote. The mirror variants
 * build a MirrorBand instead and use the narrower mirror clips. The loop also sets the shared
 * clipRow per row, and for second-game road races it records dropStartSegment and dropStartRow.
 */
#include <algorithm>
#include <climits>

#include "data/asset_manager.h"
#include "race/racing.h"
#include "race/sim/race_records.h"
#include "race/sim/road_colors.h"
#include "race/sim/road_segments.h"
#include "race/sim/sprite_animation_table.h"

namespace {

using hmrace::TrackPlane;

// A bit of the RightObjects plane. The first row where it is set while the next nearer row lacks
// it marks the start of the drop.
constexpr uint16_t kDropRight = 0x8000;
// Covers columns 0..319 and rows 4..87.
constexpr SDL_Rect kDosShapeClip{0, 4, 320, 84};
// The mirror strip: the first game's DOS pictures keep two columns off each side.
constexpr SDL_Rect kDosMirrorClipHm1{242, 8, 76, 21};
// Covers columns 240..319 and rows 8..28.
constexpr SDL_Rect kDosMirrorClip{240, 8, 80, 21};
// Mirror rows are the screen's rows; the view surface starts 14 rows lower.
constexpr int kMirrorRowOffset = 14;
constexpr uint32_t kArchRed = hmrace::ViewRgb(180, 32, 32);

// The second game's rock piles by row 0..13.
constexpr int kRockRise[14] = {15, 13, 10, 9, 7, 5, 5, 2, 2, 2, 2, 2, 2, 0};
// Indexed by the projected row, so DrawRockPile can only take rows 0..13.
constexpr int kRockStep[14] = {17, 15, 12, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0};
constexpr int kRockGap[14] = {13, 11, 9, 7, 4, 3, 2, 2, 2, 2, 2, 2, 2, 15};
constexpr int kRockUpperGap[14] = {13, 8, 6, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3, 17};

// Maps a projected row to a size index 0..10. Rows 0..2 give 0, row 7 gives 5, and rows 12 and
// beyond give 10.
int DistanceClass(int r) {
  return hmrace::Clamp(r - 2, 0, 10);
}

// Reads the four object planes at the clamped segment, so a segment outside the track still gives
// a valid index.
hmrace::RoadsideRow MakeRoadsideRow(const hmrace::RowProjection& p, int r, const uint16_t* planes) {
  const int s = hmrace::ClampSegment(p.segment);
  hmrace::RoadsideRow row;
  row.row = r;
  row.y = p.y;
  row.yTop = p.yTop;
  row.depth = p.depth;
  row.leftEdge = p.xLeft;
  row.rightEdge = p.xRight;
  row.leftOuter = p.xLeftOuter;
  row.rightOuter = p.xRightOuter;
  row.left = hmrace::PlaneAt(planes, TrackPlane::LeftObjects, s);
  row.right = hmrace::PlaneAt(planes, TrackPlane::RightObjects, s);
  row.flags = hmrace::PlaneAt(planes, TrackPlane::Flags, s);
  row.hazardPos = hmrace::PlaneAt(planes, TrackPlane::HazardPos, s);
  return row;
}

// The placement rules' band: the objects stand on the surface row of the mirror's ground row.
hmrace::MirrorBand MakeMirrorBand(int band, const MirrorBandRef& row, uint16_t L, uint16_t R, uint16_t f,
                                  uint16_t hazardPos) {
  hmrace::MirrorBand b;
  b.band = band;
  // For example, a groundY of 20 becomes row 6 of the view surface.
  b.y = row.groundY - kMirrorRowOffset;
  b.archTop = row.archTop - kMirrorRowOffset;
  b.leftEdge = row.leftEdge;
  b.rightEdge = row.rightEdge;
  b.leftOuter = row.leftOuter;
  b.rightOuter = row.rightOuter;
  b.farSide = row.farSide;
  b.left = L;
  b.right = R;
  b.flags = f;
  b.hazardPos = hazardPos;
  return b;
}

}  // namespace

void Racing::DrawRoadsideObjects(int farRow) {
  // The start tree stands on the segment 4 past the grudge course's start.
  const int grudgeStart = hmrace::CourseBounds(hmrace::RaceKind::Grudge).start + 4;
  const bool grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  const bool hm2 = IsHm2RoadRace();
  // Aqueduct races with the second game's DOS art skip this pass. They are not first-game art
  // either, so they fall through to PlaceAmigaRow.
  const bool dosShapePass = Art() == ART_DOS_SECOND && !aqueductRace;
  const bool hillOcclusion = context_.assets && context_.assets->hill_occlusion;
  if (hm2) {
    // Scans from the farthest row nearer. The first row with the drop bit whose nearer neighbour
    // lacks it is kept. If no row matches, the previous values are left as they were.
    for (int i = hmrace::kProjectedRows - 1; i >= 1; --i) {
      if ((Plane(TrackPlane::RightObjects, rows[i].segment) & kDropRight) &&
          !(Plane(TrackPlane::RightObjects, rows[i - 1].segment) & kDropRight)) {
        dropStartSegment = rows[i].segment;
        dropStartRow = i;
        break;
      }
    }
  }
  // Second-game road races start at the farthest projected row whatever farRow is. Rows past the
  // crest still draw hill sides, the bridge and the drop wall. Other races start at farRow, capped
  // to the last row.
  const int firstRow = hm2 ? hmrace::kProjectedRows - 1 : std::min(farRow, hmrace::kProjectedRows - 1);
  for (int r = firstRow; r >= 1; --r) {
    // Reset each row so the previous row's hill limit does not carry over.
    clipRow = INT_MAX;
    if (hm2) {
      DrawHm2HillSides(r, hillAhead);
      if (r <= farRow) {
        // Within the visible range, the road surface is drawn interleaved with the scenery, ahead
        // of this row's objects.
        DrawRoadSurface(farRow, r - 1);
      } else {
        // Behind the crest: only what stands high enough to be seen over it.
        DrawHm2Bridge(r);
        DrawHm2DropWall(r);
        continue;
      }
    }
    if (hillOcclusion) {
      // The limit is the highest screen point (smallest y) among the nearer rows 0..r-1.
      int highest = rows[0].y;
      for (int i = 1; i < r; ++i) highest = std::min(highest, rows[i].y);
      clipRow = highest;
    }
    const int s = rows[r].segment;
    const uint16_t flags = Plane(TrackPlane::Flags, s);
    // This pass never reaches the Amiga placement or the grudge tree. Striped posts appear only
    // when bit 1 or bit 2 of the race mask is set.
    if (dosShapePass) {
      DrawRowObjects(r);
      if (hm2) {
        DrawHm2Bridge(r);
        DrawHm2DropWall(r);
      }
      if (SceneryRaceMask() & 0x6) DrawStripedPosts(r);
      continue;
    }
    // First-game DOS art draws only its placed shapes. It gets no bridge, drop wall or per-row
    // grudge tree.
    if (Art() == ART_DOS_FIRST) {
      DrawFirstGameRowObjects(r);
      continue;
    }
    hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
    // The destination flag is true only while cruising with a destination picture loaded.
    const int n = hmrace::PlaceAmigaRow(MakeRoadsideRow(rows[r], r, trackPlanes), hm2, grudge,
                                        cruising && destinationPicture.GetSurface() != nullptr, calls,
                                        hmrace::kMaxRoadsideCalls);
    for (int i = 0; i < n; ++i) {
      const hmrace::RoadsideCall& c = calls[i];
      switch (c.op) {
        case hmrace::RoadsideCall::Hazard: {
          const int pos = Plane(TrackPlane::HazardPos, s);
          // The position is in sixteenths of the road width. With xLeft 100, xRight 220 and pos 8,
          // the hazard is centred at 100 + 120*8/16 = 160. A position of 0 or less draws nothing.
          if (pos > 0)
            DrawHazardAt(c.kind, rows[r].xLeft + ((rows[r].xRight - rows[r].xLeft) * pos) / 16, rows[r].y, r);
          break;
        }
        case hmrace::RoadsideCall::AmigaRocks:
          DrawRockPile(r, c.x, c.facing);
          break;
        case hmrace::RoadsideCall::Picture:
          DrawRoadsidePicture(c.kind, r, c.facing);
          break;
        case hmrace::RoadsideCall::Destination:
          DrawDestinationSign(r, c.facing);
          break;
        case hmrace::RoadsideCall::Arch:
          DrawArch(rows[r], flags, DistanceClass(r));
          break;
        default:
          break;
      }
    }
    // Drawn after the row's objects so it covers them.
    if (grudge && s == grudgeStart) DrawGrudgeStartTree(r);
    if (hm2) {
      DrawHm2Bridge(r);
      DrawHm2DropWall(r);
    }
  }
  // Reset so that later drawing, including the row-0 tree the loop never reaches, is not held to
  // the last row's limit.
  clipRow = INT_MAX;
  if (grudge && rows[0].segment == grudgeStart) DrawGrudgeStartTree(0);
}

// The source frame comes from the kind's animation at the row's distance class when it has frames,
// otherwise from the per-kind rectangle table. A negative side puts the picture at xLeft-2 with
// the first flag set, a positive side at xRight+2, and zero centres it on the road. Kinds out of
// range, missing surfaces and empty frames draw nothing.
void Racing::DrawRoadsidePicture(int kind, int r, int side) {
  if (kind < 0 || kind >= roadsideCount || !roadsidePictures[kind].GetSurface()) return;
  const int d = DistanceClass(r);
  int w = 0, h = 0, sx = 0, sy = 0;
  const SpriteAnimationInfo* anim = roadsideAnims[kind];
  if (anim && anim->frameCount > 0) {
    const SpriteAnimationFrame& f = anim->frames[FrameForDistance(*anim, d)];
    sx = f.x, sy = f.y, w = f.w, h = f.h;
  } else {
    const SpriteRect& rect = roadsideRects[kind][d];
    sx = rect.x, sy = rect.y, w = rect.w, h = rect.h;
  }
  if (w == 0 || h == 0) return;
  const RowProjection& row = rows[r];
  if (side < 0) {
    BlitSprite(&roadsidePictures[kind], row.xLeft - 2, row.y, true, true, sx, sy, w, h);
  } else if (side > 0) {
    BlitSprite(&roadsidePictures[kind], row.xRight + 2, row.y, false, true, sx, sy, w, h);
  } else {
    BlitSprite(&roadsidePictures[kind], (row.xLeft + row.xRight) / 2 - w / 2, row.y, false, true, sx, sy, w,
               h);
  }
}

void Racing::DrawDestinationSign(int r, int side) {
  // Unlike roadside pictures, side 0 goes to the right edge here.
  if (!destinationAnim || destinationAnim->frameCount == 0) return;
  const SpriteAnimationFrame& f =
      destinationAnim->frames[FrameForDistance(*destinationAnim, DistanceClass(r))];
  const RowProjection& row = rows[r];
  if (side < 0) {
    BlitSprite(&destinationPicture, row.xLeft - 2, row.y, true, true, f.x, f.y, f.w, f.h);
  } else {
    BlitSprite(&destinationPicture, row.xRight + 2, row.y, false, true, f.x, f.y, f.w, f.h);
  }
}

// HazardShapeRect gives x, y, width and height bytes, and the shape is centred on x. sizeRow picks
// the size separately from the position, which lets the rock pile draw its upper stones smaller.
void Racing::DrawHazardAt(int h, int x, int y, int sizeRow) {
  if (h < 0 || h >= hmrace::kHazardCount || !hazardPictures[h].GetSurface()) return;
  const uint8_t* rect = hmrace::HazardShapeRect(h, DistanceClass(sizeRow));
  if (rect[2] == 0 || rect[3] == 0) return;
  BlitSprite(&hazardPictures[h], x - rect[2] / 2, y, false, true, rect[0], rect[1], rect[2], rect[3]);
}

// Draws five stones: three along the ground (shapes 2, 0, 2), then two raised by kRockRise at the
// size of row r+2. dir sets the side they spread toward. For r=3 the ground stones sit at x,
// x+10·dir and x+17·dir, and the upper ones at x+5·dir and x+8·dir, 9 rows higher.
void Racing::DrawRockPile(int r, int x, int dir) {
  const int y = rows[r].y;
  const int x0 = x + dir * (r == 1 ? 40 : r == 2 ? 10 : 0);
  const int step = kRockStep[r];
  DrawHazardAt(2, x0, y, r);
  DrawHazardAt(0, x0 + dir * step, y, r);
  DrawHazardAt(2, x0 + dir * (step + kRockGap[r]), y, r);
  DrawHazardAt(0, x0 + dir * (step >> 1), y - kRockRise[r], r + 2);
  // Capped at 13 because r+2 can run past the table's end.
  DrawHazardAt(2, x0 + dir * (kRockUpperGap[std::min(r + 2, 13)] + (step >> 1)), y - kRockRise[r], r + 2);
}

// The colour flips every five segments. With start segment 0, r=10 and the player on segment 0, v
// is 4 and colour index 11 is used. Side 0 fills a quad on the right edges of rows r and r-1, side
// 1 on the left edges.
void Racing::DrawStripedPosts(int r) {
  if (r < 1) return;
  const RowProjection& a = rows[r];
  const RowProjection& b = rows[r - 1];
  const int v = std::abs(race.GetStartSegment() + (14 - r) - viewPlayer.segment) % 10;
  const uint32_t colour = hmrace::DosRoadColor(0, v < 5 ? 11 : 4, true);
  for (int side = 0; side < 2; ++side) {
    const int ax = side == 0 ? a.xRight : a.xLeft;
    const int bx = side == 0 ? b.xRight : b.xLeft;
    const int xs[4] = {ax, ax, bx, bx};
    const int ys[4] = {a.yHalf, a.yRoad, b.yRoad, b.yHalf};
    FillPolygon(xs, ys, 4, colour);
  }
}

// Draws posts two pixels wide at both edges from yTop to y, clamped to rows 0..119, then a
// crossbar across the top. For a 60-row arch the crossbar is 3 rows thick. The banner needs a
// width of at least 11 columns. Flag 0x8000 wins over 0x4000, and neither gives the start/finish
// banner with animation 14.
void Racing::DrawArch(const RowProjection& row, uint16_t flags, int sizeIndex) {
  const int xl = row.xLeft;
  const int xr = row.xRight;
  // Edges 3 or fewer columns apart draw nothing at all.
  if (xr - xl <= 3) return;
  const int top = hmrace::Clamp(row.yTop, 0, 119);
  const int bottom = hmrace::Clamp(row.y, 0, 119);
  if (top >= bottom) return;
  SDL_Surface* s = viewSurface.get();
  for (int y = top; y <= bottom; ++y) {
    for (int x : {xl, xl + 1, xr, xr - 1}) PutPixel(s, x, y, kArchRed);
  }
  const int thickness = hmrace::Clamp((bottom - top) / 20, 2, 8);
  // The bar is clamped to columns 0..319 and ends no lower than row 119.
  hmrace::FillBox(View(), std::max(0, xl), top, std::min(319, xr), std::min(top + thickness, 120) - 1,
                  kArchRed);
  if ((xr - xl) * 3 / 4 <= 7) return;
  Bitmap* banner = nullptr;
  int id = 14;
  if (flags & 0x8000) {
    banner = &arch8000Banner;
    id = 33;
  } else if (flags & 0x4000) {
    banner = &arch4000Banner;
    id = 35;
  } else {
    banner = &startFinishBanner;
  }
  const SpriteAnimationInfo* anim = FindSpriteAnimationInfo(static_cast<int16_t>(id));
  if (!banner->GetSurface() || !anim || anim->frameCount == 0) return;
  const SpriteAnimationFrame& f = anim->frames[FrameForDistance(*anim, sizeIndex)];
  BlitSprite(banner, (xl + xr) / 2 - f.w / 2, top + 1, false, false, f.x, f.y, f.w, f.h);
}

// Unknown ops are ignored. For Overhead, the call's kind carries the segment flags, and its City
// bit is passed on separately.
void Racing::DrawDosCalls(const hmrace::RoadsideCall* calls, int n, const SDL_Rect& clip) {
  const uint16_t city = hmrace::SegmentFlag::City;
  for (int i = 0; i < n; ++i) {
    const hmrace::RoadsideCall& c = calls[i];
    switch (c.op) {
      case hmrace::RoadsideCall::Shape:
        DrawShape(c.kind, c.x, c.y, c.size, c.facing, clip);
        break;
      case hmrace::RoadsideCall::Sign:
        DrawScaledDosPicture(signPicture, c.x, c.y, c.size, c.anchor, clip);
        break;
      case hmrace::RoadsideCall::RockPile:
        DrawDosRockPile(c.x, c.y, c.size, c.facing, clip);
        break;
      case hmrace::RoadsideCall::Overhead:
        DrawDosOverhead(c.x, c.x2, c.y2, c.y, c.anchor, c.size, static_cast<uint16_t>(c.kind),
                        (c.kind & city) != 0, clip);
        break;
      default:
        break;
    }
  }
}

void Racing::DrawFirstGameRowObjects(int row) {
  // Only rows 1..10 get placed shapes.
  if (row < 1 || row > 10) return;
  hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
  const int n = hmrace::PlaceFirstGameDosRow(MakeRoadsideRow(rows[row], row, trackPlanes), calls,
                                             hmrace::kMaxRoadsideCalls);
  DrawDosCalls(calls, n, kDosShapeClip);
}

void Racing::DrawRowObjects(int row) {
  if (row < 1 || row > 10) return;
  hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
  const int n = hmrace::PlaceSecondGameDosRow(MakeRoadsideRow(rows[row], row, trackPlanes), SceneryRaceMask(),
                                              calls, hmrace::kMaxRoadsideCalls);
  DrawDosCalls(calls, n, kDosShapeClip);
}

// The hazard position is always 0 here, and the first game's narrower mirror strip is the clip.
void Racing::DrawDosMirrorRowObjects(int band, int leftEdge, int rightEdge, int leftOuter, int rightOuter,
                                     int groundY, int archTop, uint16_t L, uint16_t R, uint16_t f) {
  const MirrorBandRef row{0, groundY, archTop, leftEdge, rightEdge, leftOuter, rightOuter, 0};
  hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
  DrawDosCalls(calls,
               hmrace::PlaceFirstGameMirrorRow(MakeMirrorBand(band, row, L, R, f, 0), true, calls,
                                               hmrace::kMaxRoadsideCalls),
               kDosMirrorClipHm1);
}

void Racing::DrawHm2DosMirrorRowObjects(int band, const MirrorBandRef& row, uint16_t L, uint16_t R,
                                        uint16_t f) {
  // Unlike the first game's band, this one takes its hazard position from the band's segment.
  const hmrace::MirrorBand b = MakeMirrorBand(band, row, L, R, f, Plane(TrackPlane::HazardPos, row.segment));
  hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
  DrawDosCalls(calls,
               hmrace::PlaceSecondGameDosMirrorRow(b, SceneryRaceMask(), calls, hmrace::kMaxRoadsideCalls),
               kDosMirrorClip);
}
