/*
 * Tests the fixed-point rotation helpers. A quarter-wave sine table of bytes is either computed or
 * loaded from the second game's executable after plausibility checks, and Sin8 folds any angle
 * onto it with a sign. RotationFrame keeps a centre with sin and cos scaled so that full scale is
 * 255, and RotatePoint and RotatedBounds use it. ScanConvertQuad turns a quad into row spans
 * clipped to the view. The fixture is RaceTablesTest because loading replaces a shared table.
 */
#include "race/sim/fixed_rotation.h"

#include <gtest/gtest.h>

#include <numeric>

#include "race_tables_fixture.h"
#include "support/pure/amiga_exe_builder.h"

namespace {

class Rotation : public RaceTablesTest {};

TEST_F(Rotation, ComputedSineTable) {
  const uint8_t* t = hmrace::SineTable();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[30], 128);
  EXPECT_EQ(t[45], 181);
  // The table peaks at 255, not 256, both at 89 and at 90.
  EXPECT_EQ(t[89], 255);
  EXPECT_EQ(t[90], 255);
}

TEST_F(Rotation, Sin8QuadrantsAndOneWrap) {
  struct Case {
    int degrees, value;
  };
  // 150 mirrors 30 and 210 negates it. Angles one turn out, such as 450 and -450, fold back to 90
  // and -90.
  for (const Case& c :
       {Case{0, 0}, Case{30, 128}, Case{90, 255}, Case{150, 128}, Case{180, 0}, Case{210, -128},
        Case{270, -255}, Case{330, -128}, Case{-90, -255}, Case{-30, -128}, Case{360, 0}, Case{450, 255},
        Case{-450, -255}, Case{720, 0}, Case{-720, 0}, Case{-360, 0}})
    EXPECT_EQ(hmrace::Sin8(c.degrees), c.value) << c.degrees;
}

TEST_F(Rotation, AddHeadingCorrectsOnceEachWay) {
  // One 360 is added or taken: 370 becomes 10, but 759 only becomes 399.
  EXPECT_EQ(hmrace::AddHeading(350, 20), 10);
  EXPECT_EQ(hmrace::AddHeading(-350, -20), -10);
  EXPECT_EQ(hmrace::AddHeading(359, 0), 359);
  EXPECT_EQ(hmrace::AddHeading(-359, 0), -359);
  EXPECT_EQ(hmrace::AddHeading(359, 400), 399);
}

TEST_F(Rotation, AngleZeroLosesTheLastRowAndColumn) {
  // cos is 255, not 256: every point moves in by 1/256.
  const hmrace::RotationFrame f(0, 0, 0);
  EXPECT_EQ(f.cos, 255);
  EXPECT_EQ(f.sin, 0);
  int x = 0, y = 0;
  hmrace::RotatePoint(f, 256, 0, x, y);
  // 256 * 255 >> 8 is 255, and 63 * 255 / 256 is 62.75, which truncates to 62.
  EXPECT_EQ(x, 255);
  EXPECT_EQ(y, 0);
  hmrace::RotatePoint(f, 63, 42, x, y);
  EXPECT_EQ(x, 62);
  EXPECT_EQ(y, 41);
  // A 64 x 43 picture at angle 0: the bottom-left point lands at (0, 1) of a 42-row box.
  int8_t ox = 0, oy = 0;
  hmrace::RotatedBounds(64, 43, 0, 0, ox, oy);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 1);
  hmrace::RotatedBounds(64, 43, 0, 63, ox, oy);
  // With the fourth argument 63, the x result is 62, the same 255/256 shrink.
  EXPECT_EQ(ox, 62);
}

TEST_F(Rotation, QuarterTurnAboutAnOrigin) {
  const hmrace::RotationFrame f(100, 50, 90);
  EXPECT_EQ(f.sin, 255);
  EXPECT_EQ(f.cos, 0);
  int x = 0, y = 0;
  hmrace::RotatePoint(f, 110, 50, x, y);  // dx 10 -> y - 10 * 255 / 256
  EXPECT_EQ(x, 100);
  // -2550 >> 8 rounds toward minus infinity to -10, so y is 40.
  EXPECT_EQ(y, 50 + ((-10 * 255) >> 8));
  // A picture turned by 90 degrees: its bottom-left anchor ends on the box's left edge.
  int8_t ox = 0, oy = 0;
  hmrace::RotatedBounds(10, 4, 90, 0, ox, oy);
  // P0 (0, 3) -> (2, 0); P1 (9, 3) -> (2, -9); P2 (9, 0) -> (0, -9); height 10, minX 0, minY -9.
  EXPECT_EQ(ox, 2);
  EXPECT_EQ(oy, -9 + 10 - 0);
}

TEST_F(Rotation, ScanConversion) {
  hmrace::Span spans[32];
  // A diamond: rows 0..4 widen then narrow.
  hmrace::Quad diamond{{10, 14, 10, 6}, {0, 4, 8, 4}};
  // The corners (10,0), (14,4), (10,8) and (6,4) give one span for each row 0..8, widest at row 4
  // from 6 to 14.
  ASSERT_EQ(hmrace::ScanConvertQuad(diamond, 0, 100, 320, spans, 32), 9);
  EXPECT_EQ(spans[0].y, 0);
  EXPECT_EQ(spans[0].xLeft, 10);
  EXPECT_EQ(spans[0].xRight, 10);
  EXPECT_EQ(spans[4].xLeft, 6);
  EXPECT_EQ(spans[4].xRight, 14);
  EXPECT_EQ(spans[8].y, 8);

  // Rows outside yFrom..yTo give nothing; a wide quad is clipped to the view.
  EXPECT_EQ(hmrace::ScanConvertQuad(diamond, 20, 30, 320, spans, 32), 0);
  EXPECT_EQ(hmrace::ScanConvertQuad(diamond, -10, -1, 320, spans, 32), 0);
  hmrace::Quad wide{{-50, 400, 400, -50}, {10, 10, 12, 12}};
  // Rows 10..12 give 3 spans, clipped to 0..319 for a view 320 wide.
  ASSERT_EQ(hmrace::ScanConvertQuad(wide, 0, 119, 320, spans, 32), 3);
  EXPECT_EQ(spans[1].xLeft, 0);
  EXPECT_EQ(spans[1].xRight, 319);
  // Entirely left of the view: rows cross, but no span survives the clip.
  hmrace::Quad left{{-50, -10, -10, -50}, {0, 0, 5, 5}};
  EXPECT_EQ(hmrace::ScanConvertQuad(left, 0, 119, 320, spans, 32), 0);

  // The span capacity caps the count; a null buffer, zero capacity or zero width each give 0.
  EXPECT_EQ(hmrace::ScanConvertQuad(diamond, 0, 100, 320, spans, 3), 3);
  EXPECT_EQ(hmrace::ScanConvertQuad(diamond, 0, 100, 320, nullptr, 3), 0);
  EXPECT_EQ(hmrace::ScanConvertQuad(diamond, 0, 100, 320, spans, 0), 0);
  EXPECT_EQ(hmrace::ScanConvertQuad(diamond, 0, 100, 0, spans, 3), 0);
}

std::vector<uint8_t> OwnSine() {
  std::vector<uint8_t> t(hmrace::kSineEntries);
  std::iota(t.begin(), t.end(), 0);
  // The table rises from 0 by index, with 250 at 90, so it passes each check that the next test
  // breaks.
  t[90] = 250;
  return t;
}

TEST_F(Rotation, SecondGamesOwnTable) {
  AmigaExeBuilder b(1);
  b.SetSineTable(OwnSine());
  std::vector<uint8_t> exe = b.Build();
  // The image must reach 261208 + 91 bytes; 90 is refused below.
  exe.resize(261208 + 91);
  ASSERT_TRUE(hmrace::LoadSineTable(exe));
  EXPECT_EQ(hmrace::Sin8(30), 30);
  EXPECT_EQ(hmrace::Sin8(-90), -250);

  // A later refusal keeps the loaded table.
  EXPECT_FALSE(hmrace::LoadSineTable({}));
  EXPECT_EQ(hmrace::Sin8(30), 30);
}

TEST_F(Rotation, ImplausibleTablesAreComputedInstead) {
  struct Case {
    const char* what;
    int index;
    uint8_t value;
  };
  for (const Case& c :
       {Case{"falls once", 40, 38}, Case{"starts above 0", 0, 1}, Case{"ends below 250", 90, 249}}) {
    // Resetting first keeps an earlier test's load from hiding the computed fallback.
    hmrace::ResetSineTable();
    std::vector<uint8_t> t = OwnSine();
    t[static_cast<size_t>(c.index)] = c.value;
    AmigaExeBuilder b(1);
    b.SetSineTable(t);
    EXPECT_FALSE(hmrace::LoadSineTable(b.Build())) << c.what;
    // After a refused load Sin8(30) is the computed 128.
    EXPECT_EQ(hmrace::Sin8(30), 128) << c.what;
  }
  hmrace::ResetSineTable();
  AmigaExeBuilder b(1);
  b.SetSineTable(OwnSine());
  std::vector<uint8_t> exe = b.Build();
  exe.resize(261208 + 90);
  EXPECT_FALSE(hmrace::LoadSineTable(exe));
  EXPECT_EQ(hmrace::Sin8(90), 255);
}

}  // namespace
