#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/formats/mz_exe.h"

// Unpacker of DOS executables compressed with EXEPACK. No function throws: each reports failure
// by an error text, empty on success.
namespace exepack {

struct UnpackResult {
  std::vector<uint8_t> image;  // the unpacked MZ file; empty on failure
  std::string error;           // the first failure, empty on success

  bool ok() const { return error.empty(); }
};

// Turns a packed MZ file into the equivalent unpacked MZ file (relocations restored, registers
// those of the unpacked program).
UnpackResult Unpack(const uint8_t* data, size_t size);

// The building blocks of Unpack.

// The header at the start of the packed program's entry segment, 16 or 18 bytes long.
struct ExepackHeader {
  uint16_t real_ip = 0;
  uint16_t real_cs = 0;
  uint16_t exepack_size = 0;  // header, stub and packed relocation table together
  uint16_t real_sp = 0;
  uint16_t real_ss = 0;
  uint16_t dest_len = 0;  // unpacked load module, in paragraphs
  uint16_t skip_len = 1;  // paragraphs skipped, plus one
};

bool ReadExepackHeader(const uint8_t* bytes, size_t length, ExepackHeader* header, std::string* error);

// Offset just past the stub's error exit and its 22-byte message; nothing when it is not found.
std::optional<size_t> FindStubEnd(const uint8_t* bytes, size_t length);

// The 16 groups of packed relocations, which must fill `length` exactly.
bool ReadPackedRelocations(const uint8_t* bytes, size_t length, std::vector<MzRelocation>* relocs,
                           std::string* error);

// Decodes in place, backwards from the first `src_len` bytes of `buffer`, into its first `dst_len`
// bytes; the buffer ends up exactly `dst_len` long. False with the reason on damaged data.
bool Decompress(std::vector<uint8_t>& buffer, size_t src_len, size_t dst_len, std::string* error);

}  // namespace exepack
