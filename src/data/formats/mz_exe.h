#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exepack {

// A far pointer fix-up of the load module: the word at segment:offset gets the load segment added.
struct MzRelocation {
  uint16_t segment = 0;
  uint16_t offset = 0;

  bool operator==(const MzRelocation& other) const {
    return segment == other.segment && offset == other.offset;
  }
};

// A DOS MZ executable as the loader sees it; segments are relative to the load segment.
struct MzExe {
  uint16_t e_minalloc = 0;
  uint16_t e_maxalloc = 0;
  uint16_t e_ss = 0;
  uint16_t e_sp = 0;
  uint16_t e_ip = 0;
  uint16_t e_cs = 0;
  uint16_t e_ovno = 0;
  std::vector<MzRelocation> relocs;  // in file order
  std::vector<uint8_t> body;         // the load module
};

// Parses an MZ file image; bytes beyond the size the header declares (an overlay) are ignored.
// On failure returns no value and, when `error` is given, the reason.
std::optional<MzExe> ParseMz(const uint8_t* data, size_t size, std::string* error);

// Writes `exe` as a complete MZ file into `out`: a header padded to 512 bytes with the relocation
// table at byte 28, then the body, with a checksum that makes the file's words sum to 0xFFFF.
// False with the reason in `error` (when given) when the executable cannot be represented.
bool WriteMz(const MzExe& exe, std::vector<uint8_t>& out, std::string* error);

}  // namespace exepack
