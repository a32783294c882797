#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "career/car_model_registry.h"
#include "data/formats/car_data_records.h"

// The car and driver tables of every car set of a career, one set after another (the game's own set
// first): each car record with the model id it stands for, and each driver with its name and set.
// Positions are what the racer pool and the roster count in.
struct MergedCarTables {
  std::vector<HmCarSpecEntry> specs;
  std::vector<int32_t> modelIds;  // one per car record; -1 for a car record without a model
  std::vector<HmDriverData> drivers;
  std::vector<std::string> driverNames;  // one per driver
  std::vector<int32_t> driverCarSets;    // one per driver

  void Clear();
};

// Appends a set's car records. A car record with a price whose sprite row names a body picture stands for
// model set * 1000 + body; every other car record keeps its place with model id -1.
void AppendSetSpecs(MergedCarTables& tables, int set, const std::vector<HmCarSpecEntry>& specs,
                    const std::vector<CarSpriteRefs>& refs);
// Appends a set's drivers while both the records and the names last. The King (entry 21) of a set
// other than the game's own is left out.
void AppendSetDrivers(MergedCarTables& tables, int set, bool ownSet, const std::vector<HmDriverData>& records,
                      const std::vector<std::string>& names);
// One flags byte per car record for the racer pool: RACER_FLAG_ROOF when the car record's model can have its
// roof chopped, RACER_FLAG_BUMPERS when it has bumpers; 0 for a car record without a model.
std::vector<uint8_t> MakeRacerFlags(const MergedCarTables& tables, const CarModelRegistry& registry);
