#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte offset of (track, sector) in a 1541 disk image: tracks count from 1 and hold 21 (1-17),
// 19 (18-24), 18 (25-30) or 17 (31 and above) sectors of 256 bytes. No range checks.
size_t D64SectorOffset(int track, int sector);

// The whole PRG file (load address included) whose lower-cased name equals `name`, taken from the
// image's directory chain (track 18, sector 1). Empty when the image, the directory or the file's
// chain is damaged or no PRG entry has that name. Chains are cut off after 64 directory sectors and
// 800 file sectors, so a looping chain cannot hang or grow without bound.
std::vector<uint8_t> ExtractD64File(const uint8_t* image, size_t size, const std::string& name);
