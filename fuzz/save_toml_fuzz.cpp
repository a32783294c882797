// The program's own saved games (TOML): the document parsed and checked for each game, then each
// saved car and spare part built as a load does; the other load steps change the State only with
// values the check has passed. A damaged document is refused with a SaveLoadError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "career/car_model_registry.h"
#include "game/save_game.h"
#include "game/save_load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CarModelRegistry registry;
  for (int game = 0; game < 2; ++game) {
    try {
      const SaveRecord record = ParseSaveRecord(text, game);
      for (const SavedCar& car : record.cars) (void)CarFromRecord(car, registry);
      for (int list = 0; list < kSpareListCount; ++list) {
        for (const PartFields& part : record.spares[static_cast<size_t>(list)])
          (void)PartForList(part, static_cast<SpareList>(list));
      }
    } catch (const SaveLoadError&) {
    }
  }
  return 0;
}
