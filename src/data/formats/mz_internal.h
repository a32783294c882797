#pragma once

#include <cstdint>
#include <string>

// Small helpers shared by the MZ reader and writer and the EXEPACK unpacker; not for other code.
namespace exepack {

// Little-endian 16-bit word at p, the byte order of every DOS executable field.
inline uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Stores the reason when the caller asked for one; returns false so that a check reads
// `return Fail(error, "...")`.
inline bool Fail(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
  return false;
}

}  // namespace exepack
