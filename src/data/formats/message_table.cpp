/*
 * Walks the 10-byte rows of a message table and turns each row's line pointers into file offsets.
 */
#include "data/formats/message_table.h"

#include "data/formats/byte_reader.h"

std::vector<std::vector<uint64_t>> ReadMessageLineOffsets(const std::vector<uint8_t>& exe,
                                                          const MessageTableLayout& table) {
  constexpr uint64_t kRowBytes = 10;
  if (exe.size() < table.tableOffset + kRowBytes * static_cast<uint64_t>(table.rows)) return {};
  std::vector<std::vector<uint64_t>> rows(static_cast<size_t>(table.rows));
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t row = static_cast<size_t>(table.tableOffset + kRowBytes * i);
    // Row i starts at tableOffset + 10 * i, so a kind-2 row reads its pointers at row+2 and row+6.
    const int lines = ReadU16BEAt(exe, row) == 2 ? 2 : 1;
    for (int line = 0; line < lines; ++line) {
      const uint32_t pointer = ReadU32BEAt(exe, row + 2 + 4 * static_cast<size_t>(line));
      if (pointer == 0) break;
      rows[i].push_back(table.pointerBase + pointer);
    }
  }
  return rows;
}
