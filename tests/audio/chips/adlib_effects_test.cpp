#include "audio/chips/adlib_effects.h"

#include <gtest/gtest.h>

#include "support/pure/adlib_bank_writer.h"

namespace {

using hm2mus::RegWrite;

std::vector<hm2mus::Patch> EffectBank() {
  std::vector<hm2mus::Patch> bank;
  int seed = 0;
  for (const char* name : {"hitcar", "crash", "turn", "turn1", "part", "paint", "police", "piano1"}) {
    bank.push_back(MakeTestPatch(name, ++seed));
  }
  return bank;
}

// Key-ons of one channel as (time, note) pairs, the note recovered from the F-number and block.
std::vector<std::pair<uint32_t, int>> KeyOns(const std::vector<RegWrite>& w, int channel) {
  static const int kF[12] = {343, 364, 385, 408, 433, 459, 486, 515, 546, 579, 613, 650};
  std::vector<std::pair<uint32_t, int>> out;
  int low = 0;
  for (const RegWrite& x : w) {
    if (x.reg == 0xA0 + channel) low = x.value;
    if (x.reg == 0xB0 + channel && (x.value & 0x20)) {
      const int f = (x.value & 3) << 8 | low;
      int semitone = 0;
      while (semitone < 12 && kF[semitone] != f) ++semitone;
      out.emplace_back(x.time, ((x.value >> 2) & 7) * 12 + 12 + semitone);
    }
  }
  return out;
}

uint32_t KeyOffTime(const std::vector<RegWrite>& w, int channel) {
  for (const RegWrite& x : w) {
    if (x.reg == 0xB0 + channel && x.value == 0) return x.time;
  }
  return 0;
}

TEST(AdlibEffectsTest, EveryEffectPlaysOnItsChannelInTimeOrder) {
  const auto bank = EffectBank();
  for (int effect = 0; effect < hm2mus::kEffectCount; ++effect) {
    SCOPED_TRACE(effect);
    const auto w = hm2mus::CompileEffect(effect, bank, 3, 0.5);
    ASSERT_FALSE(w.empty());
    for (size_t i = 1; i < w.size(); ++i) ASSERT_LE(w[i - 1].time, w[i].time) << i;
    EXPECT_FALSE(KeyOns(w, hm2mus::EffectChannel(effect)).empty());
    EXPECT_GT(KeyOffTime(w, hm2mus::EffectChannel(effect)), 0u);
  }
  for (int effect : {-1, 15, 99}) {
    EXPECT_TRUE(hm2mus::CompileEffect(effect, bank, 0, 1.0).empty()) << effect;
    EXPECT_EQ(hm2mus::EffectChannel(effect), 5);
  }
}

TEST(AdlibEffectsTest, LengthsAndPitches) {
  const auto bank = EffectBank();
  // Effect 2 rings for two seconds whatever length is asked for.
  auto w = hm2mus::CompileEffect(2, bank, 0, 0.1);
  EXPECT_EQ(KeyOffTime(w, 3), 99432u);
  ASSERT_EQ(KeyOns(w, 3).size(), 1u);
  EXPECT_EQ(KeyOns(w, 3)[0].second, 46);
  // Effect 5 lasts as long as asked.
  w = hm2mus::CompileEffect(5, bank, 0, 1.5);
  EXPECT_EQ(KeyOffTime(w, 5), hm2mus::SecondsToSamples(1.5));
  // Effect 1's second note follows the variant.
  for (int variant = 0; variant < 8; ++variant) {
    w = hm2mus::CompileEffect(1, bank, variant, 1.0);
    ASSERT_EQ(KeyOns(w, 3).size(), 1u);
    EXPECT_EQ(KeyOns(w, 3)[0].second, 61 + variant);
    EXPECT_EQ(KeyOns(w, 4)[0].second, 20);
  }
  // Effect 9 repeats a short note every 16 ticks.
  w = hm2mus::CompileEffect(9, bank, 0, 1.0);
  const auto notes = KeyOns(w, 5);
  ASSERT_EQ(notes.size(), 5u);  // ticks 0, 16, 32, 48, 64 fall within one second
  EXPECT_EQ(notes[2].first, hm2mus::TicksToSamples(32) + 13);
}

TEST(AdlibEffectsTest, SirenAlternatesUntilTheKeyOff) {
  const auto w = hm2mus::CompileEffect(8, EffectBank(), 0, 0.886);
  const auto notes = KeyOns(w, 2);  // the key-on follows its F-number write by one sample
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].second, 80);
  EXPECT_EQ(notes[1], std::make_pair(hm2mus::TicksToSamples(20) + 1, 85));
  EXPECT_EQ(notes[2], std::make_pair(hm2mus::TicksToSamples(41) + 1, 80));
  EXPECT_EQ(notes[3], std::make_pair(hm2mus::TicksToSamples(61) + 1, 85));
  EXPECT_EQ(w.back().reg, 0xB2);
  EXPECT_EQ(w.back().value, 0);
  EXPECT_EQ(w.back().time, hm2mus::SecondsToSamples(0.886));
}

TEST(AdlibEffectsTest, SirenKeyOffFollowsAChangeThatKeysOnAtTheEnd) {
  // A change started on the effect's last sample keys on at L, the same time as the key-off;
  // the key-off must still go out after it or the siren is left sounding.
  const uint32_t change = hm2mus::TicksToSamples(20);
  const double seconds = (change + 1.5) / 49716.0;
  ASSERT_EQ(hm2mus::SecondsToSamples(seconds), change + 1);
  const auto w = hm2mus::CompileEffect(8, EffectBank(), 0, seconds);
  const auto notes = KeyOns(w, 2);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1], std::make_pair(change + 1, 85));
  EXPECT_EQ(w.back().reg, 0xB2);
  EXPECT_EQ(w.back().value, 0);
  EXPECT_EQ(w.back().time, change + 1);
}

TEST(AdlibEffectsTest, MissingInstrumentsAddNothing) {
  std::vector<hm2mus::Patch> bank = {MakeTestPatch("hitcar", 1)};
  // Effect 0 keeps its "hitcar" note and loses the "crash" one.
  const auto w = hm2mus::CompileEffect(0, bank, 0, 1.0);
  EXPECT_EQ(KeyOns(w, 4).size(), 1u);
  EXPECT_TRUE(KeyOns(w, 5).empty());
  for (int effect : {3, 4, 5, 6, 8, 9, 13}) {
    EXPECT_TRUE(hm2mus::CompileEffect(effect, bank, 0, 1.0).empty()) << effect;
  }
}

}  // namespace
