/*
 * Lays out a synthetic DOS load module and the shape and font data that tests put into it. Place
 * copies each block into body_ at segment * 16 + offset and records its [start, end) range in
 * claimed_ so that overlapping blocks are rejected. BuildImage and BuildPacked both wrap the same
 * body with the header values from Program, writing it plainly or through PackExepack.
 * PlaceHm1Shapes turns shapes into two Place calls. BuildHm2Shapes instead returns separate shape
 * and index bytes built with AddRecord.
 */
#include "support/pure/dos_exe_builder.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/formats/dos_exe_font.h"
#include "data/formats/mz_exe.h"
#include "support/pure/exepack_packer.h"

namespace {

// Writes the low 16 bits of v, low byte first; higher bits are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU16At(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

exepack::MzExe Program(const std::vector<uint8_t>& body) {
  exepack::MzExe exe;
  exe.body = body;
  // The stack segment starts at the first paragraph past the body, rounded up; a 33-byte body
  // gives e_ss 3.
  exe.e_ss = static_cast<uint16_t>((body.size() + 15) / 16);
  exe.e_sp = 0x200;
  exe.e_minalloc = 0x40;
  exe.e_maxalloc = 0xFFFF;
  return exe;
}

// The (colour, count) pairs of a part: consecutive spans of one colour, at most 255 to a pair.
std::vector<std::pair<uint8_t, uint8_t>> Pairs(const DosShapePart& part) {
  std::vector<std::pair<uint8_t, uint8_t>> pairs;
  for (const DosShapeLine& line : part) {
    const auto colour = static_cast<uint8_t>(line.colour);
    // A new pair starts when the colour changes or the count reaches 255. Colours 1, 1, 2 give
    // (1,2),(2,1), and 300 lines of colour 3 give (3,255),(3,45).
    if (pairs.empty() || pairs.back().first != colour || pairs.back().second == 255)
      pairs.emplace_back(colour, 0);
    ++pairs.back().second;
  }
  if (pairs.size() > 6) throw std::logic_error("a shape part holds at most six colour runs");
  return pairs;
}

// Appends a part's 16-byte header and its 3-byte spans to the two halves of a record.
void AppendPart(const DosShapePart& part, std::vector<uint8_t>& headers, std::vector<uint8_t>& spans) {
  // Pairs fill the header from byte 0, and unused bytes stay zero. Spans store only x, y and
  // length, because their colours come from the pairs.
  std::vector<uint8_t> header(16, 0);
  const auto pairs = Pairs(part);
  for (size_t j = 0; j < pairs.size(); ++j) {
    header[2 * j] = pairs[j].first;
    header[2 * j + 1] = pairs[j].second;
  }
  headers.insert(headers.end(), header.begin(), header.end());
  for (const DosShapeLine& line : part) {
    spans.push_back(static_cast<uint8_t>(line.x));
    spans.push_back(static_cast<uint8_t>(line.y));
    spans.push_back(static_cast<uint8_t>(line.length));
  }
}

void AddRecord(Hm2ShapeFiles& files, const std::vector<uint8_t>& record) {
  // Each index row is 8 bytes: the record's 32-bit offset in shp, its 16-bit size and a zero word.
  // An empty record still gets a row, with size 0.
  const uint32_t offset = static_cast<uint32_t>(files.shp.size());
  PutU16(files.index, offset);
  PutU16(files.index, offset >> 16);
  PutU16(files.index, static_cast<uint32_t>(record.size()));
  PutU16(files.index, 0);
  files.shp.insert(files.shp.end(), record.begin(), record.end());
}

}  // namespace

void DosExeBuilder::Place(int segment, int offset, const std::vector<uint8_t>& bytes) {
  const size_t start = static_cast<size_t>(segment) * 16 + static_cast<size_t>(offset);
  const size_t end = start + bytes.size();
  // Blocks that only touch are allowed. The check fails if the first claimed block starting at or
  // after start begins before end, or if the block before it ends after start.
  auto next = claimed_.lower_bound(start);
  if ((next != claimed_.end() && next->first < end) ||
      (next != claimed_.begin() && std::prev(next)->second > start)) {
    throw std::logic_error("DOS executable block at " + std::to_string(start) + " overlaps another");
  }
  claimed_[start] = end;
  // The body grows with zeros, so gaps between blocks read as zero.
  if (body_.size() < end) body_.resize(end, 0);
  std::copy(bytes.begin(), bytes.end(), body_.begin() + static_cast<std::ptrdiff_t>(start));
}

std::vector<uint8_t> DosExeBuilder::BuildImage() const {
  std::vector<uint8_t> out;
  std::string error;
  if (!exepack::WriteMz(Program(body_), out, &error)) throw std::runtime_error("MZ: " + error);
  return out;
}

std::vector<uint8_t> DosExeBuilder::BuildPacked() const {
  return PackExepack(Program(body_));
}

std::vector<uint8_t> BuildDosFontBlock(const std::vector<DosFontRecord>& records) {
  std::vector<uint8_t> block(kDosFontBlockSize, 0);
  // Records beyond kDosFontRecords are ignored. Each record is the width byte followed by the
  // eight rows.
  for (size_t r = 0; r < records.size() && r < static_cast<size_t>(kDosFontRecords); ++r) {
    uint8_t* record = &block[kDosFontRecordSize * r];
    record[0] = records[r].width;
    std::copy(records[r].rows.begin(), records[r].rows.end(), record + 1);
  }
  return block;
}

void PlaceHm1Shapes(DosExeBuilder& exe, const std::vector<DosShape>& shapes) {
  if (shapes.size() > static_cast<size_t>(kHm1ShapeCount))
    throw std::logic_error("the first game has 20 shapes");
  // One 16-bit offset per shape slot; unused slots stay zero.
  std::vector<uint8_t> table(2 * kHm1ShapeCount, 0);
  // Everything else follows the table in the same segment.
  std::vector<uint8_t> rest;
  // Every offset written below is an offset within kHm1ShapeSegment, counted from the byte right
  // after the table.
  const size_t base = static_cast<size_t>(kHm1ShapeTableOffset) + table.size();
  for (size_t i = 0; i < shapes.size(); ++i) {
    const DosShape& shape = shapes[i];
    // A shape is a 4-byte header (part count, part table offset), then 6 bytes per part (span
    // count, span offset, segment), then 4 bytes per span. For parts of 3 and 1 lines at header H,
    // spans start at H+16 and H+28, and the shape ends at H+32.
    const size_t header = base + rest.size();
    PutU16At(table, 2 * i, static_cast<uint32_t>(header));
    const size_t partTable = header + 4;
    PutU16(rest, static_cast<uint32_t>(shape.size()));
    PutU16(rest, static_cast<uint32_t>(partTable));
    size_t spans = partTable + 6 * shape.size();
    for (const DosShapePart& part : shape) {
      PutU16(rest, static_cast<uint32_t>(part.size()));
      PutU16(rest, static_cast<uint32_t>(spans));
      PutU16(rest, static_cast<uint32_t>(kHm1ShapeSegment));
      spans += 4 * part.size();
    }
    for (const DosShapePart& part : shape)
      for (const DosShapeLine& line : part)
        for (int8_t v : {line.x, line.y, line.length, line.colour}) rest.push_back(static_cast<uint8_t>(v));
  }
  // The size check comes before both Place calls, so an oversized set places nothing.
  if (base + rest.size() > 0x10000) throw std::logic_error("the first game's shapes leave their segment");
  exe.Place(kHm1ShapeSegment, kHm1ShapeTableOffset, table);
  exe.Place(kHm1ShapeSegment, static_cast<int>(base), rest);
}

Hm2ShapeFiles BuildHm2Shapes(const std::vector<DosShape>& shapes, const std::vector<DosShapeGrid>& grids) {
  if (shapes.size() > kHm2FirstGridRow || grids.size() > kHm2ShapeIndexRows - kHm2FirstGridRow)
    throw std::logic_error("HM2_SHP has 23 shapes and 3 grids");
  Hm2ShapeFiles files;
  // Every shape row gets an index row even when no shape fills it.
  for (size_t row = 0; row < kHm2FirstGridRow; ++row) {
    std::vector<uint8_t> record;
    if (row < shapes.size()) {
      std::vector<uint8_t> headers;
      std::vector<uint8_t> spans;
      for (const DosShapePart& part : shapes[row]) AppendPart(part, headers, spans);
      // A shape record is its part count, zero padding up to byte 6, the 16-byte part headers,
      // then all the spans.
      PutU16(record, static_cast<uint32_t>(shapes[row].size()));
      record.resize(6, 0);
      record.insert(record.end(), headers.begin(), headers.end());
      record.insert(record.end(), spans.begin(), spans.end());
    }
    AddRecord(files, record);
  }
  for (size_t g = 0; g < kHm2ShapeIndexRows - kHm2FirstGridRow; ++g) {
    std::vector<uint8_t> record;
    if (g < grids.size()) {
      const DosShapeGrid& grid = grids[g];
      // The first list sets the part count that every list of the grid must match.
      const size_t perList = grid.empty() ? 0 : grid[0].size();
      std::vector<uint8_t> headers;
      std::vector<uint8_t> spans;
      for (const auto& list : grid) {
        if (list.size() != perList) throw std::logic_error("every list of a grid has as many parts");
        for (const DosShapePart& part : list) AppendPart(part, headers, spans);
      }
      PutU16(record, static_cast<uint32_t>(grid.size()));
      PutU16(record, static_cast<uint32_t>(perList));
      // A grid record is its list count and parts per list, zero-padded to 4 * (lists + 2) bytes,
      // then headers and spans. A 3-list grid gets 20 header bytes, of which 4 are written.
      record.resize(4 * (grid.size() + 2), 0);
      record.insert(record.end(), headers.begin(), headers.end());
      record.insert(record.end(), spans.begin(), spans.end());
    }
    AddRecord(files, record);
  }
  return files;
}
