#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Blocks of the unpacked DOS executable "HM.EXE", found by the segment and offset the game's own code
// uses: file offset = (MZ header paragraphs + segment) * 16 + offset. And the vector shapes of the
// DOS race: the second game keeps them in "HM2_SHP" with an index inside its executable, the first
// game in its executable.

// The block, or empty when the image has 9 bytes or fewer, the offset is negative or the block does
// not lie wholly inside the image. The segment is taken as an unsigned 16-bit value.
std::vector<uint8_t> ReadDosExeBytes(const std::vector<uint8_t>& image, int segment, int offset,
                                     size_t length);

// One span of a shape: a horizontal line of `length` pixels in DOS colour `colour`, starting x pixels
// from the shape's origin on row origin + y.
struct DosShapeLine {
  int8_t x;
  int8_t y;
  int8_t length;
  int8_t colour;

  bool operator==(const DosShapeLine& o) const {
    return x == o.x && y == o.y && length == o.length && colour == o.colour;
  }
};

using DosShapePart = std::vector<DosShapeLine>;
using DosShape = std::vector<DosShapePart>;
using DosShapeGrid = std::vector<std::vector<DosShapePart>>;

// The second game's index: 26 rows of 8 bytes at this place of its unpacked executable.
constexpr int kHm2ShapeIndexSegment = 15880;
constexpr int kHm2ShapeIndexOffset = 32930;
constexpr size_t kHm2ShapeIndexRowSize = 8;
constexpr size_t kHm2ShapeIndexRows = 26;
// Rows from here on index grid records.
constexpr size_t kHm2FirstGridRow = 23;

// One shape per whole index row; rows 23 and later, and records that are not inside HM2_SHP or are 5
// bytes or shorter, give empty shapes.
std::vector<DosShape> ReadDosShapes(const std::vector<uint8_t>& shp, const std::vector<uint8_t>& index);
// One grid per whole index row from 23 to 25 (empty when its record is unusable).
std::vector<DosShapeGrid> ReadDosShapeGrids(const std::vector<uint8_t>& shp,
                                            const std::vector<uint8_t>& index);

// The first game's table: 20 offsets at this place, each of a shape header in the same segment.
constexpr int kHm1ShapeSegment = 16022;
constexpr int kHm1ShapeTableOffset = 24696;
constexpr int kHm1ShapeCount = 20;

// The first game's 20 shapes from its unpacked executable, or empty when the offset table is not
// there; a shape whose header or part table cannot be read stays empty.
std::vector<DosShape> ReadDosExeShapes(const std::vector<uint8_t>& image);
