/*
 * Holds the fixed list of car set definitions and small lookups over it; a set's position in the
 * list is its set index.
 */
#include "career/car_set_def.h"

#include "data/game_files.h"

const std::vector<CarSetDef>& GetCarSetDefs() {
  // A function-local static, built on the first call and shared by every caller after it.
  static const std::vector<CarSetDef> defs = {
      {"amiga", "Hollowmere", 0, "", "", "", "", true, true, 0},
      {"hmse", "Hollowmere SE", 1, kSpecialEditionZipName, kSpecialEditionLib2Member,
       kSpecialEditionDataMember, kSpecialEditionFolder, true, false, 0},
      {"hm2amiga", "Hollowmere 2", 0, "", "", "", "", true, true, 1},
  };
  return defs;
}

int FindBuiltinCarSet(int game) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].archive.empty() && defs[i].game == game) return static_cast<int>(i);
  }
  // With these definitions game 0 gives 0 and game 1 gives 2.
  return 0;
}

const CarSetDef* FindCarSetDef(int index) {
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  return index >= 0 && static_cast<size_t>(index) < defs.size() ? &defs[static_cast<size_t>(index)] : nullptr;
}

std::string CarSetLooseName(const std::string& member) {
  const size_t slash = member.rfind('/');
  // "sets/hmse/cars.dat" gives "cars.dat"; a name without '/' is returned whole.
  return slash == std::string::npos ? member : member.substr(slash + 1);
}
