/*
 * Builds an Amiga disk image in memory: the constructor lays down the boot block and the root
 * block, each Add call allocates header, extension and data blocks and links the new entry into
 * its parent's hash table, and Build fills in the free-block bitmap and all checksums. Allocate
 * hands out blocks in rising order, skipping those the constructor marked used. Each block that
 * carries the standard checksum is recorded in checksummed_ as it is created. Build works on a
 * copy, so it can be called again after more entries are added.
 */
#include "support/pure/adf_writer.h"

#include <algorithm>
#include <stdexcept>

#include "data/formats/adf_image.h"
#include "data/formats/adf_layout.h"

namespace {

// Sums the block's 128 big-endian long words modulo 2^32; writing the negated sum into a zeroed
// checksum field makes the whole block sum to zero.
uint32_t BlockSum(const std::vector<uint8_t>& image, uint32_t block) {
  uint32_t sum = 0;
  for (size_t offset = 0; offset < 512; offset += 4) sum += AdfLong(image, block, offset);
  return sum;
}

}  // namespace

// No bounds check: block * 512 + offset + 4 must not exceed the image size.
uint32_t AdfLong(const std::vector<uint8_t>& image, uint32_t block, size_t offset) {
  const uint8_t* p = image.data() + size_t{block} * 512 + offset;
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

void SetAdfLong(std::vector<uint8_t>& image, uint32_t block, size_t offset, uint32_t value) {
  uint8_t* p = image.data() + size_t{block} * 512 + offset;
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

AdfWriter::AdfWriter(const Options& options)
    : options_(options),
      blocks_(options.high_density ? adf::kHighDensityBlocks : adf::kDoubleDensityBlocks),
      image_(size_t{blocks_} * 512, 0),
      used_(blocks_, false) {
  image_[0] = 'D';
  image_[1] = 'O';
  image_[2] = 'S';
  // Flag byte after the three letters: bit 0 for FFS, bit 1 for international, so an FFS
  // international disk gets 3.
  image_[3] = static_cast<uint8_t>((options.ffs ? 1 : 0) | (options.international ? 2 : 0));
  SetAdfLong(image_, 0, 8, RootBlock());  // the boot block points to the root block
  // Blocks 0 and 1 form the 1024-byte boot block that Build checksums as one unit.
  used_[0] = used_[1] = true;

  // The root sits in the middle of the disk; for 1760 blocks it is block 880 and the bitmap block
  // 881.
  const uint32_t root = RootBlock();
  const uint32_t bitmap = root + 1;
  used_[root] = used_[bitmap] = true;
  SetAdfLong(image_, root, adf::kOffType, adf::kTypeHeader);
  SetAdfLong(image_, root, 12, adf::kHashTableSize);  // hash table size
  SetAdfLong(image_, root, 312, 0xFFFFFFFF);          // the bitmap is valid
  SetAdfLong(image_, root, 316, bitmap);              // the first of 25 bitmap block pointers
  if (options.volume_name.size() > adf::kMaxNameLength) throw std::runtime_error("volume name too long");
  Block(root)[adf::kOffNameLength] = static_cast<uint8_t>(options.volume_name.size());
  // Copies at most 30 characters after the length byte with no terminator; the length byte marks
  // the name's end.
  options.volume_name.copy(reinterpret_cast<char*>(Block(root) + adf::kOffNameLength + 1), 30);
  SetAdfLong(image_, root, adf::kOffSecType, adf::kSecRoot);
  // The root's checksum is left to Build because later entries keep changing its hash table.
  checksummed_.push_back(root);
}

// Scans forward from next_free_ past used blocks; next_free_ never moves back, and the bound
// blocks_ - 1 keeps the disk's last block out of reach, so the disk counts as full when only that
// block remains.
uint32_t AdfWriter::Allocate() {
  while (next_free_ < blocks_ - 1 && used_[next_free_]) ++next_free_;
  if (next_free_ >= blocks_ - 1) throw std::runtime_error("disk image full");
  used_[next_free_] = true;
  return next_free_;
}

uint32_t AdfWriter::NewEntry(const std::string& name, uint32_t dir, uint32_t secondary_type) {
  if (name.empty() || name.size() > adf::kMaxNameLength) throw std::runtime_error("bad entry name: " + name);
  // kRoot is 0, which can stand for the root because block 0 is the boot block and never an entry
  // header.
  const uint32_t parent = dir == kRoot ? RootBlock() : dir;
  const uint32_t block = Allocate();
  SetAdfLong(image_, block, adf::kOffType, adf::kTypeHeader);
  SetAdfLong(image_, block, adf::kOffOwnKey, block);
  Block(block)[adf::kOffNameLength] = static_cast<uint8_t>(name.size());
  name.copy(reinterpret_cast<char*>(Block(block) + adf::kOffNameLength + 1), 30);
  SetAdfLong(image_, block, adf::kOffParent, parent);
  SetAdfLong(image_, block, adf::kOffSecType, secondary_type);
  checksummed_.push_back(block);

  // New entries go to the end of their hash chain.
  const uint32_t slot =
      adf_name_hash(reinterpret_cast<const uint8_t*>(name.data()), name.size(), options_.international);
  // Starts at the parent's hash slot and follows each occupant's hash-chain field until a zero
  // link, then writes the new block there. Two names with the same hash: the first goes into the
  // parent's table, the second into the first entry's chain field.
  uint32_t link_block = parent;
  size_t link_offset = adf::kOffTable + slot * 4;
  while (AdfLong(image_, link_block, link_offset) != 0) {
    link_block = AdfLong(image_, link_block, link_offset);
    link_offset = adf::kOffHashChain;
  }
  SetAdfLong(image_, link_block, link_offset, block);
  return block;
}

// Data block pointers fill the table from its last slot backwards. When a table is full, an
// extension block is chained in and the full table's high sequence is set to kHashTableSize. An
// empty file gets no data blocks, a high sequence of 0 and no first-data pointer.
uint32_t AdfWriter::AddFile(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t dir) {
  const uint32_t header = NewEntry(name, dir, adf::kSecFile);
  SetAdfLong(image_, header, adf::kOffByteSize, static_cast<uint32_t>(bytes.size()));
  const size_t per_block = options_.ffs ? adf::kBlockSize : adf::kOfsDataSize;
  uint32_t table = header;
  uint32_t index = 0;
  uint32_t previous = 0;
  for (size_t pos = 0, seq = 1; pos < bytes.size(); pos += per_block, ++seq) {
    if (index == adf::kHashTableSize) {
      const uint32_t extension = Allocate();
      SetAdfLong(image_, extension, adf::kOffType, adf::kTypeList);
      SetAdfLong(image_, extension, adf::kOffOwnKey, extension);
      SetAdfLong(image_, extension, adf::kOffParent, header);
      SetAdfLong(image_, extension, adf::kOffSecType, adf::kSecFile);
      checksummed_.push_back(extension);
      SetAdfLong(image_, table, adf::kOffHighSeq, adf::kHashTableSize);
      SetAdfLong(image_, table, adf::kOffExtension, extension);
      table = extension;
      index = 0;
    }
    const uint32_t block = Allocate();
    SetAdfLong(image_, table, adf::kOffTable + (adf::kHashTableSize - 1 - index) * 4, block);
    ++index;
    if (pos == 0) SetAdfLong(image_, header, adf::kOffFirstData, block);
    // Every block but the last takes per_block bytes; the last takes what remains.
    const size_t n = std::min(per_block, bytes.size() - pos);
    if (options_.ffs) {
      std::copy(bytes.begin() + pos, bytes.begin() + pos + n, Block(block));
      // FFS data blocks hold raw bytes only: no header, link or checksum.
      continue;
    }
    SetAdfLong(image_, block, adf::kOffType, adf::kTypeData);
    SetAdfLong(image_, block, adf::kOffOwnKey, header);
    SetAdfLong(image_, block, adf::kOffSeqNum, static_cast<uint32_t>(seq));
    SetAdfLong(image_, block, adf::kOffDataSize, static_cast<uint32_t>(n));
    std::copy(bytes.begin() + pos, bytes.begin() + pos + n, Block(block) + adf::kOffData);
    // Each OFS data block links to the next; the last one's next pointer stays zero.
    if (previous != 0) SetAdfLong(image_, previous, adf::kOffNextData, block);
    checksummed_.push_back(block);
    previous = block;
  }
  // Records how many pointers the current table holds; for a file with no extension this is the
  // header itself.
  SetAdfLong(image_, table, adf::kOffHighSeq, index);
  return header;
}

uint32_t AdfWriter::AddDirectory(const std::string& name, uint32_t dir) {
  return NewEntry(name, dir, adf::kSecDir);
}

// The link's type follows the target's, and the link is pushed on the front of the target's link
// chain: it takes over the target's old next link, then the target points to the link.
uint32_t AdfWriter::AddHardLink(const std::string& name, uint32_t target_header, uint32_t dir) {
  const bool to_dir = AdfLong(image_, target_header, adf::kOffSecType) == adf::kSecDir;
  const uint32_t link = NewEntry(name, dir, to_dir ? adf::kSecLinkDir : adf::kSecLinkFile);
  SetAdfLong(image_, link, adf::kOffRealEntry, target_header);
  SetAdfLong(image_, link, adf::kOffNextLink, AdfLong(image_, target_header, adf::kOffNextLink));
  SetAdfLong(image_, target_header, adf::kOffNextLink, link);
  return link;
}

uint32_t AdfWriter::AddSoftLink(const std::string& name, const std::string& target_path, uint32_t dir) {
  if (target_path.size() >= 288) throw std::runtime_error("soft link path too long");
  const uint32_t link = NewEntry(name, dir, adf::kSecSoftLink);
  // The path is stored without a terminator; the zeroed block supplies the ending zero.
  target_path.copy(reinterpret_cast<char*>(Block(link) + adf::kOffTable), target_path.size());
  return link;
}

std::vector<uint8_t> AdfWriter::Build() const {
  std::vector<uint8_t> image = image_;
  // Bitmap: one bit per block from block 2, set when the block is free.
  const uint32_t bitmap = RootBlock() + 1;
  for (uint32_t block = 2; block < blocks_; ++block) {
    if (used_[block]) continue;
    // Block 2 is bit 0. Bit b lives in the long word at byte 4 + 4 * (b / 32), at bit b % 32;
    // block 40 gives bit 38, the long word at byte 8, bit 6.
    const uint32_t bit = block - 2;
    const size_t offset = 4 + (bit / 32) * 4;
    SetAdfLong(image, bitmap, offset, AdfLong(image, bitmap, offset) | 1u << (bit % 32));
  }
  // The bitmap's checksum is its first long word, not the one at byte 20, so it is handled apart
  // from checksummed_; zeroing it first keeps an old value out of the sum.
  SetAdfLong(image, bitmap, 0, 0);
  SetAdfLong(image, bitmap, 0, 0u - BlockSum(image, bitmap));
  // Each checksum covers only its own block, so the order of this loop does not matter, but it
  // must come after all other bytes are final.
  for (uint32_t block : checksummed_) {
    SetAdfLong(image, block, adf::kOffChecksum, 0);
    SetAdfLong(image, block, adf::kOffChecksum, 0u - BlockSum(image, block));
  }
  // The boot block sums its 256 long words with end-around carry.
  SetAdfLong(image, 0, 4, 0);
  uint32_t sum = 0;
  // 1024 bytes are blocks 0 and 1 as 256 long words. A sum smaller than the value just added means
  // it wrapped, so the carry is added back at bit 0.
  for (size_t offset = 0; offset < 1024; offset += 4) {
    const uint32_t value = AdfLong(image, 0, offset);
    sum += value;
    if (sum < value) ++sum;
  }
  SetAdfLong(image, 0, 4, ~sum);
  return image;
}
