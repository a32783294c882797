#include "support/pure/adf_writer.h"

#include <algorithm>
#include <stdexcept>

#include "data/formats/adf_image.h"

namespace {

constexpr uint32_t kTable = 24;
constexpr uint32_t kTableSize = 72;
constexpr uint32_t kSecFile = static_cast<uint32_t>(-3);
constexpr uint32_t kSecDir = 2;
constexpr uint32_t kSecSoftLink = 3;
constexpr uint32_t kSecLinkDir = 4;
constexpr uint32_t kSecLinkFile = static_cast<uint32_t>(-4);

uint32_t BlockSum(const std::vector<uint8_t>& image, uint32_t block) {
  uint32_t sum = 0;
  for (size_t offset = 0; offset < 512; offset += 4) sum += AdfLong(image, block, offset);
  return sum;
}

}  // namespace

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
      blocks_(options.high_density ? 3520 : 1760),
      image_(size_t{blocks_} * 512, 0),
      used_(blocks_, false) {
  image_[0] = 'D';
  image_[1] = 'O';
  image_[2] = 'S';
  image_[3] = static_cast<uint8_t>((options.ffs ? 1 : 0) | (options.international ? 2 : 0));
  SetAdfLong(image_, 0, 8, RootBlock());
  used_[0] = used_[1] = true;

  const uint32_t root = RootBlock();
  const uint32_t bitmap = root + 1;
  used_[root] = used_[bitmap] = true;
  SetAdfLong(image_, root, 0, 2);
  SetAdfLong(image_, root, 12, kTableSize);
  SetAdfLong(image_, root, 312, 0xFFFFFFFF);  // the bitmap is valid
  SetAdfLong(image_, root, 316, bitmap);
  if (options.volume_name.size() > 30) throw std::runtime_error("volume name too long");
  image_[size_t{root} * 512 + 432] = static_cast<uint8_t>(options.volume_name.size());
  options.volume_name.copy(reinterpret_cast<char*>(Block(root) + 433), 30);
  SetAdfLong(image_, root, 508, 1);
  checksummed_.push_back(root);
}

uint32_t AdfWriter::Allocate() {
  while (next_free_ < blocks_ - 1 && used_[next_free_]) ++next_free_;
  if (next_free_ >= blocks_ - 1) throw std::runtime_error("disk image full");
  used_[next_free_] = true;
  return next_free_;
}

uint32_t AdfWriter::NewEntry(const std::string& name, uint32_t dir, uint32_t secondary_type) {
  if (name.empty() || name.size() > 30) throw std::runtime_error("bad entry name: " + name);
  const uint32_t parent = dir == kRoot ? RootBlock() : dir;
  const uint32_t block = Allocate();
  SetAdfLong(image_, block, 0, 2);
  SetAdfLong(image_, block, 4, block);
  image_[size_t{block} * 512 + 432] = static_cast<uint8_t>(name.size());
  name.copy(reinterpret_cast<char*>(Block(block) + 433), 30);
  SetAdfLong(image_, block, 500, parent);
  SetAdfLong(image_, block, 508, secondary_type);
  checksummed_.push_back(block);

  // New entries go to the end of their hash chain.
  const uint32_t slot =
      adf_name_hash(reinterpret_cast<const uint8_t*>(name.data()), name.size(), options_.international);
  uint32_t link_block = parent;
  size_t link_offset = kTable + slot * 4;
  while (AdfLong(image_, link_block, link_offset) != 0) {
    link_block = AdfLong(image_, link_block, link_offset);
    link_offset = 496;
  }
  SetAdfLong(image_, link_block, link_offset, block);
  return block;
}

uint32_t AdfWriter::AddFile(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t dir) {
  const uint32_t header = NewEntry(name, dir, kSecFile);
  SetAdfLong(image_, header, 324, static_cast<uint32_t>(bytes.size()));
  const size_t per_block = options_.ffs ? 512 : 488;
  uint32_t table = header;
  uint32_t index = 0;
  uint32_t previous = 0;
  for (size_t pos = 0, seq = 1; pos < bytes.size(); pos += per_block, ++seq) {
    if (index == kTableSize) {
      const uint32_t extension = Allocate();
      SetAdfLong(image_, extension, 0, 16);
      SetAdfLong(image_, extension, 4, extension);
      SetAdfLong(image_, extension, 500, header);
      SetAdfLong(image_, extension, 508, kSecFile);
      checksummed_.push_back(extension);
      SetAdfLong(image_, table, 8, kTableSize);
      SetAdfLong(image_, table, 504, extension);
      table = extension;
      index = 0;
    }
    const uint32_t block = Allocate();
    SetAdfLong(image_, table, kTable + (kTableSize - 1 - index) * 4, block);
    ++index;
    if (pos == 0) SetAdfLong(image_, header, 16, block);
    const size_t n = std::min(per_block, bytes.size() - pos);
    if (options_.ffs) {
      std::copy(bytes.begin() + pos, bytes.begin() + pos + n, Block(block));
      continue;
    }
    SetAdfLong(image_, block, 0, 8);
    SetAdfLong(image_, block, 4, header);
    SetAdfLong(image_, block, 8, static_cast<uint32_t>(seq));
    SetAdfLong(image_, block, 12, static_cast<uint32_t>(n));
    std::copy(bytes.begin() + pos, bytes.begin() + pos + n, Block(block) + 24);
    if (previous != 0) SetAdfLong(image_, previous, 16, block);
    checksummed_.push_back(block);
    previous = block;
  }
  SetAdfLong(image_, table, 8, index);
  return header;
}

uint32_t AdfWriter::AddDirectory(const std::string& name, uint32_t dir) {
  return NewEntry(name, dir, kSecDir);
}

uint32_t AdfWriter::AddHardLink(const std::string& name, uint32_t target_header, uint32_t dir) {
  const bool to_dir = AdfLong(image_, target_header, 508) == kSecDir;
  const uint32_t link = NewEntry(name, dir, to_dir ? kSecLinkDir : kSecLinkFile);
  SetAdfLong(image_, link, 468, target_header);
  SetAdfLong(image_, link, 472, AdfLong(image_, target_header, 472));
  SetAdfLong(image_, target_header, 472, link);
  return link;
}

uint32_t AdfWriter::AddSoftLink(const std::string& name, const std::string& target_path, uint32_t dir) {
  if (target_path.size() >= 288) throw std::runtime_error("soft link path too long");
  const uint32_t link = NewEntry(name, dir, kSecSoftLink);
  target_path.copy(reinterpret_cast<char*>(Block(link) + kTable), target_path.size());
  return link;
}

std::vector<uint8_t> AdfWriter::Build() const {
  std::vector<uint8_t> image = image_;
  // Bitmap: one bit per block from block 2, set when the block is free.
  const uint32_t bitmap = RootBlock() + 1;
  for (uint32_t block = 2; block < blocks_; ++block) {
    if (used_[block]) continue;
    const uint32_t bit = block - 2;
    const size_t offset = 4 + (bit / 32) * 4;
    SetAdfLong(image, bitmap, offset, AdfLong(image, bitmap, offset) | 1u << (bit % 32));
  }
  SetAdfLong(image, bitmap, 0, 0);
  SetAdfLong(image, bitmap, 0, 0u - BlockSum(image, bitmap));
  for (uint32_t block : checksummed_) {
    SetAdfLong(image, block, 20, 0);
    SetAdfLong(image, block, 20, 0u - BlockSum(image, block));
  }
  // The boot block sums its 256 long words with end-around carry.
  SetAdfLong(image, 0, 4, 0);
  uint32_t sum = 0;
  for (size_t offset = 0; offset < 1024; offset += 4) {
    const uint32_t value = AdfLong(image, 0, offset);
    sum += value;
    if (sum < value) ++sum;
  }
  SetAdfLong(image, 0, 4, ~sum);
  return image;
}
