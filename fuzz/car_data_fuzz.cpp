// The data files of both games, Amiga and DOS ("HM_Data", "HM2_data", "HOT_DATA", "HM2_DATA"):
// car records, sprite rows, car metadata with its classified ads, drivers and the newspaper's
// auto-parts ads. The career and the car registry read the same file with every reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/formats/game_data_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  const GameDataReader reader;
  (void)reader.ReadHm1CarSpecs(file);
  (void)reader.ReadHm2CarSpecs(file);
  (void)reader.ReadDosCarSpecs(file);
  (void)reader.ReadCarSpriteRefs(file, 0);
  (void)reader.ReadCarSpriteRefs(file, 1);
  (void)reader.ReadDosCarSpriteRefs(file);
  (void)reader.ReadHm2DosCarSpriteRefs(file);
  (void)reader.ReadCarMetadata(file);
  (void)reader.ReadHm2CarMetadata(file);
  (void)reader.ReadDosCarMetadata(file);
  (void)reader.ReadHm2DosCarMetadata(file);
  (void)reader.ReadDriverData(file);
  (void)reader.ReadHm1DriverNames(file);
  (void)reader.ReadHm2DriverNames(file);
  (void)reader.ReadPartClassifieds(file, false);
  (void)reader.ReadPartClassifieds(file, true);
  return 0;
}
