/*
 * Pins down the road helpers with fixed inputs: edge positions from segment flags under both
 * games' rules, the mirror projections in rounding and truncating forms, the palette choices and
 * the crash drop curve. Each expected value is worked out by hand from the formula. A change in
 * the arithmetic, such as in 16-bit wrapping or the rounding term, therefore shows up as a
 * mismatch.
 */
#include "race/sim/road_geometry.h"

#include <gtest/gtest.h>

#include "race/sim/road_colors.h"

namespace {

TEST(RoadEdges, FirstGameRule) {
  struct Case {
    uint16_t flags;
    int left, right;
  };
  // Bits below 0x20 and above 0x80 are ignored. 0x20 alone moves the left edge to 2000, and 0x40
  // or 0x80 moves the right edge to 2800. 0x80 with 0x20 narrows both sides, but 0x60 narrows only
  // the left.
  for (const Case& c : {Case{0x0000, 1500, 3300}, Case{0x001F, 1500, 3300}, Case{0x0020, 2000, 3300},
                        Case{0x0040, 1500, 2800}, Case{0x0060, 2000, 3300}, Case{0x0080, 2000, 2800},
                        Case{0x00E0, 2000, 2800}, Case{0xFF5F, 1500, 2800}}) {
    int16_t left = 0, right = 0;
    hmrace::RoadEdges(c.flags, left, right);
    EXPECT_EQ(left, c.left) << std::hex << c.flags;
    EXPECT_EQ(right, c.right) << std::hex << c.flags;
  }
}

TEST(RoadEdges, SecondGameRule) {
  struct Case {
    uint16_t flags;
    bool raceMode;
    int left, right;
  };
  // In race mode, 0x40 collapses both edges to 1500 and 0x20 collapses them to 3300, with 0x20
  // winning when both are set. 0xA0, and 0x20 or 0x40 outside race mode, give 2000 and 2800.
  for (const Case& c :
       {Case{0x0000, true, 1500, 3300}, Case{0x0040, true, 1500, 1500}, Case{0x0040, false, 2000, 2800},
        Case{0x0020, true, 3300, 3300}, Case{0x0060, true, 3300, 3300}, Case{0x00A0, true, 2000, 2800},
        Case{0x0020, false, 2000, 2800}}) {
    int16_t left = 0, right = 0;
    hmrace::RoadEdgesHm2(c.flags, c.raceMode, left, right);
    EXPECT_EQ(left, c.left) << std::hex << c.flags << " " << c.raceMode;
    EXPECT_EQ(right, c.right) << std::hex << c.flags << " " << c.raceMode;
  }
}

TEST(MirrorProjection, RoundingAndTruncatingVariants) {
  // Depth 0 drops the elevation term, adds no rounding and divides by 1.
  EXPECT_EQ(hmrace::MirrorProjectY(0, 2000, 50), int16_t(2000 - 1900) + 36);
  EXPECT_EQ(hmrace::MirrorProjectY(0, 100, 50), -1800 + 36);
  // (3 * 10 + 2000 - 1900 + 5) / 10 + 36
  EXPECT_EQ(hmrace::MirrorProjectY(10, 2000, 3), 13 + 36);
  EXPECT_EQ(hmrace::MirrorProjectYTrunc(10, 2000, 3, 1900), 13 + 36);
  // Without the +5 rounding the truncating form gives 109 / 10 = 10, one below the rounding form's
  // 114 / 10 = 11.
  EXPECT_EQ(hmrace::MirrorProjectYTrunc(10, 2009, 0, 1900), 10 + 36);
  EXPECT_EQ(hmrace::MirrorProjectY(10, 2009, 0), 11 + 36);

  // carLateral 2560, lateral 2400, curve 8 at depth 20: 2400 + (160 >> 2) = 2440; (2560 - 2440 + 10) / 20.
  EXPECT_EQ(hmrace::MirrorProjectX(2560, 20, 2400, 8), 280 - 6);
  EXPECT_EQ(hmrace::MirrorProjectXTrunc(2560, 20, 2400, 8), 280 - 6);
  // Rounding adds half the depth before dividing. 105 gives 115 / 20 = 5 either way, but 110 gives
  // 120 / 20 = 6 against 110 / 20 = 5 truncated.
  EXPECT_EQ(hmrace::MirrorProjectX(2560, 20, 2455, 0), 280 - 5);
  EXPECT_EQ(hmrace::MirrorProjectXTrunc(2560, 20, 2455, 0), 280 - 5);
  EXPECT_EQ(hmrace::MirrorProjectX(2560, 20, 2450, 0), 280 - 6);
  EXPECT_EQ(hmrace::MirrorProjectXTrunc(2560, 20, 2450, 0), 280 - 5);
  // The curve term is an arithmetic shift of a 16-bit product: -1 >> 2 stays -1.
  EXPECT_EQ(hmrace::MirrorProjectXTrunc(0, 1, 0, -1), 280 - 1);
  // The product wraps at 16 bits: 300 * 200 = 60000 reads as -5536.
  EXPECT_EQ(hmrace::MirrorProjectXTrunc(0, 200, 0, 300), 280 - int16_t(0 - (-5536 >> 2)) / 200);
  // Depth 0 divides by 1, so the full offset of 100 comes off 280.
  EXPECT_EQ(hmrace::MirrorProjectXTrunc(100, 0, 0, 5), 280 - 100);
}

TEST(RoadColors, DosPaletteOnlyWithDosPictures) {
  // The DOS palette replaces the colour only when DOS pictures are on and the index is 0 to 15. An
  // index of 16 or -1, or the flag off, passes the colour through unchanged.
  EXPECT_EQ(hmrace::DosRoadColor(0x12345678u, 9, false), 0x12345678u);
  EXPECT_EQ(hmrace::DosRoadColor(0x12345678u, 99, false), 0x12345678u);
  EXPECT_EQ(hmrace::DosRoadColor(0x12345678u, 9, true), 0xFF00AA00u);
  EXPECT_EQ(hmrace::DosRoadColor(0x12345678u, 14, true), 0xFF0055AAu);
  EXPECT_EQ(hmrace::DosRoadColor(0x12345678u, 16, true), 0x12345678u);
  EXPECT_EQ(hmrace::DosRoadColor(0x12345678u, -1, true), 0x12345678u);
  EXPECT_EQ(hmrace::GrassColor(false), 0xFF007000u);
  EXPECT_EQ(hmrace::GrassColor(true), 0xFF00AA00u);
  EXPECT_EQ(hmrace::RoadColor(true), 0xFF000000u);
  EXPECT_EQ(hmrace::PavementColor(false), 0xFFAAAAAAu);
  EXPECT_EQ(hmrace::PavementColor(true), 0xFFFFFFFFu);
  EXPECT_EQ(hmrace::TownBlockColor(false), 0xFF999999u);
  EXPECT_EQ(hmrace::TownBlockDarkColor(true), 0xFF555555u);
  EXPECT_EQ(hmrace::TownBlockLightColor(false), 0xFFEEEEEEu);
}

TEST(CrashDrop, TriangularNumbers) {
  // Drop n is n(n+1)/2, so 4 gives 10.
  EXPECT_EQ(hmrace::CrashDrop(0), 0);
  EXPECT_EQ(hmrace::CrashDrop(1), 1);
  EXPECT_EQ(hmrace::CrashDrop(4), 10);
}

}  // namespace
