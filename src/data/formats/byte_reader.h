#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Forward-only cursor over a byte vector (not a copy: the vector must outlive the reader).
// Every read checks the remaining length first and throws std::runtime_error("Read beyond vector
// bounds") on short data, leaving the position unchanged.
class ByteReader {
 public:
  explicit ByteReader(const std::vector<uint8_t>& data) : data_(data) {}

  uint8_t ReadU8();
  uint16_t ReadU16BE();
  uint32_t ReadU32BE();
  uint16_t ReadU16LE();
  uint32_t ReadU32LE();
  std::vector<uint8_t> ReadBytes(size_t count);

  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }

 private:
  void Need(size_t count) const;

  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};
