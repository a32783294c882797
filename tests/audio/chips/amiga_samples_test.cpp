/*
 * Checks how CutAmigaSamples splits raw effect and tone wave bytes into a table of samples keyed
 * by id, and how CopySample fills one sample. The synthetic files from the wave writer give known
 * offsets, lengths, rates and loop settings to compare against. Shorter buffers show which cuts
 * are dropped once the file ends before them.
 */
#include "audio/chips/amiga_samples.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/pure/amiga_wave_writer.h"

namespace {

// Starts from an empty table and applies one cut list. To merge two files, call CutAmigaSamples
// again on the same table, as the first test does.
std::map<int, AmigaSample> Cut(const std::vector<uint8_t>& wave, const std::vector<AmigaSampleCut>& cuts) {
  std::map<int, AmigaSample> table;
  CutAmigaSamples(wave.data(), wave.size(), cuts, table);
  return table;
}

// Returns only the keys, so tests can compare which samples exist without comparing their
// contents.
std::set<int> Ids(const std::map<int, AmigaSample>& table) {
  std::set<int> ids;
  for (const auto& entry : table) ids.insert(entry.first);
  return ids;
}

TEST(AmigaSamplesTest, SyntheticWaveFilesGiveTheWholeTable) {
  const std::vector<uint8_t> effects = MakeSyntheticEffectWave();
  std::map<int, AmigaSample> table = Cut(effects, EffectSampleCuts());
  const std::vector<uint8_t> tones = MakeSyntheticToneWave();
  // The tone cuts add to the table the effect cuts already filled, so ids from both files end up
  // side by side.
  CutAmigaSamples(tones.data(), tones.size(), ToneSampleCuts(), table);
  EXPECT_EQ(Ids(table), (std::set<int>{0, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}));

  struct Row {
    int id;
    size_t offset, length;
    int rate;
  };
  // Each row is id, byte offset into the effect file, length and rate. Id 0 is the only looping
  // sample, and its repeat length equals its whole 512 bytes.
  const Row rows[] = {{0, 472, 512, 16000},     {1, 0, 7827, 11025},      {7, 14472, 4112, 11546},
                      {5, 14472, 9548, 7457},   {9, 1032, 6912, 11186},   {11, 24008, 800, 5773},
                      {12, 12552, 1920, 14318}, {10, 24820, 3200, 11186}, {8, 24010, 3972, 11025},
                      {3, 7432, 4096, 16270},   {6, 27982, 9766, 11025}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const AmigaSample& s = table.at(r.id);
    EXPECT_EQ(s.rate, r.rate);
    ASSERT_EQ(s.data.size(), r.length);
    // The bytes of the file at the row's offset: the overlapping stretches (5 and 7, 8 and 11)
    // share their bytes.
    EXPECT_TRUE(
        std::equal(s.data.begin(), s.data.end(), reinterpret_cast<const int8_t*>(effects.data()) + r.offset));
    EXPECT_EQ(s.loop, r.id == 0);
    EXPECT_EQ(s.repeatLength, r.id == 0 ? 512u : 0u);
    EXPECT_EQ(s.oneShotLength, 0u);
  }
  EXPECT_EQ(table.at(13).data.size(), 2355u);
  EXPECT_EQ(table.at(15).data.size(), 21u);
  EXPECT_EQ(table.at(16).data.size(), 7u);
  // The buzz takes everything from byte 2383 of the tone file to its end, so its length follows
  // the synthetic file size.
  EXPECT_EQ(table.at(17).data.size(), kSyntheticToneWaveSize - 2383);
  EXPECT_EQ(table.at(17).rate, 22050);
  // The engine loop is the synthetic sine: a quarter cycle in, at its peak.
  EXPECT_EQ(table.at(0).data[512 / kSyntheticLoopCycles / 4], kSyntheticLoopAmplitude);
}

TEST(AmigaSamplesTest, ShortFilesLeaveOutWhatTheyDoNotHold) {
  const std::vector<uint8_t> effects(20000, 1);
  // Only cuts that end inside 20000 bytes survive. For example, 7 ends at 14472+4112=18584 and
  // stays, while 5 ends at 14472+9548=24020 and is dropped.
  EXPECT_EQ(Ids(Cut(effects, EffectSampleCuts())), (std::set<int>{0, 1, 3, 7, 9, 12}));
  // Sample 0 ends earliest, at 472+512=984, so a 983-byte file yields nothing.
  EXPECT_TRUE(Cut(std::vector<uint8_t>(983, 1), EffectSampleCuts()).empty());

  // A tone file that ends at the hihat gives the buzz no data and the default rate.
  const std::map<int, AmigaSample> tones = Cut(std::vector<uint8_t>(2383, 1), ToneSampleCuts());
  // At exactly 2383 bytes the buzz entry is still made, empty and at the default rate. One byte
  // fewer loses both 16 and 17.
  EXPECT_EQ(Ids(tones), (std::set<int>{13, 15, 16, 17}));
  EXPECT_TRUE(tones.at(17).data.empty());
  EXPECT_EQ(tones.at(17).rate, 22050);
  EXPECT_EQ(Ids(Cut(std::vector<uint8_t>(2382, 1), ToneSampleCuts())), (std::set<int>{13, 15}));
}

TEST(AmigaSamplesTest, CopySampleRefusesNothingToCopy) {
  AmigaSample s;
  s.rate = 1234;
  const uint8_t byte = 7;
  // A null source or a zero length is refused and leaves the rate untouched. Only a successful
  // copy sets the rate and the data.
  EXPECT_FALSE(CopySample(nullptr, 4, s, 8000));
  EXPECT_FALSE(CopySample(&byte, 0, s, 8000));
  EXPECT_EQ(s.rate, 1234);
  EXPECT_TRUE(CopySample(&byte, 1, s, 8000));
  EXPECT_EQ(s.rate, 8000);
  EXPECT_EQ(s.data, std::vector<int8_t>{7});
}

}  // namespace
