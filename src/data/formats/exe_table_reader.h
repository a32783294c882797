#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/formats/message_table.h"

// Reads of the second game's Amiga executable tables at fixed file offsets. Reads never throw: one
// that would pass the end clears ok() and yields 0 or an empty text.
class ExeTableReader {
 public:
  explicit ExeTableReader(const std::vector<uint8_t>& exe) : exe_(exe) {}

  bool ok() const { return ok_; }
  uint16_t U16(uint64_t offset);
  uint32_t U32(uint64_t offset);
  // count u16 values from AmigaAddressToFileOffset(address) on.
  std::vector<int> U16RunAt(uint32_t address, int count);
  // Bytes from offset to the first NUL or the end of the file.
  std::string Text(uint64_t offset);

 private:
  const std::vector<uint8_t>& exe_;
  bool ok_ = true;
};

struct Hm2PartEntry {
  int values[4] = {};
  int category = 0;  // a PartCategory, 0 to 7
  uint8_t extra = 0;
  std::string name;
};

// The value block at 2505424..2505611: groups in record order after the valid flag.
struct Hm2ExeValueBlock {
  bool valid = false;
  int b[3][5] = {};
  int a[4][5] = {};
  int c[3][2] = {};  // lo, hi
  int g[3] = {};
  int h[4] = {};
  int i[3] = {};
  int j[9] = {};
  int e[3] = {};
  int f[4] = {};
  int d[3][9] = {};
};

constexpr uint32_t kHm2PartTableAddress = 2496556;
constexpr int kHm2PartCount = 64;
constexpr uint64_t kHm2PartNameBase = 57748;
constexpr uint32_t kHm2ValueBlockAddress = 2505424;

// kHm2MessageRows rows of one or two lines, or empty when the executable is shorter than the table.
// A line pointing outside the file ends its row.
std::vector<std::vector<std::string>> ReadHm2ExeMessages(const std::vector<uint8_t>& exe);

// 64 parts, or empty when any record cannot be read or fails the category or first-value checks.
std::vector<Hm2PartEntry> ReadHm2ExePartTable(const std::vector<uint8_t>& exe);

// The value block; valid only when every value could be read and passed the checks.
Hm2ExeValueBlock ReadHm2ExeValueBlock(const std::vector<uint8_t>& exe);
