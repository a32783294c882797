#pragma once

#include <cstdint>
#include <vector>

#include "race/sim/aqueduct_channel.h"
#include "race/sim/aqueduct_tables.h"
#include "race/sim/fixed_rotation.h"

// The Aqueduct scene as primitives: the channel's floor and wall quads, the lines along and across
// the walls, the marks, objects, centre strip, blocks and posts in it, the pictures beside it, the
// landmarks and the stars, all rotated with the view so the scene rolls with the car. The builders
// compute coordinates, kinds and counts only, and never write more than the capacity they are given.
//
// Every builder takes the rows (nearest first), n (rows 0..n are used), the channel profile, the
// channel index of row 0 (entries outside 0..370 are skipped) and a rotation frame.
namespace hmrace {

struct ChannelQuad {
  int32_t x[4] = {};
  int32_t y[4] = {};
  int32_t kind = 0;
  int32_t row = 0;
};

struct ChannelLine {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t colourKind = 0;  // 0 or 4
};

// A block, or one post, between two rows.
struct ChannelBox {
  int32_t nearLeftX = 0, nearRightX = 0, nearBottomY = 0, nearTopY = 0;
  int32_t farLeftX = 0, farRightX = 0, farBottomY = 0, farTopY = 0;
  int32_t kind = 0;  // 0 block, 1 post
};

struct BlockFace {
  Quad quad;
  int32_t shade = 1;  // 1 side or front, 2 top
};

// A picture of the shape table placed in the scene: where its centre lands (rotated), which shape
// (0..8) and view (0..6), the point before rotation and the frame used.
struct AqueductShapePlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t shape = 0;
  int32_t view = 0;
  int32_t baseX = 0;
  int32_t baseY = 0;
  RotationFrame frame;
};

struct SkyPointPlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t colourIndex = 10;
};

int BuildChannelQuads(const AqueductRow* rows, int rowCount, const RotationFrame& frame, ChannelQuad* quads,
                      int max);
int BuildChannelWalls(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                      const RotationFrame& frame, int rotate, ChannelLine* lines, int max);
int BuildChannelFloorMarks(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                           const RotationFrame& frame, int rotate, ChannelQuad* quads, int max);
int BuildChannelSideObjects(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                            const RotationFrame& frame, int rotate, ChannelQuad* quads, int max);
int BuildAqueductShapes(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                        const RotationFrame& frame, int heading, AqueductShapePlacement* placements, int max);
// At most 2 quads.
int BuildChannelBands(const AqueductRow* rows, int n, const uint16_t* channel, int base,
                      const RotationFrame& frame, ChannelQuad* quads);
int BuildAqueductBlocks(const AqueductRow* rows, int n, const uint16_t* channel, int base, ChannelBox* boxes,
                        int max);
// The visible faces of a box (1..4), the front one always.
int BuildBlockFaces(const ChannelBox& box, const RotationFrame& frame, BlockFace* faces);
// The face the collision test uses: a block's top when it shows, a post's front.
bool BuildBlockFrontFace(const ChannelBox& box, const RotationFrame& frame, Quad& quad);
// The quad's span on the bottom row of yFrom..yTo reaches column 80.
bool IsBlockAhead(const Quad& quad, int yFrom, int yTo, int width);

int PlaceAqueductLandmarks(int x0, const RotationFrame& frame, int heading,
                           AqueductShapePlacement* placements, int max);
int PlaceAqueductStars(int shift, const RotationFrame& frame, int rotate, SkyPointPlacement* points, int max);
int PlaceAqueductMirrorStars(int skyScroll, const RotationFrame& frame, int rotate, SkyPointPlacement* points,
                             int max);
// (2 x heading) remainder 320, with the sign of the heading.
int SkyScroll(int heading);
// Which of the seven cut-outs of a picture shows a heading.
int ViewIndexForHeading(int degrees);

}  // namespace hmrace
