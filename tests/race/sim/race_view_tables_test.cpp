/*
 * Checks the loaders that pull gauge and roadside tables out of a game executable given as a byte
 * vector. Each test builds a zero-filled image, writes records at the offsets the loaders read,
 * and checks either what comes back or the error text on refusal. The needle table is accepted
 * only when its signature records match. The roadside table decodes a picture id and eleven
 * rectangles per record, and Hm2Gauges walks direction-coded paths to place a needle tip.
 */
#include "race/sim/race_view_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "race/sim/hm2_gauges.h"

namespace {

// 82 records of 4 bytes from here end exactly at 74800 + 328 = 75128, the smallest size the loader
// accepts. 74800 is 0x12430, the offset that the refusal message names.
constexpr size_t kNeedleAt = 74800;
constexpr size_t kNeedleExeSize = 75128;

// The bytes are x1, y1, x2 and y2, each a signed coordinate stored in one byte.
void PutNeedle(std::vector<uint8_t>& exe, int record, int x1, int y1, int x2, int y2) {
  const size_t at = kNeedleAt + 4 * record;
  exe[at] = static_cast<uint8_t>(x1);
  exe[at + 1] = static_cast<uint8_t>(y1);
  exe[at + 2] = static_cast<uint8_t>(x2);
  exe[at + 3] = static_cast<uint8_t>(y2);
}

// Records 0, 40 and 81 carry the values the loader checks, and every other record stays zero.
std::vector<uint8_t> NeedleExe(size_t size) {
  std::vector<uint8_t> exe(size, 0);
  PutNeedle(exe, 0, -2, 4, -10, 13);
  PutNeedle(exe, 40, 1, -2, 3, -4);
  PutNeedle(exe, 81, 3, 4, 11, 13);
  return exe;
}

TEST(NeedleTable, TheGamesTableLoadsWithItsSignatureRecords) {
  std::string error;
  const std::vector<NeedleLine> lines = LoadNeedleTable(NeedleExe(kNeedleExeSize), &error);
  ASSERT_EQ(lines.size(), 82u);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(lines[40].x1, 1);
  EXPECT_EQ(lines[40].y1, -2);
  EXPECT_EQ(lines[40].y2, -4);
  EXPECT_EQ(lines[81].x2, 11);
}

TEST(NeedleTable, AShortOrForeignTableIsRefusedWithItsReason) {
  std::string error;
  EXPECT_TRUE(LoadNeedleTable(std::vector<uint8_t>(kNeedleExeSize - 1, 0), &error).empty());
  EXPECT_EQ(error, "LoadNeedleTable: Hollowmere exe too small (75127 < 75128)");
  std::vector<uint8_t> exe = NeedleExe(kNeedleExeSize);
  // Changing one byte of record 0 is enough for the loader to refuse the table.
  exe[kNeedleAt + 2] = static_cast<uint8_t>(-9);
  EXPECT_TRUE(LoadNeedleTable(exe, &error).empty());
  EXPECT_EQ(error, "LoadNeedleTable: unexpected needle data at 0x12430 - gauges disabled");
  // An empty image with no error pointer must return empty.
  EXPECT_TRUE(LoadNeedleTable({}, nullptr).empty());
}

TEST(RoadsideTable, RecordsGivePictureIdsAndRectanglesPerDistance) {
  const size_t offset = 100;
  // Records are 54 bytes: a big-endian picture number at byte 0, then from byte 10 eleven 4-byte
  // rectangles, one per distance (10 + 11 * 4 = 54).
  std::vector<uint8_t> exe(offset + 3 * 54, 0);
  exe[offset + 0] = 0x01;  // picture 0x0105 - 1
  exe[offset + 1] = 0x05;
  for (int d = 0; d < 11; ++d) {
    for (int b = 0; b < 4; ++b) exe[offset + 10 + 4 * d + b] = static_cast<uint8_t>(200 + d + b);
  }
  exe[offset + 54 + 1] = 0;   // record 1: no picture
  exe[offset + 108 + 1] = 1;  // record 2: picture 0
  std::string error;
  const RoadsideTable t = LoadRoadsideTable(exe, offset, 3, &error);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(t.count, 3);
  // The id is the stored number less one: 0x0105 gives 0x104, 1 gives 0, and 0 gives -1 for no
  // picture.
  EXPECT_EQ(t.ids[0], 0x104);
  EXPECT_EQ(t.ids[1], -1);
  EXPECT_EQ(t.ids[2], 0);
  // Rectangle bytes run from x first to h last, so distance 10 holds 210 to 213.
  EXPECT_EQ(t.rects[0][10].x, 210);
  EXPECT_EQ(t.rects[0][10].h, 213);
  EXPECT_EQ(t.ids[3], 0);  // beyond the count
}

TEST(RoadsideTable, AShortExecutableGivesAnEmptyTableAndTheCountIsCapped) {
  std::string error;
  // 900 + 2 * 54 = 1008 bytes are needed, so a 1000-byte image yields no records and puts both
  // sizes in the error.
  const RoadsideTable shortTable = LoadRoadsideTable(std::vector<uint8_t>(1000, 0), 900, 2, &error);
  EXPECT_EQ(shortTable.count, 0);
  EXPECT_EQ(error, "LoadRoadsideTable: executable too small (1000 < 1008)");
  error.clear();
  // Asking for 40 records from an image that holds exactly 23 returns 23 and no error.
  const RoadsideTable capped = LoadRoadsideTable(std::vector<uint8_t>(23 * 54, 0), 0, 40, &error);
  EXPECT_EQ(capped.count, 23);
  EXPECT_TRUE(error.empty());
}

// The second game's dial records and their paths, at the places its executable keeps them.
class Hm2GaugesTest : public ::testing::Test {
 protected:
  // Six dial records of 14 bytes start here, and kTableEnd is the first byte after them.
  static constexpr size_t kTable = 259488;
  // Path positions in the dial records count from this base.
  static constexpr size_t kPathBase = 85796;
  static constexpr size_t kTableEnd = kTable + 6 * 14;

  void SetUp() override { exe.assign(kTableEnd, 0); }

  // Five big-endian 16-bit fields (pivot x, pivot y, dx, dy, steps) are followed by a big-endian
  // 32-bit path position.
  void PutDial(int i, int pivotX, int pivotY, int dx, int dy, int steps, uint32_t pathPos) {
    const size_t at = kTable + i * 14;
    const int values[5] = {pivotX, pivotY, dx, dy, steps};
    for (int k = 0; k < 5; ++k) {
      exe[at + 2 * k] = static_cast<uint8_t>(values[k] >> 8);
      exe[at + 2 * k + 1] = static_cast<uint8_t>(values[k]);
    }
    for (int b = 0; b < 4; ++b) exe[at + 10 + b] = static_cast<uint8_t>(pathPos >> (24 - 8 * b));
  }
  // Path bytes at path position pos.
  void PutPath(uint32_t pos, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) exe[kPathBase + pos + i] = bytes[i];
  }
  // Six dials sharing one path: 10 steps right (direction 4), then 5 steps up (direction 6).
  void PutSixDials(int steps = 15) {
    // Each path byte holds a direction in its top three bits and the run length less one in its
    // low five, so 9 is 10 steps and 4 is 5 steps.
    PutPath(16, {(4 << 5) | 9, (6 << 5) | 4});
    for (int i = 0; i < 6; ++i) PutDial(i, 100 + i, 50, 3, 2, steps, 16);
  }

  std::vector<uint8_t> exe;
  hmrace::Hm2Gauges gauges;
};

TEST_F(Hm2GaugesTest, TheNeedleWalksItsPathByValue) {
  PutSixDials();
  ASSERT_TRUE(gauges.Load(exe));
  struct Case {
    int dial, value, x, y;
  };
  const Case cases[] = {
      {0, 0, 103, 48},                     // the path's start: pivot + (3, -2)
      {0, 52, 109, 48},                    // 52 * 15 / 130 = 6 steps right
      {0, 130, 113, 44},                   // capped at step 14: 10 right, 4 up
      {0, 500, 113, 44},                   // values above 130 are clamped
      {0, -7, 103, 48},  {9, 0, 108, 48},  // dial numbers are clamped to 0..5
      {-3, 0, 103, 48},
  };
  for (const Case& c : cases) {
    const hmrace::Hm2Gauges::Tip tip = gauges.NeedleTip(c.dial, c.value);
    // The clamping of the dial number is checked through the pivot, which differs per dial (100 +
    // i).
    EXPECT_EQ(tip.pivotX, 100 + std::min(std::max(c.dial, 0), 5)) << c.dial << " " << c.value;
    EXPECT_EQ(tip.x, c.x) << c.dial << " " << c.value;
    EXPECT_EQ(tip.y, c.y) << c.dial << " " << c.value;
  }
}

TEST_F(Hm2GaugesTest, DamagedDialsLeaveTheGaugesUnloaded) {
  PutSixDials(14);  // the last run overshoots the step count
  EXPECT_FALSE(gauges.Load(exe));
  // A dial with zero steps is refused too.
  PutSixDials(0);
  EXPECT_FALSE(gauges.Load(exe));
  // A path position beyond the end of an executable that just holds the records.
  PutSixDials();
  // 0xFFFFFFF0 added to the path base points far past the end of the image.
  PutDial(5, 0, 0, 0, 0, 15, 0xFFFFFFF0u);
  EXPECT_FALSE(gauges.Load(exe));
  EXPECT_FALSE(gauges.Load(std::vector<uint8_t>(kTableEnd - 1, 0)));
  EXPECT_FALSE(gauges.IsLoaded());
  // After a failed load NeedleTip still answers, with a tip whose fields sum to zero.
  const hmrace::Hm2Gauges::Tip tip = gauges.NeedleTip(0, 50);
  EXPECT_EQ(tip.pivotX + tip.pivotY + tip.x + tip.y, 0);
}

}  // namespace
