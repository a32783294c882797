// Stand-in: the garage's jobs on the car and its parts (paint, stickers, car information and
// calendar, the sale of spare parts, selling cars, body work). Each opens nothing yet and logs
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

// Stand-in: logs the spare-part sale that was asked for and sells nothing.
void Garage::SellSparePart(int row) {
  (void)row;
  LogJob("selling spare parts");
}

void Garage::StartSellCar(const std::shared_ptr<Car>& car) {
  (void)car;
  LogJob("selling cars");
}

void Garage::ShowBumperDialog(bool front) {
  LogJob(front ? "the front bumper dialog" : "the rear bumper dialog");
}

// Stand-in: the second game's engine bay opens nothing yet and logs that it was asked for.
void Garage::Hm2BayOpen() {
  LogJob("the second game's engine bay");
}

void Garage::ShowRoofDialog() {
  LogJob("the roof dialog");
}
