#pragma once

#include <memory>
#include <random>

#include "career/car.h"
#include "career/car_model.h"
#include "data/formats/car_data_records.h"

// Cars the player does not put together part by part. The random draws come from the engine handed
// in (the program's one shared engine), each a uniform draw over a range, in the order given here.

// The model's car with the make's V6 (Chrysler type 0, Ford 6, any other make GM's 3) and worth the
// model's price; the other parts are the car's defaults.
std::shared_ptr<Car> MakeStockCar(const CarModel& model);
// The model's car with random parts: engine (drawn only from a non-empty engine list, else the make's
// V6), transmission, manifold and carburettors allowed with it, then tires; worth the model's price.
std::shared_ptr<Car> MakeRandomCar(const CarModel& model, std::mt19937& rng);
// Fits a car record's carburettors, transmission (the make's row), tires, weight, exhaust system and the
// engine and manifold classes the race sees; the car is then worth the car record's price. make is the
// model's make. A null car does nothing.
void ApplyCarSpec(Car* car, const HmCarSpecEntry& spec, int make);
// The second game's tune-bolt setting after a race: unchanged in one draw of three, otherwise it may
// wander within 0..126 (from above 0), -127..126 (from 0) or -127..0 (from below 0).
int DriftTuneOffset(int tuneOffset, std::mt19937& rng);

// The building blocks of MakeRandomCar.
int RandomEngineType(const CarModel& model, std::mt19937& rng);
int RandomTransmissionKind(int engineType, std::mt19937& rng);
int RandomManifoldKind(int engineType, std::mt19937& rng);
int RandomCarburetorKind(int manifoldKind, std::mt19937& rng);
