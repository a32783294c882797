#include "audio/chips/oneshot_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OneShotConvertTest, ScalingTruncatesTowardZero) {
  // Effects volume 8 of 10 and a caller's volume of 0.5.
  const float f = (8 / 10.0f) * 0.5f;
  EXPECT_EQ(ScaleOneShot(1000, f), 400);
  EXPECT_EQ(ScaleOneShot(-999, f), -399);
  EXPECT_EQ(ScaleOneShot(32512, 1.0f), 32512);
}

TEST(OneShotConvertTest, LengthFollowsTheRate) {
  // The car bash played at the paint rate: 4112 samples at 6753 Hz.
  EXPECT_EQ(OneShotFrames(4112, 6753), 13427u);
  EXPECT_EQ(OneShotFrames(22050, 22050), 22050u);
  EXPECT_EQ(OneShotFrames(11025, 11025), 22050u);
  // Rates near 0 are held, so the output stays bounded.
  EXPECT_EQ(OneShotFrames(100, 0), OneShotFrames(100, kOneShotMinRate));
  EXPECT_EQ(OneShotFrames(100, -5), OneShotFrames(100, kOneShotMinRate));
}

TEST(OneShotConvertTest, InterpolatesIntoBothChannels) {
  const std::vector<int8_t> in = {0, 100, -100, 10};
  std::vector<int16_t> out;
  ConvertOneShot(in.data(), in.size(), 11025, 1.0f, out);
  ASSERT_EQ(out.size(), 16u);
  const std::vector<int16_t> mono = {0, 12800, 25600, 0, -25600, -11520, 2560, 2560};
  for (size_t j = 0; j < mono.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(out[2 * j], mono[j]);
    EXPECT_EQ(out[2 * j + 1], mono[j]);
  }
  ConvertOneShot(in.data(), in.size(), 22050, 0.5f, out);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 12800, 12800, -12800, -12800, 1280, 1280}));
  ConvertOneShot(nullptr, 4, 22050, 1.0f, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
