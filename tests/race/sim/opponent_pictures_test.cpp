/*
 * Tests the helpers that shape opponent car pictures: per-row and per-column bit masks that drop
 * pixels, rotation sizes, tables that map body ids and picture kinds to picture numbers, the DOS
 * car and police sets read from a data block, and the backdrop split and shape-size rules. Each
 * test feeds small synthetic images or byte buffers and checks exact numbers.
 */
#include "race/sim/opponent_pictures.h"

#include <gtest/gtest.h>

#include "race/sim/fixed_rotation.h"

namespace {

using namespace hmrace;

// Gives every pixel its index as its red value, so a test can tell which source pixel survived; in
// a 16 x 16 image the pixel at row y, column x has r = y * 16 + x, which just fits in a byte.
ColorImage Numbered(int w, int h) {
  ColorImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.pixels.push_back({static_cast<uint8_t>(i), 0, 0, 255});
  return img;
}

TEST(OpponentPictures, KeepMasksDropRowsAndColumns) {
  // Mask 87 is 01010111 and is read from its top bit down, so of each 8 pixels the indices 1, 3,
  // 5, 6 and 7 are kept; the pattern then repeats for indices 8 to 15.
  EXPECT_EQ(KeptIndices(16, 87), (std::vector<int>{1, 3, 5, 6, 7, 9, 11, 13, 14, 15}));
  const ColorImage src = Numbered(16, 16);
  const ColorImage kept = DownscaleByMasks(src, 87);
  ASSERT_EQ(kept.width, 10);
  ASSERT_EQ(kept.height, 10);
  // The first kept pixel is source row 1, column 1, giving 17; with 10 kept columns, index 11 is
  // kept row 1, column 1, which is source row 3, column 3, giving 51.
  EXPECT_EQ(kept.pixels[0].r, 1 * 16 + 1);
  EXPECT_EQ(kept.pixels[11].r, 3 * 16 + 3);
  // All bits set keeps the whole image, and a zero mask keeps nothing, giving an empty 0 x 0
  // image.
  const ColorImage same = DownscaleByMasks(src, 0xFF);
  EXPECT_EQ(same.width, 16);
  EXPECT_EQ(same.height, 16);
  const ColorImage none = DownscaleByMasks(src, 0);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  // Bits kept per 8 pixels, as the Part counts them.
  for (auto [mask, bits] :
       {std::pair{87, 5}, {37, 3}, {34, 2}, {247, 7}, {117, 5}, {82, 3}, {84, 3}, {33, 2}})
    EXPECT_EQ(CountBits8(mask), bits) << mask;
}

TEST(OpponentPictures, RotationSizesFollowTheComputedSine) {
  // Resets to the computed sine so the sizes below do not depend on a table loaded by another
  // test.
  ResetSineTable();
  const ColorImage one = RotateImage(Numbered(1, 1).pixels, 1, 1, 30, {});
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.height, 1);
  // At angle 0 the result is one pixel smaller in each direction than the 16 x 8 source.
  const ColorImage flat = RotateImage(Numbered(16, 8).pixels, 16, 8, 0, {});
  EXPECT_EQ(flat.width, 15);
  EXPECT_EQ(flat.height, 7);
  const ColorImage turned = RotateImage(Numbered(16, 8).pixels, 16, 8, 45, {});
  EXPECT_GT(turned.height, 8);
  EXPECT_EQ(RotateImage({}, 0, 0, 15, {}).width, 0);
}

TEST(OpponentPictures, BodyKindsAndPictureTables) {
  EXPECT_EQ(BodySpriteKind(214), 6);
  EXPECT_EQ(BodySpriteKind(205), -1);
  EXPECT_EQ(BodySpriteKind(272), 5);
  EXPECT_EQ(FirstGameKindPicture(6, 0), 164);
  EXPECT_EQ(FirstGameKindPicture(6, 12), 176);
  EXPECT_EQ(FirstGameKindPicture(3, 0), 96);
  EXPECT_EQ(FirstGameKindPicture(3, 1), 126);
  EXPECT_EQ(FirstGameKindPicture(3, 12), 137);
  EXPECT_EQ(FirstGameKindPicture(7, 0), -1);
  EXPECT_EQ(Hm2FamilyBase(0), 375);
  EXPECT_EQ(Hm2FamilyBase(9), 359);
  EXPECT_EQ(Hm2FamilyMask(0, 0, 0, 0), 219);
  EXPECT_EQ(Hm2FamilyMask(4, 2, 6, 2), 9);
  EXPECT_EQ(Hm2FamilyMask(2, 1, 3, 1), 170);
}

TEST(OpponentPictures, DosSetsClampAndReadTheDataBlock) {
  // Set 7 and set -1 are both accepted, so an out-of-range set number is clamped rather than
  // refused.
  EXPECT_EQ(FirstGameDosCarSet(7).slotPictures[3], 1254);
  EXPECT_EQ(FirstGameDosCarSet(-1).slotPictures[2], 1057);
  EXPECT_EQ(FirstGameDosPoliceSet().slot2, 1242);

  // A block of the minimum size reads; one byte less is refused. Slot pictures for a set start at
  // 2246 plus 14 bytes per set and are little-endian, so 0x34 then 0x12 reads as 0x1234.
  std::vector<uint8_t> data(kHm2DosCarDataMin, 0);
  DosCarSet set;
  EXPECT_FALSE(ReadHm2DosCarSet(std::vector<uint8_t>(kHm2DosCarDataMin - 1), 0, set));
  data[2246 + 14 * 2] = 0x34;
  data[2246 + 14 * 2 + 1] = 0x12;
  data[2246 + 14 * 2 + 10] = 0x07;
  data[1850 + 22 * 7 + 10] = 99;  // set 2, second triple, step 1
  ASSERT_TRUE(ReadHm2DosCarSet(data, 2, set));
  EXPECT_EQ(set.slotPictures[0], 0x1234);
  EXPECT_EQ(set.slotPictures[3], 7);
  EXPECT_EQ(set.masks[1][1], 99);
  data[2320] = 0x05;
  data[1850 + 22 * 15] = 87;
  data[1850 + 22 * 17 + 2] = 33;
  DosPoliceSet police;
  ASSERT_TRUE(ReadHm2DosPoliceSet(data, police));
  EXPECT_EQ(police.slot2, 5);
  EXPECT_EQ(police.slotMask, 87);
  EXPECT_EQ(police.masks[2], 33);
}

TEST(OpponentPictures, BackdropSplitAndShapeSize) {
  // In the cases shown the two widths always add up to 320, and a negative first argument swaps
  // them.
  EXPECT_EQ(Split(0, 1).a, 320);
  EXPECT_EQ(Split(0, 1).b, 0);
  EXPECT_EQ(Split(4, 1).a, 8);
  EXPECT_EQ(Split(4, 1).b, 312);
  EXPECT_EQ(Split(-4, 1).a, 312);
  EXPECT_EQ(Split(-4, 1).b, 8);
  EXPECT_EQ(Split(3, 1).a, 0);  // 6 rounds down to 0
  EXPECT_EQ(ShapeSize(9, 6), 0);
  EXPECT_EQ(ShapeSize(12, 6), 0);
  EXPECT_EQ(ShapeSize(3, 6), 6);
  EXPECT_EQ(ShapeSize(1, 7), 7);
}

}  // namespace
