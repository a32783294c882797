// Stand-in: the garage's jobs on the car and its parts (tire change, paint, stickers, car information
// and calendar, spare parts and their sale, selling cars, body work). Each opens nothing yet and logs
// that it was asked for; the checks and refusals in front of them are the garage's own.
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

void Garage::ShowPaintDialog() {
  LogJob("the paint job");
}

void Garage::ShowCarInfoDialog() {
  LogJob("the car information");
}

void Garage::ShowCalendarDialog() {
  LogJob("the calendar");
}

void Garage::ShowStickerDialog() {
  LogJob("the sticker dialog");
}

void Garage::ShowSparePartsDialog() {
  LogJob("the spare-parts list");
}

// Stand-in: counts the spare parts of every category instead of listing them.
size_t Garage::CollectSpareParts() {
  Career* career = GetCareer();
  if (!career) return 0;
  size_t rows = career->GetSpareEngines().size() + career->GetSpareTransmissions().size() +
                career->GetSpareManifolds().size() + career->GetSpareCarburetors().size() +
                career->GetSpareTires().size();
  for (PartCategory c : {PART_EXHAUST, PART_MUFFLER, PART_DIFFERENTIAL})
    rows += career->GetSpareList(c).size();
  return rows;
}

void Garage::StartSellCar(const std::shared_ptr<Car>& car) {
  (void)car;
  LogJob("selling cars");
}

void Garage::ShowBumperDialog(bool front) {
  LogJob(front ? "the front bumper dialog" : "the rear bumper dialog");
}

void Garage::ShowRoofDialog() {
  LogJob("the roof dialog");
}
