/*
 * Tests ParseHm2End on a layout of 84 six-byte rectangles (504 bytes), then four-byte frame
 * records, then an end byte. Valid files come from BuildHm2End and SyntheticHm2End in the support
 * writer. A failed parse must leave both the rectangle and frame lists empty, even when the output
 * held data before.
 */
#include "data/formats/hm2_end.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/pure/intro_data_writer.h"

namespace {

// 504 bytes of rectangles (all zero) followed by the given bytes.
std::vector<uint8_t> AfterRects(const std::vector<uint8_t>& tail) {
  std::vector<uint8_t> bytes(504, 0);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TEST(Hm2EndTest, RejectsEveryDamagedFileWithAnEmptyResult) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  // A record is rectangle index, x, y and a fourth byte. Going by these cases, 0 leaves the frame
  // open and a nonzero value closes it with that mark.
  const std::vector<Case> cases = {
      {"shorter than the rectangles", std::vector<uint8_t>(503, 0)},
      {"no end byte", AfterRects({})},
      {"no frame", AfterRects({0xFF})},
      {"rectangle 84", AfterRects({84, 0, 0, 1, 0xFF})},
      {"frame left open", AfterRects({0, 0, 0, 1, 1, 0, 0, 0, 0xFF})},
      {"record cut off", AfterRects({0, 0, 0, 1, 3, 4})},
      {"closed frame without end byte", AfterRects({0, 0, 0, 1})},
  };
  for (const Case& c : cases) {
    // Starts from filled data so the check below can see a failed parse clear it.
    Hm2End out = SyntheticHm2End();
    EXPECT_FALSE(ParseHm2End(c.bytes, out)) << c.name;
    EXPECT_TRUE(out.rects.empty() && out.frames.empty()) << c.name;
  }
}

TEST(Hm2EndTest, OneSpriteMarkedOneThenTheEndByteIsOneFrame) {
  Hm2End out;
  // The 0x12 after the end byte is ignored.
  ASSERT_TRUE(ParseHm2End(AfterRects({83, 7, 9, 1, 0xFF, 0x12}), out));
  ASSERT_EQ(out.rects.size(), 84u);
  ASSERT_EQ(out.frames.size(), 1u);
  EXPECT_EQ(out.frames[0].mark, 1);
  ASSERT_EQ(out.frames[0].sprites.size(), 1u);
  EXPECT_EQ(out.frames[0].sprites[0].rect, 83);
  EXPECT_EQ(out.frames[0].sprites[0].x, 7);
  EXPECT_EQ(out.frames[0].sprites[0].y, 9);
}

TEST(Hm2EndTest, ReadsRectanglesWithBigEndianXAndFramesWithTheirMarks) {
  Hm2End written = SyntheticHm2End();
  written.rects[5] = Hm2EndRect{200, 150, 0x0123, 99};
  std::vector<uint8_t> bytes = BuildHm2End(written);
  // Rectangle 5 starts at byte 30, and its sourceX is stored big-endian at +2.
  EXPECT_EQ(bytes[5 * 6 + 2], 0x01);
  EXPECT_EQ(bytes[5 * 6 + 3], 0x23);
  Hm2End out;
  ASSERT_TRUE(ParseHm2End(bytes, out));
  EXPECT_EQ(out.rects[5].width, 200);
  EXPECT_EQ(out.rects[5].height, 150);
  EXPECT_EQ(out.rects[5].sourceX, 0x123);
  EXPECT_EQ(out.rects[5].sourceY, 99);
  ASSERT_EQ(out.frames.size(), written.frames.size());
  for (size_t f = 0; f < out.frames.size(); ++f) {
    EXPECT_EQ(out.frames[f].mark, written.frames[f].mark);
    ASSERT_EQ(out.frames[f].sprites.size(), written.frames[f].sprites.size());
    EXPECT_EQ(out.frames[f].sprites[1].rect, written.frames[f].sprites[1].rect);
    EXPECT_EQ(out.frames[f].sprites[1].x, written.frames[f].sprites[1].x);
  }
  // Frame 2 of the synthetic data carries mark 255, which must survive the round trip.
  EXPECT_EQ(out.frames[2].mark, 255);
}

}  // namespace
