// The Amiga music files as the player reads them, the period table and the 8-step envelope.
#include "audio/chips/amiga_music_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pure/amiga_music_writer.h"

namespace {

TEST(AmigaMusicData, NoteDataSplitsIntoSongsOfFourVoices) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool parses;
    size_t songs;
  };
  const std::vector<uint8_t> one = AmigaSongBytes({{{12, 4}, {0x90, 4}, {}, {24, 1}}});
  std::vector<uint8_t> two = one;
  const std::vector<uint8_t> second = AmigaSongBytes({{{1, 1}, {2, 2}, {3, 3}, {4, 4}}}, false);
  two.insert(two.end(), second.begin(), second.end());
  const Case cases[] = {
      {"one song", one, true, 1},
      {"the last song without 0xEF", two, true, 2},
      {"0xEF after voice 1", {12, 4, 0xFF, 0xFF, 0xEF, 0xFF, 0xFF}, false, 0},
      {"a voice without its 0xFF", {12, 4, 0xFF, 0xFF, 0xFF}, false, 0},
      {"nothing", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AmigaSongStarts> songs;
    EXPECT_EQ(ParseAmigaNoteData(c.bytes.data(), c.bytes.size(), songs), c.parses);
    EXPECT_EQ(songs.size(), c.songs);
  }
  std::vector<AmigaSongStarts> songs;
  ASSERT_TRUE(ParseAmigaNoteData(two.data(), two.size(), songs));
  EXPECT_EQ(songs[0], (AmigaSongStarts{0, 3, 6, 7}));
  EXPECT_EQ(songs[1][0], one.size());
}

TEST(AmigaMusicData, InstrumentsAndEnvelopesNeedWholeRecords) {
  const std::vector<AmigaInstrumentDef> defs = {
      {1, 0, 0, 100, 20}, {2, 1, 1, 50, 0}, {0, 0, 0, 1, 1}, {0, 0, 0, 2, 2}, {3, 0, 0, 8, 8}};
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second game" : "first game");
    std::vector<uint8_t> bytes = AmigaInstrumentBytes(defs, second);
    EXPECT_EQ(bytes.size(), defs.size() * (second ? 18u : 10u));
    std::vector<AmigaInstrumentDef> read;
    ASSERT_TRUE(ParseAmigaInstruments(bytes.data(), bytes.size(), second, read));
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[1].oneShot, 1);
    EXPECT_EQ(read[0].length, 100);
    EXPECT_EQ(read[0].offset, 20);
    // The second game's fifth instrument always plays from hml1.wave.
    EXPECT_EQ(read[4].wave, second ? 1 : 0);
    bytes.pop_back();
    EXPECT_FALSE(ParseAmigaInstruments(bytes.data(), bytes.size(), second, read));
  }
  const AmigaEnvelopeDef env = {64, -2, 3, 4, 5, 6, 7, 8, 0x4000, -300, 11, 12, 13, 14, 15, 16};
  std::vector<uint8_t> bytes = AmigaEnvelopeBytes({env, env});
  std::vector<AmigaEnvelopeDef> read;
  ASSERT_TRUE(ParseAmigaEnvelopes(bytes.data(), bytes.size(), read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1], env);
  EXPECT_FALSE(ParseAmigaEnvelopes(bytes.data(), 0, read));
  EXPECT_FALSE(ParseAmigaEnvelopes(bytes.data(), 33, read));
}

TEST(AmigaMusicData, PeriodsShiftByOctave) {
  EXPECT_EQ(AmigaNotePeriod(84), 2160);  // note 0 plus the transpose of 84
  EXPECT_EQ(AmigaNotePeriod(96), 1080);
  EXPECT_EQ(AmigaNotePeriod(0), 270 << 10);
  EXPECT_EQ(AmigaNotePeriod(-5), 270 << 10);
  EXPECT_EQ(AmigaNotePeriod(120), 270);
  EXPECT_EQ(AmigaNotePeriod(131), 144);
  EXPECT_EQ(AmigaNotePeriod(200), 169);  // 200 mod 12 = 8, unshifted
}

// The levels an envelope runs through, tick by tick, until it ends or `ticks` have run.
std::vector<int> Levels(const AmigaEnvelopeDef& words, int volume, int scale, int ticks, int start = -1) {
  AmigaEnvelope e;
  e.Start(&words, 0, volume, scale);
  if (start >= 0) e.level = start;
  std::vector<int> levels;
  for (int i = 0; i < ticks && !e.Ended(); ++i) {
    e.Tick();
    levels.push_back(e.level);
  }
  return levels;
}

TEST(AmigaMusicData, EnvelopesRiseHoldAndFall) {
  // A fast rise to the scaled target, then a hold that never ends.
  const AmigaEnvelopeDef hold = {64, 64, 64, 64, 64, 64, 64, 64, 0x4000, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Levels(hold, 64, 9, 5, 0), (std::vector<int>{38, 38, 38, 38, 38}));
  // A fast rise, then a fall by 7 a tick (Scale(8) | 1 at volume 50) to silence, which ends it.
  const AmigaEnvelopeDef decay = {64, 0, 0, 0, 0, 0, 0, 0, 0x4000, 0x0800, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Levels(decay, 50, 15, 20), (std::vector<int>{50, 43, 36, 29, 22, 15, 8, 1, 0}));
  // A slow rise: one level a step, waiting (rate x 64) / volume x 15 / scale - 1 ticks between.
  const AmigaEnvelopeDef slow = {3, 3, 3, 3, 3, 3, 3, 3, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Levels(slow, 64, 15, 8, 0), (std::vector<int>{1, 1, 2, 2, 3, 3, 3, 3}));
  // Eight falling steps, each reached at once, end the envelope after the last.
  const AmigaEnvelopeDef steps = {56,     48,     40,     32,     24,     16,     8,      4,
                                  0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000};
  EXPECT_EQ(Levels(steps, 64, 15, 20), (std::vector<int>{56, 48, 40, 32, 24, 16, 8, 4}));
}

}  // namespace
