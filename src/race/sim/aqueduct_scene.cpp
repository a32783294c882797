/*
 * Turns the projected Aqueduct rows and the channel profile into drawable primitives. It produces
 * floor and wall quads between adjacent rows, long wall edges and mark lines, the finish floor
 * mark, wall side objects, floor shapes, centre-strip bands, obstacle boxes with their visible
 * faces, and placements for landmarks and sky points. Each builder writes into a caller-supplied
 * array, up to max entries where a max is taken, and returns how many it wrote. Points pass
 * through the RotationFrame so the scene rolls as a whole; some builders do this only when rotate
 * is nonzero. Builders that read the channel index it at base + row, and several read rows up to
 * rows[n].
 */
#include "race/sim/aqueduct_scene.h"

#include <algorithm>

namespace hmrace {
namespace {

struct Point {
  int x = 0;
  int y = 0;
};

// With rotate false the point comes back unchanged; otherwise RotatePoint writes the turned
// coordinates into it.
Point Turn(const RotationFrame& frame, int x, int y, bool rotate = true) {
  Point p{x, y};
  if (rotate) RotatePoint(frame, x, y, p.x, p.y);
  return p;
}

bool OnChannel(int entry) {
  return entry >= 0 && entry <= kAqueductLastSegment;
}

uint16_t EntryAt(const uint16_t* channel, int entry) {
  // Any index outside 0..kAqueductLastSegment, the reversed half included, reads as an empty
  // entry.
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
  // A vertical line yields the rim's y.
  if (x0 == x1) return y1;
  // Floor (100, 80) and rim (60, 40) at x 70 give 80 + (-40 * -30) / -40 = 50.
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

template <typename List1, typename List2>
int PlacePoints(const List1& a, const List2& b, int shift, const RotationFrame& frame, int rotate,
                SkyPointPlacement* points, int max) {
  if (points == nullptr) return 0;
  int n = 0;
  for (int list = 0; list < 2; ++list) {
    const int count = list == 0 ? static_cast<int>(a.size()) : static_cast<int>(b.size());
    for (int i = 0; i < count && n < max; ++i) {
      const AqueductSkyPoint& q = list == 0 ? a[i] : b[i];
      const Point p = Turn(frame, q.x + shift, q.y, rotate != 0);
      // Points from the first list get 10 in the third field and those from the second list get 1.
      points[n++] = {p.x, p.y, list == 0 ? 10 : 1};
    }
  }
  return n;
}

// Each entry holds the shape, the x offset from x0 and the y.
constexpr int kLandmarks[3][3] = {{0, 92, 32}, {1, 210, 45}, {1, 180, 22}};

}  // namespace

int BuildChannelQuads(const AqueductRow* rows, int rowCount, const RotationFrame& frame, ChannelQuad* quads,
                      int max) {
  if (rows == nullptr || quads == nullptr) return 0;
  int n = 0;
  // Each pair of adjacent rows gives three quads: floor (kind 0), left wall (1) and right wall
  // (2). max may cut a row's set short.
  for (int j = 0; j + 1 < rowCount && n < max; ++j) {
    const AqueductRow& r = rows[j];
    const AqueductRow& s = rows[j + 1];
    const Point floor[4] = {Turn(frame, r.floorLeftX, r.floorY), Turn(frame, r.floorRightX, r.floorY),
                            Turn(frame, s.floorRightX, s.floorY), Turn(frame, s.floorLeftX, s.floorY)};
    const Point left[4] = {Turn(frame, r.rimLeftX, r.rimY), Turn(frame, r.floorLeftX, r.floorY),
                           Turn(frame, s.floorLeftX, s.floorY), Turn(frame, s.rimLeftX, s.rimY)};
    const Point right[4] = {Turn(frame, r.floorRightX, r.floorY), Turn(frame, r.rimRightX, r.rimY),
                            Turn(frame, s.rimRightX, s.rimY), Turn(frame, s.floorRightX, s.floorY)};
    // Pointers to the three corner arrays let the loop take them by kind.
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
  // rows[n] is read, so rows must hold n + 1 entries.
  const AqueductRow& far = rows[n];
  int count = 0;
  for (int j = 0; j < 4 && count < max; ++j) {
    const Point f = point(far, j);
    const Point m = point(near, j);
    // Each long edge runs from the far row through the near row and on by three times that
    // distance: far x 150 and near x 100 end at 400 - 450 = -50. Floor edges are kind 0 and rims
    // kind 4.
    add(count, f, Point{4 * m.x - 3 * f.x, 4 * m.y - 3 * f.y}, j < 2 ? 0 : 4);
  }
  // A WallMark row adds a floor line and a line up each wall, and is skipped unless all three fit.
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
  // Marks are listed farthest first, and each spans row k and the nearer row k - 1.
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
    // When both sides are flagged, the right wall wins.
    const bool right = (e & kRight) != 0;
    const bool small = (e & kSmall) != 0;
    Point inner[2], outer[2];
    for (int i = 0; i < 2; ++i) {
      const AqueductRow& R = rows[k - i];
      const int d = right ? R.floorRightX : R.floorLeftX;
      const int v = R.floorY;
      const int o = right ? R.rimRightX : R.rimLeftX;
      const int w = R.rimY;
      // f is a quarter of the wall's horizontal width. The object runs from the floor edge (for a
      // small one, a quarter up the wall) to a quarter short of the rim, with y taken on the
      // floor-to-rim line. A floor edge at 100 and a rim at 60 give a small object from 90 to 70.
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
    // With 14 rows, rows 1..13 map to 0..6 by c / 2; otherwise the index is (c - 1) / 2 + 3.
    // Values outside 0..6 are skipped, and d + 2 is the shape passed on.
    const int d = n == 14 ? c >> 1 : ((c - 1) >> 1) + 3;
    if (d < 0 || d > 6 || !OnChannel(base + c)) continue;
    const uint16_t e = channel[base + c];
    // A left shape sits a quarter of the floor width in from the left edge; a right shape sits an
    // eighth in from the right edge.
    if (e & ChannelFlag::ShapeLeft) place(R.floorLeftX + (width >> 2), R.floorY, d + 2);
    if ((e & ChannelFlag::ShapeRight) && count < max) place(R.floorRightX - (width >> 3), R.floorY, d + 2);
  }
  return count;
}

int BuildChannelBands(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                      const RotationFrame& frame, ChannelQuad* quads) {
  if (rows == nullptr || channel == nullptr || quads == nullptr || n < 0) return 0;
  // gap(i) reads the entry i rows nearer than the farthest row.
  const auto gap = [&](int i) { return (EntryAt(channel, base + n - i) & ChannelFlag::StripGap) != 0; };
  int s = -1;
  // s is the first gap row counting from the far end, and e is the first row after it without a
  // gap (n if none).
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
    // Gives the strip edge's x where the straight line from far row to near row reaches height y.
    // Rows at equal height return the near x.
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
  // With no gap in view, or a gap only at the farthest row, one band runs the whole length.
  if (s < 0 || e <= 1) {
    quad(quads[0], {far.stripLeftX, far.floorY}, {near.stripLeftX, near.floorY},
         {near.stripRightX, near.floorY}, {far.stripRightX, far.floorY});
    return 1;
  }
  int count = 0;
  // One band runs from the far row to the gap's start and another from the gap's end to the near
  // row. A gap reaching both ends yields none, and quads must hold two.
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
      // The block's sides sit a third of the way from each floor edge toward the centre, and its
      // top is a seventh of the floor-to-rim height above the floor.
      b.farLeftX = R.floorLeftX + (R.centreX - R.floorLeftX) / 3;
      b.farRightX = R.floorRightX - (R.floorRightX - R.centreX) / 3;
      b.farBottomY = R.floorY;
      b.farTopY = R.floorY - (R.floorY - R.rimY) / 7;
      b.nearLeftX = Q.floorLeftX + (Q.centreX - Q.floorLeftX) / 3;
      b.nearRightX = Q.floorRightX - (Q.floorRightX - Q.centreX) / 3;
      b.nearBottomY = Q.floorY;
      b.nearTopY = Q.floorY - (Q.floorY - Q.rimY) / 7;
    } else if (e & ChannelFlag::Posts) {
      // Each post stands a seventh of the floor width in from its edge, is an eighth of that wide,
      // and reaches the rim. The right post is shifted left by its own width, so its right side
      // lies exactly a seventh in.
      const int a = (R.floorRightX - R.floorLeftX) / 7;
      const int bb = (Q.floorRightX - Q.floorLeftX) / 7;
      const int farLeft[2] = {R.floorLeftX + a, R.floorRightX - a - (a >> 3)};
      const int nearLeft[2] = {Q.floorLeftX + bb, Q.floorRightX - bb - (bb >> 3)};
      // When max runs out, only the first post may be written.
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
  // Corners 0..3 are the far face's bottom-left, bottom-right, top-left and top-right; corners
  // 4..7 are the near face in the same order.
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
  // The left face shows when the far bottom-left lies left of the near one, the right face when
  // the far bottom-right lies right of the near one, and the top face when the far top lies above
  // the near top. The near face always comes last, so faces needs four slots.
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
    // For posts the quad is the footprint on the floor, from the far bottom corners to the near
    // ones.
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
  // At most one span is requested, and the block counts as ahead only when one comes back with its
  // right end at column 80 or beyond.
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
    // Landmarks are turned only when the heading is nonzero.
    const Point p = Turn(frame, x, y, heading != 0);
    placements[n++] = {p.x, p.y, row[0], view, x, y, frame};
  }
  return n;
}

int PlaceAqueductStars(int shift, const RotationFrame& frame, int rotate, SkyPointPlacement* points,
                       int max) {
  const AqueductSkyPoints& sky = GetAqueductSkyPoints();
  return PlacePoints(sky.main18, sky.main6, shift, frame, rotate, points, max);
}

int PlaceAqueductMirrorStars(int skyScroll, const RotationFrame& frame, int rotate, SkyPointPlacement* points,
                             int max) {
  const AqueductSkyPoints& sky = GetAqueductSkyPoints();
  // The mirror's sky moves opposite to the heading's scroll, at a quarter of its rate.
  return PlacePoints(sky.mirror9, sky.mirror3, -(skyScroll >> 2), frame, rotate, points, max);
}

int SkyScroll(int heading) {
  // Heading 200 gives 400 % 320 = 80; negative headings stay negative, so -200 gives -80.
  return (2 * heading) % 320;
}

int ViewIndexForHeading(int degrees) {
  // Headings within ±7 degrees give 0. Positive ones give 2, 4 or 6 and negative ones 1, 3 or 5,
  // split at 15 and 30, so 20 gives 4 and -20 gives 3.
  if (degrees >= -7 && degrees <= 7) return 0;
  if (degrees > 0) return degrees <= 15 ? 2 : degrees <= 30 ? 4 : 6;
  return degrees >= -15 ? 1 : degrees >= -30 ? 3 : 5;
}

}  // namespace hmrace
