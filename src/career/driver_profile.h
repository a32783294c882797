#pragma once

#include <cstdint>
#include <string>

// Who sits in a car: the head of every opponent, and the driver a car scene shows in the side window.
struct DriverProfile {
  std::string name;
  int32_t carModelId = 0;      // the model of the driver's first car
  int32_t faceSprite = 0;      // a lib.p picture of the car set's game
  int32_t stockIndex = -1;     // which stock driver; -1 none
  int32_t carSet = 0;          // index into GetCarSetDefs()
  std::string customFacePath;  // a picture file from the drivers folder; when set it replaces the sprite
};
