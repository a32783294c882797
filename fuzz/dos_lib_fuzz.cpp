// DOS picture libraries: the directory in both games' layouts and every picture, as the DOS art
// decodes them; it catches what the reader throws and leaves the library or picture missing.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "data/formats/dos_lib.h"
#include "data/formats/game_data_reader.h"

namespace {
constexpr uint64_t kFuzzPixels = 32768;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> lib(data, data + size);
  const GameDataReader reader;
  const std::vector<HmLibColor> palette = reader.MakeDosPalette(1);
  for (bool second : {false, true}) {
    DosLibDirectory directory;
    try {
      directory = reader.ReadDosLibrary(lib, second);
    } catch (const std::exception&) {
      continue;
    }
    for (int index = 0; index < static_cast<int>(directory.entries.size()); ++index) {
      // Pictures up to the decoder's limit (kMaxDosPixels) run the same code as small ones, a hundred
      // times slower; entries past the limit are still decoded, to be refused.
      const DOSBitmapEntry_t& entry = directory.entries[static_cast<size_t>(index)];
      const uint64_t pixels = uint64_t{entry.width} * entry.height;
      if (pixels > kFuzzPixels && pixels <= kMaxDosPixels) continue;
      try {
        (void)DecodeDosLibPicture(lib, directory, index, palette);
      } catch (const std::exception&) {
      }
    }
  }
  return 0;
}
