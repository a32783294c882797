#pragma once

#include <cstdint>
#include <string>

// A driver's identity: the head of every opponent, and what a save keeps of him.
struct DriverProfile {
  std::string name;
  int32_t carModelId = 0;      // the model of the driver's first car
  int32_t faceSprite = 0;      // a picture of the game's lib.p
  int32_t stockIndex = -1;     // the driver's entry in the merged driver tables; -1 none
  int32_t carSet = 0;          // index into GetCarSetDefs()
  std::string customFacePath;  // not empty: the face is this picture file instead of faceSprite
};
