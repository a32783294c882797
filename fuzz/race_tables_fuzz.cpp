// The race's tables in the Amiga executables of both games: physics and scoring, track variants and
// hill steps, the aqueduct's shapes and sky, the gauge needles and dials, the roadside and hazard
// shapes and the sine table. The first input byte chooses the table; the rest is laid at its file offset
// after zeros.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "race/sim/aqueduct_tables.h"
#include "race/sim/car_performance.h"
#include "race/sim/course_pieces.h"
#include "race/sim/fixed_rotation.h"
#include "race/sim/hm2_gauges.h"
#include "race/sim/race_view_tables.h"
#include "race/sim/road_segments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t table = data[0] % 12;
  ++data;
  --size;
  std::string error;
  switch (table) {
    case 0:
    case 1: {
      const bool second = table == 1;
      const std::vector<uint8_t>& exe = qwfuzz::AtOffset(second ? 265452 : 182704, data, size);
      hmrace::ResetCarTables();
      (void)hmrace::LoadPhysicsTables(exe, second);
      (void)hmrace::LoadScoringTables(exe, second);
      break;
    }
    case 2:
    case 3: {
      const bool second = table == 3;
      hmrace::ResetTrackVariantTables();
      (void)hmrace::LoadTrackVariantTable(qwfuzz::AtOffset(second ? 261890 : 181170, data, size), second);
      break;
    }
    case 4:
      hmrace::ResetAqueductTablesForTest();
      (void)hmrace::LoadAqueductShapeTable(qwfuzz::AtOffset(92528, data, size));
      break;
    case 5:
      hmrace::ResetAqueductTablesForTest();
      (void)hmrace::LoadAqueductStarTable(qwfuzz::AtOffset(261336, data, size));
      break;
    case 6:
      (void)LoadNeedleTable(qwfuzz::AtOffset(0x12430, data, size), &error);
      break;
    case 7:
      (void)LoadRoadsideTable(qwfuzz::AtOffset(kHm1RoadsideOffset, data, size), kHm1RoadsideOffset,
                              kHm1RoadsideRecords, &error);
      break;
    case 8:
      (void)LoadRoadsideTable(qwfuzz::AtOffset(kHm2RoadsideOffset, data, size), kHm2RoadsideOffset,
                              kHm2RoadsideRecords, &error);
      break;
    case 10: {
      // The dial paths lie far before the dial table: both get the input.
      std::vector<uint8_t>& exe = qwfuzz::AtOffset(259488, data, size);
      std::copy(data, data + std::min<size_t>(size, exe.size() - 85796), exe.begin() + 85796);
      hmrace::Hm2Gauges gauges;
      if (gauges.Load(exe)) {
        for (int dial = 0; dial < hmrace::Hm2Gauges::kDialCount; ++dial)
          for (int value = 0; value <= hmrace::Hm2Gauges::kFullScale; value += 13)
            (void)gauges.NeedleTip(dial, value);
      }
      break;
    }
    case 11:
      (void)hmrace::LoadHazardShapeTable(qwfuzz::AtOffset(kHm2RoadsideOffset, data, size));
      break;
    default:
      hmrace::ResetSineTable();
      if (hmrace::LoadSineTable(qwfuzz::AtOffset(261208, data, size)))
        for (int degrees = -720; degrees <= 720; degrees += 7) (void)hmrace::Sin8(degrees);
      break;
  }
  return 0;
}
