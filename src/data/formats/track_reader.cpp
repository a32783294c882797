/*
 * Decodes fixed-size segment and roadside records from the reader's own copy of an executable's
 * bytes, and summarises segment lists. Load or LoadFile must succeed first; until then both Read
 * methods return empty lists. Each record's stored values are scaled to whole units as it is read,
 * and the static helpers use only their arguments.
 */
#include "data/formats/track_reader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

bool TrackReader::Load(const std::vector<uint8_t>& exe) {
  // The bytes are copied, so the caller's vector may change or go away afterwards.
  data_ = exe;
  loaded_ = !data_.empty();
  return loaded_;
}

bool TrackReader::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that does not open leaves any earlier bytes and the loaded flag as they were.
  if (!in) return false;
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file still counts as loaded; the readers then return empty lists through their
  // data_.empty() test.
  loaded_ = true;
  return true;
}

std::vector<HmTrackCoordSegment> TrackReader::ReadTrackSegments(bool drag, int maxCount) const {
  std::vector<HmTrackCoordSegment> out;
  if (!loaded_ || data_.empty()) return out;
  const size_t start = drag ? kDragTableOffset : kRoadTableOffset;
  // A table whose first record would run past the data yields nothing; each later record is
  // bounds-checked again before it is read.
  if (data_.size() < start + kSegmentSize) return out;
  for (int i = 0; i < maxCount; ++i) {
    const size_t rec = start + kSegmentSize * static_cast<size_t>(i);
    if (rec + kSegmentSize > data_.size()) break;
    HmTrackCoordSegment s;
    s.startX = static_cast<int16_t>(ReadU16BEAt(data_, rec));
    s.endX = static_cast<int16_t>(ReadU16BEAt(data_, rec + 2));
    s.startY = static_cast<int16_t>(ReadU16BEAt(data_, rec + 4));
    s.endY = static_cast<int16_t>(ReadU16BEAt(data_, rec + 6));
    s.spriteId1 = ReadU16BEAt(data_, rec + 8);
    s.spriteId2 = ReadU16BEAt(data_, rec + 10);
    // The range test below runs after this scaling, so its limit applies to whole units, not to
    // the stored values.
    s.ScaleCoordinates();
    // The tables have no count: the first record with an out-of-range coordinate ends them.
    if (std::abs(s.startX) > 400 || std::abs(s.endX) > 400 || std::abs(s.startY) > 400 ||
        std::abs(s.endY) > 400)
      break;
    out.push_back(s);
  }
  return out;
}

std::vector<HmRoadSideSpriteRecord> TrackReader::ReadRoadsideSprites(int offset, int maxCount) const {
  std::vector<HmRoadSideSpriteRecord> out;
  // A negative offset is refused before the cast to size_t, where it would wrap to a huge start.
  if (!loaded_ || data_.empty() || offset < 0) return out;
  const size_t start = static_cast<size_t>(offset);
  if (data_.size() < start + kRoadsideSize) return out;
  for (int i = 0; i < maxCount; ++i) {
    const size_t rec = start + kRoadsideSize * static_cast<size_t>(i);
    // Unlike the segment tables there is no end marker: records are taken until maxCount or the
    // end of the data.
    if (rec + kRoadsideSize > data_.size()) break;
    HmRoadSideSpriteRecord r;
    r.type1 = ReadU16BEAt(data_, rec);
    r.position1 = ReadU16BEAt(data_, rec + 2);
    r.type2 = ReadU16BEAt(data_, rec + 4);
    r.position2 = ReadU16BEAt(data_, rec + 6);
    r.ScalePositions();
    out.push_back(r);
  }
  return out;
}

const char* TrackReader::GetSpriteTypeName(int type) {
  // The cast keeps the low 16 bits, so 65548 maps to 12 and gives "Clouds".
  switch (static_cast<uint16_t>(type)) {
    case 12:
      return "Clouds";
    case 13:
      return "Mountains";
    case 14:
      return "Country Line Sign";
    case 15:
      return "Garage Sign";
    case 16:
      return "Gas Station Sign";
    case 17:
      return "Drive-In";
    case 18:
      return "Unknown 18";
    case 19:
      return "Unknown 19";
    case 20:
      return "Unknown 20";
    case 21:
      return "Palm Tree";
    case 22:
      return "Road Posts (alt)";
    case 24:
      return "Road Work Ahead Sign";
    case 25:
      return "Bush";
    case 30:
      return "Telephone Pole";
    case 31:
      return "Tree 31";
    case 32:
      return "Tree 32";
    case 33:
      return "Road Posts";
    default:
      return "Unknown Sprite";
  }
}

TrackStats TrackReader::ComputeTrackStats(const std::vector<HmTrackCoordSegment>& segments) {
  TrackStats st;
  st.segmentCount = static_cast<int>(segments.size());
  if (segments.empty()) return st;
  // Bounds start from the first segment's start point rather than from zero, so a track lying
  // wholly at positive coordinates gets its true minimum; an empty list returns before this.
  st.minX = st.maxX = segments[0].startX;
  st.minY = st.maxY = segments[0].startY;
  for (const HmTrackCoordSegment& s : segments) {
    for (int x : {int{s.startX}, int{s.endX}}) {
      if (x < st.minX) st.minX = x;
      if (x > st.maxX) st.maxX = x;
    }
    for (int y : {int{s.startY}, int{s.endY}}) {
      if (y < st.minY) st.minY = y;
      if (y > st.maxY) st.maxY = y;
    }
    const int dx = s.endX - s.startX;
    const int dy = s.endY - s.startY;
    // Each length is computed in double and then narrowed; a segment from (0,0) to (3,4) adds 5.
    st.totalLength += static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (dx != 0 || dy != 0) {
      ++st.curvedSegments;
    } else {
      ++st.straightSegments;
    }
    // Zero ids are left out and the set drops repeats, so spriteIds holds each distinct nonzero
    // sprite once.
    if (s.spriteId1 != 0) st.spriteIds.insert(s.spriteId1);
    if (s.spriteId2 != 0) st.spriteIds.insert(s.spriteId2);
  }
  return st;
}
