/*
 * Each read calls Need, builds the value from consecutive bytes in the stated byte order, then
 * advances pos_. Because of that order, a failed read leaves the position unchanged; ReadBytes
 * copies a slice the same way.
 */
#include "data/formats/byte_reader.h"

#include <stdexcept>

void ByteReader::Need(size_t count) const {
  // Compares against the remaining length rather than pos_ + count, so a huge count cannot wrap
  // around. pos_ never exceeds the size, so the subtraction cannot underflow.
  if (count > data_.size() - pos_) throw std::runtime_error("Read beyond vector bounds");
}

uint8_t ByteReader::ReadU8() {
  Need(1);
  return data_[pos_++];
}

uint16_t ByteReader::ReadU16BE() {
  Need(2);
  // The bytes 0x12 0x34 give 0x1234 here and 0x3412 in ReadU16LE.
  const uint16_t v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
  pos_ += 2;
  return v;
}

uint32_t ByteReader::ReadU32BE() {
  Need(4);
  const uint32_t v = uint32_t{data_[pos_]} << 24 | uint32_t{data_[pos_ + 1]} << 16 |
                     uint32_t{data_[pos_ + 2]} << 8 | data_[pos_ + 3];
  pos_ += 4;
  return v;
}

uint16_t ByteReader::ReadU16LE() {
  Need(2);
  const uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
  pos_ += 2;
  return v;
}

uint32_t ByteReader::ReadU32LE() {
  Need(4);
  const uint32_t v = data_[pos_] | uint32_t{data_[pos_ + 1]} << 8 | uint32_t{data_[pos_ + 2]} << 16 |
                     uint32_t{data_[pos_ + 3]} << 24;
  pos_ += 4;
  return v;
}

std::vector<uint8_t> ByteReader::ReadBytes(size_t count) {
  Need(count);
  std::vector<uint8_t> out(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                           data_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
  pos_ += count;
  return out;
}
