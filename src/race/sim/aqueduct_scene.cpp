#include "race/sim/aqueduct_scene.h"

#include <algorithm>
#include <cstring>

namespace hmrace {
namespace {

struct Point {
  int x = 0;
  int y = 0;
};

Point Turn(const RotationFrame& frame, int x, int y, bool rotate = true) {
  Point p{x, y};
  if (rotate) RotatePoint(frame, x, y, p.x, p.y);
  return p;
}

bool OnChannel(int entry) {
  return entry >= 0 && entry <= kAqueductLastSegment;
}

uint16_t EntryAt(const uint16_t* channel, int entry) {
  return OnChannel(entry) ? channel[entry] : 0;
}

void SetCorners(ChannelQuad& q, const Point (&p)[4]) {
  for (int i = 0; i < 4; ++i) {
    q.x[i] = p[i].x;
    q.y[i] = p[i].y;
  }
}

// The y of the line from the floor edge point (x0, y0) to the rim point (x1, y1) at column x.
int LineY(int x0, int y0, int x1, int y1, int x) {
  if (x0 == x1) return y1;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

struct ShapeRecord {
  uint16_t storedId;
  uint8_t rects[kAqueductShapeViews][4];
};

constexpr ShapeRecord kBuiltInShapes[kAqueductShapes] = {
    {275,
     {{0, 88, 85, 12},
      {0, 64, 82, 25},
      {112, 80, 82, 20},
      {122, 39, 74, 41},
      {122, 0, 76, 39},
      {0, 0, 59, 62},
      {59, 0, 63, 59}}},
    {276,
     {{0, 0, 44, 11},
      {0, 11, 44, 13},
      {0, 24, 43, 12},
      {0, 36, 42, 19},
      {0, 55, 39, 23},
      {0, 78, 33, 31},
      {0, 109, 30, 32}}},
    {277,
     {{0, 0, 40, 10},
      {0, 10, 38, 13},
      {0, 23, 38, 14},
      {0, 37, 36, 21},
      {0, 58, 34, 21},
      {0, 79, 28, 29},
      {0, 108, 28, 29}}},
    {278,
     {{0, 0, 28, 8},
      {0, 8, 27, 10},
      {0, 18, 27, 10},
      {0, 28, 25, 15},
      {0, 43, 25, 17},
      {0, 60, 21, 20},
      {0, 80, 19, 21}}},
    {279,
     {{0, 0, 22, 6},
      {0, 6, 22, 9},
      {0, 15, 21, 10},
      {0, 25, 21, 13},
      {0, 38, 19, 14},
      {0, 52, 18, 17},
      {0, 69, 17, 18}}},
    {280,
     {{0, 0, 15, 4},
      {0, 4, 14, 6},
      {0, 10, 14, 6},
      {0, 16, 13, 8},
      {0, 24, 12, 8},
      {0, 32, 10, 10},
      {0, 42, 10, 10}}},
    {281,
     {{0, 0, 11, 2},
      {0, 2, 12, 4},
      {0, 6, 10, 5},
      {0, 11, 10, 6},
      {0, 17, 9, 6},
      {0, 23, 9, 8},
      {0, 31, 8, 9}}},
    {282,
     {{0, 0, 8, 1}, {0, 1, 8, 3}, {0, 4, 8, 3}, {0, 7, 7, 4}, {0, 11, 7, 4}, {0, 15, 5, 5}, {0, 20, 5, 5}}},
    {283,
     {{0, 0, 6, 1}, {0, 1, 6, 2}, {0, 3, 6, 3}, {0, 6, 5, 3}, {0, 9, 3, 2}, {0, 11, 5, 5}, {0, 16, 4, 3}}},
};

// The executable's shape records: 38 bytes each, the stored id big-endian at 0, the rectangles at 10.
constexpr size_t kShapeTableOffset = 92528;
constexpr size_t kShapeRecordBytes = 38;
constexpr size_t kShapeRectsAt = 10;
constexpr size_t kShapeTableMinExe = 92870;

ShapeRecord g_shapes[kAqueductShapes] = {};
bool g_shapesFilled = false;

struct SkyPoint {
  int16_t x;
  int16_t y;
};

struct SkyList {
  size_t offset;
  int count;
  int minY;
};

// Main view 18 and 6 points, mirror strip 9 and 3.
constexpr SkyList kSkyLists[4] = {{261336, 18, 0}, {261408, 6, 0}, {261432, 9, -16}, {261468, 3, -16}};
constexpr SkyPoint kBuiltInMain18[18] = {{16, 15},  {95, 15},  {96, 18},  {133, 24}, {137, 54}, {160, 34},
                                         {158, 36}, {159, 36}, {158, 38}, {137, 54}, {175, 52}, {212, 17},
                                         {213, 17}, {238, 16}, {242, 14}, {249, 13}, {244, 17}, {244, 22}};
constexpr SkyPoint kBuiltInMain6[6] = {{56, 13}, {73, 26}, {101, 17}, {190, 21}, {204, 41}, {248, 16}};
constexpr SkyPoint kBuiltInMirror9[9] = {{246, 27}, {285, 9},  {262, 15}, {270, 31}, {278, 17},
                                         {284, 28}, {280, -5}, {272, 4},  {290, 33}};
constexpr SkyPoint kBuiltInMirror3[3] = {{296, 29}, {290, 17}, {265, 28}};

SkyPoint g_main18[18] = {};
SkyPoint g_main6[6] = {};
SkyPoint g_mirror9[9] = {};
SkyPoint g_mirror3[3] = {};
bool g_skyFilled = false;

SkyPoint* const kSkyTargets[4] = {g_main18, g_main6, g_mirror9, g_mirror3};

int PlacePoints(const SkyPoint* a, int na, const SkyPoint* b, int nb, int shift, const RotationFrame& frame,
                int rotate, SkyPointPlacement* points, int max) {
  if (points == nullptr) return 0;
  int n = 0;
  for (int list = 0; list < 2; ++list) {
    const SkyPoint* src = list == 0 ? a : b;
    const int count = list == 0 ? na : nb;
    for (int i = 0; i < count && n < max; ++i) {
      const Point p = Turn(frame, src[i].x + shift, src[i].y, rotate != 0);
      points[n++] = {p.x, p.y, list == 0 ? 10 : 1};
    }
  }
  return n;
}

constexpr int kLandmarks[3][3] = {{0, 92, 32}, {1, 210, 45}, {1, 180, 22}};

}  // namespace

int BuildChannelQuads(const AqueductRow* rows, int rowCount, const RotationFrame& frame, ChannelQuad* quads,
                      int max) {
  if (rows == nullptr || quads == nullptr) return 0;
  int n = 0;
  for (int j = 0; j + 1 < rowCount && n < max; ++j) {
    const AqueductRow& r = rows[j];
    const AqueductRow& s = rows[j + 1];
    const Point floor[4] = {Turn(frame, r.floorLeftX, r.floorY), Turn(frame, r.floorRightX, r.floorY),
                            Turn(frame, s.floorRightX, s.floorY), Turn(frame, s.floorLeftX, s.floorY)};
    const Point left[4] = {Turn(frame, r.rimLeftX, r.rimY), Turn(frame, r.floorLeftX, r.floorY),
                           Turn(frame, s.floorLeftX, s.floorY), Turn(frame, s.rimLeftX, s.rimY)};
    const Point right[4] = {Turn(frame, r.floorRightX, r.floorY), Turn(frame, r.rimRightX, r.rimY),
                            Turn(frame, s.rimRightX, s.rimY), Turn(frame, s.floorRightX, s.floorY)};
    const Point(*const parts[3])[4] = {&floor, &left, &right};
    for (int kind = 0; kind < 3 && n < max; ++kind) {
      ChannelQuad& q = quads[n++];
      SetCorners(q, *parts[kind]);
      q.kind = kind;
      q.row = j;
    }
  }
  return n;
}

int BuildChannelWalls(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                      const RotationFrame& frame, int rotate, ChannelLine* lines, int max) {
  if (rows == nullptr || channel == nullptr || lines == nullptr || n <= 0) return 0;
  const auto point = [](const AqueductRow& r, int j) {
    switch (j) {
      case 0:
        return Point{r.floorLeftX, r.floorY};
      case 1:
        return Point{r.floorRightX, r.floorY};
      case 2:
        return Point{r.rimLeftX, r.rimY};
      default:
        return Point{r.rimRightX, r.rimY};
    }
  };
  const auto add = [&](int& count, Point a, Point b, int kind) {
    const Point p = Turn(frame, a.x, a.y, rotate != 0);
    const Point q = Turn(frame, b.x, b.y, rotate != 0);
    lines[count++] = {p.x, p.y, q.x, q.y, kind};
  };
  const AqueductRow& near = rows[0];
  const AqueductRow& far = rows[n];
  int count = 0;
  for (int j = 0; j < 4 && count < max; ++j) {
    const Point f = point(far, j);
    const Point m = point(near, j);
    add(count, f, Point{4 * m.x - 3 * f.x, 4 * m.y - 3 * f.y}, j < 2 ? 0 : 4);
  }
  for (int k = 0; k <= n && count + 3 <= max; ++k) {
    if (!(EntryAt(channel, base + k) & ChannelFlag::WallMark)) continue;
    const AqueductRow& r = rows[k];
    add(count, point(r, 0), point(r, 1), 0);
    add(count, point(r, 0), point(r, 2), 0);
    add(count, point(r, 1), point(r, 3), 0);
  }
  return count;
}

int BuildChannelFloorMarks(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                           const RotationFrame& frame, int rotate, ChannelQuad* quads, int max) {
  if (rows == nullptr || channel == nullptr || quads == nullptr) return 0;
  int count = 0;
  for (int k = n; k >= 1 && count < max; --k) {
    if (!(EntryAt(channel, base + k) & ChannelFlag::FloorMark)) continue;
    const AqueductRow& f = rows[k];
    const AqueductRow& m = rows[k - 1];
    const bool r = rotate != 0;
    const Point p[4] = {Turn(frame, f.floorLeftX, f.floorY, r), Turn(frame, f.floorRightX, f.floorY, r),
                        Turn(frame, m.floorRightX, m.floorY, r), Turn(frame, m.floorLeftX, m.floorY, r)};
    ChannelQuad& q = quads[count++];
    SetCorners(q, p);
    q.kind = 0;
    q.row = k - 1;
  }
  return count;
}

int BuildChannelSideObjects(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                            const RotationFrame& frame, int rotate, ChannelQuad* quads, int max) {
  if (rows == nullptr || channel == nullptr || quads == nullptr) return 0;
  constexpr uint16_t kLeft = ChannelFlag::SideObjectLeft | ChannelFlag::SideObjectLeftSmall;
  constexpr uint16_t kRight = ChannelFlag::SideObjectRight | ChannelFlag::SideObjectRightSmall;
  constexpr uint16_t kSmall = ChannelFlag::SideObjectLeftSmall | ChannelFlag::SideObjectRightSmall;
  int count = 0;
  for (int k = n; k >= 1 && count < max; --k) {
    const uint16_t e = EntryAt(channel, base + k);
    if (!(e & (kLeft | kRight))) continue;
    const bool right = (e & kRight) != 0;
    const bool small = (e & kSmall) != 0;
    Point inner[2], outer[2];
    for (int i = 0; i < 2; ++i) {
      const AqueductRow& R = rows[k - i];
      const int d = right ? R.floorRightX : R.floorLeftX;
      const int v = R.floorY;
      const int o = right ? R.rimRightX : R.rimLeftX;
      const int w = R.rimY;
      const int f = (d - o) / 4;
      const int g = small ? d - f : d;
      const int gy = small ? LineY(d, v, o, w, g) : v;
      const int l = o + f;
      inner[i] = Turn(frame, g, gy, rotate != 0);
      outer[i] = Turn(frame, l, LineY(d, v, o, w, l), rotate != 0);
    }
    const Point p[4] = {inner[0], outer[0], outer[1], inner[1]};
    ChannelQuad& q = quads[count++];
    SetCorners(q, p);
    q.kind = right ? 2 : 1;
    q.row = k - 1;
  }
  return count;
}

int BuildAqueductShapes(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                        const RotationFrame& frame, int heading, AqueductShapePlacement* placements,
                        int max) {
  if (rows == nullptr || channel == nullptr || placements == nullptr) return 0;
  const int view = ViewIndexForHeading(heading);
  int count = 0;
  const auto place = [&](int x, int y, int shape) {
    const Point p = Turn(frame, x, y);
    placements[count++] = {p.x, p.y, shape, view, x, y, frame};
  };
  for (int c = n - 1; c >= 1 && count < max; --c) {
    const AqueductRow& R = rows[c];
    const int width = R.floorRightX - R.floorLeftX;
    const int d = n == 14 ? c >> 1 : ((c - 1) >> 1) + 3;
    if (d < 0 || d > 6 || !OnChannel(base + c)) continue;
    const uint16_t e = channel[base + c];
    if (e & ChannelFlag::ShapeLeft) place(R.floorLeftX + (width >> 2), R.floorY, d + 2);
    if ((e & ChannelFlag::ShapeRight) && count < max) place(R.floorRightX - (width >> 3), R.floorY, d + 2);
  }
  return count;
}

int BuildChannelBands(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                      const RotationFrame& frame, ChannelQuad* quads) {
  if (rows == nullptr || channel == nullptr || quads == nullptr || n < 0) return 0;
  const auto gap = [&](int i) { return (EntryAt(channel, base + n - i) & ChannelFlag::StripGap) != 0; };
  int s = -1;
  for (int i = 0; i < n; ++i) {
    if (gap(i)) {
      s = i;
      break;
    }
  }
  int e = n;
  if (s >= 0) {
    for (int i = s + 1; i < n; ++i) {
      if (!gap(i)) {
        e = i;
        break;
      }
    }
  }
  const AqueductRow& near = rows[0];
  const AqueductRow& far = rows[n];
  const auto edge = [&](int xFar, int xNear, int y) {
    if (near.floorY == far.floorY) return xNear;
    return xFar + (xNear - xFar) * (y - far.floorY) / (near.floorY - far.floorY);
  };
  const auto quad = [&](ChannelQuad& q, Point a, Point b, Point c, Point d) {
    const Point p[4] = {Turn(frame, a.x, a.y), Turn(frame, b.x, b.y), Turn(frame, c.x, c.y),
                        Turn(frame, d.x, d.y)};
    SetCorners(q, p);
    q.kind = 0;
    q.row = 0;
  };
  if (s < 0 || e <= 1) {
    quad(quads[0], {far.stripLeftX, far.floorY}, {near.stripLeftX, near.floorY},
         {near.stripRightX, near.floorY}, {far.stripRightX, far.floorY});
    return 1;
  }
  int count = 0;
  if (s > 0) {
    const int yb = rows[n - s].floorY;
    quad(quads[count++], {far.stripLeftX, far.floorY}, {edge(far.stripLeftX, near.stripLeftX, yb), yb},
         {edge(far.stripRightX, near.stripRightX, yb), yb}, {far.stripRightX, far.floorY});
  }
  if (e < n - 1) {
    const int yc = rows[n - e].floorY;
    quad(quads[count++], {edge(far.stripLeftX, near.stripLeftX, yc), yc}, {near.stripLeftX, near.floorY},
         {near.stripRightX, near.floorY}, {edge(far.stripRightX, near.stripRightX, yc), yc});
  }
  return count;
}

int BuildAqueductBlocks(const AqueductRow* rows, int n, const uint16_t* channel, int base, ChannelBox* boxes,
                        int max) {
  if (rows == nullptr || channel == nullptr || boxes == nullptr) return 0;
  int count = 0;
  for (int k = n; k >= 1 && count < max; --k) {
    const uint16_t e = EntryAt(channel, base + k);
    const AqueductRow& R = rows[k];
    const AqueductRow& Q = rows[k - 1];
    if (e & ChannelFlag::Block) {
      ChannelBox& b = boxes[count++];
      b.kind = 0;
      b.farLeftX = R.floorLeftX + (R.centreX - R.floorLeftX) / 3;
      b.farRightX = R.floorRightX - (R.floorRightX - R.centreX) / 3;
      b.farBottomY = R.floorY;
      b.farTopY = R.floorY - (R.floorY - R.rimY) / 7;
      b.nearLeftX = Q.floorLeftX + (Q.centreX - Q.floorLeftX) / 3;
      b.nearRightX = Q.floorRightX - (Q.floorRightX - Q.centreX) / 3;
      b.nearBottomY = Q.floorY;
      b.nearTopY = Q.floorY - (Q.floorY - Q.rimY) / 7;
    } else if (e & ChannelFlag::Posts) {
      const int a = (R.floorRightX - R.floorLeftX) / 7;
      const int bb = (Q.floorRightX - Q.floorLeftX) / 7;
      const int farLeft[2] = {R.floorLeftX + a, R.floorRightX - a - (a >> 3)};
      const int nearLeft[2] = {Q.floorLeftX + bb, Q.floorRightX - bb - (bb >> 3)};
      for (int i = 0; i < 2 && count < max; ++i) {
        ChannelBox& b = boxes[count++];
        b.kind = 1;
        b.farLeftX = farLeft[i];
        b.nearLeftX = nearLeft[i];
        b.farRightX = farLeft[i] + (a >> 3);
        b.nearRightX = nearLeft[i] + (bb >> 3);
        b.farBottomY = R.floorY;
        b.farTopY = R.rimY;
        b.nearBottomY = Q.floorY;
        b.nearTopY = Q.rimY;
      }
    }
  }
  return count;
}

namespace {

void BoxCorners(const ChannelBox& b, const RotationFrame& frame, Point (&c)[8]) {
  c[0] = Turn(frame, b.farLeftX, b.farBottomY);
  c[1] = Turn(frame, b.farRightX, b.farBottomY);
  c[2] = Turn(frame, b.farLeftX, b.farTopY);
  c[3] = Turn(frame, b.farRightX, b.farTopY);
  c[4] = Turn(frame, b.nearLeftX, b.nearBottomY);
  c[5] = Turn(frame, b.nearRightX, b.nearBottomY);
  c[6] = Turn(frame, b.nearLeftX, b.nearTopY);
  c[7] = Turn(frame, b.nearRightX, b.nearTopY);
}

Quad Face(const Point (&c)[8], int a, int b, int d, int e) {
  Quad q;
  const int idx[4] = {a, b, d, e};
  for (int i = 0; i < 4; ++i) {
    q.x[i] = c[idx[i]].x;
    q.y[i] = c[idx[i]].y;
  }
  return q;
}

}  // namespace

int BuildBlockFaces(const ChannelBox& box, const RotationFrame& frame, BlockFace* faces) {
  if (faces == nullptr) return 0;
  Point c[8];
  BoxCorners(box, frame, c);
  int n = 0;
  if (c[0].x < c[4].x) faces[n++] = {Face(c, 0, 2, 6, 4), 1};
  if (c[5].x < c[1].x) faces[n++] = {Face(c, 1, 3, 7, 5), 1};
  if (c[2].y < c[6].y) faces[n++] = {Face(c, 2, 3, 7, 6), 2};
  faces[n++] = {Face(c, 5, 4, 6, 7), 1};
  return n;
}

bool BuildBlockFrontFace(const ChannelBox& box, const RotationFrame& frame, Quad& quad) {
  Point c[8];
  BoxCorners(box, frame, c);
  if (box.kind == 1) {
    quad = Face(c, 0, 1, 5, 4);
    return true;
  }
  if (c[2].y < c[6].y) {
    quad = Face(c, 2, 3, 7, 6);
    return true;
  }
  return false;
}

bool IsBlockAhead(const Quad& quad, int yFrom, int yTo, int width) {
  Span span;
  const int n = ScanConvertQuad(quad, std::max(yFrom, yTo), yTo, width, &span, 1);
  return n > 0 && span.xRight >= 80;
}

int PlaceAqueductLandmarks(int x0, const RotationFrame& frame, int heading,
                           AqueductShapePlacement* placements, int max) {
  if (placements == nullptr) return 0;
  const int view = ViewIndexForHeading(heading);
  int n = 0;
  for (const auto& row : kLandmarks) {
    if (n >= max) break;
    const int x = x0 + row[1];
    const int y = row[2];
    const Point p = Turn(frame, x, y, heading != 0);
    placements[n++] = {p.x, p.y, row[0], view, x, y, frame};
  }
  return n;
}

int PlaceAqueductStars(int shift, const RotationFrame& frame, int rotate, SkyPointPlacement* points,
                       int max) {
  EnsureAqueductSkyPoints();
  return PlacePoints(g_main18, 18, g_main6, 6, shift, frame, rotate, points, max);
}

int PlaceAqueductMirrorStars(int skyScroll, const RotationFrame& frame, int rotate, SkyPointPlacement* points,
                             int max) {
  EnsureAqueductSkyPoints();
  return PlacePoints(g_mirror9, 9, g_mirror3, 3, -(skyScroll >> 2), frame, rotate, points, max);
}

int SkyScroll(int heading) {
  return (2 * heading) % 320;
}

int ViewIndexForHeading(int degrees) {
  if (degrees >= -7 && degrees <= 7) return 0;
  if (degrees > 0) return degrees <= 15 ? 2 : degrees <= 30 ? 4 : 6;
  return degrees >= -15 ? 1 : degrees >= -30 ? 3 : 5;
}

bool LoadAqueductShapeTable(const std::vector<uint8_t>& exe) {
  bool ok = exe.size() >= kShapeTableMinExe;
  for (int i = 0; ok && i < kAqueductShapes; ++i) {
    const size_t at = kShapeTableOffset + i * kShapeRecordBytes;
    ok = ((exe[at] << 8) | exe[at + 1]) == 275 + i;
  }
  if (!ok) {
    EnsureAqueductShapeTable();
    return false;
  }
  for (int i = 0; i < kAqueductShapes; ++i) {
    const size_t at = kShapeTableOffset + i * kShapeRecordBytes;
    g_shapes[i].storedId = static_cast<uint16_t>(275 + i);
    std::memcpy(g_shapes[i].rects, &exe[at + kShapeRectsAt], sizeof g_shapes[i].rects);
  }
  g_shapesFilled = true;
  return true;
}

bool LoadAqueductStarTable(const std::vector<uint8_t>& exe) {
  SkyPoint scratch[4][18] = {};
  for (int l = 0; l < 4; ++l) {
    const SkyList& list = kSkyLists[l];
    if (exe.size() < list.offset + static_cast<size_t>(list.count) * 4) {
      EnsureAqueductSkyPoints();
      return false;
    }
    for (int i = 0; i < list.count; ++i) {
      const size_t at = list.offset + static_cast<size_t>(i) * 4;
      const auto x = static_cast<int16_t>((exe[at] << 8) | exe[at + 1]);
      const auto y = static_cast<int16_t>((exe[at + 2] << 8) | exe[at + 3]);
      if (x < 0 || x > 319 || y < list.minY || y > 60) {
        EnsureAqueductSkyPoints();
        return false;
      }
      scratch[l][i] = {x, y};
    }
  }
  for (int l = 0; l < 4; ++l) std::copy_n(scratch[l], kSkyLists[l].count, kSkyTargets[l]);
  g_skyFilled = true;
  return true;
}

void EnsureAqueductShapeTable() {
  if (g_shapesFilled) return;
  std::copy(std::begin(kBuiltInShapes), std::end(kBuiltInShapes), g_shapes);
  g_shapesFilled = true;
}

void EnsureAqueductSkyPoints() {
  if (g_skyFilled) return;
  std::copy(std::begin(kBuiltInMain18), std::end(kBuiltInMain18), g_main18);
  std::copy(std::begin(kBuiltInMain6), std::end(kBuiltInMain6), g_main6);
  std::copy(std::begin(kBuiltInMirror9), std::end(kBuiltInMirror9), g_mirror9);
  std::copy(std::begin(kBuiltInMirror3), std::end(kBuiltInMirror3), g_mirror3);
  g_skyFilled = true;
}

void ResetAqueductTables() {
  g_shapesFilled = false;
  g_skyFilled = false;
}

int AqueductShapeSpriteId(int shape) {
  EnsureAqueductShapeTable();
  if (shape < 0 || shape >= kAqueductShapes) return 274;
  return g_shapes[shape].storedId - 1;
}

const uint8_t* AqueductShapeRect(int shape, int view) {
  static const uint8_t kZero[4] = {};
  EnsureAqueductShapeTable();
  if (shape < 0 || shape >= kAqueductShapes || view < 0 || view >= kAqueductShapeViews) return kZero;
  return g_shapes[shape].rects[view];
}

}  // namespace hmrace
