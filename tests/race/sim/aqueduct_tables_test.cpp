#include "race/sim/aqueduct_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace hmrace {
namespace {

class AqueductTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAqueductTablesForTest(); }
  void TearDown() override { ResetAqueductTablesForTest(); }
};

void PutU16(std::vector<uint8_t>& exe, size_t at, int v) {
  exe[at] = static_cast<uint8_t>(v >> 8);
  exe[at + 1] = static_cast<uint8_t>(v);
}

// An image of `size` bytes with the nine shape records in place, each rectangle byte telling its
// shape, view and field.
std::vector<uint8_t> ShapeExe(size_t size) {
  std::vector<uint8_t> exe(size, 0);
  for (int i = 0; i < 9; ++i) {
    const size_t record = 92528 + 38 * static_cast<size_t>(i);
    if (record + 1 < size) PutU16(exe, record, 275 + i);
    for (int b = 0; b < 28; ++b) {
      if (record + 10 + b < size) exe[record + 10 + b] = static_cast<uint8_t>(i * 28 + b);
    }
  }
  return exe;
}

TEST_F(AqueductTablesTest, ShapeTableFromTheExecutableOrBuiltIn) {
  EXPECT_FALSE(LoadAqueductShapeTable(ShapeExe(92869)));
  // The built-in copy serves.
  EXPECT_EQ(AqueductShapeSpriteId(0), 274);
  EXPECT_EQ(AqueductShapeRect(0, 2)[0], 112);
  EXPECT_EQ(AqueductShapeRect(8, 6)[3], 3);

  EXPECT_TRUE(LoadAqueductShapeTable(ShapeExe(92870)));
  EXPECT_EQ(AqueductShapeSpriteId(8), 282);
  EXPECT_EQ(AqueductShapeRect(1, 0)[0], 28);
  EXPECT_EQ(AqueductShapeRect(8, 6)[3], 8 * 28 + 27);
  // A later refusal keeps the loaded values.
  std::vector<uint8_t> wrong = ShapeExe(100000);
  PutU16(wrong, 92528, 276);
  EXPECT_FALSE(LoadAqueductShapeTable(wrong));
  EXPECT_EQ(AqueductShapeRect(1, 0)[0], 28);

  for (auto [shape, view] : {std::pair{9, 0}, {-1, 0}, {0, 7}, {0, -1}}) {
    const uint8_t* r = AqueductShapeRect(shape, view);
    EXPECT_EQ(r[0] | r[1] | r[2] | r[3], 0) << shape << " " << view;
  }
  EXPECT_EQ(AqueductShapeSpriteId(9), 274);
  EXPECT_EQ(AqueductShapeSpriteId(-1), 274);
}

// The four lists with valid points: x from 10 on, y 5 (main) or -16 (mirror).
std::vector<uint8_t> StarExe() {
  std::vector<uint8_t> exe(261480, 0);
  const auto list = [&exe](size_t offset, int count, int y) {
    for (int i = 0; i < count; ++i) {
      PutU16(exe, offset + 4 * i, 10 + i);
      PutU16(exe, offset + 4 * i + 2, y & 0xFFFF);
    }
  };
  list(261336, 18, 5);
  list(261408, 6, 60);
  list(261432, 9, -16);
  list(261468, 3, 0);
  return exe;
}

TEST_F(AqueductTablesTest, SkyPointsFromTheExecutableOrBuiltIn) {
  EXPECT_EQ(GetAqueductSkyPoints().mirror9[6].y, -5) << "built-in until loaded";
  ResetAqueductTablesForTest();
  ASSERT_TRUE(LoadAqueductStarTable(StarExe()));
  const AqueductSkyPoints& sky = GetAqueductSkyPoints();
  EXPECT_EQ(sky.main18[17].x, 27);
  EXPECT_EQ(sky.main6[0].y, 60);
  EXPECT_EQ(sky.mirror9[8].y, -16);
  EXPECT_EQ(sky.mirror3[2].x, 12);

  struct Case {
    size_t at;
    int value;
  };
  // A mirror point at -17, a main point at -1, x 320, y 61, or an image one byte short: refused.
  for (const Case& c :
       {Case{261432 + 2, -17}, Case{261336 + 2, -1}, Case{261468, 320}, Case{261408 + 2, 61}}) {
    ResetAqueductTablesForTest();
    std::vector<uint8_t> exe = StarExe();
    PutU16(exe, c.at, c.value & 0xFFFF);
    EXPECT_FALSE(LoadAqueductStarTable(exe)) << c.at;
    EXPECT_EQ(GetAqueductSkyPoints().main18[0].x, 16) << "the built-in copy";
  }
  std::vector<uint8_t> shortExe = StarExe();
  shortExe.resize(261479);
  EXPECT_FALSE(LoadAqueductStarTable(shortExe));
}

}  // namespace
}  // namespace hmrace
