#pragma once
// The fuzz form of a disk image, most of whose blocks are empty: one byte whose lowest bit chooses
// the larger of the disk's two sizes, then records of a big-endian block number (taken modulo the
// block count) and up to one block of bytes. Blocks no record names are zero; a later record of a
// block overwrites an earlier one. Whole images (880 KiB of an Amiga disk, 171 KiB of a 1541 disk)
// would leave the fuzzer mutating zeros.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qwfuzz {

struct DiskLayout {
  size_t blockSize;
  size_t blocks;       // the smaller disk
  size_t largeBlocks;  // the larger disk
};

constexpr DiskLayout kAdfLayout = {512, 1760, 3520};  // double and high density
constexpr DiskLayout kD64Layout = {256, 683, 768};    // 35 and 40 tracks

// Fills `image` (reused between runs: a fresh image a run would cost more than the reader); false
// for an empty input.
inline bool ImageFromBlocks(const DiskLayout& layout, const uint8_t* data, size_t size,
                            std::vector<uint8_t>& image) {
  if (size < 1) return false;
  const size_t blocks = (data[0] & 1) ? layout.largeBlocks : layout.blocks;
  image.assign(blocks * layout.blockSize, 0);
  size_t at = 1;
  while (at + 2 <= size) {
    const size_t block = ((size_t{data[at]} << 8) | data[at + 1]) % blocks;
    at += 2;
    const size_t n = size - at < layout.blockSize ? size - at : layout.blockSize;
    std::memcpy(image.data() + block * layout.blockSize, data + at, n);
    at += n;
  }
  return true;
}

// The fuzz form of a whole image: its non-zero blocks.
inline std::vector<uint8_t> ImageToBlocks(const DiskLayout& layout, const std::vector<uint8_t>& image) {
  std::vector<uint8_t> out{static_cast<uint8_t>(image.size() > layout.blocks * layout.blockSize)};
  for (size_t block = 0; (block + 1) * layout.blockSize <= image.size(); ++block) {
    const uint8_t* b = image.data() + block * layout.blockSize;
    bool used = false;
    for (size_t i = 0; i < layout.blockSize && !used; ++i) used = b[i] != 0;
    if (!used) continue;
    out.push_back(static_cast<uint8_t>(block >> 8));
    out.push_back(static_cast<uint8_t>(block));
    out.insert(out.end(), b, b + layout.blockSize);
  }
  return out;
}

}  // namespace qwfuzz
