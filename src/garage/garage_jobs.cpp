// Stand-in: the garage's jobs on the car's parts (tire change, the spare-parts list, the transmission
// view and the engine bay). Each opens nothing yet and logs that it was asked for; the checks and
// refusals in front of them are the garage's own.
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

// Stand-in: the spare parts of every category in list order, each labelled with its category's
// number and its place in that category's list.
std::vector<Garage::SpareRef> Garage::CollectSpareParts() {
  std::vector<SpareRef> rows;
  Career* career = GetCareer();
  if (!career) return rows;
  const auto add = [&rows](PartCategory c, size_t i, int cost, int wear) {
    rows.push_back(SpareRef{c, i, "part " + std::to_string(c) + " " + std::to_string(i), cost, wear});
  };
  for (size_t i = 0; i < career->GetSpareEngines().size(); ++i)
    add(PART_ENGINE, i, career->GetSpareEngines()[i].cost, career->GetSpareEngines()[i].wear);
  for (const auto& [c, list] :
       {std::make_pair(PART_TRANSMISSION, &career->GetSpareTransmissions()),
        std::make_pair(PART_MANIFOLD, &career->GetSpareManifolds()),
        std::make_pair(PART_CARBURETOR, &career->GetSpareCarburetors()),
        std::make_pair(PART_TIRES, &career->GetSpareTires()),
        std::make_pair(PART_EXHAUST, &career->GetSpareList(PART_EXHAUST)),
        std::make_pair(PART_MUFFLER, &career->GetSpareList(PART_MUFFLER)),
        std::make_pair(PART_DIFFERENTIAL, &career->GetSpareList(PART_DIFFERENTIAL))}) {
    for (size_t i = 0; i < list->size(); ++i) add(c, i, (*list)[i].cost, (*list)[i].wear);
  }
  return rows;
}

// Stand-in: no ad names are read yet; the second game's car information lists no named parts.
std::function<std::string(int, int, int)> Garage::PartAdNames() const {
  return {};
}

void Garage::ShowTransmissionInstallDialog() {
  LogJob("the transmission view");
}

void Garage::OpenEngineBay() {
  LogJob("the engine bay");
}
