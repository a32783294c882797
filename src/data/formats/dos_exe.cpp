/*
 * Reads little-endian data out of an unpacked DOS executable and out of HM2_SHP. ReadDosExeBytes
 * turns a segment and offset into a bounds-checked slice. The second game's readers take each
 * 8-byte index row as a 32-bit record offset and a 16-bit size, and ReadPart turns a record's part
 * headers into spans. The first game's reader follows a chain of offsets inside the executable:
 * table, shape header, part items, span blocks.
 */
#include "data/formats/dos_exe.h"

#include <algorithm>
#include <utility>

namespace {

uint16_t U16At(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32At(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// One HM2_SHP record, cut out of the file: the index row's bytes when they lie inside it.
struct ShapeRecord {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

// Callers make sure the whole row lies inside the index. offset + size is summed in 64 bits, so a
// large offset cannot wrap past the check.
ShapeRecord RecordOfRow(const std::vector<uint8_t>& shp, const std::vector<uint8_t>& index, size_t row) {
  const uint8_t* r = index.data() + row * kHm2ShapeIndexRowSize;
  const uint64_t offset = U32At(r);
  const uint64_t size = U16At(r + 4);
  if (offset + size > shp.size()) return {};
  return {shp.data() + offset, static_cast<size_t>(size)};
}

// A part from its 16-byte header at `header`: up to six (colour, count) pairs, a count of 0 ending
// them; each pair takes count spans of three bytes from p on, as long as they lie in the record.
DosShapePart ReadPart(const ShapeRecord& rec, size_t header, size_t& p) {
  DosShapePart part;
  for (int j = 0; j < 6; ++j) {
    const uint8_t colour = rec.bytes[header + 2 * j];
    const uint8_t count = rec.bytes[header + 2 * j + 1];
    if (count == 0) break;
    for (int s = 0; s < count && p + 3 <= rec.size; ++s, p += 3) {
      part.push_back({static_cast<int8_t>(rec.bytes[p]), static_cast<int8_t>(rec.bytes[p + 1]),
                      static_cast<int8_t>(rec.bytes[p + 2]), static_cast<int8_t>(colour)});
    }
  }
  return part;
}

}  // namespace

std::vector<uint8_t> ReadDosExeBytes(const std::vector<uint8_t>& image, int segment, int offset,
                                     size_t length) {
  if (image.size() <= 9 || offset < 0) return {};
  // Bytes 8 and 9 of the MZ header give its size in paragraphs, which is why the size check above
  // is needed. E.g. 2 header paragraphs, segment 3 and offset 5 start at (2 + 3) * 16 + 5 = 85.
  const uint64_t paragraphs = uint64_t{U16At(image.data() + 8)} + static_cast<uint16_t>(segment);
  const uint64_t start = paragraphs * 16 + static_cast<uint64_t>(offset);
  // Comparing against the bytes left after start avoids overflowing start + length.
  if (start > image.size() || length > image.size() - start) return {};
  const auto first = image.begin() + static_cast<std::ptrdiff_t>(start);
  return std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(length));
}

std::vector<DosShape> ReadDosShapes(const std::vector<uint8_t>& shp, const std::vector<uint8_t>& index) {
  std::vector<DosShape> shapes;
  const size_t rows = index.size() / kHm2ShapeIndexRowSize;
  for (size_t k = 0; k < rows; ++k) {
    DosShape shape;
    // Rows from kHm2FirstGridRow on index grid records, which ReadDosShapeGrids reads, so they get
    // empty shapes here.
    const ShapeRecord rec = k < kHm2FirstGridRow ? RecordOfRow(shp, index, k) : ShapeRecord{};
    if (rec.bytes && rec.size > 5) {
      const size_t n = U16At(rec.bytes);
      // Record layout: the part count at byte 0, 16-byte part headers from byte 6, and spans after
      // the last header. With 2 parts, the headers sit at 6 and 22 and the spans start at 38. When
      // 16n + 6 lies past the record, the shape gets no parts.
      size_t p = 16 * n + 6;
      for (size_t i = 0; i < n && p <= rec.size; ++i) shape.push_back(ReadPart(rec, 6 + 16 * i, p));
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::vector<DosShapeGrid> ReadDosShapeGrids(const std::vector<uint8_t>& shp,
                                            const std::vector<uint8_t>& index) {
  std::vector<DosShapeGrid> grids;
  for (size_t row = kHm2FirstGridRow; row < kHm2ShapeIndexRows; ++row) {
    if ((row + 1) * kHm2ShapeIndexRowSize > index.size()) break;
    DosShapeGrid grid;
    const ShapeRecord rec = RecordOfRow(shp, index, row);
    if (rec.bytes && rec.size >= 8) {
      const uint64_t g = U16At(rec.bytes);
      const uint64_t h = U16At(rec.bytes + 2);
      // Grid record layout: g and h at bytes 0 and 2, g * h part headers from 4 * (g + 2), and
      // spans after them. With g = 2 and h = 3, the headers start at 16 and the spans at 112.
      const uint64_t headers = 4 * (g + 2);
      const uint64_t spans = 16 * g * h + headers;
      // Every header lies below the first span, so a record that holds the first span holds them all.
      if (spans <= rec.size) {
        size_t p = static_cast<size_t>(spans);
        for (uint64_t j = 0; j < g && p <= rec.size; ++j) {
          std::vector<DosShapePart> list;
          for (uint64_t k = 0; k < h; ++k)
            list.push_back(ReadPart(rec, static_cast<size_t>(headers + 16 * (j * h + k)), p));
          grid.push_back(std::move(list));
        }
      }
    }
    grids.push_back(std::move(grid));
  }
  return grids;
}

std::vector<DosShape> ReadDosExeShapes(const std::vector<uint8_t>& image) {
  const std::vector<uint8_t> table =
      ReadDosExeBytes(image, kHm1ShapeSegment, kHm1ShapeTableOffset, 2 * kHm1ShapeCount);
  if (table.empty()) return {};
  std::vector<DosShape> shapes(kHm1ShapeCount);
  for (int i = 0; i < kHm1ShapeCount; ++i) {
    const std::vector<uint8_t> header = ReadDosExeBytes(image, kHm1ShapeSegment, U16At(&table[2 * i]), 4);
    if (header.empty()) continue;
    const size_t n = U16At(header.data());
    const std::vector<uint8_t> parts = ReadDosExeBytes(image, kHm1ShapeSegment, U16At(&header[2]), n * 6);
    if (parts.size() != n * 6) continue;
    for (size_t item = 0; item < n; ++item) {
      const uint8_t* it = &parts[item * 6];
      // The count is signed; a negative count reads no spans.
      const int count = std::max(0, static_cast<int>(static_cast<int16_t>(U16At(it))));
      const std::vector<uint8_t> block =
          ReadDosExeBytes(image, U16At(it + 4), U16At(it + 2), size_t(count) * 4);
      DosShapePart part;
      for (size_t s = 0; s + 4 <= block.size(); s += 4) {
        part.push_back({static_cast<int8_t>(block[s]), static_cast<int8_t>(block[s + 1]),
                        static_cast<int8_t>(block[s + 2]), static_cast<int8_t>(block[s + 3])});
      }
      shapes[static_cast<size_t>(i)].push_back(std::move(part));
    }
  }
  return shapes;
}
