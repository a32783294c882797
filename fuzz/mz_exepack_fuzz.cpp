// DOS executables: the MZ header and the EXEPACK unpacker the DOS art and sound start-up run over the
// packed game executable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/formats/exepack.h"
#include "data/formats/mz_exe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  (void)exepack::ParseMz(data, size, &error);
  exepack::UnpackResult unpacked = exepack::Unpack(data, size);
  if (unpacked.ok()) (void)exepack::ParseMz(unpacked.image.data(), unpacked.image.size(), &error);
  return 0;
}
