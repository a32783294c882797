#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/formats/car_data_records.h"

// An engine a model may come with.
struct CarEngine_t {
  int32_t type = 5;  // engine type 0..8
};

// A car model: its body picture with the variants, make, name and list price, as the game's data
// gives them. Copied whole into every car and out of the registry.
//
// The 15 layout bytes are offsets from the body picture's top-left corner: 0 x of wheel A, 1 x of
// wheel B, 2 x and 3 baseline y of the driver's face, 4 x of the chopped-roof overlay, 5 x and 6 y of
// the hood, 7 y of the rear bumper overlay (its x is 0), 8 x and 9 y of the front bumper overlay,
// 10 x and 11 y of the sticker, 12 y of the top of the wheels, 13 x and 14 y of the gas cap.
struct CarModel {
  int32_t price = 0;  // list price; 0 means none
  std::string name;   // the header line of the model's classified ad
  int32_t make = 0;   // 0 Chrysler, 1 Ford, 2 GM, 4 not given (then GetMakeForBodySprite decides)
  std::array<uint8_t, kCarLayoutBytes> layout{};
  int32_t bodyWidth = 0;
  int32_t bodyHeight = 0;
  int32_t modelId = 0;  // set index * 1000 + body sprite
  int32_t carSet = 0;   // index into GetCarSetDefs()
  int32_t dashboard = 0;
  int32_t pictureFamily = 0;
  int32_t bodySprite = -1;
  int32_t choppedSprite = -1;  // -1: the roof cannot be chopped
  int32_t hoodSprite = -1;
  int32_t rearBumperSprite = -1;
  int32_t frontBumperSprite = -1;
  bool usesSetArt = false;  // the sprites are ids in the set's own DOS picture library
  bool canTakeSticker = true;
  std::vector<CarEngine_t> engines;  // empty: a random car takes the make's V6

  bool CanChopRoof() const { return choppedSprite >= 0; }
  bool HasBumpers() const { return rearBumperSprite >= 0 || frontBumperSprite >= 0; }

  // Models are the same model when their ids are.
  bool operator<(const CarModel& other) const { return modelId < other.modelId; }
};
