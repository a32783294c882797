#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 35-track 1541 disk images the way the drive lays them out: a BAM at 18/0, the directory
// chain from 18/1 (8 entries of 32 bytes a sector), each file a chain of sectors whose last one
// holds in byte 1 the index of its last data byte. Files fill tracks 1, 2, ... skipping 18.
class D64Writer {
 public:
  struct Location {
    int track;
    int sector;
  };

  D64Writer();

  // Adds a directory entry with the given type byte (0x82 a closed PRG, 0x81 SEQ, ...) and name
  // (stored as given, up to 16 bytes, padded with 0xA0) and writes the bytes as its chain. An empty
  // file gets no sectors and start 0/0. Returns the file's first sector.
  Location AddFile(const std::string& name, const std::vector<uint8_t>& bytes, uint8_t type = 0x82);

  // The image; tests may damage it in place (see D64SectorOffset for where a sector lies).
  std::vector<uint8_t>& Image() { return image_; }

 private:
  Location NextFree();
  uint8_t* Sector(Location at);
  uint8_t* NextDirectoryEntry();

  std::vector<uint8_t> image_;
  Location next_free_{1, 0};
  Location directory_{18, 1};
  int entries_in_sector_ = 0;
};
