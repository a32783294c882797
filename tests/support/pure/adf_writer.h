#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes Amiga floppy images the way the Amiga file system lays them out: boot block, root block
// with its hash table, bitmap, file headers with extension blocks, OFS data blocks with their headers
// or raw FFS data blocks, user directories and hard and soft links, every checksum correct.
// Blocks are taken from block 2 upwards; the disk's last block is never used, so its bytes are free
// for ForgeImageHash.
class AdfWriter {
 public:
  struct Options {
    bool ffs = false;
    bool international = false;
    bool high_density = false;
    std::string volume_name = "Empty";
  };

  // The root directory's id for the `dir` arguments.
  static constexpr uint32_t kRoot = 0;

  explicit AdfWriter(const Options& options);

  // Each adds an entry to the directory `dir` (kRoot or a value from AddDirectory) and returns the
  // entry's header block. Throws std::runtime_error when the disk is full.
  uint32_t AddFile(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t dir = kRoot);
  uint32_t AddDirectory(const std::string& name, uint32_t dir = kRoot);
  uint32_t AddHardLink(const std::string& name, uint32_t target_header, uint32_t dir = kRoot);
  uint32_t AddSoftLink(const std::string& name, const std::string& target_path, uint32_t dir = kRoot);

  // The finished image: 901,120 bytes (double density) or 1,802,240 bytes (high density).
  std::vector<uint8_t> Build() const;

  uint32_t RootBlock() const { return blocks_ / 2; }

 private:
  uint32_t Allocate();
  uint32_t NewEntry(const std::string& name, uint32_t dir, uint32_t secondary_type);
  uint8_t* Block(uint32_t block) { return image_.data() + size_t{block} * 512; }

  Options options_;
  uint32_t blocks_;
  uint32_t next_free_ = 2;
  std::vector<uint8_t> image_;
  std::vector<bool> used_;
  std::vector<uint32_t> checksummed_;  // blocks whose longword at byte 20 is the block checksum
};

// Big-endian long word access used by the writer and by tests that damage images on purpose.
uint32_t AdfLong(const std::vector<uint8_t>& image, uint32_t block, size_t offset);
void SetAdfLong(std::vector<uint8_t>& image, uint32_t block, size_t offset, uint32_t value);
