/*
 * Tests TrackReader, which first takes an executable image through Load. ReadTrackSegments then
 * reads one of two segment tables, chosen by a bool, and ReadRoadsideSprites reads roadside
 * records at a given offset; each returns at most the requested count and stops before the image
 * ends. ComputeTrackStats and GetSpriteTypeName are static and work without a loaded image.
 */
#include "data/formats/track_reader.h"

#include <gtest/gtest.h>

#include "support/pure/amiga_exe_builder.h"

namespace {

// Keeps a signed value's two's-complement bits in a word, so -17 reaches the builder as 0xFFEF.
uint16_t S(int v) {
  return static_cast<uint16_t>(static_cast<int16_t>(v));
}

TEST(TrackReader, NothingLoadedGivesNothing) {
  TrackReader r;
  // Before any Load both readers return nothing, and a failed Load of an empty image leaves them
  // empty.
  EXPECT_TRUE(r.ReadTrackSegments(false, 500).empty());
  EXPECT_TRUE(r.ReadRoadsideSprites(65569, 100).empty());
  EXPECT_FALSE(r.Load({}));
  EXPECT_TRUE(r.ReadTrackSegments(true, 200).empty());
  EXPECT_FALSE(r.LoadFile("/nonexistent/track/file"));
}

TEST(TrackReader, SegmentsScaleAndEndOutOfRange) {
  AmigaExeBuilder b(0);
  // Fields are startX, endX, startY, endY, spriteId1, spriteId2. Coordinates are divided by 16 and
  // truncated toward zero, so -17 gives -1, -15 gives 0, 6415 gives 400 and -6415 gives -400.
  b.SetTrackSegments(false, {{S(-17), S(-15), S(6415), S(-6415), 12, 0},
                             {S(16), S(32), S(48), S(64), 0, 21},
                             {S(6416), 0, 0, 0, 1, 1},
                             {0, 0, 0, 0, 0, 0}});
  b.SetTrackSegments(true, {{S(-40), S(40), 0, 0, 0, 0}});
  TrackReader r;
  ASSERT_TRUE(r.Load(b.Build()));
  const auto road = r.ReadTrackSegments(false, 500);
  // 6416 would scale to 401, and reading stops at that record, so the zero record after it is
  // never reached.
  ASSERT_EQ(road.size(), 2u);
  EXPECT_EQ(road[0].startX, -1);
  EXPECT_EQ(road[0].endX, 0);
  EXPECT_EQ(road[0].startY, 400);
  EXPECT_EQ(road[0].endY, -400);
  EXPECT_EQ(road[0].spriteId1, 12);
  EXPECT_EQ(road[1].spriteId2, 21);
  // The count caps the result even when more records are readable.
  EXPECT_EQ(r.ReadTrackSegments(false, 1).size(), 1u);
  const auto drag = r.ReadTrackSegments(true, 200);
  ASSERT_GE(drag.size(), 1u);
  // -40 / 16 is -2.5, which truncates to -2.
  EXPECT_EQ(drag[0].startX, -2);
  EXPECT_EQ(drag[0].endX, 2);

  // A copy that ends after one road record.
  std::vector<uint8_t> exe = b.Build();
  // Road records are 12 bytes each, starting at 57344, so 12 more bytes hold one whole record and
  // 11 hold none.
  exe.resize(57344 + 12);
  // Load replaces the image loaded before.
  r.Load(exe);
  EXPECT_EQ(r.ReadTrackSegments(false, 500).size(), 1u);
  exe.resize(57344 + 11);
  r.Load(exe);
  EXPECT_TRUE(r.ReadTrackSegments(false, 500).empty());
}

TEST(TrackReader, RoadsideRecords) {
  AmigaExeBuilder b(0);
  // Fields are type1, position1, type2, position2. Positions are shifted right by 4: 65535 gives
  // 4095, 16 gives 1, 0x5000 gives 0x500 and 15 gives 0.
  b.SetRoadsideRecords(65569, {{21, 65535, 33, 16}, {12, 0x5000, 0, 15}});
  std::vector<uint8_t> exe = b.Build();
  // Two 8-byte records and then 7 bytes, one short of a third record.
  exe.resize(65569 + 8 * 2 + 7);
  TrackReader r;
  r.Load(exe);
  const auto side = r.ReadRoadsideSprites(65569, 100);
  ASSERT_EQ(side.size(), 2u);  // the third record would pass the end
  EXPECT_EQ(side[0].type1, 21);
  EXPECT_EQ(side[0].position1, 4095);
  EXPECT_EQ(side[0].type2, 33);
  EXPECT_EQ(side[0].position2, 1);
  EXPECT_EQ(side[1].position1, 0x500);
  EXPECT_EQ(side[1].position2, 0);
  EXPECT_EQ(r.ReadRoadsideSprites(65569, 1).size(), 1u);
  // An offset with only seven bytes left, or a negative offset, yields no records.
  EXPECT_TRUE(r.ReadRoadsideSprites(static_cast<int>(exe.size()) - 7, 100).empty());
  EXPECT_TRUE(r.ReadRoadsideSprites(-8, 100).empty());
}

TEST(TrackReader, StatsAndNames) {
  HmTrackCoordSegment a;
  a.endX = 3;
  a.endY = 4;
  a.spriteId1 = 7;
  // a starts at (0, 0), so the end (3, 4) gives a length of 5 and bounds of 0 to 3 and 0 to 4.
  TrackStats one = TrackReader::ComputeTrackStats({a});
  EXPECT_EQ(one.segmentCount, 1);
  EXPECT_EQ(one.curvedSegments, 1);
  EXPECT_EQ(one.straightSegments, 0);
  EXPECT_FLOAT_EQ(one.totalLength, 5.0f);
  EXPECT_EQ(one.minX, 0);
  EXPECT_EQ(one.maxX, 3);
  EXPECT_EQ(one.minY, 0);
  EXPECT_EQ(one.maxY, 4);
  EXPECT_EQ(one.spriteIds, (std::set<uint16_t>{7}));

  HmTrackCoordSegment b;
  b.startX = b.endX = -5;
  b.startY = b.endY = 9;
  b.spriteId1 = 7;
  b.spriteId2 = 2;
  // spriteIds is a set, so the 7 shared by a and b appears once.
  const TrackStats two = TrackReader::ComputeTrackStats({a, b});
  EXPECT_EQ(two.straightSegments, 1);
  EXPECT_EQ(two.minX, -5);
  EXPECT_EQ(two.maxY, 9);
  EXPECT_EQ(two.spriteIds, (std::set<uint16_t>{2, 7}));
  const TrackStats none = TrackReader::ComputeTrackStats({});
  EXPECT_EQ(none.segmentCount, 0);
  EXPECT_EQ(none.totalLength, 0.0f);

  EXPECT_STREQ(TrackReader::GetSpriteTypeName(12), "Clouds");
  EXPECT_STREQ(TrackReader::GetSpriteTypeName(22), "Road Posts (alt)");
  EXPECT_STREQ(TrackReader::GetSpriteTypeName(33), "Road Posts");
  // Ids next to named ones, zero and negative ids all fall back to "Unknown Sprite".
  for (int t : {23, 34, 0, -1}) EXPECT_STREQ(TrackReader::GetSpriteTypeName(t), "Unknown Sprite") << t;
}

}  // namespace
