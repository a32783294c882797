// Stand-in: the tire change and the spare-parts list. Each opens nothing yet and logs that it was
// asked for; the checks and refusals in front of them are the garage's own.
#include <SDL.h>

#include <memory>

#include "career/career.h"
#include "garage/garage.h"

namespace {

void LogJob(const char* job) {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage: %s is not in this build", job);
}

}  // namespace

void Garage::ShowTireDialog() {
  LogJob("the tire change");
}

void Garage::ShowSparePartsDialog() {
  LogJob("the spare-parts list");
}

// Stand-in: the spare parts of every category in list order, each with its row text.
std::vector<Garage::SpareRef> Garage::CollectSpareParts() {
  std::vector<SpareRef> rows;
  Career* career = GetCareer();
  if (!career) return rows;
  const PartAdNameLookup ads = PartAdNames();
  for (size_t i = 0; i < career->GetSpareEngines().size(); ++i) {
    const EnginePart& e = career->GetSpareEngines()[i];
    rows.push_back(SpareRef{PART_ENGINE, i, SpareRowLabel(e, ads), e.cost, e.wear});
  }
  for (const auto& [c, list] :
       {std::make_pair(PART_TRANSMISSION, &career->GetSpareTransmissions()),
        std::make_pair(PART_MANIFOLD, &career->GetSpareManifolds()),
        std::make_pair(PART_CARBURETOR, &career->GetSpareCarburetors()),
        std::make_pair(PART_TIRES, &career->GetSpareTires()),
        std::make_pair(PART_EXHAUST, &career->GetSpareList(PART_EXHAUST)),
        std::make_pair(PART_MUFFLER, &career->GetSpareList(PART_MUFFLER)),
        std::make_pair(PART_DIFFERENTIAL, &career->GetSpareList(PART_DIFFERENTIAL))}) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Part& p = (*list)[i];
      rows.push_back(SpareRef{c, i, SpareRowLabel(c, p, ads), p.cost, p.wear});
    }
  }
  return rows;
}
