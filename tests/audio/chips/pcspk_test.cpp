/*
 * Checks the PC-speaker effect builders, the engine, bay and motion divisor formulas and both
 * games' loop-table readers. Effects come out as lists of Segment, each a duration, a timer
 * divisor and gate/data flags, drawn from a random callback given a bound n; Lowest and Highest
 * pin each draw to 0 or n - 1 so counts and ranges can be checked exactly. The loop readers run on
 * zero-filled executables into which PutU16 writes words at chosen offsets, and input they cannot
 * use must give six empty loops.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/chips/pcspk_divisors.h"
#include "audio/chips/pcspk_effects.h"
#include "audio/chips/pcspk_loops.h"

namespace {

using pcspk::Segment;

// Always the largest value, so that lengths and ranges are at their extremes.
int Highest(int n) {
  return n - 1;
}
int Lowest(int) {
  return 0;
}

// Divisors are the 1193180 Hz timer clock over the frequency: a 10 Hz tone is raised to 19 Hz,
// 1193180 / 19 = 62798 after truncation, and 3000 Hz gives 397. Finish closes the list with a
// zero-length segment whose flags are clear.
TEST(PcSpeakerEffects, ToneBuilderMatchesTheOriginalTiming) {
  pcspk::ToneBuilder b(&Lowest);
  b.Tone(10, 5);
  EXPECT_EQ(b.Divisor(), 62798);  // raised to 19 Hz
  b.Start();
  EXPECT_EQ(b.Divisor(), 47);
  b.Tone(3000, 60);
  const std::vector<Segment> s = b.Finish();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_DOUBLE_EQ(s[1].microseconds, 288.2);
  EXPECT_EQ(s[1].divisor, 397);
  EXPECT_EQ(s[1].flags, 3);
  EXPECT_EQ(s[0].flags, 0) << "a tone before Start has the gate off";
  EXPECT_DOUBLE_EQ(s[2].microseconds, 0);
  EXPECT_EQ(s[2].flags, 0);
}

// Reject plays 2990, 3000, 3010 and 3000 Hz nine times, 36 tones plus the closing segment; the car
// jack falls from 130 Hz by 4 Hz a step over 11 tones of 4490 µs each.
TEST(PcSpeakerEffects, WarbleAndSweepProduceTheListedTones) {
  const std::vector<Segment> reject = pcspk::BuildEffect(pcspk::kEffectReject, &Lowest);
  ASSERT_EQ(reject.size(), 37u);
  for (size_t i = 0; i < 36; i += 4) {
    EXPECT_EQ(reject[i].divisor, 1193180 / 2990);
    EXPECT_EQ(reject[i + 1].divisor, 1193180 / 3000);
    EXPECT_EQ(reject[i + 2].divisor, 1193180 / 3010);
    EXPECT_EQ(reject[i + 3].divisor, 1193180 / 3000);
  }

  const std::vector<Segment> jack = pcspk::BuildEffect(pcspk::kEffectCarJack, &Lowest);
  ASSERT_EQ(jack.size(), 12u);
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(jack[i].divisor, 1193180 / (130 - 4 * static_cast<int>(i)));
    EXPECT_DOUBLE_EQ(jack[i].microseconds, 4490);
  }
}

// Flag 2 is the data bit and flag 1 the gate. With either extreme draw, durations stay between 10
// × 4.47 + 25 = 69.7 µs and (10 | 199) × 4.47 + 25 = 207 × 4.47 + 25 = 950.29 µs.
TEST(PcSpeakerEffects, ClicksToggleTheDataBitWithTheGateOff) {
  for (auto random : {&Lowest, &Highest}) {
    const std::vector<Segment> s = pcspk::BuildEffect(pcspk::kEffectClatter, random);
    ASSERT_EQ(s.size(), 61u);
    for (size_t i = 0; i < 60; ++i) {
      EXPECT_EQ(s[i].flags, i % 2 == 0 ? 2 : 0);
      EXPECT_GE(s[i].microseconds, 10 * 4.47 + 25);
      EXPECT_LE(s[i].microseconds, (10 | 199) * 4.47 + 25);
    }
  }
}

TEST(PcSpeakerEffects, EveryEffectEndsSilentAndDrawsInOrder) {
  struct Case {
    int effect;
    size_t segments;  // with the lowest random values
  };
  // Crash: per round 10 tones, click groups 200..>18 (37 groups of 2), 30 clicks, groups 16..<50
  // (7 groups of 4).
  const Case cases[] = {{0, 37}, {1, 161}, {2, 161}, {3, 61}, {4, 3 * (10 + 74 + 30 + 28) + 1},
                        {5, 71}, {6, 12},  {7, 1},   {-1, 1}};
  for (const Case& c : cases) {
    const std::vector<Segment> s = pcspk::BuildEffect(c.effect, &Lowest);
    EXPECT_EQ(s.size(), c.segments) << "effect " << c.effect;
    EXPECT_EQ(s.back().flags & 3, 0) << "effect " << c.effect;
    EXPECT_EQ(s.back().microseconds, 0) << "effect " << c.effect;
  }
  // The callback records each bound in order: 145 draws a round, 10 + 1 + 74 + 1 + 30 + 1 + 28, so
  // index 85 = 11 + 74 is the single clicks' range and 116 = 86 + 30 the rising groups' bound.
  std::vector<int> asked;
  pcspk::BuildEffect(pcspk::kEffectCrash, [&](int n) {
    asked.push_back(n);
    return 0;
  });
  // Per round: ten tone draws, the lower bound of the falling groups, their 37 x 2 clicks, the
  // range of the 30 single clicks, those clicks, the upper bound of the rising groups, 7 x 4 clicks.
  ASSERT_EQ(asked.size(), 3u * 145u);
  for (size_t round = 0; round < 3; ++round) {
    const size_t at = 145 * round;
    EXPECT_EQ(asked[at], 5000);
    EXPECT_EQ(asked[at + 10], 30);
    EXPECT_EQ(asked[at + 11], 200);
    EXPECT_EQ(asked[at + 85], 300);
    EXPECT_EQ(asked[at + 86], 40);
    EXPECT_EQ(asked[at + 116], 100);
    EXPECT_EQ(asked[at + 117], 16);
  }
}

// The centre is drawn from 6200 to 6299 Hz, and the first tone sits 40 Hz below it.
TEST(PcSpeakerEffects, WarbleCentreIsRandom) {
  EXPECT_EQ(pcspk::BuildEffect(pcspk::kEffectWarble, &Highest).front().divisor, 1193180 / (6299 - 40));
  EXPECT_EQ(pcspk::BuildEffect(pcspk::kEffectWarble, &Lowest).front().divisor, 1193180 / (6200 - 40));
}

TEST(PcSpeakerDivisors, MatchTheGamesFormulas) {
  EXPECT_EQ(pcspk::EngineDivisor(1500, false), 47803);
  EXPECT_EQ(pcspk::EngineDivisor(1500, true), 56980);
  EXPECT_EQ(pcspk::EngineDivisor(5700, false), 8272);
  EXPECT_EQ(pcspk::EngineDivisor(5700, true), 10374);
  // 1200 rpm: c = 1406, whose low bits give a shift of 0, so the first game adds 1406 >> 3.
  EXPECT_EQ(pcspk::EngineDivisor(1200, false), 50000 - 1406 - 175);
  EXPECT_EQ(pcspk::EngineDivisor(1200, true), 60000 - 1406 - 175 - 351);
  EXPECT_EQ(pcspk::EngineDivisor(0, true), 60000);

  // Bay divisors grow by 1024 per unit away from zero and wrap at 16 bits: 40 gives 30000 + 40960
  // = 70960, kept as 5424.
  EXPECT_EQ(pcspk::BayDivisor(0), 30000);
  EXPECT_EQ(pcspk::BayDivisor(-8), 38192);
  EXPECT_EQ(pcspk::BayDivisor(40), static_cast<uint16_t>(40 * 1024 + 30000));
  EXPECT_EQ(pcspk::PulsedBayDivisor(0, true), 49152);
  EXPECT_EQ(pcspk::PulsedBayDivisor(0, false), 49152);
  EXPECT_EQ(pcspk::PulsedBayDivisor(3, true), 61440);
  EXPECT_EQ(pcspk::PulsedBayDivisor(3, false), ((-19 * 4) & 0xFF) * 256);
  EXPECT_EQ(pcspk::PulsedBayDivisor(-8, false), ((-8 * 4) & 0xFF) * 256);
  EXPECT_EQ(pcspk::MotionDivisor(0), 0);
  EXPECT_EQ(pcspk::MotionDivisor(-9), 4 * 9);
  EXPECT_EQ(pcspk::MotionDivisor(1000), 20000);
  EXPECT_EQ(pcspk::MotionDivisor(-2147483647 - 1), 20000);
}

// Writes the word low byte first, the order in which the readers take words.
void PutU16(std::vector<uint8_t>& v, size_t at, uint16_t value) {
  v[at] = static_cast<uint8_t>(value);
  v[at + 1] = static_cast<uint8_t>(value >> 8);
}

// What a reader gives for data it cannot use: six loops with nothing in them.
void ExpectSixEmptyLoops(const std::vector<pcspk::LoopSong>& loops) {
  ASSERT_EQ(loops.size(), 6u);
  for (size_t k = 0; k < loops.size(); ++k) {
    EXPECT_TRUE(loops[k].notes.empty()) << "loop " << k;
    EXPECT_FALSE(loops[k].vibrato) << "loop " << k;
    EXPECT_FALSE(loops[k].second_game) << "loop " << k;
  }
}

// The header word at offset 8 gives 0x20 paragraphs, so the load image starts at 512. Loop slots
// in the notes table lie 124 bytes apart, each a run of word pairs; the zero words after (7, 0)
// end loop 0.
TEST(PcSpeakerLoops, ReadsTheFirstGamesTables) {
  const size_t image = 0x20 * 16;
  std::vector<uint8_t> exe(image + 278918, 0);
  PutU16(exe, 8, 0x20);
  const size_t notes = image + 194868;
  PutU16(exe, notes, 5);  // loop 0: (5, 1000), (7, 0), end
  PutU16(exe, notes + 2, 1000);
  PutU16(exe, notes + 4, 7);
  PutU16(exe, notes + 124, 3);  // loop 2: (3, 2000)
  PutU16(exe, notes + 126, 2000);
  // Vibrato tables are eight words apart; loops 0 to 2 use table 1 and loop 3 table 0, and the
  // 0xFFFF at +30 is table 1's last entry.
  PutU16(exe, image + 278870, 11);       // table 0
  PutU16(exe, image + 278870 + 16, 22);  // table 1
  PutU16(exe, image + 278870 + 30, 0xFFFF);

  const std::vector<pcspk::LoopSong> loops = ReadHm1PcSpeakerLoops(exe.data(), exe.size());
  ASSERT_EQ(loops.size(), 6u);
  EXPECT_EQ(loops[0].notes, (std::vector<std::pair<uint16_t, uint16_t>>{{5, 1000}, {7, 0}}));
  EXPECT_TRUE(loops[1].notes.empty());
  EXPECT_EQ(loops[2].notes.size(), 1u);
  const int scales[] = {30, 20, 14, 10};
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(loops[k].vibrato);
    EXPECT_EQ(loops[k].scale, scales[k]);
    EXPECT_EQ(loops[k].vibrato_length, 8);
    EXPECT_EQ(loops[k].vibrato_table[0], k == 3 ? 11 : 22);
  }
  EXPECT_EQ(loops[0].vibrato_table[7], 0xFFFF);
  EXPECT_FALSE(loops[4].vibrato);
  EXPECT_TRUE(loops[5].notes.empty());
  EXPECT_FALSE(loops[0].second_game);
  // The product wraps at 16 bits: 3000 × 30 = 90000, 90000 % 65536 = 24464, over 1000 gives 24.
  EXPECT_EQ(loops[0].PitchScale(1000), 30);
  EXPECT_EQ(loops[0].PitchScale(3000), (3000 * 30 % 65536) / 1000);

  // The same executable cut to 63 bytes, too short for the reader to take anything from.
  ExpectSixEmptyLoops(ReadHm1PcSpeakerLoops(exe.data(), 63));
  // One byte short of the tables' end already empties every loop, not just the last table.
  exe.pop_back();
  ExpectSixEmptyLoops(ReadHm1PcSpeakerLoops(exe.data(), exe.size()));
}

TEST(PcSpeakerLoops, ReadsTheSecondGamesTablesBehindItsSignature) {
  // The data segment sits 15880 paragraphs into the load image; the words 1 and 36488 at its
  // offsets 21832 and 21834 are the signature the reader checks.
  const size_t data = (0x20 + 15880) * 16;
  std::vector<uint8_t> exe(data + 22016, 0);
  PutU16(exe, 8, 0x20);
  PutU16(exe, data + 21832, 1);
  PutU16(exe, data + 21834, 36488);
  PutU16(exe, data + 21648 + 4, 9);  // slot 0 notes: (9, 1500)
  PutU16(exe, data + 21648 + 6, 1500);
  // Records start at data offset 21406 and are 10 bytes each, so record 2 sits at +20, with its
  // table, scale and length words at +2, +4 and +6.
  PutU16(exe, data + 21632, 2);           // slot 0 uses record 2
  PutU16(exe, data + 21406 + 20 + 2, 1);  // table 1
  PutU16(exe, data + 21406 + 20 + 4, 3);  // scale 3
  PutU16(exe, data + 21406 + 20 + 6, 0);  // length 0, raised to 1
  PutU16(exe, data + 21358 + 16, 0xFFFE);
  PutU16(exe, data + 21620, 60000);  // slot 4's record number points far outside the data

  std::vector<pcspk::LoopSong> loops = ReadHm2PcSpeakerLoops(exe.data(), exe.size());
  ASSERT_EQ(loops.size(), 6u);
  EXPECT_EQ(loops[0].notes, (std::vector<std::pair<uint16_t, uint16_t>>{{9, 1500}}));
  EXPECT_TRUE(loops[0].second_game);
  EXPECT_TRUE(loops[0].vibrato);
  EXPECT_EQ(loops[0].scale, 3);
  EXPECT_EQ(loops[0].vibrato_length, 1);
  EXPECT_EQ(loops[0].vibrato_table[0], 0xFFFE);
  EXPECT_EQ(loops[0].PitchScale(1500), 9);
  EXPECT_FALSE(loops[1].vibrato) << "record 0 has scale 0";
  EXPECT_FALSE(loops[4].vibrato);
  EXPECT_TRUE(loops[4].second_game);

  // The same executable cut to 63 bytes, too short for the reader to take anything from. and no executable at
  // all.
  ExpectSixEmptyLoops(ReadHm2PcSpeakerLoops(exe.data(), 63));
  ExpectSixEmptyLoops(ReadHm2PcSpeakerLoops(nullptr, 0));
  // A signature word off by one is enough for the reader to give up on all six loops.
  PutU16(exe, data + 21834, 36489);
  ExpectSixEmptyLoops(ReadHm2PcSpeakerLoops(exe.data(), exe.size()));
}

}  // namespace
