/*
 * Paints the road view from the projected rows. It draws the ground or second-game sky, the road
 * bands between neighbouring rows with their verges, edge dots and centre marks, the strip below
 * the nearest row, and horizon and skyline pictures that scroll with the heading. DrawRoadSurface
 * reads the rows table and the track flag planes. With onlyRow it paints a single band. With a
 * negative onlyRow it first clears to grass, or, in the second game's road race, sets hillAhead,
 * draws the sky and returns without bands.
 */
#include <algorithm>

#include "race/picture_pixels.h"
#include "race/racing.h"
#include "race/sim/plane_lookup.h"
#include "race/sim/race_math.h"
#include "race/sim/road_colors.h"

namespace {

using hmrace::Clamp;
using hmrace::SegmentFlag;
using hmrace::TrackPlane;

constexpr uint32_t kBlack = 0xFF000000u;

using hmrace::kHm2Brown;

constexpr uint32_t kWhiteMark = hmrace::ViewRgb(235, 235, 235);
constexpr uint32_t kYellowMark = hmrace::ViewRgb(235, 215, 40);

// The verges beside a bridge ahead shrink over the far rows to these widths (rows 10..14).
constexpr int kHillAheadVergeWidth[5] = {70, 200, 200, 80, 50};

// a at t = 0, b at t = span, truncated toward zero.
int Lerp(int a, int b, int t, int span) {
  // Lerp(10, 30, 1, 4) = 15; span must not be zero.
  return a + (b - a) * t / span;
}

}  // namespace

uint32_t Racing::RoadMarkColor(uint16_t flags) const {
  const bool wide = (flags & SegmentFlag::DashW) != 0;
  const bool grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  const ArtSource art = Art();
  // DOS art, except in first-game grudge races, uses DOS road colour 15 for wide dashes and 4 for
  // narrow ones.
  if (art == ART_DOS_SECOND || (art == ART_DOS_FIRST && !grudge)) return DosRoadColor(kBlack, wide ? 15 : 4);
  // The first game paints a yellow centre line and white bars; the second game and every grudge strip
  // the other way round.
  if (Game() == 1 || grudge) return wide ? kYellowMark : kWhiteMark;
  return wide ? kWhiteMark : kYellowMark;
}

void Racing::DrawRoadMarks(int y, int L, int H, int xc, uint16_t flags) {
  hmrace::RaceCanvas& view = View();
  // A wide dash fills the whole road span; a plain dash marks from xc - 1 to xc + 2, kept inside
  // L..H.
  if (flags & SegmentFlag::DashW) {
    hmrace::FillSpan(view, y, L, H, RoadMarkColor(flags));
  } else if (flags & SegmentFlag::Dash) {
    hmrace::FillSpan(view, y, std::max(L, xc - 1), std::min(H, xc + 2), RoadMarkColor(flags));
  }
}

void Racing::DrawHm2Verges(int y, int o1, int o2, int lo, int hi, uint16_t flags, int r, uint32_t verge,
                           uint32_t grass) {
  hmrace::RaceCanvas& view = View();
  // NarrowB segments have no verges; otherwise each verge runs from its outer edge to the road.
  if (!(flags & SegmentFlag::NarrowB)) {
    hmrace::FillSpan(view, y, std::max(0, o1), std::min(319, lo), verge);
    hmrace::FillSpan(view, y, std::max(0, hi), std::min(319, o2), verge);
  }
  // From row 9 on, with hillAhead set, the grass is limited to the width for row r + 1 (r = 10
  // uses 200); otherwise w is -1 and the grass reaches the view edge.
  const int w = hillAhead && r + 1 >= 10 ? kHillAheadVergeWidth[r + 1 - 10] : -1;
  // Grass is drawn only on a side whose ground lies level with the road.
  if (rows[r].yLeftGround == rows[r].yRoad)
    hmrace::FillSpan(view, y, std::max(0, w >= 0 ? lo - w : 0), std::min(319, lo), grass);
  if (rows[r].yRightGround == rows[r].yRoad)
    hmrace::FillSpan(view, y, std::max(0, hi), std::min(319, w >= 0 ? hi + w : 319), grass);
}

void Racing::DrawRoadSurface(int farRow, int onlyRow) {
  const bool hm2 = IsHm2RoadRace();
  const bool firstGameDos = Art() == ART_DOS_FIRST;
  hmrace::RaceCanvas& view = View();
  if (onlyRow < 0) {
    if (hm2) {
      hillAhead = false;
      // hillAhead is set if any row from 10 outward lacks NarrowB while the row before it has it.
      for (int i = hmrace::kProjectedRows - 1; i >= 10; --i) {
        if (!(Plane(TrackPlane::Flags, rows[i].segment) & SegmentFlag::NarrowB) &&
            (Plane(TrackPlane::Flags, rows[i - 1].segment) & SegmentFlag::NarrowB))
          hillAhead = true;
      }
      DrawHm2Sky();
      return;
    }
    // Other non-DOS art clears to grass before the bands; first-game DOS art leaves the view as it
    // was.
    if (!firstGameDos) hmrace::FillBox(view, 0, 4, 319, 119, GrassColor());
  }
  farRow = Clamp(farRow, 0, hmrace::kProjectedRows - 1);
  // Only the second game's road race has verges; the palette is not fetched for the others.
  const uint32_t verge = hm2 ? DosRoadColor(Hm2PaletteColor(4, kHm2Brown), 2) : 0;
  const uint32_t grass = hm2 ? DosRoadColor(Hm2PaletteColor(14, GrassColor()), 9) : 0;
  const uint32_t road = RoadColor();
  const uint32_t edgeLine = PavementColor();

  const int firstBand = onlyRow >= 0 ? onlyRow : 0;
  // A single band is capped at the second-to-last row because it reads row r + 1; a full pass runs
  // bands 0..farRow-1.
  const int lastBand = onlyRow >= 0 ? std::min(onlyRow, hmrace::kProjectedRows - 2) : farRow - 1;
  for (int r = firstBand; r <= lastBand; ++r) {
    const RowProjection& A = rows[r];
    const RowProjection& B = rows[r + 1];
    // Bands whose near row is not below the far one are skipped.
    if (A.y <= B.y) continue;
    const int span = std::max(1, A.y - B.y);
    // Rows are painted from the near edge upward; A.y = 100 and B.y = 90 give y = 99..90 with t =
    // 1..10.
    for (int y = Clamp(A.y - 1, 4, 119); y >= Clamp(B.y, 4, 85); --y) {
      const int t = A.y - y;
      const int xl = Lerp(A.xLeft, B.xLeft, t, span);
      const int xr = Lerp(A.xRight, B.xRight, t, span);
      const int xc = Lerp(A.xCentre, B.xCentre, t, span);
      const int lo = Clamp(std::min(xl, xr), -200, 520);
      const int hi = Clamp(std::max(xl, xr), -200, 520);
      // The nearer half of the band takes the nearer segment.
      const uint16_t flags = Plane(TrackPlane::Flags, 2 * t < span ? A.segment : B.segment);
      if (hm2) {
        DrawHm2Verges(y, Lerp(A.xLeftVerge, B.xLeftVerge, t, span),
                      Lerp(A.xRightVerge, B.xRightVerge, t, span), lo, hi, flags, r, verge, grass);
      }
      // Verges are drawn even when the road span itself lies off the view.
      if (hi < 0 || lo > 319) continue;
      const int L = std::max(0, lo);
      const int H = std::min(319, hi);
      hmrace::FillSpan(view, y, L, H, road);
      if (flags & SegmentFlag::City) {
        // City segments add a two-pixel edge line on each side.
        for (int x : {L, L + 1, H, H - 1})
          if (x >= 0 && x <= 319) view.Put(x, y, edgeLine);
      }
      DrawRoadMarks(y, L, H, xc, flags);
    }
  }

  // The strip below the nearest row is drawn for a full pass or for band 0.
  if (farRow > 0 && onlyRow <= 0) {
    const RowProjection& A = rows[0];
    const RowProjection& B = rows[1];
    const int span = std::max(1, A.y - B.y);
    const uint16_t flags = Plane(TrackPlane::Flags, A.segment);
    for (int y = Clamp(A.y, 4, 119); y <= 119; ++y) {
      // The edges keep their slope below the nearest row.
      const int t = y - A.y;
      // Extrapolated from rows 1 to 0: xLeft 100 at row 0 and 110 at row 1 with span 10 gives 100
      // - t, reaching 90 ten rows down.
      const int xl = A.xLeft + (A.xLeft - B.xLeft) * t / span;
      const int xr = A.xRight + (A.xRight - B.xRight) * t / span;
      const int xc = A.xCentre + (A.xCentre - B.xCentre) * t / span;
      if (hm2) {
        DrawHm2Verges(y, A.xLeftVerge + (A.xLeftVerge - B.xLeftVerge) * t / span,
                      A.xRightVerge + (A.xRightVerge - B.xRightVerge) * t / span, std::min(xl, xr),
                      std::max(xl, xr), flags, 0, verge, grass);
      }
      const int L = std::max(0, std::min(xl, xr));
      const int H = std::min(319, std::max(xl, xr));
      if (L > H) continue;
      hmrace::FillSpan(view, y, L, H, road);
      DrawRoadMarks(y, L, H, xc, flags);
    }
  }

  // Other non-DOS art clears above the far row to black, stopping one row above its y, clamped to
  // 4..85.
  if (!hm2 && !firstGameDos) hmrace::FillBox(view, 0, 4, 319, Clamp(rows[farRow].y, 4, 85) - 1, kBlack);
}

// Clears to black, then draws second-game lib picture 285, pitched by the elevation change from
// four segments back and scrolled by twice the heading.
void Racing::DrawHm2Sky() {
  hmrace::RaceCanvas& view = View();
  hmrace::FillBox(view, 0, 4, 319, 119, kBlack);
  Bitmap* sky = GetHm2LibPicture(285);
  if (!sky) return;
  PicturePixels picture(sky->GetSurface());
  if (!picture.Valid()) return;
  const int slide = race.GetCrashSlide();
  int p = viewPlayer.elevation -
          hmrace::SignedPlaneAtSegment(trackPlanes, TrackPlane::Elevation, viewPlayer.segment - 4);
  // A car falling off a cliff may look far down; otherwise the sky pitches by at most 8 rows.
  p = slide == 0 ? Clamp(p, -8, 8) : std::min(p, 8);
  // A pitch of p starts the picture at row 8 - p, so p = 3 starts at picture row 5; at most 81
  // rows are shown.
  const int top = std::min(8 - p, picture.Height());
  const int visible = std::min(picture.Height() - top, 81);
  // The band below the sky takes the colour of the banks beside the road.
  if (slide != 0)
    hmrace::FillBox(view, 0, visible + 4, 319, 85, DosRoadColor(Hm2PaletteColor(17, kHm2Brown), 14));
  // The scroll stays in 0..319 even for a negative heading: heading -10 gives 300.
  const int scroll = ((2 * viewPlayer.heading) % 320 + 320) % 320;
  const int width = std::min(picture.Width(), 320);
  for (int l = 0; l < visible && l + 4 < 120; ++l) {
    uint32_t* row = view.Row(l + 4);
    if (!row) continue;
    // View column x shows picture column (x + scroll) mod 320: two runs without the wrap.
    for (int run = 0; run < 2; ++run) {
      const int sx0 = run == 0 ? scroll : 0;
      const int x0 = run == 0 ? 0 : 320 - scroll;
      const int sx1 = std::min(width, run == 0 ? 320 : scroll);
      for (int sx = sx0; sx < sx1; ++sx) {
        const uint32_t colour = picture.At(sx, top + l);
        // Drawn pixels are forced fully opaque in the view.
        if (PicturePixels::Alpha(colour) != 0) row[x0 + sx - sx0] = colour | 0xFF000000u;
      }
    }
  }
}

// Draws the picture twice side by side, shifted left by scroll, so a scroll below the width wraps
// it across the view; only view rows firstRow..rowLimit-1 are touched.
void Racing::DrawScrolledPicture(Bitmap& picture, int scroll, int offset, int firstRow, int rowLimit) {
  PicturePixels pixels(picture.GetSurface());
  if (!pixels.Valid()) return;
  hmrace::RaceCanvas& view = View();
  const int w = pixels.Width();
  for (int r = 0; r < pixels.Height(); ++r) {
    const int y = r + offset;
    if (y < firstRow || y >= rowLimit) continue;
    uint32_t* row = view.Row(y);
    if (!row) continue;
    for (int k = 0; k < 2; ++k) {
      const int x0 = w * k - scroll;
      const int c1 = std::min(w, view.width - x0);
      for (int c = std::max(0, -x0); c < c1; ++c) {
        const uint32_t colour = pixels.At(c, r);
        if (PicturePixels::Alpha(colour) != 0) row[x0 + c] = colour;
      }
    }
  }
}

void Racing::DrawSkyline(int horizonRow) {
  SDL_Surface* s = skylinePicture.GetSurface();
  if (!s || s->w <= 0 || s->h <= 0) {
    DrawHorizonPicture(horizonRow);
    return;
  }
  const int w = s->w;
  const int h = s->h;
  const int scroll = ((2 * viewPlayer.heading) % w + w) % w;
  // Measured once and kept while skylineRow stays non-negative; with no such row it stays at h -
  // 1.
  if (skylineRow < 0) {
    // The lowest row with an opaque pixel of another colour than the ground: the skyline's foot.
    skylineRow = h - 1;
    PicturePixels pixels(s);
    const uint32_t ground = GrassColor() & 0xFFFFFF;
    for (int r = h - 1; r >= 0 && pixels.Valid(); --r) {
      bool opaque = false;
      bool allGround = true;
      for (int c = 0; c < w; ++c) {
        const uint32_t colour = pixels.At(c, r);
        if (PicturePixels::Alpha(colour) == 0) continue;
        opaque = true;
        if ((colour & 0xFFFFFF) != ground) allGround = false;
      }
      if (opaque && !allGround) {
        skylineRow = r;
        break;
      }
    }
  }
  // The skyline's foot lands just above the horizon: horizonRow 60 and foot row 30 give offset 29.
  const int offset = horizonRow - 1 - skylineRow;
  const int top = std::max(4, offset);
  // Black first, then the horizon picture, then the skyline, so the skyline ends on top.
  hmrace::FillBox(View(), 0, top, 319, std::min(horizonRow, 120) - 1, kBlack);
  DrawHorizonPicture(horizonRow);
  DrawScrolledPicture(skylinePicture, scroll, offset, 4, horizonRow);
}

void Racing::DrawHorizonPicture(int horizonRow) {
  SDL_Surface* s = horizonPicture.GetSurface();
  if (!s || s->w <= 0 || s->h <= 0) return;
  const int scroll = (viewPlayer.heading % s->w + s->w) % s->w;
  // The horizon scrolls one column per heading step, half the skyline's rate, and is cut at the
  // horizon row and at row 120.
  DrawScrolledPicture(horizonPicture, scroll, 0, 0, std::min({s->h, horizonRow, 120}));
}
