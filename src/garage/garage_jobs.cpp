// Stand-in: the second game's engine bay opens nothing yet and logs that it was asked for; the
// checks and refusals in front of it are the garage's own.
#include <SDL.h>

#include "garage/garage.h"

void Garage::Hm2BayOpen() {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Garage: the second game's engine bay is not in this build");
}
