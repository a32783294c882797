/*
 * Keeps a career car's parts, body state and tuning, and rates them for the race. The re-rating
 * setters store the new state and call Recompute, which builds the race parameters with
 * BuildRaceParams and scores them under the race options of that moment. The value is split into
 * valueBase_ plus GetPartsValue, so fitting or removing a part moves the value by that part's
 * cost. Carburettor slots follow the manifold through RefitCarburetors, which the manifold and
 * spec setters call. Wear and costs are summed in 64 bits and clamped: wear to 0..10000, costs to
 * the int32 range.
 */
#include "career/car.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "career/paint_ramps.h"
#include "career/part_compatibility.h"
#include "data/formats/art_source.h"
#include "data/formats/car_sprites.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_options.h"

namespace {

constexpr int kMaxWear = 10000;

// Costs come from saves too: sums are taken wide and held within int32.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int ClampWear(int64_t wear) {
  return static_cast<int>(std::clamp<int64_t>(wear, 0, kMaxWear));
}

void AddWear(int32_t& wear, int amount) {
  if (amount <= 0) return;
  // The sum is taken in 64 bits before clamping, so 9990 + 50 stops at 10000.
  wear = ClampWear(int64_t{wear} + amount);
}

bool IsSlot(int slot) {
  return slot >= 0 && slot < 3;
}

int TransmissionClassOfKind(int kind) {
  // There are three kinds per class: kinds 6..8 give class 2.
  if (kind >= 0 && kind <= 11) return kind / 3;
  // The all-makes box and anything unknown race as a 4-speed.
  return 2;
}

}  // namespace

Car::Car(const CarModel& model) : model_(model) {
  Recompute();
}

void Car::SetColor(int paint) {
  color_ = gDosVersion ? MapDosPaintIndex(paint) : paint;
}

void Car::SetValue(int value) {
  // Stores the difference, so GetValue returns value now. A value of 1000 with parts worth 300
  // keeps 700, and a later engine costing 200 shows 1200.
  valueBase_ = Saturate(int64_t{value} - GetPartsValue());
}

void Car::AddEngineWear(int amount) {
  AddWear(engine_.wear, amount);
}

void Car::AddGearboxWear(int amount) {
  AddWear(gearbox_.wear, amount);
}

void Car::SetWeightClass(int weightClass) {
  weightClass_ = weightClass;
  Recompute();
}

void Car::SetRoofChopped(bool chopped) {
  roofChopped_ = chopped;
  Recompute();
}

void Car::SetBumpersStripped(bool stripped) {
  frontBumperStripped_ = stripped;
  rearBumperStripped_ = stripped;
  Recompute();
}

void Car::SetTuneLevel(int level) {
  tuneLevel_ = level;
  Recompute();
}

void Car::SetTuneOffset(int offset) {
  tuneOffset_ = std::clamp(offset, -128, 127);
  Recompute();
}

void Car::SetGearbox(const Part& gearbox) {
  gearbox_ = gearbox;
  gearboxFitted_ = true;
  Recompute();
}

void Car::RemoveTransmission() {
  gearboxFitted_ = false;
  Recompute();
}

void Car::SetEngine(const EnginePart& engine) {
  engine_ = engine;
  engineFitted_ = true;
  // With no imposed class, GetEngineClass and GetEngineType read the new engine's type.
  specEngineClass_ = -1;
  Recompute();
}

void Car::FitEngine(const Part& part) {
  SetEngine(MakeEngineFromPart(part));
}

void Car::RemoveEngine() {
  engineFitted_ = false;
  Recompute();
}

void Car::SetManifold(const Part& manifold) {
  manifold_ = manifold;
  manifoldFitted_ = true;
  // Cleared before the refit so the mount count comes from the new manifold's kind.
  specManifoldClass_ = -1;
  RefitCarburetors();
}

void Car::RemoveManifold() {
  manifoldFitted_ = false;
  Recompute();
}

void Car::SetCarburetor(int slot, const Part& carburetor) {
  if (!IsSlot(slot)) return;
  carburetors_[slot] = carburetor;
  carburetorPresent_[slot] = true;
  Recompute();
}

void Car::RemoveCarburetor(int slot) {
  if (!IsSlot(slot)) return;
  carburetorPresent_[slot] = false;
  Recompute();
}

void Car::SetAllCarburetors(const Part& carburetor) {
  carburetors_.fill(carburetor);
  RefitCarburetors();
}

void Car::RefitCarburetors() {
  const int mounts = GetCarburetorMountCount();
  // Read before the loop changes the flags, so new mounts get the first carburettor present before
  // the refit. With two mounts and only slot 0 filled, slot 0 is copied into slot 1 and slot 2 is
  // emptied.
  const Part carburetor = GetCarburetor();
  for (int i = 0; i < 3; ++i) {
    if (i < mounts && !carburetorPresent_[i]) carburetors_[i] = carburetor;
    carburetorPresent_[i] = i < mounts;
  }
  Recompute();
}

void Car::SetTires(const Part& tires) {
  tires_ = tires;
  Recompute();
}

void Car::SetTires(int kind, int wear, int cost) {
  // The tire part carries the resolved make, so a model with no make uses the body sprite's make.
  SetTires(Part(wear, cost, ResolvedMake(), TireCodeForKind(kind), kind));
}

void Car::FitNewTires(int kind) {
  SetTires(kind, 0, TireListPrice(kind));
}

void Car::AddTireWear(int amount) {
  if (amount <= 0) return;
  AddWear(tires_.wear, amount);
  Recompute();
}

void Car::CapWear(int max) {
  // Only lowers; wear already under max stays as it is.
  engine_.wear = std::min(engine_.wear, max);
  gearbox_.wear = std::min(gearbox_.wear, max);
  tires_.wear = std::min(tires_.wear, max);
  Recompute();
}

void Car::BlowEngine() {
  engineFitted_ = false;
  manifoldFitted_ = false;
  carburetorPresent_.fill(false);
  Recompute();
}

void Car::SetExhaustSystem(int exhaust, int muffler, int differential) {
  exhaust_ = exhaust;
  muffler_ = muffler;
  differential_ = differential;
  Recompute();
}

void Car::SetMufflerRemoved(bool removed) {
  mufflerRemoved_ = removed;
  Recompute();
}

void Car::SetSpecClasses(int engineClass, int manifoldClass) {
  specEngineClass_ = engineClass;
  specManifoldClass_ = manifoldClass;
  RefitCarburetors();
  Recompute();
}

int Car::Recompute() {
  // Options are read at each re-rate, so a score reflects the options in force at its last
  // recompute.
  const hmrace::RaceOptions options = hmrace::SnapshotRaceOptions();
  score_ =
      hmrace::RateCarPerformance(BuildRaceParams(), hmrace::MakeRatingRules(options, options.hm2DosMode));
  return score_;
}

hmrace::CarParams Car::BuildRaceParams() const {
  hmrace::CarParams p;
  const Part carburetor = GetCarburetor();
  // Only carburettor kinds 1 and 2 reach the race; any other kind rates as 0.
  p.carburetorKind = carburetor.kind == 1 || carburetor.kind == 2 ? carburetor.kind : 0;
  p.transmissionClass = TransmissionClassOfKind(gearbox_.kind);
  p.exhaustKind = exhaust_;
  p.mufflerKind = muffler_;
  p.mufflerRemoved = mufflerRemoved_;
  p.differentialKind = differential_;
  p.engineClass = GetEngineClass();
  // An imposed manifold class goes straight through; otherwise the fitted manifold's kind is
  // mapped to a class.
  p.manifoldClass = specManifoldClass_ >= 0 ? specManifoldClass_ : ManifoldClassOfKind(manifold_.kind);
  p.tireClass = GetTireClass();
  p.weightClass = std::clamp(weightClass_, 0, 8);
  // The distance from 8 is taken in 64 bits and capped: level 5 gives 3, and level 20 gives 8.
  p.tuneDeviation = static_cast<int>(std::clamp<int64_t>(std::llabs(int64_t{tuneLevel_} - 8), 0, 8));
  p.tuneOffset = tuneOffset_;
  p.carburetorWear = ClampWear(carburetor.wear);
  p.engineWear = ClampWear(engine_.wear);
  p.transmissionWear = ClampWear(gearbox_.wear);
  p.tireWear = ClampWear(tires_.wear);
  // A body without a roof to chop or bumpers to strip counts as done.
  p.roofChopped = roofChopped_ || !model_.CanChopRoof();
  p.bumperStripped1 = frontBumperStripped_ || !model_.HasBumpers();
  p.bumperStripped2 = rearBumperStripped_ || !model_.HasBumpers();
  return p;
}

int Car::ResolvedMake() const {
  return model_.make == MAKE_ANY ? GetMakeForBodySprite(model_.modelId) : model_.make;
}

int Car::GetEngineType() const {
  if (specEngineClass_ < 0) return engine_.type;
  const int make = ResolvedMake();
  // Each make has three engine types in a row, starting at its V6: Ford with class 2 gives 8.
  const int base = make == MAKE_FORD ? 6 : make == MAKE_CHRYSLER ? 0 : 3;
  return base + std::clamp(specEngineClass_, 0, 2);
}

int Car::GetEngineClass() const {
  // Type modulo 3 gives the class, so type 7 is class 1.
  return specEngineClass_ >= 0 ? specEngineClass_ : engine_.type % 3;
}

int Car::GetManifoldKind() const {
  return specManifoldClass_ < 0 ? manifold_.kind : ManifoldKindOfClass(specManifoldClass_);
}

int Car::GetCarburetorMountCount() const {
  return CarburetorMountsForManifold(GetManifoldKind());
}

Part Car::GetCarburetor() const {
  for (int i = 0; i < 3; ++i) {
    if (carburetorPresent_[i]) return carburetors_[i];
  }
  // With every slot empty, this still yields slot 0's stored data, which BuildRaceParams rates.
  return carburetors_[0];
}

Part Car::GetCarburetorAt(int slot) const {
  if (HasCarburetor(slot)) return carburetors_[slot];
  return Part(0, 0, MAKE_ANY, 290, 0);
}

bool Car::HasCarburetor(int slot) const {
  return IsSlot(slot) && carburetorPresent_[slot];
}

int Car::CountCarburetors() const {
  return static_cast<int>(std::count(carburetorPresent_.begin(), carburetorPresent_.end(), true));
}

int Car::GetTireClass() const {
  // Any other code counts as class 0.
  if (tires_.code == 322) return 2;
  return tires_.code == 321 ? 1 : 0;
}

int Car::GetPartsValue() const {
  int64_t value = tires_.cost;
  if (gearboxFitted_) value += gearbox_.cost;
  if (engineFitted_) value += engine_.cost;
  if (manifoldFitted_) value += manifold_.cost;
  for (int i = 0; i < 3; ++i) {
    if (carburetorPresent_[i]) value += carburetors_[i].cost;
  }
  return Saturate(value);
}

int Car::GetValue() const {
  return Saturate(int64_t{valueBase_} + GetPartsValue());
}

int Car::GetBodyValue() const {
  // Adding back the tire cost leaves valueBase_ plus the tires while nothing saturates, with a
  // floor of 0.
  return Saturate(std::max<int64_t>(0, int64_t{GetValue()} + tires_.cost - GetPartsValue()));
}

bool Car::IsDrivable() const {
  if (!engineFitted_ || !manifoldFitted_ || !gearboxFitted_) return false;
  // Capped at 3 so a larger mount count cannot index past the slots.
  const int mounts = std::min(GetCarburetorMountCount(), 3);
  for (int i = 0; i < mounts; ++i) {
    if (!carburetorPresent_[i]) return false;
  }
  return true;
}
