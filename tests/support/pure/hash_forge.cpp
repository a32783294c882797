#include "support/pure/hash_forge.h"

#include <stdexcept>

uint32_t HashBytes(const std::vector<uint8_t>& bytes) {
  uint32_t h = 0;
  for (uint8_t b : bytes) h = h * 33 + b;
  return h;
}

// With the first n - 7 bytes hashing to p, the whole hashes to p * 33^7 + sum(b_i * 33^(6 - i)).
// 33^7 exceeds 2^32, so the difference, taken as a number below 2^32, has seven base-33 digits, each
// a valid byte value.
void ForgeHash(std::vector<uint8_t>& bytes, uint32_t target) {
  if (bytes.size() < kForgedBytes) throw std::invalid_argument("too short to forge a hash");
  const size_t start = bytes.size() - kForgedBytes;
  uint32_t h = 0;
  uint32_t power = 1;
  for (size_t i = 0; i < start; ++i) h = h * 33 + bytes[i];
  for (size_t i = 0; i < kForgedBytes; ++i) power *= 33;
  uint64_t rest = static_cast<uint32_t>(target - h * power);
  for (size_t i = bytes.size(); i-- > start;) {
    bytes[i] = static_cast<uint8_t>(rest % 33);
    rest /= 33;
  }
}
