/*
 * Tests the paint tables. Each of 14 paints has a nine-shade ramp of 12-bit colours, and paints
 * out of range fall back to paint 0. Setting the global gDosVersion changes some shades and
 * enables a separate paint index map.
 */
#include "career/paint_ramps.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/formats/art_source.h"

namespace {

class PaintRamps : public testing::Test {
 protected:
  // gDosVersion is global, so it is reset after every test to keep one test's DOS setting out of
  // the next.
  void TearDown() override { gDosVersion = false; }
};

TEST_F(PaintRamps, AmigaRampsAndBaseColours) {
  EXPECT_EQ(GetPaintRamp(0),
            (std::vector<uint16_t>{0x810, 0x911, 0xB21, 0xD22, 0xF32, 0xF44, 0xF65, 0xF87, 0xF98}));
  EXPECT_EQ(GetPaintRamp(13),
            (std::vector<uint16_t>{0x023, 0x034, 0x245, 0x256, 0x267, 0x389, 0x6BC, 0x7DD, 0x9FF}));
  EXPECT_EQ(GetPaintRamp(14), GetPaintRamp(0));
  EXPECT_EQ(GetPaintRamp(-1), GetPaintRamp(0));
  // The base colour is shade 0 but for paints 3 and 5.
  for (int paint = 0; paint < 14; ++paint) {
    if (paint == 3 || paint == 5) continue;
    EXPECT_EQ(GetPaintBaseColor(paint), GetPaintRamp(paint)[0]) << paint;
  }
  EXPECT_EQ(GetPaintBaseColor(3), 0xF0F);
  EXPECT_EQ(GetPaintBaseColor(5), 0x888);
  // Base colours out of range, such as 20 and -3, also fall back to paint 0's 0x810.
  EXPECT_EQ(GetPaintBaseColor(20), 0x810);
  EXPECT_EQ(GetPaintBaseColor(-3), 0x810);
}

TEST_F(PaintRamps, DosShadesReplaceTwoAndSixOfTheFirstSix) {
  gDosVersion = true;
  EXPECT_EQ(GetPaintRamp(5),
            (std::vector<uint16_t>{0x666, 0x777, 0xAAA, 0x999, 0xAAA, 0xBBB, 0xFFF, 0xDDD, 0xEEE}));
  EXPECT_EQ(GetPaintRamp(0)[2], 0xA00);
  EXPECT_EQ(GetPaintRamp(0)[6], 0xF55);
  EXPECT_EQ(GetPaintRamp(-1), GetPaintRamp(0));
  // Paint 6 is outside the first six, so its ramp must be the same with the DOS flag on and off.
  const std::vector<uint16_t> six = GetPaintRamp(6);
  gDosVersion = false;
  EXPECT_EQ(six, GetPaintRamp(6));
}

TEST_F(PaintRamps, DosPaintIndices) {
  const int mapped[13] = {0, 1, 2, 3, 4, 5, 3, 1, 0, 0, 0, 2, 1};
  // The DOS map folds paints 0..12 onto 0..5. Values outside it, such as 13 and -1, pass through
  // unchanged.
  for (int paint = 0; paint < 13; ++paint) EXPECT_EQ(MapDosPaintIndex(paint), mapped[paint]);
  EXPECT_EQ(MapDosPaintIndex(13), 13);
  EXPECT_EQ(MapDosPaintIndex(-1), -1);
}

}  // namespace
