// Sprite libraries (lib.p): the directory and every picture in both games' colours, as the picture
// cache decodes them; it catches what the decoder throws and leaves the picture missing.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "data/formats/decoded_picture.h"
#include "data/formats/game_data_reader.h"

namespace {
constexpr uint64_t kFuzzPlanarBytes = 16384;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> lib(data, data + size);
  const GameDataReader reader;
  LibPDirectory table;
  try {
    table = reader.ReadLibP(lib);
  } catch (const std::exception&) {
    return 0;
  }
  const std::vector<HmLibColor> paint = reader.MakePaintPalette(std::vector<uint16_t>(9, 0x0F80));
  for (int index = 0; index < static_cast<int>(table.entries.size()); ++index) {
    // Pictures up to the decoder's limit (kMaxPlanarBytes) run the same code as small ones, a hundred
    // times slower; entries past the limit are still decoded, to be refused.
    const uint64_t planar = PlanarSize(table.entries[static_cast<size_t>(index)]);
    if (planar > kFuzzPlanarBytes && planar <= kMaxPlanarBytes) continue;
    for (int game = 0; game < 2; ++game) {
      try {
        (void)DecodeLibPicture(lib, table, index, 1, game, {}, game == 0 ? paint : std::vector<HmLibColor>{});
      } catch (const std::exception&) {
      }
    }
  }
  return 0;
}
