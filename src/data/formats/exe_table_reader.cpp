/*
 * Reads fixed tables out of the second game's executable. ExeTableReader turns any read past the
 * end into 0 and clears its ok flag, so a whole table can be read first and checked once. The part
 * table and the value block are accepted only when every read stayed inside the file and the
 * values pass their checks. The message reader instead ends a row at its first line outside the
 * file.
 */
#include "data/formats/exe_table_reader.h"

#include "data/formats/byte_reader.h"
#include "data/formats/game_text.h"

uint16_t ExeTableReader::U16(uint64_t offset) {
  if (offset > exe_.size() || exe_.size() - offset < 2) {
    ok_ = false;
    return 0;
  }
  return ReadU16BEAt(exe_, static_cast<size_t>(offset));
}

uint32_t ExeTableReader::U32(uint64_t offset) {
  if (offset > exe_.size() || exe_.size() - offset < 4) {
    ok_ = false;
    return 0;
  }
  return ReadU32BEAt(exe_, static_cast<size_t>(offset));
}

std::vector<int> ExeTableReader::U16RunAt(uint32_t address, int count) {
  const uint64_t start = AmigaAddressToFileOffset(address);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(U16(start + 2 * static_cast<uint64_t>(i)));
  return values;
}

std::string ExeTableReader::Text(uint64_t offset) {
  if (offset >= exe_.size()) ok_ = false;
  return GameText::ReadCString(exe_, offset);
}

std::vector<std::vector<std::string>> ReadHm2ExeMessages(const std::vector<uint8_t>& exe) {
  const std::vector<std::vector<uint64_t>> lineOffsets = ReadMessageLineOffsets(exe, kHm2MessageTable);
  std::vector<std::vector<std::string>> rows(lineOffsets.size());
  for (size_t i = 0; i < lineOffsets.size(); ++i) {
    for (const uint64_t offset : lineOffsets[i]) {
      if (offset >= exe.size()) break;
      rows[i].push_back(GameText::ReadCString(exe, offset));
    }
  }
  return rows;
}

std::vector<Hm2PartEntry> ReadHm2ExePartTable(const std::vector<uint8_t>& exe) {
  ExeTableReader reader(exe);
  const uint64_t table = AmigaAddressToFileOffset(kHm2PartTableAddress);
  std::vector<Hm2PartEntry> parts;
  for (int i = 0; i < kHm2PartCount; ++i) {
    // Each record is 16 bytes: four words, a category word at 8, a name pointer at 10 and one byte
    // at 14. The pointer plus kHm2PartNameBase gives the name's file offset.
    const uint64_t rec = table + 16 * static_cast<uint64_t>(i);
    Hm2PartEntry part;
    for (int k = 0; k < 4; ++k) part.values[k] = reader.U16(rec + 2 * static_cast<uint64_t>(k));
    part.category = reader.U16(rec + 8);
    part.name = reader.Text(uint64_t{reader.U32(rec + 10)} + kHm2PartNameBase);
    part.extra = rec + 14 < exe.size() ? exe[static_cast<size_t>(rec + 14)] : 0;
    // One bad record discards the whole table, so callers get all 64 parts or none.
    if (!reader.ok() || part.category < 0 || part.category > 7 || part.values[0] <= 0) return {};
    parts.push_back(std::move(part));
  }
  return parts;
}

namespace {

// The groups lie back to back, so each read moves `address` past the words it took.
template <size_t N>
void ReadGroup(ExeTableReader& reader, uint32_t& address, int (&out)[N]) {
  const std::vector<int> v = reader.U16RunAt(address, static_cast<int>(N));
  for (size_t k = 0; k < N; ++k) out[k] = v[k];
  // Moves on 2 bytes per word, so a 5-word group advances address by 10.
  address += static_cast<uint32_t>(2 * N);
}

template <size_t R, size_t N>
void ReadRows(ExeTableReader& reader, uint32_t& address, int (&out)[R][N]) {
  for (size_t r = 0; r < R; ++r) ReadGroup(reader, address, out[r]);
}

}  // namespace

Hm2ExeValueBlock ReadHm2ExeValueBlock(const std::vector<uint8_t>& exe) {
  Hm2ExeValueBlock block;
  ExeTableReader reader(exe);
  uint32_t address = kHm2ValueBlockAddress;
  // Groups lie in the file in the order a, b, c, d, then e to j, which is not the struct's
  // declaration order. Reordering these calls would shift every later group.
  ReadRows(reader, address, block.a);
  ReadRows(reader, address, block.b);
  ReadRows(reader, address, block.c);
  ReadRows(reader, address, block.d);
  ReadGroup(reader, address, block.e);
  ReadGroup(reader, address, block.f);
  ReadGroup(reader, address, block.g);
  ReadGroup(reader, address, block.h);
  ReadGroup(reader, address, block.i);
  ReadGroup(reader, address, block.j);
  if (!reader.ok()) return block;
  // Each c row needs 1 <= lo < hi, with g repeating hi. j must rise strictly, and each h must lie
  // in 3..5. Any failure returns with valid still false.
  for (int k = 0; k < 3; ++k) {
    const int lo = block.c[k][0];
    const int hi = block.c[k][1];
    if (lo < 1 || lo >= hi || block.g[k] != hi) return block;
  }
  for (int k = 1; k < 9; ++k)
    if (block.j[k] <= block.j[k - 1]) return block;
  for (int k = 0; k < 4; ++k)
    if (block.h[k] < 3 || block.h[k] > 5) return block;
  block.valid = true;
  return block;
}
