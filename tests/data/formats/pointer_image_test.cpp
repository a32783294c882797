/*
 * Tests the Amiga pointer decoders: DecodeAmigaPointer turns two bit planes into RGBA pixels using
 * three colours the caller passes, and DecodePointerImage decodes a numbered entry taken from a
 * game executable. Each test fills the output with 0xAA first. A pixel the decoder skipped, or a
 * write from a call that was refused, then shows up in the comparisons.
 */
#include "data/formats/pointer_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/pure/amiga_exe_builder.h"

namespace {

// Builds one expected pixel as four bytes in red, green, blue, alpha order.
std::vector<uint8_t> Px(int r, int g, int b, int a) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// Copies the four bytes of pixel (x, y) out of a row-major RGBA buffer that is width pixels wide.
std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const auto at = rgba.begin() + 4 * (y * width + x);
  return std::vector<uint8_t>(at, at + 4);
}

TEST(PointerImage, PlaneBitsPickTheColours) {
  // Each expected channel is its nibble times 16: 0x950 gives 144, 80, 0, 0xC71 gives 192, 112, 16
  // and 0xF96 gives 240, 144, 96.
  const uint16_t colors[3] = {0x950, 0xC71, 0xF96};
  const struct {
    uint16_t p0, p1;
    std::vector<uint8_t> pixel0;
  } cases[] = {
      {0x8000, 0x0000, Px(144, 80, 0, 255)},
      {0x0000, 0x8000, Px(192, 112, 16, 255)},
      {0x8000, 0x8000, Px(240, 144, 96, 255)},
      {0x0000, 0x0000, Px(0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    // A row is the plane 0 word then the plane 1 word, high byte first. Bit 0x8000 is pixel 0.
    // Plane 0 alone picks colors[0], plane 1 alone picks colors[1], both pick colors[2], and
    // neither gives a transparent pixel.
    const uint8_t row[4] = {static_cast<uint8_t>(c.p0 >> 8), static_cast<uint8_t>(c.p0),
                            static_cast<uint8_t>(c.p1 >> 8), static_cast<uint8_t>(c.p1)};
    std::vector<uint8_t> rgba(16 * 4, 0xAA);
    // Offset 0, a width of 16 and a height of 1: one row of four bytes.
    ASSERT_TRUE(DecodeAmigaPointer(row, sizeof row, 0, colors, 16, 1, rgba.data()));
    EXPECT_EQ(PixelAt(rgba, 16, 0, 0), c.pixel0) << c.p0 << "/" << c.p1;
    // Only the top bit is ever set, so the other 15 pixels must come out transparent rather than
    // stay at 0xAA.
    for (int x = 1; x < 16; ++x) EXPECT_EQ(PixelAt(rgba, 16, x, 0), Px(0, 0, 0, 0)) << x;
  }
}

TEST(PointerImage, TableEntriesFromBothGames) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    AmigaExeBuilder b(game);
    // Entry 2 is 11 pixels wide: the five lowest bits of each word are ignored.
    std::vector<std::pair<uint16_t, uint16_t>> rows(16, {0x001F, 0x001F});
    // Bit 0x0020 is the lowest bit that is kept, so it lights pixel 10, the last of the 11. Rows 1
    // to 15 hold only ignored bits and must decode fully transparent.
    rows[0] = {0x0020, 0x0000};
    b.SetPointerImage(2, rows);
    const std::vector<uint8_t> exe = b.Build();
    // For game 1 the decoder is handed the executable starting kHm2PointerImageShift bytes in.
    const size_t shift = game == 1 ? kHm2PointerImageShift : 0;
    std::vector<uint8_t> rgba(11 * 16 * 4, 0xAA);
    ASSERT_TRUE(DecodePointerImage(exe.data() + shift, exe.size() - shift, 2, rgba.data()));
    EXPECT_EQ(PixelAt(rgba, 11, 10, 0), Px(192, 192, 192, 255));
    for (int y = 1; y < 16; ++y)
      for (int x = 0; x < 11; ++x) ASSERT_EQ(PixelAt(rgba, 11, x, y), Px(0, 0, 0, 0)) << x << "," << y;
  }
}

TEST(PointerImage, PicturesThatDoNotFitAreRefused) {
  // An all-zero image exactly 31400 plus 16 rows of 4 bytes long decodes entry 0, and one byte
  // less is refused. Entries 1, 6 and -1 are refused on the same bytes.
  const std::vector<uint8_t> exe(31400 + 4 * 16, 0);
  std::vector<uint8_t> rgba(16 * 17 * 4, 0xAA);
  EXPECT_TRUE(DecodePointerImage(exe.data(), exe.size(), 0, rgba.data()));
  std::fill(rgba.begin(), rgba.end(), 0xAA);
  EXPECT_FALSE(DecodePointerImage(exe.data(), exe.size() - 1, 0, rgba.data()));
  EXPECT_FALSE(DecodePointerImage(exe.data(), exe.size(), 1, rgba.data()));
  EXPECT_FALSE(DecodePointerImage(exe.data(), exe.size(), 6, rgba.data()));
  EXPECT_FALSE(DecodePointerImage(exe.data(), exe.size(), -1, rgba.data()));
  EXPECT_FALSE(DecodePointerImage(nullptr, 0, 0, rgba.data()));
  const uint16_t colors[3] = {1, 2, 3};
  // DecodeAmigaPointer refuses a negative offset, a width of 17 and a height of 0.
  EXPECT_FALSE(DecodeAmigaPointer(exe.data(), exe.size(), -4, colors, 16, 1, rgba.data()));
  EXPECT_FALSE(DecodeAmigaPointer(exe.data(), exe.size(), 0, colors, 17, 1, rgba.data()));
  EXPECT_FALSE(DecodeAmigaPointer(exe.data(), exe.size(), 0, colors, 16, 0, rgba.data()));
  // A refused picture leaves the buffer alone.
  EXPECT_EQ(rgba, std::vector<uint8_t>(rgba.size(), 0xAA));
}

}  // namespace
