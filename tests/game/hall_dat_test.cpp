/*
 * Tests the hall-of-fame file: HallDatBytes writes a two-byte header and fixed 23-byte rows, ten
 * in all, and ParseHallDat reads rows back up to the header's count, the data's end or the first
 * empty row. The state test checks that loading falls back to HALL_DAT in the data folder when the
 * configuration folder has no hall_dat. It then checks that saving writes there and that a failed
 * atomic write keeps the earlier file unchanged.
 */
#include "game/hall_dat.h"

#include <gtest/gtest.h>

#include "data/safe_write.h"
#include "game_state_fixture.h"
#include "support/log_capture.h"
#include "support/text_file.h"

namespace {

std::vector<HallEntry> Parse(const std::string& bytes) {
  return ParseHallDat(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(HallDatTest, RowsRoundTripByteForByte) {
  const std::vector<HallEntry> rows = {{"abc", 42}, {"ABCDEFGHIJKLMNOPQRST", 12345678}, {"Zed", -5}};
  const std::string bytes = HallDatBytes(rows);
  ASSERT_EQ(bytes.size(), kHallDatSize);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x0A", 2));
  EXPECT_EQ(bytes.substr(2, 16), "\xE1\xE2\xE3" + std::string(13, '\x80'));
  // Rows start after the two header bytes and take 23 bytes each, so the seven unused rows of ten
  // hold only fill bytes.
  EXPECT_EQ(bytes.substr(2 + 23 * 3), std::string(23 * 7, '\x80')) << "empty rows";
  const std::vector<HallEntry> back = Parse(bytes);
  ASSERT_EQ(back.size(), 3u);
  // Names are cut to 16 characters and the eight-digit score comes back as 1234567, so only the
  // parsed rows round-trip exactly.
  EXPECT_EQ(back[1].name, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(back[1].score, 1234567);
  EXPECT_EQ(back[2].score, -5);
  EXPECT_EQ(HallDatBytes(back), HallDatBytes({rows[0], {"ABCDEFGHIJKLMNOP", 1234567}, rows[2]}));
  EXPECT_EQ(HallDatBytes(back), bytes.substr(0, 25 + 16) + HallDatBytes(back).substr(25 + 16)) << "stable";
}

TEST(HallDatTest, TheCountAndTheSizeBoundTheRows) {
  std::string bytes = HallDatBytes({{"one", 1}, {"two", 2}});
  EXPECT_TRUE(Parse(std::string("\x00\x03", 2)).empty());
  EXPECT_EQ(Parse(bytes.substr(0, 25)).size(), 1u);
  // Neither a zero count nor one above ten cuts the two filled rows, while a count of 1 does.
  for (const char count : {'\x00', '\xC8'}) {
    bytes[1] = count;
    EXPECT_EQ(Parse(bytes).size(), 2u) << int(count);
  }
  bytes[1] = 1;
  EXPECT_EQ(Parse(bytes).size(), 1u);
  EXPECT_TRUE(ParseHallDat(nullptr, 0).empty());
}

class HallDatStateTest : public GameStateTest {};

TEST_F(HallDatStateTest, TheConfigFolderTakesTheFileAndAFailedWriteKeepsTheOldOne) {
  Start();
  const std::filesystem::path config = AssetManager::GetConfigDirectory() / "hall_dat";
  std::filesystem::remove(config);
  WriteText(state.GetAssetManager().GetDataPath() / "HALL_DAT", HallDatBytes({{"Old", 9}}));
  LogCapture log;
  std::vector<State::HallEntry> rows = state.LoadHallDat();
  ASSERT_EQ(rows.size(), 1u);
  rows.push_back({"New", 3});
  state.SaveHallDat(rows);
  EXPECT_EQ(ReadText(config), HallDatBytes(rows)) << "written where the configuration lives";
  EXPECT_EQ(state.LoadHallDat().size(), 2u);

  SetAtomicWriteLimitForTest(50);
  state.SaveHallDat({{"Lost", 1}});
  SetAtomicWriteLimitForTest(std::nullopt);
  EXPECT_EQ(log.Count("SaveHallDat: failed to write " + config.string()), 1);
  EXPECT_EQ(ReadText(config), HallDatBytes(rows));
  std::filesystem::remove(config);
  std::filesystem::remove(state.GetAssetManager().GetDataPath() / "HALL_DAT");
}

}  // namespace
