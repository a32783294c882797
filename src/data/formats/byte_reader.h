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

// Fixed-place reads for tables at known offsets. They do not test the image size: the caller has
// checked that the whole record lies inside the image before reading.

// The second game's program was linked to run at 2239972; its addresses become file offsets by
// this subtraction alone (the tables sit in the first hunk, so no relocation applies).
constexpr uint32_t kHm2AmigaLoadAddress = 2239972;
inline uint32_t AmigaAddressToFileOffset(uint32_t address) {
  return address - kHm2AmigaLoadAddress;
}

// Big-endian 16-bit value at pos (0..65535).
inline uint16_t ReadU16BEAt(const std::vector<uint8_t>& image, size_t pos) {
  return static_cast<uint16_t>(image[pos] << 8 | image[pos + 1]);
}

// Little-endian 16-bit value at pos (0..65535).
inline uint16_t ReadU16LEAt(const std::vector<uint8_t>& image, size_t pos) {
  return static_cast<uint16_t>(image[pos] | image[pos + 1] << 8);
}

// Big-endian 32-bit value at pos.
inline uint32_t ReadU32BEAt(const std::vector<uint8_t>& image, size_t pos) {
  return uint32_t{image[pos]} << 24 | uint32_t{image[pos + 1]} << 16 | uint32_t{image[pos + 2]} << 8 |
         image[pos + 3];
}

// Text pointer of a 10-byte driver record: bytes 6 to 9, big-endian.
inline uint32_t DriverRecordTextPointer(const uint8_t* record) {
  return uint32_t{record[6]} << 24 | uint32_t{record[7]} << 16 | uint32_t{record[8]} << 8 | record[9];
}

// Coordinates in the track tables are stored in 1/16 units.
inline int16_t ScaleSignedSixteenth(int16_t v) {
  return static_cast<int16_t>(v / 16);
}
inline uint16_t ScaleUnsignedSixteenth(uint16_t v) {
  return static_cast<uint16_t>(v >> 4);
}
