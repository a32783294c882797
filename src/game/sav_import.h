#pragma once

#include <memory>
#include <vector>

#include "career/car.h"
#include "career/car_model_registry.h"
#include "career/career.h"
#include "data/formats/car_data_records.h"
#include "game/save_loader.h"

// Turning an Amiga game's save into the current career.

// Throws SaveLoadError when a number of the save is out of the range the career can take: a paint
// outside 0..13, a part id above the game's 42, a racer's car record outside the merged car records.
void CheckSavForCareer(const LoadedSave& save, const Career& career);
// Replaces the career's money, clock, course variant, cars, known opponents, reputation and name
// with the save's (the spare parts are only counted: the player starts without any). The save must
// have passed CheckSavForCareer.
void ApplySavToCareer(const LoadedSave& save, Career& career);
// One saved car: the model of its car record (the placeholder model 179 for the King's car or an
// unknown car record), the car record's weight from ownSpecs, looks, tune, fuel, the first part of each list
// and the value.
std::shared_ptr<Car> MakeCarFromSave(const LoadedCarRecord& record, const CarModelRegistry& registry,
                                     const std::vector<HmCarSpecEntry>& ownSpecs);
