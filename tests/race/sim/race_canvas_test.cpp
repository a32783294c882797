/*
 * Tests RaceCanvas drawing on a 320 x 120 buffer of words that a test struct owns. Single pixels,
 * horizontal spans, scan-filled polygons cut to a clip rectangle, and lines are drawn in one ink
 * colour. Results are read back as a count of inked words or as the bounding box of the ink.
 */
#include "race/sim/race_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hmrace::RaceCanvas;

// Any nonzero colour would do; the background is all zero, so only drawn words can match this one.
constexpr uint32_t kInk = 0xFF0000FFu;

// A 320 x 120 canvas over its own words, all zero.
struct Canvas {
  // The buffer has to be declared before the canvas, because members are initialised in
  // declaration order and the canvas takes the buffer's address.
  std::vector<uint32_t> words = std::vector<uint32_t>(320 * 120, 0);
  RaceCanvas canvas{words.data(), 320, 120, 320};

  bool Inked(int x, int y) const { return words[y * 320 + x] == kInk; }
  int Count() const {
    int n = 0;
    for (uint32_t w : words) n += w == kInk ? 1 : 0;
    return n;
  }
  // The inked rows and columns, as a bounding box.
  void Bounds(int& x0, int& y0, int& x1, int& y1) const {
    // The bounds start inverted, so with no ink x1 stays below x0.
    x0 = y0 = 1000;
    x1 = y1 = -1;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 320; ++x)
        if (Inked(x, y)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
  }
};

TEST(RaceCanvas, APixelOutsideTheCanvasOrBelowTheClipRowIsNotWritten) {
  Canvas c;
  // Row 50 itself can still be drawn while row 51 cannot. Each write with x or y past the canvas
  // is dropped, so exactly one pixel lands.
  c.canvas.clipRow = 50;
  c.canvas.Put(10, 50, kInk);
  c.canvas.Put(11, 51, kInk);
  c.canvas.Put(320, 10, kInk);
  c.canvas.Put(10, 120, kInk);
  c.canvas.Put(-1, 10, kInk);
  EXPECT_TRUE(c.Inked(10, 50));
  EXPECT_EQ(c.Count(), 1);
  // The full-width span on row 51 writes nothing because of the clip row, the reversed span writes
  // nothing, and the span from -50 to 400 is cut to the 320 columns, giving 1 + 320.
  hmrace::FillSpan(c.canvas, 51, 0, 319, kInk);
  hmrace::FillSpan(c.canvas, 20, 30, 29, kInk);  // an empty span
  hmrace::FillSpan(c.canvas, 20, -50, 400, kInk);
  EXPECT_EQ(c.Count(), 1 + 320);
}

TEST(RaceCanvas, ASquareFillsItsRightColumnButNotItsBottomRow) {
  Canvas c;
  const int xs[4] = {10, 20, 20, 10};
  const int ys[4] = {10, 10, 20, 20};
  // The fill covers columns 10 to 20, 11 of them, and rows 10 to 19, 10 of them, for 110 pixels.
  hmrace::FillPolygon(c.canvas, xs, ys, 4, kInk, hmrace::kRaceViewClip);
  int x0, y0, x1, y1;
  c.Bounds(x0, y0, x1, y1);
  EXPECT_EQ(x0, 10);
  EXPECT_EQ(x1, 20);
  EXPECT_EQ(y0, 10);
  EXPECT_EQ(y1, 19);
  EXPECT_EQ(c.Count(), 11 * 10);
}

TEST(RaceCanvas, APolygonIsCutToItsClipRectangle) {
  struct Case {
    hmrace::ViewRect clip;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {hmrace::kRaceViewClip, 0, 4, 319, 85},       // the road scene's rows
      {hmrace::kMirrorStripClip, 242, 8, 317, 29},  // the door-mirror strip
  };
  for (const Case& k : cases) {
    Canvas c;
    // The triangle covers both clip rectangles completely, so the inked box equals the clip
    // rectangle itself.
    const int xs[3] = {-400, 700, 160};
    const int ys[3] = {-50, -50, 400};
    hmrace::FillPolygon(c.canvas, xs, ys, 3, kInk, k.clip);
    int x0, y0, x1, y1;
    c.Bounds(x0, y0, x1, y1);
    EXPECT_EQ(x0, k.x0);
    EXPECT_EQ(y0, k.y0);
    EXPECT_EQ(x1, k.x1);
    EXPECT_EQ(y1, k.y1);
  }
}

TEST(RaceCanvas, CrossingsPairUpSoAConcaveShapeHasAGap) {
  Canvas c;
  // A U: two uprights joined at the bottom; row 15 crosses four edges.
  const int xs[8] = {10, 20, 20, 30, 30, 40, 40, 10};
  const int ys[8] = {10, 10, 30, 30, 10, 10, 40, 40};
  hmrace::FillPolygon(c.canvas, xs, ys, 8, kInk, hmrace::kRaceViewClip);
  EXPECT_TRUE(c.Inked(10, 15));
  EXPECT_TRUE(c.Inked(20, 15));
  EXPECT_FALSE(c.Inked(25, 15));
  EXPECT_TRUE(c.Inked(30, 15));
  EXPECT_TRUE(c.Inked(40, 15));
  EXPECT_TRUE(c.Inked(25, 35));
}

TEST(RaceCanvas, ALineStopsAtItsEndOrAfterEightHundredPoints) {
  Canvas c;
  const int longLine[4] = {0, 4, 1000, 4};
  hmrace::DrawLine(c.canvas, longLine, kInk, hmrace::kRaceViewClip);
  EXPECT_EQ(c.Count(), 320);
  EXPECT_TRUE(c.Inked(0, 4));
  EXPECT_TRUE(c.Inked(319, 4));

  Canvas d;
  // From beyond the left edge: 800 points reach column 299 only.
  const int fromFarLeft[4] = {-500, 50, 1000, 50};
  hmrace::DrawLine(d.canvas, fromFarLeft, kInk, hmrace::kRaceViewClip);
  EXPECT_TRUE(d.Inked(299, 50));
  EXPECT_FALSE(d.Inked(300, 50));

  Canvas e;
  // With dx = 3 and dy = 6 the line takes the longer axis, giving 6 + 1 = 7 points that include
  // both ends.
  const int diagonal[4] = {10, 10, 13, 16};
  hmrace::DrawLine(e.canvas, diagonal, kInk, hmrace::kRaceViewClip);
  EXPECT_EQ(e.Count(), 7);
  EXPECT_TRUE(e.Inked(10, 10));
  EXPECT_TRUE(e.Inked(13, 16));
}

}  // namespace
