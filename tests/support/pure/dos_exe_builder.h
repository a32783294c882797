#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "data/formats/dos_exe.h"

// Builds a synthetic DOS executable "HM.EXE": a load module with blocks at the segment:offset places
// the game's code uses, written as an MZ file by the program's own writer and, packed, by the EXEPACK
// packer. Every placement claims its bytes; one that overlaps an earlier one throws std::logic_error.
class DosExeBuilder {
 public:
  // Bytes at segment:offset of the load module (segment * 16 + offset from its start).
  void Place(int segment, int offset, const std::vector<uint8_t>& bytes);

  // The unpacked MZ file: its header takes 32 paragraphs, then the load module.
  std::vector<uint8_t> BuildImage() const;
  // The same program packed with EXEPACK, as the game ships it.
  std::vector<uint8_t> BuildPacked() const;

 private:
  std::vector<uint8_t> body_;
  std::map<size_t, size_t> claimed_;  // start, end
};

// One character of the DOS font: its width in pixels and its eight rows, most significant bit leftmost.
struct DosFontRecord {
  uint8_t width = 0;
  std::array<uint8_t, 8> rows{};
};

// The 819-byte font block of 91 records, the space first; missing records are zero.
std::vector<uint8_t> BuildDosFontBlock(const std::vector<DosFontRecord>& records);

// The first game's shape table: 20 offsets at 16022:24696, then each shape's header, part table and
// spans in the same segment. At most 20 shapes; each part's spans keep their own colours.
void PlaceHm1Shapes(DosExeBuilder& exe, const std::vector<DosShape>& shapes);

// The second game's HM2_SHP and its 26-row index: one record per shape (rows 0..22) and per grid (rows
// 23..25). A part's consecutive spans of one colour share a pair; a part needs at most six pairs.
struct Hm2ShapeFiles {
  std::vector<uint8_t> shp;
  std::vector<uint8_t> index;
};
Hm2ShapeFiles BuildHm2Shapes(const std::vector<DosShape>& shapes, const std::vector<DosShapeGrid>& grids);
