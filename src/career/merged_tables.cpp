/*
 * Merges several car sets into one set of tables by appending each set's specs and drivers in
 * turn. specs stays aligned with modelIds, and drivers with driverNames and driverCarSets, index
 * for index. MakeRacerFlags then builds one roof/bumper flag byte per spec from the registry's
 * models.
 */
#include "career/merged_tables.h"

#include <algorithm>

#include "career/racer_pool.h"

namespace {

// Entry 21 of a game's driver table is the King.
constexpr size_t kKingEntry = 21;

}  // namespace

void MergedCarTables::Clear() {
  specs.clear();
  modelIds.clear();
  drivers.clear();
  driverNames.clear();
  driverCarSets.clear();
}

void AppendSetSpecs(MergedCarTables& tables, int set, const std::vector<HmCarSpecEntry>& specs,
                    const std::vector<CarSpriteRefs>& refs) {
  for (size_t k = 0; k < specs.size(); ++k) {
    tables.specs.push_back(specs[k]);
    // Model ids are set * 1000 + body sprite, so set 2 with sprite 37 gives 2037. Specs without a
    // price or sprite get -1, which keeps modelIds aligned with specs.
    const bool model = specs[k].HasPrice() && k < refs.size() && refs[k].bodySprite >= 0;
    tables.modelIds.push_back(model ? set * 1000 + refs[k].bodySprite : -1);
  }
}

void AppendSetDrivers(MergedCarTables& tables, int set, bool ownSet, const std::vector<HmDriverData>& records,
                      const std::vector<std::string>& names) {
  for (size_t l = 0; l < records.size() && l < names.size(); ++l) {
    // Only a set's own King driver is kept; other sets skip entry 21, so their later drivers land
    // one index lower in the merged list.
    if (!ownSet && l == kKingEntry) continue;
    tables.drivers.push_back(records[l]);
    tables.driverNames.push_back(names[l]);
    tables.driverCarSets.push_back(set);
  }
}

std::vector<uint8_t> MakeRacerFlags(const MergedCarTables& tables, const CarModelRegistry& registry) {
  std::vector<uint8_t> flags(tables.specs.size(), 0);
  for (size_t j = 0; j < flags.size() && j < tables.modelIds.size(); ++j) {
    if (tables.modelIds[j] < 0) continue;
    const CarModel model = registry.FindModel(tables.modelIds[j]);
    if (model.CanChopRoof()) flags[j] |= RACER_FLAG_ROOF;
    if (model.HasBumpers()) flags[j] |= RACER_FLAG_BUMPERS;
  }
  return flags;
}
