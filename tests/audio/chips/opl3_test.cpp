#include "audio/chips/opl3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

struct Frame {
  int16_t a, b, c, d;
};

class Opl3Test : public ::testing::Test {
 protected:
  void SetUp() override { ymf_reset(chip_.get(), kYmfRate); }

  void W(uint16_t reg, uint8_t value) { ymf_write(chip_.get(), reg, value); }

  std::vector<Frame> Render(int count) {
    std::vector<Frame> frames(count);
    for (auto& f : frames) {
      int16_t s[4];
      ymf_generate_4ch(chip_.get(), s);
      f = {s[0], s[1], s[2], s[3]};
    }
    return frames;
  }

  // A lone carrier on channel 0 (operator 3): the modulator never attacks, so it stays silent.
  void Carrier(uint8_t waveform, uint16_t f_number, uint8_t block) {
    W(0x23, 0x21);  // sustaining, multiplier 1
    W(0x43, 0x00);
    W(0x63, 0xF0);  // attack 15, decay 0
    W(0x83, 0x00);
    W(0xE3, waveform);
    W(0xC0, 0x30);  // outputs A and B in OPL3 mode
    W(0xA0, f_number & 0xFF);
    W(0xB0, static_cast<uint8_t>(0x20 | block << 2 | f_number >> 8));
  }

  std::unique_ptr<YmfChip> chip_ = std::make_unique<YmfChip>();
};

uint64_t Fnv1a(uint64_t hash, int16_t v) {
  for (int i = 0; i < 2; ++i) {
    hash ^= static_cast<uint8_t>(v >> (8 * i));
    hash *= 0x100000001B3ull;
  }
  return hash;
}

TEST_F(Opl3Test, SilentAfterReset) {
  for (const YmfOperator& op : chip_->ops) {
    EXPECT_EQ(op.eg_state, kYmfRelease);
    EXPECT_EQ(op.eg_level, 511);
  }
  for (const Frame& f : Render(2000)) {
    ASSERT_EQ(f.a | f.b | f.c | f.d, 0);
  }
}

TEST_F(Opl3Test, FNumber580Block4Is440Hz) {
  Carrier(0, 580, 4);
  const auto frames = Render(kYmfRate);
  int first = -1, last = -1, crossings = 0;
  for (size_t i = 1000; i < frames.size(); ++i) {
    if (frames[i - 1].a < 0 && frames[i].a >= 0) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++crossings;
    }
  }
  ASSERT_GT(crossings, 100);
  const double hz = (crossings - 1) * static_cast<double>(kYmfRate) / (last - first);
  EXPECT_NEAR(hz, 440.0, 0.5);
}

// F-number 512 at block 1 advances the 10-bit phase by one a sample, so sample n shows phase n.
TEST_F(Opl3Test, WaveformShapesOverOnePeriod) {
  struct Case {
    uint8_t waveform;
    const char* signs;  // at the middle of each eighth of the period
  };
  const Case cases[] = {{0, "++++----"}, {1, "++++0000"}, {2, "++++++++"}, {3, "++00++00"},
                        {4, "++--0000"}, {5, "++++0000"}, {6, "++++----"}, {7, "+++0----"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.waveform));
    ymf_reset(chip_.get(), kYmfRate);
    W(0x105, 1);
    Carrier(c.waveform, 512, 1);
    const auto frames = Render(1024 + 8);
    for (int k = 0; k < 8; ++k) {
      const int v = frames[1024 + 64 + 128 * k - 1024].a;
      const char sign = v > 0 ? '+' : (v < 0 ? '-' : '0');
      EXPECT_EQ(sign, c.signs[k]) << "eighth " << k << " value " << v;
    }
    if (c.waveform == 6) {
      EXPECT_EQ(frames[10].a, frames[500].a);
      EXPECT_EQ(frames[600].a, ~frames[10].a);
    }
    if (c.waveform == 0) {
      EXPECT_GT(frames[256].a, 4000);
    }
    if (c.waveform == 7) {
      EXPECT_GT(frames[64].a, 4 * frames[448].a);
    }
  }
}

TEST_F(Opl3Test, WaveformsAboveThreeNeedOpl3Mode) {
  W(0xE0, 5);
  EXPECT_EQ(chip_->ops[0].reg_wf, 1);
  W(0x105, 1);
  W(0xE0, 5);
  EXPECT_EQ(chip_->ops[0].reg_wf, 5);
}

// Samples from key-on until the attack reaches level 0.
int AttackLength(YmfChip* chip, uint8_t rate) {
  ymf_reset(chip, kYmfRate);
  ymf_write(chip, 0x23, 0x20);
  ymf_write(chip, 0x63, static_cast<uint8_t>(rate << 4));
  ymf_write(chip, 0xB0, 0x20);
  int16_t s[4];
  for (int n = 0; n < 10 * static_cast<int>(kYmfRate); ++n) {
    ymf_generate_4ch(chip, s);
    if (chip->ops[3].eg_level == 0) return n + 1;
  }
  return -1;
}

// Samples from the start of the decay until the level reaches 496.
int DecayLength(YmfChip* chip, uint8_t rate) {
  ymf_reset(chip, kYmfRate);
  ymf_write(chip, 0x23, 0x20);
  ymf_write(chip, 0x63, static_cast<uint8_t>(0xF0 | rate));
  ymf_write(chip, 0x83, 0xF0);
  ymf_write(chip, 0xB0, 0x20);
  int16_t s[4];
  int start = -1;
  for (int n = 0; n < 20 * static_cast<int>(kYmfRate); ++n) {
    ymf_generate_4ch(chip, s);
    const YmfOperator& op = chip->ops[3];
    if (start < 0 && op.eg_state == kYmfDecay) start = n;
    if (start >= 0 && op.eg_level >= 496) return n - start;
  }
  return -1;
}

TEST_F(Opl3Test, EnvelopeAttackAndDecayLengths) {
  EXPECT_EQ(AttackLength(chip_.get(), 15), 1);
  EXPECT_EQ(AttackLength(chip_.get(), 0), -1);
  // Below rate 12 each rate step halves the time; the chip's own timing makes the halving inexact.
  for (uint8_t rate = 6; rate < 11; ++rate) {
    const double slow = AttackLength(chip_.get(), rate);
    const double fast = AttackLength(chip_.get(), rate + 1);
    ASSERT_GT(fast, 0);
    EXPECT_NEAR(slow / fast, 2.0, 0.25) << static_cast<int>(rate);
  }
  // A decay steps one level every 2^(13 - rate) samples below rate 12, every other sample at 12,
  // and 1, 2 and 4 levels a sample above.
  struct Case {
    uint8_t rate;
    int expected;
    int tolerance;
  };
  const Case decays[] = {{6, 496 << 7, 1 << 7}, {11, 496 << 2, 1 << 2}, {12, 992, 2},
                         {13, 496, 2},          {14, 248, 2},           {15, 124, 2}};
  for (const Case& c : decays) {
    EXPECT_NEAR(DecayLength(chip_.get(), c.rate), c.expected, c.tolerance) << static_cast<int>(c.rate);
  }
}

TEST_F(Opl3Test, SustainLevel15DecaysToTheFloor) {
  W(0x23, 0x20);
  W(0x63, 0xFC);
  W(0x83, 0xF0);
  W(0xB0, 0x20);
  int16_t s[4];
  for (int n = 0; n < 100000 && chip_->ops[3].eg_state != kYmfSustain; ++n) ymf_generate_4ch(chip_.get(), s);
  EXPECT_EQ(chip_->ops[3].eg_state, kYmfSustain);
  EXPECT_GE(chip_->ops[3].eg_level, 496);
}

// Tremolo adds 0..105 >> shift to the attenuation; vibrato moves the F-number by up to
// (F-number >> 7) >> shift in eight steps of 1024 samples.
TEST_F(Opl3Test, TremoloAndVibratoDepths) {
  for (const auto& [bd, trem_depth, vib_depths] :
       {std::make_tuple(0xC0, 26, std::set<int>{-7, -3, 0, 3, 7}),
        std::make_tuple(0x00, 6, std::set<int>{-3, -1, 0, 1, 3})}) {
    ymf_reset(chip_.get(), kYmfRate);
    Carrier(0, 0x3FF, 1);
    W(0x23, 0xE1);  // tremolo, vibrato, sustaining, multiplier 1
    W(0xBD, static_cast<uint8_t>(bd));
    Render(4);
    const YmfOperator& op = chip_->ops[3];
    int low = 1 << 16, high = 0;
    std::set<int> deltas;
    for (int n = 0; n < 14000; ++n) {
      const uint32_t before = op.phase;
      Render(1);
      low = std::min<int>(low, op.eg_out);
      high = std::max<int>(high, op.eg_out);
      deltas.insert(static_cast<int>(op.phase - before) - 0x3FF);
    }
    EXPECT_EQ(high - low, trem_depth) << bd;
    EXPECT_EQ(deltas, vib_depths) << bd;
  }
}

TEST_F(Opl3Test, RhythmModeSwitching) {
  W(0xBD, 0x20);
  for (int c = 6; c < 9; ++c) EXPECT_EQ(chip_->channels[c].type, kYmfRhythm);
  for (int op = 12; op < 18; ++op) EXPECT_EQ(chip_->ops[op].key, 0) << op;

  W(0xBD, 0x30);
  EXPECT_EQ(chip_->ops[12].key, 2);
  EXPECT_EQ(chip_->ops[15].key, 2);
  for (int op : {13, 14, 16, 17}) EXPECT_EQ(chip_->ops[op].key, 0) << op;

  // Each drum bit keys its own operator: hi-hat, top cymbal, tom-tom, snare.
  const std::pair<uint8_t, int> drums[] = {{0x01, 13}, {0x02, 17}, {0x04, 14}, {0x08, 16}};
  for (const auto& [bit, op] : drums) {
    W(0xBD, 0x20 | bit);
    EXPECT_EQ(chip_->ops[op].key, 2) << op;
  }

  W(0xB6, 0x20);
  W(0xBD, 0x00);
  for (int c = 6; c < 9; ++c) EXPECT_EQ(chip_->channels[c].type, kYmfTwoOp);
  for (int op = 12; op < 18; ++op) EXPECT_EQ(chip_->ops[op].key & 2, 0) << op;
  EXPECT_EQ(chip_->ops[12].key, 1);
}

TEST_F(Opl3Test, RhythmVoicesSound) {
  // Snare and hi-hat take their phase from the noise generator, so they sound at any pitch.
  for (int op : {0x11, 0x14}) {
    W(0x20 + op, 0x20);
    W(0x40 + op, 0x00);
    W(0x60 + op, 0xF0);
    W(0x80 + op, 0x00);
  }
  W(0xA7, 0x00);
  W(0xB7, 0x10);
  W(0xBD, 0x29);
  int peak = 0;
  for (const Frame& f : Render(4000)) peak = std::max(peak, std::abs(static_cast<int>(f.a)));
  EXPECT_GT(peak, 1000);
}

TEST_F(Opl3Test, Opl2ModeFeedsOnlyAAndB) {
  Carrier(0, 580, 4);
  W(0xC0, 0xF0);  // every output bit, ignored outside OPL3 mode
  auto frames = Render(3000);
  for (size_t i = 1; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].c, 0);
    ASSERT_EQ(frames[i].d, 0);
    ASSERT_EQ(frames[i].b, frames[i - 1].a) << i;  // B trails A by one sample
  }
  W(0x105, 1);
  W(0xC0, 0x40);  // C only
  frames = Render(3000);
  int peak_c = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].a, 0);
    peak_c = std::max(peak_c, std::abs(static_cast<int>(frames[i].c)));
  }
  EXPECT_GT(peak_c, 4000);
}

// A carrier released to the floor is silent but for its waveform's sign: at F-number 0 its phase
// stands still, and its output, 0 or -1, still follows a modulator that tremolo keeps moving.
TEST_F(Opl3Test, ReleasedCarrierFollowsItsModulator) {
  W(0x105, 1);
  W(0xBD, 0xC0);  // deep tremolo
  W(0x20, 0x81);  // tremolo, multiplier 1
  W(0x40, 0x00);
  W(0x60, 0xF0);
  W(0x80, 0x00);  // release 0: the modulator keeps its level after the key off
  W(0xE0, 6);     // square: full output at phase 0
  W(0x23, 0x01);
  W(0x43, 0x00);
  W(0x63, 0xF0);
  W(0x83, 0x0F);  // the carrier releases at once
  W(0xC0, 0x30);
  W(0xA0, 0x00);
  W(0xB0, 0x20);
  Render(1000);
  W(0xB0, 0x00);
  Render(200);
  ASSERT_EQ(chip_->ops[3].eg_level, 511);
  int changes = 0;
  uint64_t hash = 0xCBF29CE484222325ull;
  const auto frames = Render(40000);
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(frames[i].a == 0 || frames[i].a == -1) << i;
    if (i > 0 && frames[i].a != frames[i - 1].a) ++changes;
    hash = Fnv1a(hash, frames[i].a);
  }
  EXPECT_GT(changes, 10);
  EXPECT_EQ(hash, 13521993720936217893ull);
}

// A carrier released at F-number 0 stands still at its last phase, in the negative half of the
// sine, and shows only the sign; a waveform write reaches it there, and the very next sample.
TEST_F(Opl3Test, WritesReachAReleasedCarrierStandingStill) {
  // Tremolo keeps every operator after the first mix moving, so that only operators mixed at
  // once stand still with the carrier.
  for (const uint8_t offset : {0x13, 0x14, 0x15}) W(0x20 + offset, 0x80);
  for (const uint8_t offset : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x10,
                               0x11, 0x12, 0x13, 0x14, 0x15}) {
    W(0x120 + offset, 0x80);
  }
  Carrier(0, 512, 1);  // one phase step a sample
  W(0xC0, 0x01);       // additive, so that the carrier has no modulation
  W(0xE0, 2);          // the silent modulator's waveform has no negative half
  W(0x83, 0x0F);
  Render(768);
  W(0xA0, 0x00);
  W(0xB0, 0x20);
  W(0xB0, 0x00);
  const auto released = Render(300);
  EXPECT_EQ(released.back().a, -1);
  W(0xE3, 2);
  EXPECT_EQ(Render(1)[0].a, 0);
  W(0xE3, 0);
  EXPECT_EQ(Render(1)[0].a, -1);
}

TEST_F(Opl3Test, UnmappedRegistersChangeNothing) {
  Carrier(2, 580, 4);
  Render(10);
  auto before = std::make_unique<uint8_t[]>(sizeof(YmfChip));
  std::memcpy(before.get(), static_cast<void*>(chip_.get()), sizeof(YmfChip));
  for (uint16_t reg : {0xA9, 0xAF, 0xB9, 0xC9, 0xCF, 0x26, 0x47, 0x1BD, 0x1B9, 0x36, 0x0FF}) {
    W(reg, 0xFF);
  }
  EXPECT_EQ(std::memcmp(before.get(), static_cast<void*>(chip_.get()), sizeof(YmfChip)), 0);
}

TEST_F(Opl3Test, BufferedWritesTakeEffectTwoSamplesApart) {
  ymf_write_buffered(chip_.get(), 0x20, 1);
  ymf_write_buffered(chip_.get(), 0x20, 2);
  int16_t s[4];
  int first = -1, second = -1;
  for (int n = 0; n < 10; ++n) {
    ymf_generate_4ch(chip_.get(), s);
    if (first < 0 && chip_->ops[0].reg_mult == 1) first = n;
    if (second < 0 && chip_->ops[0].reg_mult == 2) second = n;
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(second - first, 2);
}

TEST_F(Opl3Test, FullWriteBufferAppliesTheOldestAtOnce) {
  for (int i = 0; i < kYmfWriteBufferSize; ++i) ymf_write_buffered(chip_.get(), 0x20, i & 15);
  EXPECT_EQ(chip_->ops[0].reg_mult, 0);
  ymf_write_buffered(chip_.get(), 0x40, 0x3F);
  EXPECT_EQ(chip_->ops[0].reg_mult, 0);  // the first queued write, forced out
  EXPECT_EQ(chip_->ops[0].reg_tl, 0);
  int16_t s[4];
  for (int n = 0; n < 2 * kYmfWriteBufferSize + 4; ++n) ymf_generate_4ch(chip_.get(), s);
  EXPECT_EQ(chip_->ops[0].reg_tl, 0x3F);
  EXPECT_EQ(chip_->ops[0].reg_mult, 15);
}

TEST_F(Opl3Test, FourOperatorPairSharesTheFirstChannelsPitch) {
  W(0x105, 1);
  W(0x104, 0x01);
  EXPECT_EQ(chip_->channels[0].type, kYmfFourOpFirst);
  EXPECT_EQ(chip_->channels[3].type, kYmfFourOpSecond);
  W(0xA3, 0x11);
  W(0xB3, 0x0A);
  EXPECT_EQ(chip_->channels[3].f_num, 0);
  W(0xA0, 0x44);
  W(0xB0, 0x3D);
  EXPECT_EQ(chip_->channels[3].f_num, 0x144);
  EXPECT_EQ(chip_->channels[3].block, 7);
  // The second channel's operators scale with the pair's pitch like the first channel's.
  EXPECT_GT(chip_->ops[0].ksl_atten, 0);
  EXPECT_EQ(chip_->ops[6].ksl_atten, chip_->ops[0].ksl_atten);
  EXPECT_EQ(chip_->ops[9].ksl_atten, chip_->ops[0].ksl_atten);
  for (int op : {0, 3, 6, 9}) EXPECT_EQ(chip_->ops[op].key, 1) << op;
  W(0x104, 0x00);
  EXPECT_EQ(chip_->channels[3].f_num, 0x211);
  EXPECT_EQ(chip_->channels[3].block, 2);
  EXPECT_EQ(chip_->ops[6].ksl_atten, 56 * 4 - 6 * 32);  // its own F-number 0x211 at block 2
}

TEST_F(Opl3Test, ResampledOutputFollowsTheChip) {
  auto direct = std::make_unique<YmfChip>();
  ymf_reset(direct.get(), kYmfRate);
  for (YmfChip* c : {chip_.get(), direct.get()}) {
    ymf_write(c, 0x23, 0x21);
    ymf_write(c, 0x63, 0xF0);
    ymf_write(c, 0xA0, 0x44);
    ymf_write(c, 0xB0, 0x32);
  }
  std::vector<int16_t> resampled(2 * 500);
  ymf_generate_stream(chip_.get(), resampled.data(), 500);
  int16_t s[2];
  for (int n = 0; n < 498; ++n) {
    ymf_generate(direct.get(), s);
    ASSERT_EQ(resampled[2 * (n + 2)], s[0]) << n;  // two samples of latency at the chip's rate
  }
  ymf_reset(chip_.get(), kYmfRate / 2);
  std::vector<int16_t> ab(2 * 100), cd(2 * 100);
  ymf_generate_4ch_stream(chip_.get(), ab.data(), cd.data(), 100);
  EXPECT_EQ(chip_->timer, 198);
}

// A fixed script through most of the chip (feedback, vibrato, tremolo, key scaling, waveforms,
// a 4-operator pair, the rhythm section, all four outputs), rendered for three seconds.
TEST_F(Opl3Test, GoldenRender) {
  W(0x105, 1);
  W(0x104, 0x01);
  W(0x08, 0x40);
  W(0xBD, 0xE0);
  for (int i = 0; i < 22; ++i) {
    const int offset = (i / 6) * 8 + i % 6;
    W(0x20 + offset, static_cast<uint8_t>(0xE1 + (i * 5) % 16 - (i % 3 == 0 ? 0x80 : 0)));
    W(0x40 + offset, static_cast<uint8_t>((i * 37) % 64 | (i % 4) << 6));
    W(0x60 + offset, static_cast<uint8_t>(0x80 + (i * 7) % 0x70 + i % 16));
    W(0x80 + offset, static_cast<uint8_t>((i * 0x35) & 0xFF));
    W(0xE0 + offset, static_cast<uint8_t>(i % 8));
    W(0x120 + offset, 0x21);
    W(0x160 + offset, 0xF4);
    W(0x1E0 + offset, static_cast<uint8_t>(7 - i % 8));
  }
  for (int c = 0; c < 9; ++c) {
    W(0xC0 + c, static_cast<uint8_t>(0x30 | (c % 4) << 6 | (c * 3) % 8 << 1 | c % 2));
    W(0x1C0 + c, static_cast<uint8_t>(0xC0 | c % 2));
  }
  uint64_t hash = 0xCBF29CE484222325ull;
  for (int step = 0; step < 30; ++step) {
    const int c = step % 9;
    W(0xA0 + c, static_cast<uint8_t>(step * 29));
    W(0xB0 + c, static_cast<uint8_t>(0x20 | (step % 8) << 2 | step % 4));
    W(0x1A0 + c, static_cast<uint8_t>(step * 13));
    W(0x1B0 + c, static_cast<uint8_t>((step % 2) << 5 | 0x0E));
    W(0xBD, static_cast<uint8_t>(0xE0 | step % 32));
    for (const Frame& f : Render(kYmfRate / 10)) {
      hash = Fnv1a(Fnv1a(Fnv1a(Fnv1a(hash, f.a), f.b), f.c), f.d);
    }
  }
  EXPECT_EQ(hash, 2261218650954927237ull);
}

// Ten seconds of a pseudo-random register stream over both banks: notes keyed on and off at every
// rate, pauses long enough for operators to fall silent before they are keyed again, 4-operator
// pairs, the rhythm section and OPL3 mode switched on and off, some writes buffered. With
// `still_channels`, every third channel keeps F-number 0, so its operators stand still once
// released. Returns the hash of every output sample.
uint64_t RenderLongStream(YmfChip* chip, bool still_channels) {
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed](uint32_t n) {
    seed ^= seed >> 12;
    seed ^= seed << 25;
    seed ^= seed >> 27;
    return static_cast<uint32_t>(((seed * 0x2545F4914F6CDD1Dull) >> 32) % n);
  };
  auto write = [chip, &next, still_channels](uint16_t reg, uint8_t value) {
    const int channel = (reg & 0x0F) + ((reg & 0x100) ? 9 : 0);
    if (still_channels && (reg & 0xE0) == 0xA0 && (reg & 0x0F) < 9 && channel % 3 == 0) {
      value = (reg & 0x10) ? static_cast<uint8_t>(value & ~3) : 0;
    }
    if (next(4) == 0) {
      ymf_write_buffered(chip, reg, value);
    } else {
      ymf_write(chip, reg, value);
    }
  };
  constexpr uint8_t kOperatorBases[] = {0x20, 0x40, 0x60, 0x80, 0xE0};
  constexpr uint8_t kChannelBases[] = {0xA0, 0xB0, 0xC0};
  ymf_write(chip, 0x105, 1);
  uint64_t hash = 0xCBF29CE484222325ull;
  uint32_t wait = 0;
  for (uint32_t n = 0; n < 10 * kYmfRate; ++n) {
    if (wait == 0) {
      const uint16_t bank = next(2) ? 0x100 : 0;
      const uint32_t kind = next(100);
      wait = 1 + next(200);
      if (kind < 30) {
        const uint8_t offset = static_cast<uint8_t>(next(3) * 8 + next(6));
        write(static_cast<uint16_t>(bank | (kOperatorBases[next(5)] + offset)),
              static_cast<uint8_t>(next(256)));
      } else if (kind < 55) {
        const uint8_t c = static_cast<uint8_t>(next(9));
        write(static_cast<uint16_t>(bank | (0xA0 + c)), static_cast<uint8_t>(next(256)));
        write(static_cast<uint16_t>(bank | (0xB0 + c)),
              static_cast<uint8_t>(next(32) | (next(5) ? 0x20 : 0)));
      } else if (kind < 70) {
        write(static_cast<uint16_t>(bank | (kChannelBases[next(3)] + next(9))),
              static_cast<uint8_t>(next(256)));
      } else if (kind < 78) {
        write(0xBD, static_cast<uint8_t>(next(256)));
      } else if (kind < 83) {
        write(0x104, static_cast<uint8_t>(next(64)));
      } else if (kind < 85) {
        write(0x105, static_cast<uint8_t>(next(8) != 0));
      } else if (kind < 87) {
        write(0x08, static_cast<uint8_t>(next(2) << 6));
      } else if (kind < 99) {
        write(static_cast<uint16_t>(bank | (0xB0 + next(9))), static_cast<uint8_t>(next(32)));
      } else {
        // Every key off with a fast release, then a pause.
        for (uint16_t b : {0x000, 0x100}) {
          for (uint8_t c = 0; c < 9; ++c) {
            write(static_cast<uint16_t>(b | (0xB0 + c)), static_cast<uint8_t>(next(32)));
          }
          for (uint8_t offset = 0; offset < 0x16; ++offset) {
            write(static_cast<uint16_t>(b | (0x80 + offset)), static_cast<uint8_t>(next(256) | 0x08));
          }
        }
        write(0xBD, static_cast<uint8_t>(next(256) & 0xE0));
        wait = 2000 + next(6000);
      }
    }
    --wait;
    int16_t s[4];
    ymf_generate_4ch(chip, s);
    for (int16_t v : s) hash = Fnv1a(hash, v);
  }
  return hash;
}

TEST_F(Opl3Test, LongStreamIsTheSameAfterAReset) {
  const std::pair<bool, uint64_t> cases[] = {{false, 4639975724854610106ull}, {true, 4796720483247465039ull}};
  for (const auto& [still_channels, hash] : cases) {
    ymf_reset(chip_.get(), kYmfRate);
    EXPECT_EQ(RenderLongStream(chip_.get(), still_channels), hash) << still_channels;
    ymf_reset(chip_.get(), kYmfRate);
    EXPECT_EQ(RenderLongStream(chip_.get(), still_channels), hash) << still_channels;
  }
}

}  // namespace
