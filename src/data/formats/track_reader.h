#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/formats/byte_reader.h"

// One track segment; the four coordinates are stored in 1/16 units and held in whole units.
struct HmTrackCoordSegment {
  int16_t startX = 0;
  int16_t endX = 0;
  int16_t startY = 0;
  int16_t endY = 0;
  uint16_t spriteId1 = 0;  // 0 = none
  uint16_t spriteId2 = 0;  // 0 = none

  // Truncates the four coordinates toward zero (-17 becomes -1, -15 becomes 0).
  void ScaleCoordinates() {
    startX = ScaleSignedSixteenth(startX);
    endX = ScaleSignedSixteenth(endX);
    startY = ScaleSignedSixteenth(startY);
    endY = ScaleSignedSixteenth(endY);
  }
};

// One roadside record: two objects, each a sprite type and a position (stored in 1/16 units).
struct HmRoadSideSpriteRecord {
  uint16_t type1 = 0;
  uint16_t position1 = 0;
  uint16_t type2 = 0;
  uint16_t position2 = 0;

  void ScalePositions() {
    position1 = ScaleUnsignedSixteenth(position1);
    position2 = ScaleUnsignedSixteenth(position2);
  }
};

struct TrackStats {
  int segmentCount = 0;
  int curvedSegments = 0;
  int straightSegments = 0;
  float totalLength = 0.0f;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  std::set<uint16_t> spriteIds;
};

// Reads the race-track and roadside tables of an Amiga executable from its own copy of the bytes.
// Nothing throws; a short or unloaded copy gives empty or shortened lists.
class TrackReader {
 public:
  bool Load(const std::vector<uint8_t>& exe);
  bool LoadFile(const std::string& path);

  // The road-race (drag false) or drag-race table, at most maxCount segments; ends before a segment
  // with a coordinate beyond +-400.
  std::vector<HmTrackCoordSegment> ReadTrackSegments(bool drag, int maxCount) const;
  // At most maxCount roadside records from the file offset on.
  std::vector<HmRoadSideSpriteRecord> ReadRoadsideSprites(int offset, int maxCount) const;

  static const char* GetSpriteTypeName(int type);
  static TrackStats ComputeTrackStats(const std::vector<HmTrackCoordSegment>& segments);

  static constexpr size_t kRoadTableOffset = 57344;
  static constexpr size_t kDragTableOffset = 56576;
  static constexpr size_t kSegmentSize = 12;
  static constexpr size_t kRoadsideSize = 8;

 private:
  std::vector<uint8_t> data_;
  bool loaded_ = false;
};
