#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/mz_exe.h"

// Packs an executable the way EXEPACK lays it out: the compressed load module (0xB0 fill and 0xB2
// copy commands, read backwards, padded with 0xFF to a paragraph), then at the entry segment the
// 16- or 18-byte header, a stub ending in the error exit and its message, and the relocations in 16
// segment groups. Runs of five or more equal bytes become fills.
struct ExepackPackOptions {
  bool long_header = false;  // the 18-byte header with skip_len
  uint16_t skip_len = 1;     // only with the long header; skip_len - 1 paragraphs are appended
};

// The packed MZ file. The body is padded with zeros to a paragraph, and each relocation is stored
// as its linear address split into a 64 KiB group and an offset, so unpacking gives them back
// normalised. Throws std::runtime_error when the body has too few runs to unpack in place or a
// relocation lies beyond 1 MiB.
std::vector<uint8_t> PackExepack(const exepack::MzExe& exe, const ExepackPackOptions& options = {});
