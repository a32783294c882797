/*
 * Checks the readers of the second game's message table, 64-entry part table and value block, each
 * at a fixed offset in an executable assembled by AmigaExeBuilder. Every reader needs the file to
 * reach the end of its table. The part table and value block are rejected whole when any checked
 * value is off, while a bad message row only empties that row.
 */
#include "data/formats/exe_table_reader.h"

#include <gtest/gtest.h>

#include "support/pure/amiga_exe_builder.h"

namespace {

// Every entry passes the part-table checks: first value nonzero, category 0..7 and a name.
std::vector<Hm2PartEntry> GoodParts() {
  std::vector<Hm2PartEntry> parts(64);
  for (int i = 0; i < 64; ++i) {
    parts[static_cast<size_t>(i)].values[0] = i + 1;
    parts[static_cast<size_t>(i)].values[3] = 1000 + i;
    parts[static_cast<size_t>(i)].category = i % 8;
    parts[static_cast<size_t>(i)].extra = static_cast<uint8_t>(i);
    parts[static_cast<size_t>(i)].name = "Part " + std::to_string(i);
  }
  return parts;
}

// A block that passes every check: j is strictly increasing (700, 701, 704, ...), h lies in 3..5,
// each c low value is at least 1 and below its high value, and g equals c's high value.
Hm2ExeValueBlock GoodBlock() {
  Hm2ExeValueBlock v;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 5; ++k) v.a[r][k] = 100 + 10 * r + k;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 5; ++k) v.b[r][k] = 200 + 10 * r + k;
  for (int k = 0; k < 3; ++k) {
    v.c[k][0] = k + 1;
    v.c[k][1] = 10 * (k + 1);
    v.g[k] = 10 * (k + 1);
    v.e[k] = 300 + k;
    v.i[k] = 400 + k;
  }
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 9; ++k) v.d[r][k] = 500 + 10 * r + k;
  const int h[4] = {3, 5, 4, 3};
  for (int k = 0; k < 4; ++k) {
    v.f[k] = 600 + k;
    v.h[k] = h[k];
  }
  for (int k = 0; k < 9; ++k) v.j[k] = 700 + k * k;
  return v;
}

TEST(ExeTables, MessagesNeedTheWholeTable) {
  AmigaExeBuilder b(1);
  // Row 121 is the last of the 122 rows.
  b.SetMessage(0, {"Vodada", "Divad"});
  b.SetMessage(121, {"Bye"});
  // Row 1: kind 2 but second pointer 0; row 2: kind 1, whose second pointer is never read.
  b.PlaceU16(kHm2MessageTableOffset + 10, 2);
  b.PlaceU32(kHm2MessageTableOffset + 12,
             static_cast<uint32_t>(b.AddPoolText("Only") - kHm2MessagePointerBase));
  b.PlaceU16(kHm2MessageTableOffset + 20, 1);
  b.PlaceU32(kHm2MessageTableOffset + 22,
             static_cast<uint32_t>(b.AddPoolText("First") - kHm2MessagePointerBase));
  // Kind 1 reads one pointer, so this 0xFFFFFFFF never matters.
  b.PlaceU32(kHm2MessageTableOffset + 26, 0xFFFFFFFFu);
  // Row 3: a pointer past the end ends the row.
  b.PlaceU32(kHm2MessageTableOffset + 32, 0x7FFFFFFFu);
  const std::vector<uint8_t> exe = b.Build();

  const auto rows = ReadHm2ExeMessages(exe);
  ASSERT_EQ(rows.size(), 122u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Vodada", "Divad"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Only"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"First"}));
  EXPECT_TRUE(rows[3].empty());
  EXPECT_EQ(rows[121], (std::vector<std::string>{"Bye"}));

  // 244158 bytes is the least the message table needs; one byte fewer drops every row.
  const std::vector<uint8_t> exact(exe.begin(), exe.begin() + 244158);
  EXPECT_EQ(ReadHm2ExeMessages(exact).size(), 122u);
  const std::vector<uint8_t> shortExe(exe.begin(), exe.begin() + 244157);
  EXPECT_TRUE(ReadHm2ExeMessages(shortExe).empty());
}

TEST(ExeTables, PartTableAllOrNothing) {
  AmigaExeBuilder b(1);
  b.SetPartTable(GoodParts());
  const std::vector<uint8_t> exe = b.Build();
  const auto parts = ReadHm2ExePartTable(exe);
  ASSERT_EQ(parts.size(), 64u);
  EXPECT_EQ(parts[63].values[0], 64);
  EXPECT_EQ(parts[63].values[3], 1063);
  EXPECT_EQ(parts[63].category, 7);
  EXPECT_EQ(parts[63].extra, 63);
  EXPECT_EQ(parts[63].name, "Part 63");

  // Entries are 16 bytes from 256584, so entry 63 starts at 257592. The category is a big-endian
  // 16-bit value at +8 and the name pointer sits at +10.
  const size_t last = 256584 + 16 * 63;
  const struct {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  } damage[] = {
      {"category 8", last + 8, {0, 8}},
      {"first value 0", 256584, {0, 0}},
      {"name beyond the file", last + 10, {0x7F, 0, 0, 0}},
  };
  // Any one of these faults empties the whole table.
  for (const auto& d : damage) {
    std::vector<uint8_t> bad = exe;
    std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(d.offset));
    EXPECT_TRUE(ReadHm2ExePartTable(bad).empty()) << d.what;
  }
  // The file ends just before entry 63's name pointer.
  const std::vector<uint8_t> cut(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(last + 10));
  EXPECT_TRUE(ReadHm2ExePartTable(cut).empty());
}

TEST(ExeTables, ValueBlockChecks) {
  AmigaExeBuilder b(1);
  b.SetValueBlock(GoodBlock());
  const std::vector<uint8_t> exe = b.Build();
  const Hm2ExeValueBlock v = ReadHm2ExeValueBlock(exe);
  EXPECT_TRUE(v.valid);
  // Traced from GoodBlock: a[3][4] = 100 + 30 + 4 = 134 and j[8] = 700 + 64 = 764.
  EXPECT_EQ(v.a[3][4], 134);
  EXPECT_EQ(v.b[2][0], 220);
  EXPECT_EQ(v.c[2][1], 30);
  EXPECT_EQ(v.d[2][8], 528);
  EXPECT_EQ(v.e[2], 302);
  EXPECT_EQ(v.f[3], 603);
  EXPECT_EQ(v.h[1], 5);
  EXPECT_EQ(v.i[0], 400);
  EXPECT_EQ(v.j[8], 764);

  // Each change breaks exactly one rule of an otherwise good block.
  const struct {
    const char* what;
    void (*change)(Hm2ExeValueBlock&);
  } damage[] = {
      {"J not strictly increasing", [](Hm2ExeValueBlock& x) { x.j[2] = x.j[1]; }},
      {"H above 5", [](Hm2ExeValueBlock& x) { x.h[3] = 6; }},
      {"H below 3", [](Hm2ExeValueBlock& x) { x.h[0] = 2; }},
      {"C lo 0", [](Hm2ExeValueBlock& x) { x.c[1][0] = 0; }},
      {"C lo = hi", [](Hm2ExeValueBlock& x) { x.c[0][0] = x.c[0][1]; }},
      {"G differs from hi", [](Hm2ExeValueBlock& x) { x.g[2] = 31; }},
  };
  for (const auto& d : damage) {
    Hm2ExeValueBlock block = GoodBlock();
    d.change(block);
    AmigaExeBuilder bad(1);
    bad.SetValueBlock(block);
    EXPECT_FALSE(ReadHm2ExeValueBlock(bad.Build()).valid) << d.what;
  }
  // The value block needs 265640 bytes; 265639 makes it invalid.
  const std::vector<uint8_t> cut(exe.begin(), exe.begin() + 265639);
  EXPECT_FALSE(ReadHm2ExeValueBlock(cut).valid);
  const std::vector<uint8_t> exact(exe.begin(), exe.begin() + 265640);
  EXPECT_TRUE(ReadHm2ExeValueBlock(exact).valid);
}

}  // namespace
