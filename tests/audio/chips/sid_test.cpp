/*
 * Drives a SID chip through the reSID interface. set_sampling_parameters picks the chip clock and
 * the output rate, reset clears the chip, and write sets registers. clock then turns a cycle
 * budget into 16-bit samples and counts the budget down as it goes.
 */
#include "audio/chips/sid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using reSID::SID;

TEST(SidAdapter, TurnsFramesOfCyclesIntoTheRightNumberOfSamples) {
  SID sid;
  ASSERT_TRUE(sid.ok());
  // A 985248 Hz clock sampled at 44100 Hz gives about 22.34 cycles per sample.
  ASSERT_TRUE(sid.set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, 44100, -1, 0.97));
  sid.reset();
  std::vector<short> buf(2000);
  // Fifty PAL frames of 19705 cycles are 985250 cycles: 44100 samples, the fractions carried.
  int total = 0;
  for (int frame = 0; frame < 50; ++frame) {
    reSID::cycle_count cycles = 19705;
    // With room to spare, clock spends the whole budget and returns how many samples it wrote.
    const int n = sid.clock(cycles, buf.data(), static_cast<int>(buf.size()));
    EXPECT_EQ(cycles, 0);
    // 19705 / 22.34 is about 882.01, so each frame yields 882, give or take the carried fraction.
    EXPECT_GE(n, 881);
    EXPECT_LE(n, 883);
    total += n;
  }
  EXPECT_EQ(total, 44100);

  // A short buffer stops the clock with the cycles it did not use.
  reSID::cycle_count cycles = 19705;
  EXPECT_EQ(sid.clock(cycles, buf.data(), 100), 100);
  // 100 samples take about 2234 cycles, so the bounds 101 × 23 and 99 × 22 leave between 17382 and
  // 17527 cycles unused.
  EXPECT_GT(cycles, 19705 - 101 * 23);
  EXPECT_LT(cycles, 19705 - 99 * 22);
}

TEST(SidAdapter, WritesEveryOtherSampleWithInterleave) {
  SID sid;
  ASSERT_TRUE(sid.set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, 44100));
  sid.reset();
  const std::pair<int, int> writes[] = {{24, 15}, {0, 0x45}, {1, 0x1D}, {5, 0}, {6, 0xF0}, {4, 0x21}};
  for (const auto& [reg, value] : writes)
    sid.write(static_cast<reSID::reg8>(reg), static_cast<reSID::reg8>(value));
  std::vector<short> buf(2 * 4410, 12345);
  reSID::cycle_count cycles = 985248;
  // With interleave 2 each sample lands two shorts on, so 4410 samples fill the 4410 even slots.
  // The buffer, not the one-second budget, ends the call.
  EXPECT_EQ(sid.clock(cycles, buf.data(), 4410, 2), 4410);
  bool moving = false;
  for (size_t i = 0; i < buf.size(); i += 2) moving |= buf[i] != buf[0];
  EXPECT_TRUE(moving) << "a sawtooth at full volume";
  for (size_t i = 1; i < buf.size(); i += 2) ASSERT_EQ(buf[i], 12345);
}

TEST(SidAdapter, RefusesSettingsItCannotHonour) {
  SID sid;
  for (reSID::sampling_method method :
       {reSID::SAMPLE_FAST, reSID::SAMPLE_RESAMPLE, reSID::SAMPLE_RESAMPLE_FASTMEM}) {
    // The three other sampling methods are refused.
    EXPECT_FALSE(sid.set_sampling_parameters(985248, method, 44100)) << method;
  }
  // So are a 15000 Hz pass frequency, a 0.5 filter scale and a zero output rate.
  EXPECT_FALSE(sid.set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, 44100, 15000));
  EXPECT_FALSE(sid.set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, 44100, -1, 0.5));
  EXPECT_FALSE(sid.set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, 0));
  EXPECT_TRUE(sid.set_sampling_parameters(985248, reSID::SAMPLE_INTERPOLATE, 22050, -1, 1.0));
}

}  // namespace
