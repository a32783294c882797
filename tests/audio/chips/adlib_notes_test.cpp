/*
 * Covers the register-write builders: time conversion to chip samples, strictly rising write
 * times, note-to-block/F-number mapping, instrument setup with its key-off, pitch bends, channel
 * volume, the channel range, and patch lookup by name.
 */
#include "audio/chips/adlib_notes.h"

#include <gtest/gtest.h>

#include "support/pure/adlib_bank_writer.h"

namespace {

using hm2mus::RegWrite;

TEST(AdlibNotesTest, TimeConversions) {
  // Samples run at 49716 per second, so 2.0 s gives 99432; negative times clamp to 0. A tick is
  // about 682.65 samples, so 20 ticks give 13653.
  EXPECT_EQ(hm2mus::SecondsToSamples(2.0), 99432u);
  EXPECT_EQ(hm2mus::SecondsToSamples(0.886), 44048u);
  EXPECT_EQ(hm2mus::SecondsToSamples(-1.0), 0u);
  EXPECT_EQ(hm2mus::TicksToSamples(20), 13653u);
  EXPECT_EQ(hm2mus::TicksToSamples(73), 49834u);
}

// A write at or before the last one's time goes one sample after it: 10 stays 10, the next 10
// becomes 11, and 5 becomes 12.
TEST(AdlibNotesTest, WritesRequestedForOneInstantGoOutOneSampleApart) {
  std::vector<RegWrite> w;
  hm2mus::AddWrite(w, 10, 0x20, 1);
  hm2mus::AddWrite(w, 10, 0x21, 2);
  hm2mus::AddWrite(w, 5, 0x22, 3);
  hm2mus::AddWrite(w, 30, 0x23, 4);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0].time, 10u);
  EXPECT_EQ(w[1].time, 11u);
  EXPECT_EQ(w[2].time, 12u);
  EXPECT_EQ(w[3].time, 30u);
}

// The semitone is note % 12 and the block is the octave minus one, clamped to 0..7. So 69 gives
// block 4 with F-number 579, 120 and 255 clamp to block 7, and 5 gives block 0. Even notes here
// set the key-on bit 0x20.
TEST(AdlibNotesTest, NoteBlocksAndFNumbers) {
  struct Case {
    int note, block, f;
  };
  const Case cases[] = {{69, 4, 579}, {60, 4, 343}, {120, 7, 343}, {5, 0, 459}, {0, 0, 343}, {255, 7, 408}};
  for (const Case& c : cases) {
    std::vector<RegWrite> w;
    hm2mus::WriteNote(w, 0, 2, c.note, c.note % 2 == 0);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].reg, 0xA2);
    EXPECT_EQ(w[0].value, c.f & 0xFF) << c.note;
    EXPECT_EQ(w[1].reg, 0xB2);
    EXPECT_EQ(w[1].value, (c.note % 2 == 0 ? 0x20 : 0) | c.block << 2 | c.f >> 8) << c.note;
  }
}

// Channel 4's operators live at offsets 9 and 12; velocity 100 gives total level 63 − 50. The
// key-off lands at start + duration = 1500, while setup writes advance one sample each from 1000.
TEST(AdlibNotesTest, PatchNoteSetsUpTheInstrumentAndKeysOffAfterItsDuration) {
  const hm2mus::Patch p = MakeTestPatch("p", 5);
  std::vector<RegWrite> w;
  hm2mus::PlayPatchNote(w, p, 4, 100, 69, 1000, 500);
  ASSERT_EQ(w.size(), 15u);
  const uint16_t regs[] = {0x29, 0x49, 0x69, 0x89, 0xE9, 0x2C, 0x4C, 0x6C,
                           0x8C, 0xEC, 0xC4, 0x4C, 0xA4, 0xB4, 0xB4};
  for (size_t i = 0; i < w.size(); ++i) {
    EXPECT_EQ(w[i].reg, regs[i]) << i;
    EXPECT_EQ(w[i].time, i < 14 ? 1000 + i : 1500u) << i;
  }
  const hm2mus::OperatorParams& m = p.ops[0];
  EXPECT_EQ(w[0].value, m.sustaining << 5 | m.key_scale_rate << 4 | m.multiplier);
  EXPECT_EQ(w[1].value, m.key_scale_level << 6 | m.total_level);
  EXPECT_EQ(w[2].value, m.attack << 4 | m.decay);
  EXPECT_EQ(w[3].value, m.sustain_level << 4 | m.release);
  EXPECT_EQ(w[4].value, m.waveform);
  EXPECT_EQ(w[10].value, (p.feedback << 1 & 0x0E) | p.additive);
  EXPECT_EQ(w[11].value, p.ops[1].key_scale_level << 6 | (63 - 50));
  EXPECT_EQ(w[13].value, 0x20 | 4 << 2 | 2);
  EXPECT_EQ(w[14].value, 0);
}

TEST(AdlibNotesTest, BendsAndVolume) {
  const hm2mus::Patch p = MakeTestPatch("p", 2);
  struct Case {
    int bend, range, block, f;
  };
  // Bend 8192 is centre and the range is in semitones, so 0 with range 12 drops an octave. Full
  // bend with range 12 gives F-number 689, past the semitone table.
  const Case cases[] = {{8192, 2, 4, 343},   // centre: the note itself
                        {0, 12, 3, 343},     // an octave down
                        {-500, 12, 3, 343},  // clamped to 0
                        {12288, 2, 4, 364},  // one semitone up
                        {16383, 12, 4, 689}};
  for (const Case& c : cases) {
    std::vector<RegWrite> w;
    hm2mus::BendNote(w, 1, 60, c.bend, c.range, 7);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].value, c.f & 0xFF) << c.bend;
    EXPECT_EQ(w[1].value, 0x20 | c.block << 2 | c.f >> 8) << c.bend;
  }
  std::vector<RegWrite> w;
  // Volume 500 clamps to level 0 and −3 to 63, written to the second operator at 0x43.
  hm2mus::SetChannelVolume(w, p, 0, 500, 0);
  hm2mus::SetChannelVolume(w, p, 0, -3, 0);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].reg, 0x43);
  EXPECT_EQ(w[0].value, p.ops[1].key_scale_level << 6 | 0);
  EXPECT_EQ(w[1].value, p.ops[1].key_scale_level << 6 | 63);
}

// Only channels 0..5 produce writes; every builder ignores the rest, including −1.
TEST(AdlibNotesTest, BuildersIgnoreChannelsAboveFive) {
  const hm2mus::Patch p = MakeTestPatch("p", 2);
  std::vector<RegWrite> w;
  for (int channel : {-1, 6, 8, 15}) {
    hm2mus::PlayPatchNote(w, p, channel, 100, 60, 0, 10);
    hm2mus::ChangeNote(w, channel, 60, 0);
    hm2mus::BendNote(w, channel, 60, 0, 2, 0);
    hm2mus::SetChannelVolume(w, p, channel, 100, 0);
  }
  EXPECT_TRUE(w.empty());
}

// Names must match whole, and the first match wins, so "turn" finds bank[1] and "tur" finds
// nothing.
TEST(AdlibNotesTest, FindPatchMatchesTheWholeName) {
  const std::vector<hm2mus::Patch> bank = {MakeTestPatch("turn1", 1), MakeTestPatch("turn", 2),
                                           MakeTestPatch("turn", 3)};
  ASSERT_NE(hm2mus::FindPatch(bank, "turn"), nullptr);
  EXPECT_EQ(hm2mus::FindPatch(bank, "turn"), &bank[1]);
  EXPECT_EQ(hm2mus::FindPatch(bank, "tur"), nullptr);
}

}  // namespace
