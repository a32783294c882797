// The DOS games' PC-speaker music tables read from synthetic executables.
#include "audio/chips/pcspk_music.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/chips/pcspk_loops.h"
#include "support/pure/pcspk_table_writer.h"

namespace {

// Segment 0 holds three notes and each later segment k the single note (k, 100k), so a song's
// makeup can be read off its notes; segment 15, for example, is (15, 1500).
std::vector<PcSpeakerSong> FirstGameSegments(int count) {
  std::vector<PcSpeakerSong> segments = {{{5, 1140}, {5, 1355}, {5, 1521}}};
  for (int k = 1; k < count; ++k)
    segments.push_back({{static_cast<uint16_t>(k), static_cast<uint16_t>(100 * k)}});
  return segments;
}

// Only the segments are placed; the other three tables are left empty, and the segment reader
// still accepts the image.
std::vector<uint8_t> FirstGameExe(const std::vector<PcSpeakerSong>& segments) {
  DosExeBuilder exe;
  PlaceHm1PcSpeakerMusic(exe, segments, {}, {});
  return exe.BuildImage();
}

// Songs draw on the segments by a fixed plan: song 0 is segment 0 three times and segment 1 twice,
// 3 × 3 + 2 = 11 notes, and song 4 ends on segment 17, so a table of 17 segments is refused.
TEST(PcSpeakerMusic, FirstGameSegmentsMakeFiveSongs) {
  const std::vector<uint8_t> exe = FirstGameExe(FirstGameSegments(18));
  std::vector<PcSpeakerSong> segments, songs;
  ASSERT_TRUE(ReadHm1PcSpeakerSegments(exe.data(), exe.size(), segments));
  EXPECT_EQ(segments, FirstGameSegments(18));
  ASSERT_TRUE(BuildHm1PcSpeakerSongs(segments, songs));
  ASSERT_EQ(songs.size(), 5u);
  EXPECT_EQ(songs[0].size(), 3u * 3 + 2);  // segments 0, 0, 0, 1, 1
  EXPECT_EQ(songs[4], (PcSpeakerSong{{15, 1500}, {15, 1500}, {15, 1500}, {16, 1600}, {17, 1700}}));
  // Exactly 17 segments are too few.
  segments.pop_back();
  EXPECT_FALSE(BuildHm1PcSpeakerSongs(segments, songs));
}

TEST(PcSpeakerMusic, FirstGameExecutableIsRecognisedByItsCodeAndFirstNotes) {
  std::vector<uint8_t> good = FirstGameExe(FirstGameSegments(18));
  std::vector<PcSpeakerSong> segments;
  struct Case {
    const char* what;
    size_t at;  // offset in the load image, changed by one
  };
  // The builder's header takes 512 bytes, so each load-image offset lies this much further into
  // the file.
  const size_t image = 512;
  const Case cases[] = {{"driver code", 4023 + 5}, {"first notes", 190128 + 4 + 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    bad[image + c.at] ^= 1;
    EXPECT_FALSE(ReadHm1PcSpeakerSegments(bad.data(), bad.size(), segments));
  }
  // Keeping 4000 bytes past the first notes leaves them whole but the table short, and the read
  // still fails.
  std::vector<uint8_t> cut(good.begin(), good.begin() + image + 190128 + 4000);
  EXPECT_FALSE(ReadHm1PcSpeakerSegments(cut.data(), cut.size(), segments));
  // A changed first header byte, or a file of only 31 bytes, also makes the read fail.
  good[0] = 'X';
  EXPECT_FALSE(ReadHm1PcSpeakerSegments(good.data(), good.size(), segments));
  EXPECT_FALSE(ReadHm1PcSpeakerSegments(good.data(), 31, segments));
}

std::vector<uint8_t> SecondGameExe(const std::vector<PcSpeakerSong>& segments,
                                   const std::vector<int16_t>& order) {
  DosExeBuilder exe;
  PlaceHm2PcSpeakerMusic(exe, segments, order, {}, {}, {});
  return exe.BuildImage();
}

TEST(PcSpeakerMusic, SecondGameSongsFollowThePlayOrder) {
  const PcSpeakerSong intro = {{4, 2280}, {4, 1810}};
  const PcSpeakerSong a = {{1, 100}}, b = {{2, 200}, {2, 0}};
  // Two identical intro segments split the order into two songs; a repeat of 0 leaves one out.
  const std::vector<uint8_t> exe = SecondGameExe({intro, a, intro, b, a}, {1, 2, 1, 3, 0});
  std::vector<PcSpeakerSong> songs;
  ASSERT_TRUE(ReadHm2PcSpeakerSongs(exe.data(), exe.size(), songs));
  ASSERT_EQ(songs.size(), 2u);
  // Song 0 is the intro once and a twice; song 1 is the intro and b three times; the closing a,
  // with repeat 0, adds no notes.
  EXPECT_EQ(songs[0], (PcSpeakerSong{{4, 2280}, {4, 1810}, {1, 100}, {1, 100}}));
  EXPECT_EQ(songs[1],
            (PcSpeakerSong{{4, 2280}, {4, 1810}, {2, 200}, {2, 0}, {2, 200}, {2, 0}, {2, 200}, {2, 0}}));
  // The loops' reader trusts the same data segment.
  EXPECT_EQ(ReadHm2PcSpeakerLoops(exe.data(), exe.size())[4].notes.front(),
            (std::pair<uint16_t, uint16_t>{1, 36488}));
}

TEST(PcSpeakerMusic, SecondGameTablesAreCheckedAndBounded) {
  std::vector<PcSpeakerSong> songs;
  // Without the sound data's signature nothing is read.
  std::vector<uint8_t> unsigned_exe = SecondGameExe({{{1, 100}}}, {1});
  // The data segment begins 15880 paragraphs into the load image; one flipped bit in its word at
  // offset 21834 breaks the signature.
  unsigned_exe[512 + 15880 * 16 + 21834] ^= 1;
  EXPECT_FALSE(ReadHm2PcSpeakerSongs(unsigned_exe.data(), unsigned_exe.size(), songs));
  EXPECT_TRUE(songs.empty());
  // Repeat counts of 32767 over long segments are cut at the cap.
  const PcSpeakerSong longSegment(300, HmNote{1, 500});
  // One segment repeated 32767 times would already be 9830100 notes; the total over all songs
  // stops exactly at kMaxPcSpeakerSongNotes.
  const std::vector<uint8_t> exe =
      SecondGameExe({longSegment, longSegment, longSegment}, {32767, 32767, 32767});
  ASSERT_TRUE(ReadHm2PcSpeakerSongs(exe.data(), exe.size(), songs));
  size_t total = 0;
  for (const PcSpeakerSong& s : songs) total += s.size();
  EXPECT_EQ(total, kMaxPcSpeakerSongNotes);
  // A 63-byte file, and one that ends at offset 28231 of the data segment, both fail.
  EXPECT_FALSE(ReadHm2PcSpeakerSongs(exe.data(), 63, songs));
  EXPECT_FALSE(ReadHm2PcSpeakerSongs(exe.data(), 512 + 15880 * 16 + 28231, songs));
}

}  // namespace
