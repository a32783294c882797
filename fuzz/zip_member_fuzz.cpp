// Zip archives: looks for and extracts members by name, as the start-up takes the game's files out of
// the player's downloads.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "data/formats/library_log.h"
#include "data/formats/zip_member.h"
#include "fuzz_input.h"

namespace {
void IgnoreLine(const std::string&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetLibraryLogSink(IgnoreLine);
  const std::filesystem::path zip = qwfuzz::WriteInputFile("member.zip", data, size);
  for (const char* member : {"lib.p", "game/LIB1", "HM.EXE"}) {
    if (ZipContainsFile(zip, member)) (void)ZipExtractToMemory(zip, member);
  }
  std::error_code ec;
  std::filesystem::remove(zip, ec);
  return 0;
}
