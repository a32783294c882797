// The program's own saved games (TOML): the header the save list shows, then the document parsed
// and checked for its game, and each saved car and spare part built as a load does; the other load
// steps change the State only with values the check has passed. A damaged document is refused with
// a SaveLoadError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "career/car_model_registry.h"
#include "career/save_load_error.h"
#include "career/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // What the save list shows of every file in the folder. The header's checks are the first of the
  // record's, so a document refused here is refused by the load too.
  SaveHeader header;
  try {
    header = ParseSaveHeader(text);
  } catch (const SaveLoadError&) {
    return 0;
  }
  // Loaded by the game it names (the first game refuses a tag of neither).
  try {
    const SaveRecord record = ParseSaveRecord(text, SaveMatchesGame(header.game, 1) ? 1 : 0);
    const CarModelRegistry registry;
    for (const SavedCar& car : record.cars) (void)CarFromRecord(car, registry);
    for (int list = 0; list < kSpareListCount; ++list) {
      for (const PartFields& part : record.spares[static_cast<size_t>(list)]) {
        if (list == kSpareEngines) {
          (void)EnginePartFor(part);
        } else {
          (void)PartForList(part, static_cast<SpareList>(list));
        }
      }
    }
  } catch (const SaveLoadError&) {
  }
  return 0;
}
