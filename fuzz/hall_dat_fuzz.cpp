// The hall of fame file "hall_dat", read back and written again as the game does.
#include <cstddef>
#include <cstdint>

#include "game/hall_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)HallDatBytes(ParseHallDat(data, size));
  return 0;
}
