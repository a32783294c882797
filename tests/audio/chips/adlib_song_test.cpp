#include "audio/chips/adlib_song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "audio/chips/adlib_bank.h"
#include "audio/chips/opl3.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/adlib_song_writer.h"

namespace {

using hm2mus::MusEvent;
using hm2mus::RegWrite;

std::vector<MusEvent> Parse(const std::vector<uint8_t>& file) {
  std::vector<MusEvent> events;
  EXPECT_TRUE(hm2mus::ParseSong(file.data(), file.size(), events));
  return events;
}

void ExpectEvent(const MusEvent& e, uint32_t time, uint8_t status, uint8_t d1, uint8_t d2) {
  EXPECT_EQ(e.time, time);
  EXPECT_EQ(e.status, status);
  EXPECT_EQ(e.data1, d1);
  EXPECT_EQ(e.data2, d2);
}

TEST(AdlibSongTest, WrittenSongsReadBack) {
  const std::vector<MusEvent> song = {{0, 0xC0, 3, 0},    {0, 0x90, 60, 100}, {10, 0x90, 64, 90},
                                      {248, 0x80, 60, 0}, {900, 0xB1, 7, 80}, {900, 0xA2, 5, 0},
                                      {901, 0xD3, 9, 0},  {1200, 0xE4, 1, 2}, {1300, 0x99, 36, 127}};
  for (bool running : {false, true}) {
    const std::vector<MusEvent> read = Parse(WriteAdlibSong(song, running));
    ASSERT_EQ(read.size(), song.size());
    for (size_t i = 0; i < song.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectEvent(read[i], song[i].time, song[i].status, song[i].data1, song[i].data2);
    }
  }
}

TEST(AdlibSongTest, TimingRunningStatusAndSystemBytes) {
  // 0xF8 counts one tick: three of them and a 5 make 8.
  auto events = Parse(AdlibSongFromBody({0xF8, 0xF8, 0xF8, 0x05, 0x90, 60, 100}));
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], 8, 0x90, 60, 100);

  // Running status; one data byte after 0xC0, 0xD0 and 0xA0.
  events =
      Parse(AdlibSongFromBody({0, 0x90, 60, 100, 2, 62, 90, 0, 0xC1, 5, 1, 6, 0, 0xD2, 7, 0, 0xA3, 8, 0, 9}));
  ASSERT_EQ(events.size(), 7u);
  ExpectEvent(events[1], 2, 0x90, 62, 90);
  ExpectEvent(events[2], 2, 0xC1, 5, 0);
  ExpectEvent(events[3], 3, 0xC1, 6, 0);
  ExpectEvent(events[4], 3, 0xD2, 7, 0);
  ExpectEvent(events[5], 3, 0xA3, 8, 0);
  ExpectEvent(events[6], 3, 0xA3, 9, 0);

  // A system-exclusive block is skipped through its 0xF7; 0xF1..0xFF make no event.
  events = Parse(AdlibSongFromBody({0, 0xF0, 1, 2, 0x90, 0xF7, 4, 0xFC, 3, 0xFF, 1, 0x90, 60, 1}));
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], 8, 0x90, 60, 1);

  // A data byte missing at the very end is 0; bytes running out after a delay end the song.
  events = Parse(AdlibSongFromBody({0, 0x90, 60, 7, 7, 0x90, 61}));
  ASSERT_EQ(events.size(), 2u);
  ExpectEvent(events[1], 7, 0x90, 61, 0);
  events = Parse(AdlibSongFromBody({0, 0x90, 60, 1, 0xF8, 0xF8}));
  ASSERT_EQ(events.size(), 1u);
}

TEST(AdlibSongTest, RefusesSongsWithoutEvents) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"header only", std::vector<uint8_t>(70, 0)},
                        {"only a delay", AdlibSongFromBody({5})},
                        {"unfinished system block", AdlibSongFromBody({0, 0xF0, 0x90, 60, 100})},
                        {"only system bytes", AdlibSongFromBody({0, 0xFE, 0, 0xF9})}};
  for (const Case& c : cases) {
    std::vector<MusEvent> events;
    EXPECT_FALSE(hm2mus::ParseSong(c.bytes.data(), c.bytes.size(), events)) << c.what;
  }
  std::vector<MusEvent> events = {{1, 0x90, 1, 1}};
  EXPECT_FALSE(hm2mus::ParseSong(nullptr, 500, events));
  EXPECT_EQ(events.size(), 1u);
}

class AdlibCompileTest : public ::testing::Test {
 protected:
  std::vector<RegWrite> Compile(const std::vector<MusEvent>& events) {
    return hm2mus::CompileSong(events, bank_, 480);
  }
  // The writes after the two opening ones.
  std::vector<RegWrite> Body(const std::vector<MusEvent>& events) {
    std::vector<RegWrite> w = Compile(events);
    EXPECT_GE(w.size(), 2u);
    return std::vector<RegWrite>(w.begin() + 2, w.end());
  }
  std::vector<hm2mus::Patch> bank_ = {MakeTestPatch("a", 1), MakeTestPatch("b", 6)};
};

TEST_F(AdlibCompileTest, OpensWithRhythmModeAndRisesStrictlyInTime) {
  std::vector<MusEvent> song;
  for (uint32_t t = 0; t < 2000; t += 7) {
    song.push_back({t, static_cast<uint8_t>(0xC0 | t % 11), static_cast<uint8_t>(t % 3), 0});
    song.push_back(
        {t, static_cast<uint8_t>(0x90 | t % 11), static_cast<uint8_t>(t % 128), static_cast<uint8_t>(t % 5)});
    song.push_back({t, static_cast<uint8_t>(0x80 | (t + 3) % 11), 0, 0});
  }
  const std::vector<RegWrite> w = Compile(song);
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[0].time, 0u);
  EXPECT_EQ(w[0].reg, 0x01);
  EXPECT_EQ(w[0].value, 0x20);
  EXPECT_EQ(w[1].time, 1u);
  EXPECT_EQ(w[1].reg, 0xBD);
  EXPECT_EQ(w[1].value, 0x20);
  for (size_t i = 1; i < w.size(); ++i) ASSERT_LT(w[i - 1].time, w[i].time) << i;
  EXPECT_TRUE(hm2mus::CompileSong(song, bank_, 0).empty());
  EXPECT_TRUE(hm2mus::CompileSong(song, bank_, -480).empty());
}

TEST_F(AdlibCompileTest, MelodicProgramNoteAndKeyOff) {
  const hm2mus::Patch& b = bank_[1];
  const auto w = Body({{0, 0xC2, 1, 0}, {0, 0x92, 69, 100}, {480, 0x92, 69, 0}, {960, 0x82, 69, 0}});
  ASSERT_EQ(w.size(), 11u + 3 + 1 + 1);
  const uint16_t program_regs[] = {0x22, 0x42, 0x62, 0x82, 0xE2, 0x25, 0x45, 0x65, 0x85, 0xE5, 0xC2};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(w[i].reg, program_regs[i]) << i;
  EXPECT_EQ(w[10].value, (b.feedback << 1 & 0x0E) | b.additive);
  // The program change's eleven writes push the note-on of the same instant after them.
  EXPECT_EQ(w[11].time, 13u);
  EXPECT_EQ(w[11].reg, 0x45);
  EXPECT_EQ(w[11].value, b.ops[1].key_scale_level << 6 | (63 - 50));
  EXPECT_EQ(w[12].reg, 0xA2);
  EXPECT_EQ(w[12].value, 579 & 0xFF);
  EXPECT_EQ(w[13].reg, 0xB2);
  EXPECT_EQ(w[13].value, 0x20 | 4 << 2 | 2);
  EXPECT_EQ(w[14].time, 49716u);
  EXPECT_EQ(w[14].reg, 0xB2);
  EXPECT_EQ(w[14].value, 0);
  EXPECT_EQ(w[15].time, 2 * 49716u);
  EXPECT_EQ(w[15].value, 0);
}

TEST_F(AdlibCompileTest, ProgramsOutsideTheBankAndIgnoredChannels) {
  // A note with no valid program sets no level; channels 11..15 and other statuses make nothing.
  const auto w = Body({{0, 0xC0, 9, 0},
                       {0, 0x90, 60, 100},
                       {1, 0xCB, 0, 0},
                       {1, 0x9C, 60, 100},
                       {2, 0xB0, 7, 100},
                       {2, 0xE0, 0, 64},
                       {3, 0x8F, 60, 0}});
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].reg, 0xA0);
  EXPECT_EQ(w[1].reg, 0xB0);
}

TEST_F(AdlibCompileTest, RhythmVoices) {
  const hm2mus::Patch& a = bank_[0];
  const hm2mus::Patch& b = bank_[1];
  // Bass drum program: both operators and the connection of channel 6.
  auto w = Body({{0, 0xC6, 1, 0}});
  const uint16_t bass_regs[] = {0x30, 0x50, 0x70, 0x90, 0xF0, 0x33, 0x53, 0x73, 0x93, 0xF3, 0xC6};
  ASSERT_EQ(w.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(w[i].reg, bass_regs[i]) << i;
  // Snare program: its single operator only.
  w = Body({{0, 0xC7, 0, 0}});
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[0].reg, 0x34);

  // Snare twice at one pitch, then released: the second note-on writes no frequency.
  w = Body({{0, 0xC7, 0, 0}, {10, 0x97, 60, 100}, {20, 0x97, 60, 80}, {30, 0x97, 60, 0}, {40, 0x87, 60, 0}});
  w.erase(w.begin(), w.begin() + 5);
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x54, static_cast<uint8_t>(a.ops[0].key_scale_level << 6 | 13)},
      {0xA7, 343 & 0xFF},
      {0xB7, 4 << 2 | 1},
      {0xBD, 0x20},
      {0xBD, 0x28},
      {0x54, static_cast<uint8_t>(a.ops[0].key_scale_level << 6 | 23)},
      {0xBD, 0x20},
      {0xBD, 0x28},
      {0xBD, 0x20},
      {0xBD, 0x20}};
  ASSERT_EQ(w.size(), expected.size());
  for (size_t i = 0; i < w.size(); ++i) {
    EXPECT_EQ(w[i].reg, expected[i].first) << i;
    EXPECT_EQ(w[i].value, expected[i].second) << i;
  }

  // Bass drum level on its second operator with the second set's scaling; hi-hat shares the
  // snare's frequency channel, so a new pitch there is written again.
  w = Body({{0, 0xC6, 1, 0}, {10, 0x96, 40, 127}, {20, 0x9A, 40, 127}, {30, 0x9A, 41, 127}});
  w.erase(w.begin(), w.begin() + 11);
  ASSERT_GE(w.size(), 5u);
  EXPECT_EQ(w[0].reg, 0x53);
  EXPECT_EQ(w[0].value, b.ops[1].key_scale_level << 6 | 0);
  EXPECT_EQ(w[1].reg, 0xA6);
  EXPECT_EQ(w[4].value, 0x30);
  // Hi-hat on the program every channel starts with (0), frequency on channel 7.
  EXPECT_EQ(w[5].reg, 0x51);
  EXPECT_EQ(w[5].value, a.ops[0].key_scale_level << 6);
  EXPECT_EQ(w[6].reg, 0xA7);
  EXPECT_EQ(w[8].value, 0x30);  // bass drum bit still set, hi-hat cleared
  EXPECT_EQ(w[9].value, 0x31);
  EXPECT_EQ(w[11].reg, 0xA7);  // 41 differs from 40
}

// Bank and song written to bytes, read, compiled and played on the chip: note 69 (F-number 579,
// block 4) sounds at 579 x 49716 / 2^16 = 439.2 Hz, and the bass drum sounds through rhythm mode.
TEST_F(AdlibCompileTest, CompiledSongPlaysOnTheChip) {
  hm2mus::Patch tone;
  tone.name = "tone";
  tone.ops[0] = {0, 1, 0, 0, 1, 0, 0, 63, 0, 0};   // never attacks: silent
  tone.ops[1] = {0, 1, 15, 0, 1, 0, 15, 0, 0, 0};  // gone within 130 samples of its key-off
  hm2mus::Patch drum = tone;
  drum.name = "drum";
  drum.ops[1].multiplier = 2;
  std::vector<hm2mus::Patch> patches;
  const std::vector<uint8_t> bank = WriteAdlibBank({tone, drum});
  ASSERT_TRUE(hm2mus::ParseBank(bank.data(), bank.size(), patches));
  std::vector<MusEvent> events;
  const auto song = WriteAdlibSong(
      {{0, 0xC0, 0, 0}, {0, 0x90, 69, 127}, {480, 0x80, 69, 0}, {480, 0xC6, 1, 0}, {480, 0x96, 60, 127}},
      true);
  ASSERT_TRUE(hm2mus::ParseSong(song.data(), song.size(), events));
  const std::vector<RegWrite> writes = hm2mus::CompileSong(events, patches, 480);

  auto chip = std::make_unique<YmfChip>();
  ymf_reset(chip.get(), kYmfRate);
  std::vector<int16_t> a;
  size_t next = 0;
  for (uint32_t t = 0; t < 2 * kYmfRate; ++t) {
    for (; next < writes.size() && writes[next].time <= t; ++next) {
      ymf_write(chip.get(), writes[next].reg, writes[next].value);
    }
    int16_t s[2];
    ymf_generate(chip.get(), s);
    a.push_back(s[0]);
  }
  int crossings = 0, first = -1, last = -1;
  for (int i = 1000; i < 40000; ++i) {
    if (a[i - 1] < 0 && a[i] >= 0) {
      first = first < 0 ? i : first;
      last = i;
      ++crossings;
    }
  }
  ASSERT_GT(crossings, 100);
  EXPECT_NEAR((crossings - 1) * static_cast<double>(kYmfRate) / (last - first), 439.2, 0.5);
  int drum_peak = 0;
  for (size_t i = kYmfRate + 1000; i < a.size(); ++i) drum_peak = std::max(drum_peak, std::abs(int{a[i]}));
  EXPECT_GT(drum_peak, 2000);
}

TEST_F(AdlibCompileTest, DamagedBytesNeverCrash) {
  std::mt19937 rng(9);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> bytes(70 + rng() % 3000);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    std::vector<MusEvent> events;
    if (hm2mus::ParseSong(bytes.data(), bytes.size(), events)) {
      const auto w = hm2mus::CompileSong(events, bank_, 480);
      EXPECT_GE(w.size(), 2u);
    }
    std::vector<hm2mus::Patch> patches;
    hm2mus::ParseBank(bytes.data(), bytes.size(), patches);
  }
}

}  // namespace
