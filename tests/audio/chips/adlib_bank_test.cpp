/*
 * Checks that ParseBank reads instrument banks produced by WriteAdlibBank back field by field,
 * masks each raw byte to its field's width, and rejects damaged input. A bad bank must leave the
 * caller's list as it was. The layout the tests rely on is a count at byte 2 and a record offset
 * at byte 4. That offset must equal 6 + 9 × count, with 9-byte names followed by records whose
 * connection byte sits 2 × 12 bytes in.
 */
#include "audio/chips/adlib_bank.h"

#include <gtest/gtest.h>

#include "support/pure/adlib_bank_writer.h"

namespace {

// Compares the name, the channel fields and all ten fields of both operators; the operator index
// is streamed into each failure so a mismatch names its operator.
void ExpectSamePatch(const hm2mus::Patch& a, const hm2mus::Patch& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.feedback, b.feedback);
  EXPECT_EQ(a.additive, b.additive);
  for (int j = 0; j < 2; ++j) {
    const hm2mus::OperatorParams& x = a.ops[j];
    const hm2mus::OperatorParams& y = b.ops[j];
    EXPECT_EQ(x.key_scale_level, y.key_scale_level) << j;
    EXPECT_EQ(x.multiplier, y.multiplier) << j;
    EXPECT_EQ(x.attack, y.attack) << j;
    EXPECT_EQ(x.sustain_level, y.sustain_level) << j;
    EXPECT_EQ(x.sustaining, y.sustaining) << j;
    EXPECT_EQ(x.decay, y.decay) << j;
    EXPECT_EQ(x.release, y.release) << j;
    EXPECT_EQ(x.total_level, y.total_level) << j;
    EXPECT_EQ(x.key_scale_rate, y.key_scale_rate) << j;
    EXPECT_EQ(x.waveform, y.waveform) << j;
  }
}

TEST(AdlibBankTest, ReadsEveryFieldOfEveryInstrument) {
  // "ninechars" fills its slot with no terminator; the next name follows at once.
  const std::vector<hm2mus::Patch> written = {MakeTestPatch("piano1", 1), MakeTestPatch("ninechars", 6),
                                              MakeTestPatch("x", 11), MakeTestPatch("", 4)};
  const std::vector<uint8_t> bank = WriteAdlibBank(written);
  // The list starts with a stale entry; the size check below shows a successful parse replaces the
  // list rather than appending to it.
  std::vector<hm2mus::Patch> read = {MakeTestPatch("stale", 2)};
  ASSERT_TRUE(hm2mus::ParseBank(bank.data(), bank.size(), read));
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSamePatch(read[i], written[i]);
  }
}

TEST(AdlibBankTest, MasksValuesAndReadsTheConnectionBit) {
  std::vector<uint8_t> bank = WriteAdlibBank({MakeTestPatch("a", 0)});
  const size_t record = 6 + 9;
  // Setting every record byte to 0xFF makes each field read back as its all-ones maximum: feedback
  // 7, key-scale level 3, multiplier 15, total level 63, waveform 3.
  for (size_t i = record; i < bank.size(); ++i) bank[i] = 0xFF;
  bank[record + 2 * 12] = 0x02;  // even: the operators are summed
  std::vector<hm2mus::Patch> read;
  ASSERT_TRUE(hm2mus::ParseBank(bank.data(), bank.size(), read));
  const hm2mus::Patch& p = read[0];
  EXPECT_EQ(p.feedback, 7);
  EXPECT_EQ(p.additive, 1);
  for (const hm2mus::OperatorParams& op : p.ops) {
    EXPECT_EQ(op.key_scale_level, 3);
    EXPECT_EQ(op.multiplier, 15);
    EXPECT_EQ(op.sustaining, 1);
    EXPECT_EQ(op.total_level, 63);
    EXPECT_EQ(op.key_scale_rate, 1);
    EXPECT_EQ(op.waveform, 3);
  }
  // An odd connection byte clears additive; read is parsed into again and refilled from scratch.
  bank[record + 2 * 12] = 0x03;
  ASSERT_TRUE(hm2mus::ParseBank(bank.data(), bank.size(), read));
  EXPECT_EQ(read[0].additive, 0);
}

// Each damaged bank must fail and leave the one-entry list untouched.
TEST(AdlibBankTest, RefusesDamagedBanksAndKeepsTheList) {
  const std::vector<uint8_t> good = WriteAdlibBank({MakeTestPatch("a", 1), MakeTestPatch("b", 2)});
  std::vector<uint8_t> no_instruments = good;
  no_instruments[2] = 0;
  std::vector<uint8_t> wrong_offset = good;  // records still fit after the shifted offset
  // Moving the offset by 2 and growing the file by 2 keeps the records in bounds, so only the
  // offset rule can reject it.
  wrong_offset[4] += 2;
  wrong_offset.resize(good.size() + 2);
  const std::vector<uint8_t> short_by_one(good.begin(), good.end() - 1);
  const std::vector<uint8_t> header_only(good.begin(), good.begin() + 5);
  struct Case {
    const char* what;
    const std::vector<uint8_t>* bytes;
  };
  const Case cases[] = {{"no instruments", &no_instruments},
                        {"offset not 6 + 9 x count", &wrong_offset},
                        {"one byte short", &short_by_one},
                        {"five bytes", &header_only}};
  for (const Case& c : cases) {
    std::vector<hm2mus::Patch> list = {MakeTestPatch("keep", 3)};
    EXPECT_FALSE(hm2mus::ParseBank(c.bytes->data(), c.bytes->size(), list)) << c.what;
    ASSERT_EQ(list.size(), 1u) << c.what;
    EXPECT_EQ(list[0].name, "keep") << c.what;
  }
  std::vector<hm2mus::Patch> list;
  // Null data fails even with a nonzero size.
  EXPECT_FALSE(hm2mus::ParseBank(nullptr, 100, list));
}

}  // namespace
