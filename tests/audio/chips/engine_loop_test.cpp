#include "audio/chips/engine_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/chips/amiga_samples.h"
#include "audio/chips/capture_padding.h"
#include "support/pure/amiga_wave_writer.h"

namespace {

TEST(EngineRulesTest, RpmPeriodLevelAndBayFigures) {
  struct Case {
    int rpm, period, level;
  };
  for (const Case& c : {Case{1500, 594, 11}, Case{5499, 469, 27}, Case{5500, 409, 27}, Case{0, 640, 6},
                        Case{-300, 640, 6}, Case{8000, 330, 37}}) {
    SCOPED_TRACE(c.rpm);
    EXPECT_EQ(RpmToPeriod(c.rpm), c.period);
    EXPECT_EQ(RpmToLevel(c.rpm), c.level);
  }
  EXPECT_NEAR(PeriodMultiplier(594), 3579545.0 / 594 / 16000, 1e-6);
  EXPECT_NEAR(PeriodMultiplier(480), 0.46608, 1e-5);
  // The inverse rule, on both sides of 5500 rpm.
  EXPECT_EQ(PeriodToRpm(620), 640);
  EXPECT_EQ(PeriodToRpm(400), 5760);
  EXPECT_EQ(PeriodToRpm(0), 0);
  EXPECT_EQ(PeriodToRpm(700), 0);
  EXPECT_EQ(PeriodToRpm(RpmToPeriod(1504)), 1504);
  EXPECT_EQ(BayPeriodLeft(2), 644);
  EXPECT_EQ(BayPeriodRight(2), 646);
  EXPECT_EQ(BayPeriodLeft(-3), 700);
  EXPECT_EQ(BayPeriodRight(-3), 703);
  EXPECT_EQ(BayIdleVolume(0), 16);
  EXPECT_EQ(BayIdleVolume(-1), 25);
}

TEST(EngineLoopTest, ParametersFollowTheGamesRules) {
  EngineLoop loop;
  loop.SetRpm(1500);
  EXPECT_FLOAT_EQ(loop.MultiplierLeft(), PeriodMultiplier(594));
  EXPECT_FLOAT_EQ(loop.MultiplierRight(), PeriodMultiplier(594));
  EXPECT_FLOAT_EQ(loop.Gain(), 11.0f / 28);
  loop.SetRpm(8000);  // level 37 is more than full
  EXPECT_FLOAT_EQ(loop.Gain(), 1.0f);
  loop.SetPeriod(480, 0);
  EXPECT_FLOAT_EQ(loop.Gain(), 1.0f);
  EXPECT_NEAR(loop.MultiplierLeft(), 0.46608, 1e-5);
  loop.SetPeriod(480, 40);
  EXPECT_FLOAT_EQ(loop.Gain(), 1.0f);
  loop.SetPeriod(480, 14);
  EXPECT_FLOAT_EQ(loop.Gain(), 0.5f);
  loop.SetPeriod(0, 14);  // ignored
  EXPECT_FLOAT_EQ(loop.Gain(), 0.5f);
  loop.SetPeriods(644, 646);
  EXPECT_FLOAT_EQ(loop.MultiplierLeft(), PeriodMultiplier(644));
  EXPECT_FLOAT_EQ(loop.MultiplierRight(), PeriodMultiplier(646));
  EXPECT_FLOAT_EQ(loop.Gain(), 1.0f);
  loop.SetPeriods(0, 646);  // ignored
  EXPECT_FLOAT_EQ(loop.MultiplierLeft(), PeriodMultiplier(644));
  loop.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(loop.Volume(), 1.0f);
  loop.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(loop.Volume(), 0.0f);
}

TEST(EngineLoopTest, HeadsStartAQuarterApartAndMonoIsTheirMean) {
  EngineLoop loop;
  std::vector<int8_t> ramp(512);
  for (int i = 0; i < 512; ++i) ramp[i] = static_cast<int8_t>(i / 4 - 64);
  EXPECT_TRUE(loop.SetSample(ramp));
  EXPECT_FALSE(loop.SetSample(ramp));  // the same data again changes nothing
  EXPECT_FALSE(loop.SetSample({}));
  std::vector<int16_t> out(8, 123);
  loop.Render(out.data(), 4, 2, 22050);  // stopped: silence
  EXPECT_EQ(out, std::vector<int16_t>(8, 0));

  loop.Start();
  EXPECT_EQ(loop.PositionLeft(), 0.0f);
  EXPECT_EQ(loop.PositionRight(), 128.0f);
  loop.SetVolume(1.0f);
  loop.SetPeriod(480, 28);
  // After a while the low-pass has settled; both channels hold their own head.
  std::vector<int16_t> stereo(2 * 2000);
  loop.Render(stereo.data(), 2000, 2, 22050);
  EngineLoop mono;
  mono.SetSample(ramp);
  mono.Start();
  mono.SetVolume(1.0f);
  mono.SetPeriod(480, 28);
  std::vector<int16_t> one(2000);
  mono.Render(one.data(), 2000, 1, 22050);
  for (int f : {0, 500, 1999}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(one[f], (stereo[2 * f] + stereo[2 * f + 1]) / 2);
  }
  // Four channels: the left head again in the third and fourth.
  EngineLoop quad;
  quad.SetSample(ramp);
  quad.Start();
  quad.SetVolume(1.0f);
  std::vector<int16_t> four(4 * 100);
  quad.Render(four.data(), 100, 4, 22050);
  EXPECT_EQ(four[4 * 99 + 2], four[4 * 99]);
  EXPECT_EQ(four[4 * 99 + 3], four[4 * 99]);
}

// Upward zero crossings a second of one channel of interleaved stereo.
double Pitch(const std::vector<int16_t>& stereo, int channel, int rate) {
  int crossings = 0;
  const size_t frames = stereo.size() / 2;
  for (size_t f = 1; f < frames; ++f) {
    crossings += stereo[2 * (f - 1) + channel] < 0 && stereo[2 * f + channel] >= 0 ? 1 : 0;
  }
  return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}

TEST(EngineLoopTest, RenderedLoopHasThePitchOfTheRpm) {
  std::map<int, AmigaSample> table;
  const std::vector<uint8_t> wave = MakeSyntheticEffectWave();
  CutAmigaSamples(wave.data(), wave.size(), EffectSampleCuts(), table);
  EngineLoop loop;
  loop.SetSample(table.at(0).data);
  loop.Start();
  loop.SetVolume(1.0f);
  for (int rpm : {1500, 3000, 6000}) {
    SCOPED_TRACE(rpm);
    loop.SetRpm(rpm);
    std::vector<int16_t> out(2 * 22050 * 3);
    loop.Render(out.data(), out.size() / 2, 2, 22050);
    // 3579545 / period samples a second through a loop of eight cycles in 512 samples.
    const double expected = 3579545.0 / RpmToPeriod(rpm) / 512 * kSyntheticLoopCycles;
    EXPECT_NEAR(Pitch(out, 0, 22050), expected, 0.5);
    EXPECT_NEAR(Pitch(out, 1, 22050), expected, 0.5);
    // The sine's peak of 100 comes through the gain and the gentle low-pass almost whole.
    const int16_t peak = *std::max_element(out.begin(), out.end());
    EXPECT_NEAR(peak, 100 * 256 * loop.Gain(), 100 * 256 * loop.Gain() * 0.1);
  }
}

TEST(CapturePaddingTest, PadsOnlyPast200Milliseconds) {
  // A source that starts 3 s late at 44100 Hz stereo.
  EXPECT_EQ(CapturePaddedLength(0, 3000, 44100, 2), 529200);
  // 150 ms behind stays; 250 ms behind is brought up to the clock.
  const int64_t second = 44100 * 4;
  EXPECT_EQ(CapturePaddedLength(second, 1150, 44100, 2), second);
  EXPECT_EQ(CapturePaddedLength(second, 1250, 44100, 2), 1250 * 44100 / 1000 * 4);
  // Exactly 200 ms behind is not padded.
  EXPECT_EQ(CapturePaddedLength(second, 1200, 44100, 2), second);
  // Ahead of the clock nothing changes.
  EXPECT_EQ(CapturePaddedLength(second, 500, 44100, 2), second);
  EXPECT_EQ(CapturePaddedLength(8, 5000, 0, 2), 8);
}

}  // namespace
