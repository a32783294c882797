// The Amiga game's save files (".sav"), whose bytes the import parses whole; a damaged file is
// refused with a SaveLoadError.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "career/save_load_error.h"
#include "game/save_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    (void)ParseSavBytes(std::vector<uint8_t>(data, data + size));
  } catch (const SaveLoadError&) {
  }
  return 0;
}
