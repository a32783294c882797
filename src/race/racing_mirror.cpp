/*
 * Draws the rear-view mirror strip of the race screen, then copies part of it onto the door-mirror
 * glass. DrawMirrorView sends aqueduct races and the second game's Amiga art to their own paths;
 * every path first projects a handful of MirrorRows, one per track segment behind the player, and
 * paints a background. It then walks the bands between neighbouring rows from far to near, so
 * nearer drawing covers farther drawing: road and verges with FillMirrorBand, then arches,
 * roadside objects from the placement rules' RoadsideCall lists, bridges, barriers and the
 * opponent car. All drawing takes screen rows and turns them into view-surface rows by subtracting
 * kRowOffset, clipped to the mirror's columns and rows.
 */
#include <algorithm>

#include "data/asset_manager.h"
#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/road_colors.h"
#include "race/sim/road_geometry.h"
#include "race/sim/sprite_animation_table.h"

namespace {

using hmrace::TrackPlane;
using F = hmrace::SegmentFlag;
using B = hmrace::ObjectBit;

// Mirror rows are the screen's rows; the view surface starts 14 rows lower.
constexpr int kRowOffset = 14;
// Screen rows 22..43 inclusive are the only mirror rows drawn; in view rows that is 8..29.
constexpr int kTopRow = 22;
constexpr int kBottomRow = 43;
// View-surface clip for the second DOS art: columns 240..319 and view rows 8..28.
constexpr SDL_Rect kDosMirrorClip{240, 8, 80, 21};
// View-surface clip for the other arts: columns 242..317 and view rows 8..29.
constexpr SDL_Rect kStripClip{242, 8, 76, 22};
constexpr uint32_t kArchRed = hmrace::ViewRgb(180, 32, 32);
constexpr uint32_t kBlack = hmrace::ViewRgb(0, 0, 0);

// The door-mirror glass: first and last column of glass rows 87..102.
constexpr int kGlassSpans[16][2] = {{7, 34}, {7, 35}, {7, 35}, {7, 35}, {7, 35}, {7, 34}, {7, 34}, {7, 34},
                                    {7, 34}, {7, 34}, {7, 34}, {7, 33}, {7, 33}, {7, 33}, {7, 33}, {7, 32}};
// The banner pictures' rectangles by size, smallest first.
constexpr SpriteRect kBannerRects[11] = {
    {19, 82, 7, 4},   {27, 81, 8, 5},   {36, 80, 9, 6},   {30, 70, 11, 7}, {16, 70, 13, 8}, {0, 69, 15, 10},
    {46, 74, 18, 12}, {43, 60, 21, 14}, {38, 43, 26, 17}, {0, 43, 38, 26}, {0, 0, 64, 43}};
// The second game's rock pile: per distance {rise, spacing} and the gaps {a, b}.
constexpr int kRockStep[13][2] = {{15, 17}, {13, 15}, {10, 12}, {9, 10}, {7, 10}, {5, 10}, {5, 10},
                                  {2, 10},  {2, 10},  {2, 10},  {2, 10}, {2, 10}, {2, 10}};
// Both tables are read at d and at d + 2 with d at most 10, so their 13 entries cover every index
// CarryOutMirrorCalls can form.
constexpr int kRockGap[13][2] = {{13, 13}, {11, 8}, {9, 6}, {7, 5}, {4, 5}, {3, 3}, {2, 3},
                                 {2, 3},   {2, 3},  {2, 3}, {2, 3}, {2, 3}, {2, 3}};

// The arch top stands four eye-heights above the ground row: groundY 40 with eyeY 38 gives 40 - 4
// * 2 = 32.
int ArchTop(const MirrorRow& r) {
  return r.groundY - 4 * (r.groundY - r.eyeY);
}

// The placement rules' band of a mirror row: objects stand on its ground row (a mirror row).
hmrace::MirrorBand BandOf(int band, const MirrorRow& r, uint16_t L, uint16_t R, uint16_t f) {
  // Copies the row's projected ground, edges and shoulders into the form the placement rules take,
  // together with the segment's object words and flags.
  hmrace::MirrorBand b;
  b.band = band;
  b.y = r.groundY;
  b.archTop = ArchTop(r);
  b.leftEdge = r.edgeLeftX;
  b.rightEdge = r.edgeRightX;
  b.leftOuter = r.shoulderLeftX;
  b.rightOuter = r.shoulderRightX;
  b.farSide = r.farSideX;
  b.left = L;
  b.right = R;
  b.flags = f;
  return b;
}

}  // namespace

// Spans on rows outside the mirror are dropped, and x is clipped to 240..319 for the second DOS
// art or 242..317 otherwise. The row is then turned into a view row.
void Racing::DrawMirrorSpan(int x0, int x1, int row, uint32_t colour) {
  const bool dos2 = Art() == ART_DOS_SECOND;
  // The second DOS art stops one row higher, at 42, which matches the height of its clip
  // rectangle.
  if (row < kTopRow || row > (dos2 ? 42 : kBottomRow)) return;
  // The ends may come in either order, so they are swapped into left to right first.
  if (x0 > x1) std::swap(x0, x1);
  const int lo = std::max(x0, dos2 ? 240 : 242);
  const int hi = std::min(x1, dos2 ? 319 : 317);
  hmrace::FillSpan(View(), row - kRowOffset, lo, hi, colour);
}

// Rows are clamped to kTopRow..kBottomRow and drawn one span at a time, so DrawMirrorSpan still
// applies its own column and art-specific row clip.
void Racing::FillMirrorRect(int x0, int x1, int row0, int row1, uint32_t colour) {
  if (row0 > row1) std::swap(row0, row1);
  for (int y = std::max(row0, kTopRow); y <= std::min(row1, kBottomRow); ++y)
    DrawMirrorSpan(x0, x1, y, colour);
}

// Copies only pixels with nonzero alpha, and only inside screen rows 22..43 and columns 242..317,
// whatever the art. x and y are the screen position of the source rectangle's top-left pixel.
void Racing::BlitMirrorSprite(Bitmap* picture, const SpriteRect& source, int x, int y) {
  if (!picture || !picture->GetSurface()) return;
  PicturePixels pixels(picture->GetSurface());
  if (!pixels.Valid()) return;
  hmrace::RaceCanvas& view = View();
  for (int j = 0; j < source.h; ++j) {
    const int row = y + j;
    const int sy = source.y + j;
    // Damaged game data may give a rectangle that reaches outside the picture: those pixels are left out.
    if (row < kTopRow || row > kBottomRow || sy >= pixels.Height()) continue;
    for (int i = 0; i < source.w; ++i) {
      const int col = x + i;
      const int sx = source.x + i;
      if (col < 242 || col > 317 || sx >= pixels.Width()) continue;
      const uint32_t c = pixels.At(sx, sy);
      if (PicturePixels::Alpha(c) != 0) view.Put(col, row - kRowOffset, c);
    }
  }
}

// The distance picks a size index: min(distance, 11) - 1, floored at 0. So distances 0 and 1 both
// give 0, 5 gives 4, and anything from 11 up gives 10. The picture is centred on x, and its last
// row is drawn on bottom, which is first limited to 99.
void Racing::DrawMirrorRoadsideObject(int kind, int x, int bottom, int distance) {
  const int index = std::max(0, std::min(distance, 11) - 1);
  bottom = std::min(bottom, 99);
  // While cruising, kind 1 is drawn with the destination's animated picture instead of the
  // roadside set.
  if (kind == 1 && cruising && destinationPicture.GetSurface() && destinationAnim &&
      destinationAnim->frameCount > 0) {
    const SpriteAnimationFrame& f = destinationAnim->frames[FrameForDistance(*destinationAnim, index)];
    BlitMirrorSprite(&destinationPicture, {f.x, f.y, f.w, f.h}, x - f.w / 2, bottom - f.h + 1);
    return;
  }
  // Unknown kinds and kinds without a loaded picture draw nothing.
  if (kind < 0 || kind >= roadsideCount || !roadsidePictures[kind].GetSurface()) return;
  // The fixed rectangle is the default; an animation table with frames replaces it.
  SpriteRect r = roadsideRects[kind][hmrace::Clamp(index, 0, 10)];
  const SpriteAnimationInfo* anim = roadsideAnims[kind];
  if (anim && anim->frameCount > 0) {
    const SpriteAnimationFrame& f = anim->frames[FrameForDistance(*anim, index)];
    r = {f.x, f.y, f.w, f.h};
  }
  // An empty rectangle from either source is skipped.
  if (r.w == 0 || r.h == 0) return;
  BlitMirrorSprite(&roadsidePictures[kind], r, x - r.w / 2, bottom - r.h + 1);
}

void Racing::DrawMirrorScaledPicture(Bitmap* picture, int x, int y, int distance) {
  // Distance 0..10 picks a banner size in reverse order: 0 gives the largest, 64x43, and 10 gives
  // the smallest, 7x4. The picture is centred on (x, y).
  const SpriteRect& r = kBannerRects[10 - hmrace::Clamp(distance, 0, 10)];
  BlitMirrorSprite(picture, r, x - r.w / 2, y - r.h / 2);
}

// Fills out[0..count-1]; row i is projected from segment base - i, so higher i lies farther back.
// Depth is counted in eighths of a segment.
void Racing::ProjectMirrorRows(MirrorRow* out, int count, bool truncating, int smoothRows, bool hm2Edges,
                               bool hm2RoadRow0, int shoulder, int eye) {
  const hmrace::CarState& P = viewPlayer;
  const int base = hmrace::ClampSegment(P.segment);
  const bool grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  for (int i = 0; i < count; ++i) {
    const int s = hmrace::ClampSegment(base - i);
    const int ahead = hmrace::ClampSegment(base + i);
    // Row 0 always sits at depth 8. Rows below smoothRows add the player's eighths, so they slide
    // smoothly as the car moves, while farther rows step a whole segment at a time. For example, i
    // = 3 with eighths 2 gives 26, and i = 6 with smoothRows 5 gives a fixed 48.
    const int depth = i == 0 ? 8 : (i < smoothRows ? 8 * i + P.eighths : 8 * i);
    // Grudge races project flat, with no elevation difference.
    const int e = grudge ? 0 : static_cast<int16_t>(Plane(TrackPlane::Elevation, s)) - P.elevation;
    int c = static_cast<int16_t>(Plane(TrackPlane::Curve, s)) - P.heading;
    // With hm2RoadRow0, a curve on the nearest row beyond ±60 is pushed out to ±70.
    if (i == 0 && hm2RoadRow0) {
      if (c > 60) c = 70;
      if (c < -60) c = -70;
    }
    // 1500..3300 is the lateral road span before RoadEdges or RoadEdgesHm2 narrows or widens it
    // from the segment flags.
    int16_t left = 1500, right = 3300;
    if (hm2Edges)
      hmrace::RoadEdgesHm2(Plane(TrackPlane::Flags, s), true, left, right);
    else
      hmrace::RoadEdges(Plane(TrackPlane::Flags, s), left, right);
    // truncating selects the Trunc projections; only their Y form takes the eye height.
    const auto X = [&](int lateral) {
      return truncating ? hmrace::MirrorProjectXTrunc(P.lateral, depth, lateral, c)
                        : hmrace::MirrorProjectX(P.lateral, depth, lateral, c);
    };
    const auto Y = [&](int height) {
      return truncating ? hmrace::MirrorProjectYTrunc(depth, height, e, eye)
                        : hmrace::MirrorProjectY(depth, height, e);
    };
    MirrorRow& r = out[i];
    // Heights run downward from 2000 at the ground, so 1900 is the eye line used for arch tops and
    // building heights, and 1950 lies halfway between.
    r.groundY = Y(2000);
    r.edgeLeftX = X(left);
    r.edgeRightX = X(right);
    r.shoulderLeftX = X(1500 - shoulder);
    r.shoulderRightX = X(3300 + shoulder);
    r.eyeY = Y(1900);
    // The far-side column lies four shoulder widths beyond the default right edge.
    r.farSideX = X(4 * shoulder + 3300);
    // The side-ground heights are read at base + i and subtracted from ground height. When a plane
    // value is 0, that side's ground row equals groundY, which the callers test as "level".
    r.leftGroundY = Y(2000 - static_cast<int16_t>(Plane(TrackPlane::LeftGround, ahead)));
    r.rightGroundY = Y(2000 - static_cast<int16_t>(Plane(TrackPlane::RightGround, ahead)));
    r.midY = Y(1950);
  }
}

// Paints one band row by row, from the far row's ground down toward the near row's ground. Edge
// and shoulder x values are carried in 1/16-pixel fixed point and stepped once per row. For
// example, an edge at x 270 far and 250 near, with ground rows 30 and 40, gives slope (20 * 16) /
// -10 = -32: two pixels left per row.
void Racing::FillMirrorBand(const MirrorRow& F, const MirrorRow& N, const MirrorBandFill& fill) {
  const auto slope = [&](int fx, int nx) {
    const int dy = F.groundY - N.groundY;
    // A band with no height has a slope of 0 rather than a division by zero.
    return dy == 0 ? 0 : static_cast<int16_t>((fx - nx) * 16) / dy;
  };
  int el = F.edgeLeftX * 16, er = F.edgeRightX * 16, sl = F.shoulderLeftX * 16, sr = F.shoulderRightX * 16;
  const int del = slope(F.edgeLeftX, N.edgeLeftX), der = slope(F.edgeRightX, N.edgeRightX);
  const int dsl = slope(F.shoulderLeftX, N.shoulderLeftX), dsr = slope(F.shoulderRightX, N.shoulderRightX);
  const bool city = fill.flags & F::City;
  // City cross-street bands draw nothing here.
  if (city && (fill.flags & F::Side)) return;
  const bool dos2 = Art() == ART_DOS_SECOND;
  const int lb = dos2 ? 240 : 242, rb = dos2 ? 319 : 317;
  // Outside cities and the second game's road, the shoulders stay at the far row's x for the whole
  // band.
  const bool shouldersMove = city || fill.hm2Road;
  int y = F.groundY;
  // The count is the band's height in rows; y stops at 44, one past the last mirror row.
  for (int count = N.groundY - F.groundY; count > 0 && y < 44; --count) {
    const int le = el >> 4, re = er >> 4, ls = sl >> 4, rs = sr >> 4;
    if (!city) {
      // Spans are painted in order, so grass and road overwrite the dirt strips. With grass
      // enabled, dirt shows only six pixels outside the shoulder, where grass does not reach.
      if (fill.dirtShoulders) {
        DrawMirrorSpan(ls - 6, le, y, fill.dirt);
        DrawMirrorSpan(re, rs + 6, y, fill.dirt);
      }
      if (fill.grassLeft) DrawMirrorSpan(lb, le, y, fill.grass);
      if (fill.grassRight) DrawMirrorSpan(re, rb, y, fill.grass);
      if (fill.paintRoad) DrawMirrorSpan(le, re, y, fill.road);
    } else {
      // With Object80 the verge is split at its midpoint: pavement on the outer half and grass
      // against the road.
      if (fill.left & B::Object80) {
        const int mid = ls + ((le - ls) >> 1);
        DrawMirrorSpan(ls, mid, y, fill.pavement);
        DrawMirrorSpan(mid, le, y, fill.grass);
      } else {
        DrawMirrorSpan(ls, le, y, fill.pavement);
      }
      if (fill.right & B::Object80) {
        const int mid = rs - ((rs - re) >> 1);
        DrawMirrorSpan(re, mid, y, fill.grass);
        DrawMirrorSpan(mid, rs, y, fill.pavement);
      } else {
        DrawMirrorSpan(re, rs, y, fill.pavement);
      }
    }
    // A dashed segment gets a one-pixel mark at the road's centre column on every row.
    if (fill.flags & F::Dash) DrawMirrorSpan((le + re) >> 1, (le + re) >> 1, y, fill.mark);
    el += del;
    er += der;
    if (shouldersMove) {
      sl += dsl;
      sr += dsr;
    }
    ++y;
  }
}

// Draws the opponent only in the band whose index equals how many segments it is behind the
// player, and only when it is present, not hidden and its view state is above 8.
void Racing::DrawMirrorOpponent(const MirrorRow* rowsIn, int band, bool truncating, int curveBias, int eye) {
  (void)rowsIn;
  const hmrace::CarState& P = viewPlayer;
  const hmrace::CarState& O = viewOpponent;
  const hmrace::OpponentAi& ai = race.GetOpponentAi();
  if (!opponentPresent || ai.viewHidden || ai.viewState <= 8 || P.segment - O.segment != band) return;
  Bitmap* picture = GetOpponentCarSprite(ai.viewState);
  if (!picture || !picture->GetSurface()) return;
  // Distance behind in eighths: a player at segment 100, eighth 3, and an opponent at 98, eighth
  // 5, give -((5 - 3) + (-2) * 8) = 14.
  const int dist = -((O.eighths - P.eighths) + (O.segment - P.segment) * 8);
  const int os = hmrace::ClampSegment(O.segment);
  const bool grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  // curveBias is added to the opponent segment's curve before the projection; the second game's
  // Amiga path passes 10.
  const int c = static_cast<int16_t>(Plane(TrackPlane::Curve, os)) + curveBias - P.heading;
  const int e = grudge ? 0 : static_cast<int16_t>(Plane(TrackPlane::Elevation, os)) - P.elevation;
  const int x = truncating ? hmrace::MirrorProjectXTrunc(P.lateral, dist, O.lateral, c)
                           : hmrace::MirrorProjectX(P.lateral, dist, O.lateral, c);
  const int y =
      truncating ? hmrace::MirrorProjectYTrunc(dist, 2000, e, eye) : hmrace::MirrorProjectY(dist, 2000, e);
  const int w = picture->GetSurface()->w, h = picture->GetSurface()->h;
  // The whole picture is centred on x and drawn from y - h, so its last row lands one row above
  // the projected ground.
  BlitMirrorSprite(picture, {0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h)}, x - w / 2, y - h);
}

// Carries out the placement rules' calls in order, so later calls draw over earlier ones.
void Racing::CarryOutMirrorCalls(const hmrace::RoadsideCall* calls, int n) {
  for (int k = 0; k < n; ++k) {
    const hmrace::RoadsideCall& c = calls[k];
    if (c.op == hmrace::RoadsideCall::MirrorPicture) {
      DrawMirrorRoadsideObject(c.kind, c.x, c.y, c.size);
    } else if (c.op == hmrace::RoadsideCall::AmigaRocks) {
      // AmigaRocks builds a pile of five rocks alternating kinds 8 and 7: three on the ground row,
      // and two a row rise higher at size d + 2, so they come out smaller. facing sets which way
      // along x the pile spreads. With d = 3 the ground rocks sit at x, x + 10·dir and x + 17·dir,
      // and the raised ones at x + 5·dir and x + 8·dir, 9 rows up.
      const int d = hmrace::Clamp(c.size, 0, 10);
      const int dir = c.facing;
      const int rise = kRockStep[d][0], spacing = kRockStep[d][1];
      DrawMirrorRoadsideObject(8, c.x, c.y, d);
      DrawMirrorRoadsideObject(7, c.x + dir * spacing, c.y, d);
      DrawMirrorRoadsideObject(8, c.x + dir * (spacing + kRockGap[d][0]), c.y, d);
      DrawMirrorRoadsideObject(7, c.x + dir * (spacing >> 1), c.y - rise, d + 2);
      DrawMirrorRoadsideObject(8, c.x + dir * (kRockGap[d + 2][1] + (spacing >> 1)), c.y - rise, d + 2);
    }
  }
}

// Draws two one-pixel posts at the road edges from the arch top to the ground, and a crossbar on
// the top row. It then puts one sign centred on the crossbar, sized for band + 5 (band 1 gives
// size 6).
void Racing::DrawMirrorArch(const MirrorRow& r, uint16_t f, int band, uint32_t colour, Bitmap* cityBanner) {
  const int top = ArchTop(r);
  FillMirrorRect(r.edgeLeftX, r.edgeLeftX, top, r.groundY, colour);
  FillMirrorRect(r.edgeRightX, r.edgeRightX, top, r.groundY, colour);
  DrawMirrorSpan(r.edgeLeftX + 1, r.edgeRightX - 1, top, colour);
  const int mid = (r.edgeLeftX + r.edgeRightX) >> 1;
  // Bit 0x1000 selects roadside kind 13. Bit 0x2000 selects the start/finish banner, or the
  // destination picture while cruising. Outside cities, bit 0x4000 picks kind 12 over 14. In
  // cities the given banner is used.
  if (f & 0x1000) {
    DrawMirrorRoadsideObject(13, mid, top, band + 5);
  } else if (f & 0x2000) {
    Bitmap* banner = cruising && destinationPicture.GetSurface() ? &destinationPicture : &startFinishBanner;
    DrawMirrorScaledPicture(banner, mid, top, band + 5);
  } else if (!(f & F::City)) {
    DrawMirrorRoadsideObject((f & 0x4000) ? 12 : 14, mid, top, band + 5);
  } else {
    DrawMirrorScaledPicture(cityBanner, mid, top, band + 5);
  }
}

void Racing::DrawMirrorView() {
  if (aqueductRace) {
    DrawAqueductMirror();
    return;
  }
  // The second game's art, other than the second DOS art, has its own mirror path.
  if (Game() == 1 && Art() != ART_DOS_SECOND) {
    DrawHm2MirrorView();
    return;
  }
  const bool dos2 = Art() == ART_DOS_SECOND;
  const bool hm2Road = dos2 && IsHm2RoadRace();
  const bool grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  const int base = hmrace::ClampSegment(viewPlayer.segment);
  // In the second DOS art the eye height drops by the crash drop.
  const int eye = 1900 - (dos2 ? CrashDrop() : 0);
  MirrorRow m[8];
  // The second DOS art uses truncating projection, five smooth rows and the second game's road
  // edges. The second game's road uses a 200-wide shoulder instead of 400.
  ProjectMirrorRows(m, 8, dos2, dos2 ? 5 : 8, dos2, hm2Road, hm2Road ? 200 : 400, eye);

  AssetManager* assets = context_.assets;
  // Each art has its own background. The first DOS art draws a whole picture at view (240, 4). The
  // second DOS art draws a frame picture, then a horizon strip anchored to the farthest row. The
  // rest clear the mirror to black.
  if (Art() == ART_DOS_FIRST) {
    Bitmap* back = assets ? assets->GetDosPaletteVariant(9, {}, false) : nullptr;
    if (back && back->GetSurface())
      DrawPictureRegion(back, SDL_Rect{0, 0, back->GetSurface()->w, back->GetSurface()->h}, 240, 4);
  } else if (dos2) {
    DrawPictureRegion(GetDosPicture(2005), SDL_Rect{0, 2, 80, 25}, 240, 6);
    // The horizon strip is clipped to the mirror rows, and its source row is shifted by the same
    // amount. For example, with m[7].groundY 25 on the second game's road: b = 15, the rows run
    // 22..35, and source rows 7..19 go to view row 8.
    const int b = m[7].groundY - (hm2Road ? 10 : 2);
    const int n = hm2Road ? 20 : 2;
    const int from = std::max(b, kTopRow), to = std::min(b + n, kBottomRow);
    if (to > from)
      DrawPictureRegion(GetDosPicture(hm2Road ? 2037 : 2063), SDL_Rect{0, from - b, 80, to - from}, 240,
                        from - kRowOffset);
  } else {
    FillMirrorRect(242, 317, kTopRow, kBottomRow, kBlack);
  }
  // For the other arts, the top two rows of the mirror picture go just above the farthest row's
  // ground as a horizon.
  if (!dos2 && mirrorPicture.GetSurface()) {
    const int h = std::min(2, mirrorPicture.GetSurface()->h);
    BlitMirrorSprite(&mirrorPicture,
                     {0, 0, static_cast<uint16_t>(mirrorPicture.GetSurface()->w), static_cast<uint16_t>(h)},
                     240, m[7].groundY - 2);
  }

  // Bands run far to near; band i lies between row i (far) and row i - 1 (near), and takes its
  // flags and objects from segment base - i - 1.
  for (int i = 7; i >= 1; --i) {
    const MirrorRow& Fr = m[i];
    const MirrorRow& Nr = m[i - 1];
    const int s = hmrace::ClampSegment(base - i - 1);
    const uint16_t f = Plane(TrackPlane::Flags, s);
    const uint16_t L = Plane(TrackPlane::LeftObjects, s);
    const uint16_t R = Plane(TrackPlane::RightObjects, s);
    const bool city = f & F::City;
    // Embankment slopes go down first, so the band fill paints the road over them.
    if (hm2Road && !(f & F::NarrowB)) {
      DrawHm2DosSlope(m, i, -1, base);
      DrawHm2DosSlope(m, i, +1, base);
    }
    if (dos2 && city && !(f & F::Side)) {
      DrawHm2DosTownBlock(Fr, Nr, s, true);
      DrawHm2DosTownBlock(Fr, Nr, s, false);
    }
    MirrorBandFill fill;
    fill.flags = f;
    fill.left = L;
    fill.right = R;
    fill.hm2Road = hm2Road;
    fill.grass = GrassColor();
    fill.road = RoadColor();
    fill.pavement = PavementColor();
    fill.mark = RoadMarkColor(f);
    // On the second game's road, grass is painted only on sides whose ground is level. Dirt
    // shoulders are dropped on NarrowB segments.
    if (hm2Road) {
      fill.dirtShoulders = !(f & F::NarrowB);
      fill.dirt = DosRoadColor(kBlack, 2);
      fill.grassLeft = Nr.leftGroundY == Nr.groundY;
      fill.grassRight = Nr.rightGroundY == Nr.groundY;
    }
    FillMirrorBand(Fr, Nr, fill);

    // Cross-street bands get no arches or roadside objects in these arts.
    if (!dos2 && !(f & F::Side)) {
      if (Art() == ART_AMIGA) {
        // Any of the top four flag bits marks an arch; bit 0x4000 also picks which city banner is
        // loaded.
        if (f & 0xF000) {
          Bitmap* cityBanner = assets && assets->IsGameLoaded(0)
                                   ? assets->GetBitmap(Asset{0, 1, (f & 0x4000) ? 43 : 44, 0})
                                   : nullptr;
          DrawMirrorArch(Fr, f, i, kArchRed, cityBanner);
        }
        // Roadside objects are placed only for bands 1..6; the farthest band gets none.
        if (i < 7) {
          hmrace::MirrorBand band = BandOf(i, Fr, L, R, f);
          hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
          CarryOutMirrorCalls(calls,
                              hmrace::PlaceFirstGameMirrorRow(band, false, calls, hmrace::kMaxRoadsideCalls));
        }
      } else {
        DrawDosMirrorRowObjects(i, Fr.edgeLeftX, Fr.edgeRightX, Fr.shoulderLeftX, Fr.shoulderRightX,
                                Fr.groundY, ArchTop(Fr), L, R, f);
      }
    }
    if (dos2) {
      DrawHm2DosMirrorRowObjects(i,
                                 MirrorBandRef{s, Fr.groundY, ArchTop(Fr), Fr.edgeLeftX, Fr.edgeRightX,
                                               Fr.shoulderLeftX, Fr.shoulderRightX, Fr.farSideX},
                                 L, R, f);
      // Second-game road structures are skipped only for city cross-street bands.
      if (hm2Road && (!(f & F::Side) || !city)) DrawHm2DosStructures(m, i, s, base);
      if (grudge && !cruising) DrawGrudgeBarrier(Fr, Nr, i, base);
    }
    // The opponent is drawn after its band's scenery, and nearer bands drawn later can still cover
    // it.
    DrawMirrorOpponent(m, i, dos2, 0, eye);
  }
}

// The second game's Amiga mirror. It projects nine rows with truncating projection, six smooth
// rows and no nearest-row curve clamp. Colours come from that game's palette, with RGB fallbacks.
void Racing::DrawHm2MirrorView() {
  const int kind = race.GetRaceKind();
  const bool hm2Road = kind == hmrace::RaceKind::Hm2Road;
  const bool grudge = kind == hmrace::RaceKind::Grudge;
  const bool drag = kind == hmrace::RaceKind::Drag;
  const int eye = 1900 - CrashDrop();
  const int base = hmrace::ClampSegment(viewPlayer.segment);
  MirrorRow m[9];
  ProjectMirrorRows(m, 9, true, 6, true, false, hm2Road ? 200 : 400, eye);

  const uint32_t black = Hm2PaletteColor(0, kBlack);
  const uint32_t pavement = Hm2PaletteColor(3, hmrace::ViewRgb(170, 170, 170));
  const uint32_t dirt = Hm2PaletteColor(4, hmrace::ViewRgb(136, 85, 0));
  const uint32_t mark = Hm2PaletteColor(10, hmrace::ViewRgb(240, 240, 240));
  const uint32_t lightPavement = Hm2PaletteColor(12, hmrace::ViewRgb(170, 170, 170));
  const uint32_t grass = Hm2PaletteColor(14, hmrace::ViewRgb(0, 112, 0));
  const uint32_t frame = Hm2PaletteColor(15, hmrace::ViewRgb(204, 34, 34));
  const uint32_t slope = Hm2PaletteColor(17, hmrace::ViewRgb(136, 85, 0));

  FillMirrorRect(242, 317, kTopRow, kBottomRow, black);
  // The horizon picture is anchored to row 7's ground: 21 rows starting 10 up on the road race,
  // otherwise 2 rows starting 2 up.
  if (Bitmap* horizon = GetHm2LibPicture(hm2Road ? 288 : 99); horizon && horizon->GetSurface()) {
    const int h = std::min(hm2Road ? 21 : 2, horizon->GetSurface()->h);
    BlitMirrorSprite(horizon,
                     {0, 0, static_cast<uint16_t>(horizon->GetSurface()->w), static_cast<uint16_t>(h)}, 240,
                     m[7].groundY - (hm2Road ? 10 : 2));
  }
  const int startSegment = race.GetStartSegment();
  // These helpers take screen rows, convert them to view rows and clip to the 242..317 strip.
  const auto frameAt = [&](const MirrorRow& r, int top) {
    FillMirrorRect(r.edgeLeftX, r.edgeLeftX, top, r.groundY, frame);
    FillMirrorRect(r.edgeRightX, r.edgeRightX, top, r.groundY, frame);
    DrawMirrorSpan(r.edgeLeftX + 1, r.edgeRightX - 1, top, frame);
  };
  const auto line = [&](int x1, int y1, int x2, int y2, uint32_t colour) {
    const int l[4] = {x1, y1 - kRowOffset, x2, y2 - kRowOffset};
    DrawLine(l, colour, kStripClip);
  };
  const auto quad = [&](int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour) {
    const int xs[4] = {x0, x1, x2, x3};
    const int ys[4] = {y0 - kRowOffset, y1 - kRowOffset, y2 - kRowOffset, y3 - kRowOffset};
    FillPolygon(xs, ys, 4, colour, &kStripClip);
  };

  for (int i = 8; i >= 1; --i) {
    const MirrorRow& Fr = m[i];
    const MirrorRow& Nr = m[i - 1];
    // Mr is the row two nearer than the band's far row, held at row 0 for the nearest band.
    const MirrorRow& Mr = m[std::max(0, i - 2)];
    const int s = hmrace::ClampSegment(base - i - 1);
    const uint16_t f = Plane(TrackPlane::Flags, s);
    const uint16_t L = Plane(TrackPlane::LeftObjects, s);
    const uint16_t R = Plane(TrackPlane::RightObjects, s);
    const uint16_t prev = Plane(TrackPlane::Flags, s - 1);
    const bool city = f & F::City;
    const bool leftLevel = Nr.leftGroundY == Nr.groundY;
    const bool rightLevel = Nr.rightGroundY == Nr.groundY;

    // Embankment polygons for each side of a second-game road band. A side is skipped when the
    // crash slide equals its direction, or when its side ground is level.
    if (hm2Road && !(f & F::NarrowB)) {
      const int slide = race.GetCrashSlide();
      for (int dir : {+1, -1}) {
        const bool left = dir > 0;
        const int border = left ? 242 : 317;
        const int a = left ? Nr.leftGroundY : Nr.rightGroundY;
        const int b = left ? Fr.leftGroundY : Fr.rightGroundY;
        const int c = left ? Mr.leftGroundY : Mr.rightGroundY;
        const int nS = left ? Nr.shoulderLeftX : Nr.shoulderRightX;
        const int fS = left ? Fr.shoulderLeftX : Fr.shoulderRightX;
        const int nE = left ? Nr.edgeLeftX : Nr.edgeRightX;
        const int mE = left ? Mr.edgeLeftX : Mr.edgeRightX;
        const auto inside = [&](int x) { return left ? x > 242 : x < 317; };
        if (slide == dir || a == Nr.groundY) continue;
        // Without NarrowB on segment s - 1 (or on the nearest band), the slope quad is shifted by
        // the slide. A triangle then runs from the border to the shoulder where the next row is
        // level, or on the nearest band.
        if (i == 1 || !(prev & F::NarrowB)) {
          quad(border, a, nS - slide, Nr.groundY, fS + slide, Fr.groundY, border, b, slope);
          if (i == 1 && inside(fS)) {
            const int xs[3] = {border, fS, border};
            const int ys[3] = {a - kRowOffset, Fr.groundY - kRowOffset, Fr.groundY - kRowOffset};
            FillPolygon(xs, ys, 3, slope, &kStripClip);
          } else if (c == Mr.groundY && inside(nS)) {
            const int xs[3] = {border, nS, border};
            const int ys[3] = {a - kRowOffset, Nr.groundY - kRowOffset, Nr.groundY - kRowOffset};
            FillPolygon(xs, ys, 3, slope, &kStripClip);
          }
        } else {
          // Otherwise the quad is drawn unshifted, and a six-point polygon carries the slope from
          // the near shoulder along the road edge down to row 43.
          quad(border, a, nS, Nr.groundY, fS, Fr.groundY, border, b, slope);
          const int xs[6] = {border, nS, nE, mE, mE, border};
          const int ys[6] = {a - kRowOffset,          Nr.groundY - kRowOffset, Nr.groundY - kRowOffset,
                             Mr.groundY - kRowOffset, 43 - kRowOffset,         43 - kRowOffset};
          FillPolygon(xs, ys, 6, slope, &kStripClip);
        }
      }
    }

    // On a DashW segment past segment 941 (road race) or 361 (otherwise), the road is painted
    // light pavement instead of black.
    const bool finishLine = (f & F::DashW) && base >= (hm2Road ? 941 : 361);
    MirrorBandFill fill;
    fill.flags = f;
    fill.left = L;
    fill.right = R;
    fill.hm2Road = false;
    // Dirt shoulders show only while the player is no more than 11 below the current segment's
    // elevation.
    fill.dirtShoulders =
        hm2Road && !(f & F::NarrowB) &&
        viewPlayer.elevation >= static_cast<int16_t>(Plane(TrackPlane::Elevation, base)) - 11;
    fill.dirt = dirt;
    fill.grass = grass;
    fill.grassLeft = !(hm2Road && !leftLevel);
    fill.grassRight = !(hm2Road && !rightLevel);
    fill.road = finishLine ? lightPavement : black;
    fill.pavement = pavement;
    // In grudge races, marks on bands within four segments past the start segment are drawn in
    // dirt colour.
    fill.mark = grudge && base - i <= startSegment + 4 ? dirt : mark;
    FillMirrorBand(Fr, Nr, fill);
    // FillMirrorBand already drew nothing for city cross streets; the rest of the scenery is
    // skipped too.
    if (city && (f & F::Side)) continue;

    if ((f & 0xF000) && !grudge && !hm2Road)
      DrawMirrorArch(Fr, f, i, frame, GetHm2LibPicture((f & 0x4000) ? 68 : 69));
    if (i < 7) {
      hmrace::MirrorBand band = BandOf(i, Fr, L, R, f);
      band.hazardPos = Plane(TrackPlane::HazardPos, s);
      band.levelLeft = leftLevel;
      band.levelRight = rightLevel;
      hmrace::RoadsideCall calls[hmrace::kMaxRoadsideCalls];
      CarryOutMirrorCalls(calls, hmrace::PlaceSecondGameAmigaMirrorRow(band, hm2Road, drag, grudge, calls,
                                                                       hmrace::kMaxRoadsideCalls));
    }
    // The start tree is drawn in the band whose index equals how many segments the player is past
    // the tree, centred on the far row's road, 14 rows above its ground.
    if ((drag || hm2Road) && startTreeSegment >= 0 && base - startTreeSegment == i) {
      DrawMirrorStartTree(i - 1, (Fr.edgeLeftX + Fr.edgeRightX) >> 1, Fr.groundY - 14, false, kStripClip);
    }
    if (hm2Road && !city) {
      const int nT = ArchTop(Nr), fT = ArchTop(Fr);
      // Three NarrowB segments in a row (s, s + 1, s + 2) mean a bridge span. It gets a frame at
      // the near row and truss lines along both rails. On bands 1..3 the diagonal's direction
      // alternates with the parity of base - i.
      if ((f & F::NarrowB) && (Plane(TrackPlane::Flags, s + 1) & F::NarrowB) &&
          (Plane(TrackPlane::Flags, s + 2) & F::NarrowB)) {
        frameAt(Nr, nT);
        if ((base - i) % 2 == 0 || i > 3) {
          line(Nr.edgeLeftX - 1, Nr.groundY, Fr.edgeLeftX - 1, fT, frame);
          line(Nr.edgeRightX + 1, Nr.groundY, Fr.edgeRightX + 1, fT, frame);
        } else {
          line(Nr.edgeLeftX - 1, nT, Fr.edgeLeftX - 1, Fr.groundY, frame);
          line(Nr.edgeRightX + 1, nT, Fr.edgeRightX + 1, Fr.groundY, frame);
        }
        line(Nr.edgeLeftX - 1, nT, Fr.edgeLeftX - 1, fT, frame);
        line(Nr.edgeRightX + 1, nT, Fr.edgeRightX + 1, fT, frame);
        line(Nr.edgeLeftX - 1, Nr.groundY, Fr.edgeLeftX - 1, Fr.groundY, frame);
        line(Nr.edgeRightX + 1, Nr.groundY, Fr.edgeRightX + 1, Fr.groundY, frame);
      } else if ((f & F::NarrowB) && !(prev & F::NarrowB)) {
        frameAt(Fr, fT);
      }
      // Object8000 on the right of a non-bridge segment draws a rail between eye and mid height. A
      // short post at the near row appears on every other segment, by the parity of dropStartRow -
      // i - base. The post narrows with distance: 10 / (i + 1) gives 5 pixels at i = 1 and 1 at i
      // = 8.
      if ((R & B::Object8000) && !(f & F::NarrowB)) {
        if ((dropStartRow - i - base) % 2 != 0) {
          const int x = Nr.shoulderRightX - 10 / (i + 1);
          quad(x, Nr.midY - 1, x, Nr.groundY, Nr.shoulderRightX, Nr.groundY, Nr.shoulderRightX, Nr.midY - 1,
               dirt);
        }
        quad(Fr.shoulderRightX, Fr.eyeY - 1, Fr.shoulderRightX, Fr.midY, Nr.shoulderRightX, Nr.midY,
             Nr.shoulderRightX, Nr.eyeY - 1, pavement);
        line(Fr.shoulderRightX, Fr.eyeY - 1, Nr.shoulderRightX, Nr.eyeY - 1, dirt);
        line(Fr.shoulderRightX, Fr.midY, Nr.shoulderRightX, Nr.midY, dirt);
      }
    }
    DrawMirrorOpponent(m, i, true, 10, eye);
  }
}

// Draws one side of a second-DOS city band as a building facade between the near and far
// shoulders, from ground to eye height. Shade 2 marks a BuildingEnd, shade 3 otherwise.
void Racing::DrawHm2DosTownBlock(const MirrorRow& Fr, const MirrorRow& Nr, int s, bool left) {
  const uint16_t objects = Plane(left ? TrackPlane::LeftObjects : TrackPlane::RightObjects, s);
  const uint16_t nextObjects = Plane(left ? TrackPlane::LeftObjects : TrackPlane::RightObjects, s + 1);
  const uint16_t next = Plane(TrackPlane::Flags, s + 1);
  const int nS = left ? Nr.shoulderLeftX : Nr.shoulderRightX;
  const int fS = left ? Fr.shoulderLeftX : Fr.shoulderRightX;
  const auto pal = [&](int n) { return DosRoadColor(kBlack, n); };
  // Takes up to four x, y pairs in screen rows and fills them as a polygon in the DOS clip.
  const auto poly = [&](std::initializer_list<int> xy, uint32_t colour) {
    int xs[4], ys[4];
    int k = 0;
    for (auto it = xy.begin(); it != xy.end() && k < 4; it += 2, ++k) {
      xs[k] = *it;
      ys[k] = *(it + 1) - kRowOffset;
    }
    FillPolygon(xs, ys, k, colour, &kDosMirrorClip);
  };
  const uint32_t facade = pal((objects & B::BuildingEnd) ? 2 : 3);
  if (left) {
    poly({nS, Nr.groundY, fS, Fr.groundY, fS, Fr.eyeY, nS, Nr.eyeY}, facade);
  } else {
    poly({fS, Fr.groundY, nS, Nr.groundY, nS, Nr.eyeY, fS, Fr.eyeY}, facade);
  }
  // BuildingFront adds an upper storey above the eye line: half the facade height on the left,
  // full height on the right.
  if (objects & B::BuildingFront) {
    const int nh = (Nr.eyeY - Nr.groundY) / (left ? 2 : 1);
    const int fh = (Fr.eyeY - Fr.groundY) / (left ? 2 : 1);
    if (left)
      poly({nS, Nr.eyeY, fS, Fr.eyeY, fS, Fr.eyeY + fh, nS, Nr.eyeY + nh}, pal(4));
    else
      poly({fS, Fr.eyeY, nS, Nr.eyeY, nS, Nr.eyeY + nh, fS, Fr.eyeY + fh}, pal(4));
  }
  // When the next segment is a cross street, the gap from the border to the near shoulder is
  // filled: a shade-4 kerb row just above the ground, and shade-2 rows up to the eye line.
  if (next & F::Side) {
    const int x0 = left ? 240 : nS, x1 = left ? nS : 319;
    DrawMirrorSpan(x0, x1, Nr.groundY - 1, pal(4));
    for (int y = Nr.eyeY; y <= Nr.groundY - 2; ++y) DrawMirrorSpan(x0, x1, y, pal(2));
  }
  // Where the building front ends, its end wall is drawn at the near row, reaching as far again
  // past the near shoulder. For example, nS 260 and fS 270 give far 250, so columns 250..259 are
  // drawn on the left.
  if ((objects & B::BuildingFront) && !(nextObjects & B::BuildingFront)) {
    const int far = 2 * nS - fS;
    if (left) {
      const int top = Nr.eyeY - ((Nr.groundY - Nr.eyeY) >> 1);
      if (far < nS)
        for (int y = top; y <= Nr.eyeY - 1; ++y) DrawMirrorSpan(far, nS - 1, y, pal(2));
    } else {
      const int top = 2 * Nr.eyeY - Nr.groundY;
      if (nS < far)
        for (int y = top; y <= Nr.eyeY - 1; ++y) DrawMirrorSpan(nS + 1, far, y, pal(2));
    }
  }
}

// The second DOS art's embankment for one side of band i, in palette colour 14, clipped to
// 240..319. The fill runs down to row 42.
void Racing::DrawHm2DosSlope(const MirrorRow* m, int i, int side, int base) {
  const int slide = race.GetCrashSlide();
  const bool left = side < 0;
  const auto E = [&](int k) { return left ? m[k].edgeLeftX : m[k].edgeRightX; };
  const auto S = [&](int k) { return left ? m[k].shoulderLeftX : m[k].shoulderRightX; };
  const auto G = [&](int k) { return left ? m[k].leftGroundY : m[k].rightGroundY; };
  const auto Y = [&](int k) { return m[k].groundY; };
  const int border = left ? 240 : 319;
  const uint32_t colour = DosRoadColor(kBlack, 14);
  const auto inside = [&](int x) { return left ? x > 240 : x < 319; };
  const auto poly = [&](const int* xs, const int* ysMirror, int n) {
    int ys[6];
    for (int k = 0; k < n; ++k) ys[k] = ysMirror[k] - kRowOffset;
    FillPolygon(xs, ys, n, colour, &kDosMirrorClip);
  };
  // Skipped when the crash slide points toward this side (side -1 with slide +1), or when this
  // side's ground is level at the near row.
  if (slide == -side || Y(i - 1) == G(i - 1)) return;
  // With NarrowB on segment s - 1 (base - 2 - i), the slope is drawn unshifted and continued by a
  // six-point polygon that follows the road edge down to row 42.
  const bool bridgeBehind = i > 1 && (Plane(TrackPlane::Flags, base - 2 - i) & F::NarrowB);
  if (bridgeBehind) {
    const int qx[4] = {border, S(i - 1), S(i), border};
    const int qy[4] = {G(i - 1), Y(i - 1), Y(i), G(i)};
    poly(qx, qy, 4);
    const int hx[6] = {border, S(i - 1), E(i - 1), E(i - 2), E(i - 2), border};
    const int hy[6] = {G(i - 1), Y(i - 1), Y(i - 1), Y(i - 2), 42, 42};
    poly(hx, hy, 6);
    return;
  }
  // Otherwise the quad is shifted by the slide. A triangle from the border to the shoulder is
  // added on the nearest band, or when the row two nearer has level ground.
  const int qx[4] = {border, S(i - 1) - slide, S(i) + slide, border};
  const int qy[4] = {G(i - 1), Y(i - 1), Y(i), G(i)};
  poly(qx, qy, 4);
  if (i == 1 && inside(S(1))) {
    const int tx[3] = {border, S(1), border};
    const int ty[3] = {G(0), Y(1), Y(1)};
    poly(tx, ty, 3);
  } else if (i > 1 && Y(i - 2) == G(i - 2) && inside(S(i - 1))) {
    const int tx[3] = {border, S(i - 1), border};
    const int ty[3] = {G(i - 1), Y(i - 1), Y(i - 1)};
    poly(tx, ty, 3);
  }
}

// The second DOS art's bridges and rails, like the Amiga path but with two-pixel-thick red lines
// (k = 2 then 1). A bridge span needs NarrowB on s, s + 1 and s + 2.
void Racing::DrawHm2DosStructures(const MirrorRow* m, int i, int s, int base) {
  const MirrorRow& Fr = m[i];
  const MirrorRow& Nr = m[i - 1];
  const uint16_t f = Plane(TrackPlane::Flags, s);
  const uint16_t R = Plane(TrackPlane::RightObjects, s);
  const uint32_t red = DosRoadColor(kBlack, 10);
  const auto line = [&](int x1, int y1, int x2, int y2, uint32_t colour) {
    const int l[4] = {x1, y1 - kRowOffset, x2, y2 - kRowOffset};
    DrawLine(l, colour, kDosMirrorClip);
  };
  if ((f & F::NarrowB) && (Plane(TrackPlane::Flags, s + 1) & F::NarrowB) &&
      (Plane(TrackPlane::Flags, s + 2) & F::NarrowB)) {
    const int nT = ArchTop(Nr), fT = ArchTop(Fr);
    const bool alternate = (base - i + 14) % 2 != 0 && i <= 3;
    for (int k = 2; k >= 1; --k) {
      line(Nr.edgeLeftX - k, nT, Nr.edgeLeftX - k, Nr.groundY, red);
      line(Nr.edgeRightX + k, nT, Nr.edgeRightX + k, Nr.groundY, red);
      line(Nr.edgeLeftX, nT + k - 1, Nr.edgeRightX, nT + k - 1, red);
      const int a = alternate ? nT : Nr.groundY;
      const int b = alternate ? Fr.groundY : fT;
      line(Nr.edgeLeftX - k, a, Fr.edgeLeftX - k, b, red);
      line(Nr.edgeRightX + k, a, Fr.edgeRightX + k, b, red);
      line(Nr.edgeLeftX - k, nT, Fr.edgeLeftX - k, fT, red);
      line(Nr.edgeRightX + k, nT, Fr.edgeRightX + k, fT, red);
      line(Nr.edgeLeftX - k, Nr.groundY, Fr.edgeLeftX - k, Fr.groundY, red);
      line(Nr.edgeRightX + k, Nr.groundY, Fr.edgeRightX + k, Fr.groundY, red);
    }
  }
  // The first NarrowB segment after a non-NarrowB one gets an entry frame at the far row.
  if ((f & F::NarrowB) && !(Plane(TrackPlane::Flags, s - 1) & F::NarrowB)) {
    const int top = ArchTop(Fr);
    for (int k = 2; k >= 1; --k) {
      line(Fr.edgeLeftX - k, top, Fr.edgeLeftX - k, Fr.groundY, red);
      line(Fr.edgeRightX + k, top, Fr.edgeRightX + k, Fr.groundY, red);
      line(Fr.edgeLeftX, top + k - 1, Fr.edgeRightX, top + k - 1, red);
    }
  }
  // A right-side rail on non-bridge Object8000 segments, outlined in a darker shade. The post at
  // the near row appears on every other segment.
  if ((R & B::Object8000) && !(f & F::NarrowB)) {
    const uint32_t rail = DosRoadColor(kBlack, 5);
    const uint32_t dark = DosRoadColor(kBlack, 2);
    const auto quad = [&](int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
      const int xs[4] = {x0, x1, x2, x3};
      const int ys[4] = {y0 - kRowOffset, y1 - kRowOffset, y2 - kRowOffset, y3 - kRowOffset};
      FillPolygon(xs, ys, 4, rail, &kDosMirrorClip);
    };
    if ((dropStartSegment - i - base + 7) % 2 != 0) {
      const int x = Nr.shoulderRightX - 10 / (i + 1);
      quad(x, Nr.midY - 1, x, Nr.groundY, Nr.shoulderRightX, Nr.groundY, Nr.shoulderRightX, Nr.midY - 1);
      line(x, Nr.midY - 1, x, Nr.groundY, dark);
      line(Nr.shoulderRightX, Nr.midY - 1, Nr.shoulderRightX, Nr.groundY, dark);
    }
    quad(Fr.shoulderRightX, Fr.eyeY - 1, Fr.shoulderRightX, Fr.midY, Nr.shoulderRightX, Nr.midY,
         Nr.shoulderRightX, Nr.eyeY - 1);
    line(Nr.shoulderRightX, Nr.eyeY - 1, Fr.shoulderRightX, Fr.eyeY - 1, dark);
    line(Nr.shoulderRightX, Nr.midY, Fr.shoulderRightX, Fr.midY, dark);
  }
}

void Racing::DrawGrudgeBarrier(const MirrorRow& Fr, const MirrorRow& Nr, int i, int base) {
  const int n = std::abs(race.GetStartSegment() + 7 - i - base);
  const uint32_t colour = DosRoadColor(kBlack, n % 10 < 5 ? 11 : 4);
  const int rx[4] = {Fr.edgeRightX, Fr.edgeRightX, Nr.edgeRightX, Nr.edgeRightX};
  const int lx[4] = {Fr.edgeLeftX, Fr.edgeLeftX, Nr.edgeLeftX, Nr.edgeLeftX};
  const int ys[4] = {Fr.midY - kRowOffset, Fr.groundY - kRowOffset, Nr.groundY - kRowOffset,
                     Nr.midY - kRowOffset};
  FillPolygon(rx, ys, 4, colour, &kDosMirrorClip);
  FillPolygon(lx, ys, 4, colour, &kDosMirrorClip);
}

// Copies the mirror onto the door-mirror glass. It needs a 32-bit surface. For each of the 16
// glass rows g, it copies b - a + 1 pixels from view row 13 + g, starting at column 242, to
// columns a..b of view row 87 + g. For example, g = 0 copies columns 242..269 into 7..34.
void Racing::CopyMirrorToGlass() {
  SDL_Surface* s = viewSurface.get();
  if (!s || s->format->BytesPerPixel != 4) return;
  hmrace::RaceCanvas& view = View();
  for (int g = 0; g < 16; ++g) {
    const int a = kGlassSpans[g][0], b = kGlassSpans[g][1];
    const int n = b - a + 1;
    // Spans wider than 78 pixels, or ending past column 319, are skipped.
    if (n > 78 || b > 319) continue;
    const uint32_t* from = view.Row(13 + g);
    uint32_t* to = view.Row(87 + g);
    if (!from || !to) continue;
    std::copy(from + 242, from + 242 + n, to + a);
  }
}
