#pragma once

#include <cstdint>
#include <vector>

// The message tables of both games' Amiga executables: one 10-byte row a message, a big-endian kind
// word and two big-endian line pointers counted from a base. A row of kind 2 has two lines, any other
// kind one; a zero pointer ends the row early.

struct MessageTableLayout {
  uint64_t tableOffset;
  uint64_t pointerBase;
  int rows;
};

constexpr uint64_t kHm2MessageTableOffset = 242938;
constexpr uint64_t kHm2MessagePointerBase = 238500;
constexpr int kHm2MessageRows = 122;

constexpr MessageTableLayout kHm1MessageTable = {168020, 164968, 96};
constexpr MessageTableLayout kHm2MessageTable = {kHm2MessageTableOffset, kHm2MessagePointerBase,
                                                 kHm2MessageRows};

// The file offset of each row's lines (base plus pointer, which may lie past the end of the file: what
// to make of such a line is the caller's choice), or no rows when the file is shorter than the table.
std::vector<std::vector<uint64_t>> ReadMessageLineOffsets(const std::vector<uint8_t>& exe,
                                                          const MessageTableLayout& table);
