#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "career/car_model.h"
#include "career/part.h"
#include "race/sim/race_records.h"

// A car of the career: the player's, a classified car, an opponent's or the King's; always held
// through std::shared_ptr. It is its model, its body state, its parts (with fitted flags for the big
// ones and three carburettor slots), its tuning and fuel, and two numbers from the parts: the value
// and the performance score. Every operation that changes what the race sees re-rates the car at
// once, but for the engine and gearbox wear, which count from the next re-rate. Main thread only.
class Car {
 public:
  // The defaults with a copy of the model, rated.
  explicit Car(const CarModel& model = CarModel());

  int GetWeightClass() const { return weightClass_; }
  int GetFuelTenths() const { return fuelTenths_; }
  // Top speed in mph from the last re-rate.
  int GetScore() const { return score_; }
  int GetColor() const { return color_; }
  // 0..7 a stock sticker, 8..15 a DOS decal, 17 none, 18 the custom sticker image.
  int GetDecal() const { return decal_; }
  const std::string& GetCustomDecalPath() const { return customDecalPath_; }
  bool IsRoofChopped() const { return roofChopped_; }
  bool IsFrontBumperStripped() const { return frontBumperStripped_; }
  bool IsRearBumperStripped() const { return rearBumperStripped_; }
  bool IsMufflerRemoved() const { return mufflerRemoved_; }
  // First game: 8 is best; the race sees the distance from 8.
  int GetTuneLevel() const { return tuneLevel_; }
  // Second game's tune bolt, -128..127.
  int GetTuneOffset() const { return tuneOffset_; }
  // Classes a car record imposes; -1 when the fitted part decides.
  int GetSpecEngineClass() const { return specEngineClass_; }
  int GetSpecManifoldClass() const { return specManifoldClass_; }
  int GetExhaust() const { return exhaust_; }
  int GetMuffler() const { return muffler_; }
  int GetDifferential() const { return differential_; }
  bool IsEngineFitted() const { return engineFitted_; }
  bool IsGearboxFitted() const { return gearboxFitted_; }
  bool IsManifoldFitted() const { return manifoldFitted_; }
  const CarModel& GetModelRef() const { return model_; }
  CarModel GetModel() const { return model_; }
  // Copies of the parts, fitted or not.
  Part GetGearbox() const { return gearbox_; }
  EnginePart GetEngine() const { return engine_; }
  Part GetManifold() const { return manifold_; }
  Part GetTires() const { return tires_; }
  bool CanTakeSticker() const { return model_.canTakeSticker; }

  // No re-rate.
  void SetFuelTenths(int tenths) { fuelTenths_ = tenths; }
  void SetDecal(int decal) { decal_ = decal; }
  void SetCustomDecalPath(const std::string& path) { customDecalPath_ = path; }
  // In the DOS versions the paint first maps onto the DOS paints.
  void SetColor(int paint);
  // Fixes the value apart from the parts: value = v now, then it moves with the parts.
  void SetValue(int value);
  // A positive amount raises the wear, up to 10000; others are ignored.
  void AddEngineWear(int amount);
  void AddGearboxWear(int amount);

  // These re-rate.
  void SetWeightClass(int weightClass);
  void SetRoofChopped(bool chopped);
  // Both bumpers.
  void SetBumpersStripped(bool stripped);
  void SetTuneLevel(int level);
  // Clamped to -128..127.
  void SetTuneOffset(int offset);
  void SetGearbox(const Part& gearbox);
  // The part data stays; only the fitted flag goes.
  void RemoveTransmission();
  // Also drops an imposed engine class.
  void SetEngine(const EnginePart& engine);
  // An engine given as a plain part record: the make's big V8 (MakeEngineFromPart).
  void FitEngine(const Part& part);
  void RemoveEngine();
  // Also drops an imposed manifold class and refits the carburettors.
  void SetManifold(const Part& manifold);
  void RemoveManifold();
  // Slots 0..2; any other slot is ignored.
  void SetCarburetor(int slot, const Part& carburetor);
  void RemoveCarburetor(int slot);
  // The part in all three slots, then a refit.
  void SetAllCarburetors(const Part& carburetor);
  // The slots below the manifold's mount count hold a carburettor (empty ones get a copy of the
  // car's carburettor); the others are emptied, their data kept.
  void RefitCarburetors();
  void SetTires(const Part& tires);
  // Tires of the kind for the model's make, with that wear and cost.
  void SetTires(int kind, int wear, int cost);
  // New tires of the kind at list price.
  void FitNewTires(int kind);
  void AddTireWear(int amount);
  // Engine, gearbox and tire wear each at most max.
  void CapWear(int max);
  // Engine and manifold out, every carburettor slot empty.
  void BlowEngine();
  void SetExhaustSystem(int exhaust, int muffler, int differential);
  void SetMufflerRemoved(bool removed);
  // The classes a car record imposes (-1: none), then a refit.
  void SetSpecClasses(int engineClass, int manifoldClass);
  // Rates the race parameters with the race's own rules and stores the score; returns it.
  int Recompute();
  // The physics input of the car. The fitted flags are not consulted: a car with its engine out
  // rates as if it were in.
  hmrace::CarParams BuildRaceParams() const;

  // The effective engine type 0..8: the fitted engine's, or the make's engine of the imposed class.
  int GetEngineType() const;
  // 0 V6, 1 small V8, 2 big V8 (an imposed class as given).
  int GetEngineClass() const;
  int GetManifoldKind() const;
  int GetCarburetorMountCount() const;
  // The first slot holding a carburettor, or slot 0's data when none does.
  Part GetCarburetor() const;
  // The slot's carburettor, or a Part() of kind 0 when the slot is empty or not 0..2.
  Part GetCarburetorAt(int slot) const;
  bool HasCarburetor(int slot) const;
  int CountCarburetors() const;
  // 2 racing (code 322), 1 brand name (code 321), else 0.
  int GetTireClass() const;
  // Tires, plus the fitted gearbox, engine, manifold and present carburettors.
  int GetPartsValue() const;
  int GetValue() const;
  // The value without gearbox, engine, manifold and carburettors; at least 0.
  int GetBodyValue() const;
  // Engine, manifold and gearbox fitted, and a carburettor on every mount.
  bool IsDrivable() const;

 private:
  // The model's make, looked up by model id when the model gives none.
  int ResolvedMake() const;

  bool frontBumperStripped_ = false;
  bool rearBumperStripped_ = false;
  bool roofChopped_ = false;
  CarModel model_;
  int32_t decal_ = 17;
  std::string customDecalPath_;
  int32_t color_ = 0;
  int32_t tuneLevel_ = 8;
  int32_t tuneOffset_ = 0;
  Part gearbox_;
  Part tires_;
  EnginePart engine_;
  Part manifold_;
  std::array<Part, 3> carburetors_{Part(0, 0, MAKE_ANY, 290, 0), Part(0, 0, MAKE_ANY, 290, 0),
                                   Part(0, 0, MAKE_ANY, 290, 0)};
  std::array<bool, 3> carburetorPresent_{};
  bool engineFitted_ = true;
  bool manifoldFitted_ = true;
  bool gearboxFitted_ = true;
  int32_t fuelTenths_ = 160;
  int32_t weightClass_ = 4;
  int32_t specEngineClass_ = -1;
  int32_t specManifoldClass_ = -1;
  int32_t exhaust_ = 0;
  int32_t muffler_ = 0;
  bool mufflerRemoved_ = false;
  int32_t differential_ = 1;
  int32_t score_ = 0;
  int32_t valueBase_ = 0;
};
