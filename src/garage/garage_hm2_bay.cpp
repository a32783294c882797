// The second game's engine bay: parts come off screw by screw, top part first (carburettors, then the
// manifold, then the engine, which hangs on its ignition wire); a spare chosen from its list stands
// in place with its screws out until they are all turned in. The dialog is composed anew from this
// state after every change.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "audio/sound_service.h"
#include "career/car.h"
#include "career/career.h"
#include "career/part_compatibility.h"
#include "data/formats/art_source.h"
#include "garage/bay/hm2_bay_layout.h"
#include "garage/garage.h"
#include "garage/spare_take.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_options.h"

namespace {

const char* const kTopPartFirstText = "Take the top part off first`!";
constexpr int kWrenchSound = 10;
// Dividing this by 140 to 159 in PlayHm2ScrewSound gives the rate passed to PlaySound, e.g.
// 3579545 / 140 = 25568.
constexpr int kTimerClock = 3579545;

// A decimal number after the prefix, or -1.
int NumberAfter(const std::string& id, const std::string& prefix) {
  // At least one digit must follow the prefix, so a bare "screw_" yields -1, and "screw_12" yields
  // 12.
  if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return -1;
  int n = 0;
  for (size_t i = prefix.size(); i < id.size(); ++i) {
    // Stopping once n passes 1000 keeps n * 10 from overflowing, so the result is bounded, though
    // it can still exceed 1000; callers range-check it.
    if (id[i] < '0' || id[i] > '9' || n > 1000) return -1;
    n = n * 10 + (id[i] - '0');
  }
  return n;
}

bool StartsWith(const std::string& id, const char* prefix) {
  // If the id is shorter than the prefix, compare() takes the whole id, which cannot equal the
  // longer prefix, so the result is false rather than a read past the end.
  return id.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

// The stored name wins; otherwise the ad lookup is asked only if it is set, and an empty answer
// falls back to the generic engine name.
std::string Hm2BayEngineName(const EnginePart& engine, const PartAdNameLookup& ads) {
  if (!engine.name.empty()) return engine.name;
  std::string ad = ads ? ads(PART_ENGINE, engine.vendor, engine.type) : std::string();
  return ad.empty() ? EngineDisplayName(engine) : ad;
}

std::string Hm2BayManifoldName(const Part& manifold, const PartAdNameLookup& ads) {
  if (!manifold.name.empty()) return manifold.name;
  std::string ad = ads ? ads(PART_MANIFOLD, manifold.vendor, manifold.kind) : std::string();
  return ad.empty() ? "Manifold" : ad;
}

std::string Hm2BayCarburetorName(const Part& carburetor) {
  if (!carburetor.name.empty()) return carburetor.name;
  switch (carburetor.kind) {
    case 0:
      return "2-brl carb. Fits all models.";
    case 1:
      return "4-brl carb. Fits all models.";
    case 2:
      return "4-brl racing carb. Fits all models.";
    default:
      return "Carburetor";
  }
}

// A worn percentage of 37 gives "(37% worn)"; zero or less reads "(new)".
std::string Hm2BayWearText(int wear) {
  const int percent = WearPercent(wear);
  return percent > 0 ? "(" + std::to_string(percent) + "% worn)" : "(new)";
}

// The pending flag is cleared before the direct rebuild so the same state is not composed a second
// time.
void Garage::Hm2BayOpen() {
  if (!CurrentCar()) return;
  hm2Tuning = false;
  hm2SlideSpeed = 0;
  hm2SlideOffset = 8;
  Hm2BaySyncFromCar();
  hm2BayRebuildPending = false;
  Hm2BayRebuild();
  SetDialog(hm2BayDialog.get());
}

// While a spare manifold is being screwed on, its kind governs screw count and carburettor mounts,
// not the car's; with no car the kind is 0.
int Garage::Hm2BayManifoldKind() const {
  if (hm2PartState[1] == HM2_PART_FITTING) return hm2FittingManifold.kind;
  const std::shared_ptr<Car> car = CurrentCar();
  return car ? car->GetManifoldKind() : 0;
}

// Each slot's screws are a contiguous run from this index: on DOS art the engine has 0, the
// manifold 1-2 and the carburettors 3, 4 and 5; on Amiga art the engine has none, the manifold 0-5
// and the carburettors 6-7, 8-9 and 10-11.
int Garage::Hm2BayFirstScrew(int slot) const {
  static const int kDos[kHm2SlotCount] = {0, 1, 3, 4, 5};
  static const int kAmiga[kHm2SlotCount] = {0, 0, 6, 8, 10};
  if (slot < 0 || slot >= kHm2SlotCount) return 0;
  return IsSecondGameDosArt() ? kDos[slot] : kAmiga[slot];
}

int Garage::Hm2BayScrewCount(int slot) const {
  if (slot < 0 || slot >= kHm2SlotCount) return 0;
  if (IsSecondGameDosArt()) return slot == 1 ? 2 : 1;
  if (slot == 0) return 0;
  if (slot >= 2) return 2;
  // Without a car the manifold counts four screws.
  if (!CurrentCar()) return 4;
  // On Amiga art a class-8 manifold uses all six screw places and any other class uses four.
  return ManifoldClassOfKind(Hm2BayManifoldKind()) == 8 ? 6 : 4;
}

int Garage::Hm2BayPartOfScrew(int screw) const {
  // Inverse of the layout above: on DOS screw 0 is the engine, 1 and 2 the manifold and 3, 4, 5
  // the carburettor slots 2, 3, 4; on Amiga screws 0-5 are the manifold and each later pair is one
  // carburettor, e.g. (9 - 6) / 2 + 2 = 3.
  if (IsSecondGameDosArt()) return screw == 0 ? 0 : std::max(screw, 2) - 1;
  return screw <= 5 ? 1 : (screw - 6) / 2 + 2;
}

bool Garage::Hm2BayPartsAboveRemoved(int slot) const {
  // Higher slots sit on top of lower ones, so the top carburettor slot has nothing above it and
  // always passes.
  for (int p = slot + 1; p < kHm2SlotCount; ++p) {
    if (hm2PartState[p] != HM2_PART_REMOVED) return false;
  }
  return true;
}

bool Garage::Hm2BayAllScrewsOut(int slot) const {
  const int first = Hm2BayFirstScrew(slot);
  for (int i = 0; i < Hm2BayScrewCount(slot); ++i) {
    // Screw state 2 means fully out and 0 fully in, with 1 between; the engine slot also needs its
    // ignition wire off.
    if (first + i < kHm2ScrewCount && hm2ScrewState[first + i] != 2) return false;
  }
  return slot != 0 || !hm2WireConnected;
}

bool Garage::Hm2BayAllScrewsIn(int slot) const {
  const int first = Hm2BayFirstScrew(slot);
  for (int i = 0; i < Hm2BayScrewCount(slot); ++i) {
    if (first + i < kHm2ScrewCount && hm2ScrewState[first + i] != 0) return false;
  }
  return slot != 0 || hm2WireConnected;
}

void Garage::Hm2BaySyncFromCar() {
  const std::shared_ptr<Car> car = CurrentCar();
  if (!car) return;
  const bool sameCar = hm2LastCar.lock() == car;
  hm2LastCar = car;
  const bool dos = IsSecondGameDosArt();
  for (int slot = 0; slot < kHm2SlotCount; ++slot) {
    // A spare half screwed onto the same car keeps its state across reopening, but switching cars
    // rebuilds every slot from the car.
    if (sameCar && hm2PartState[slot] == HM2_PART_FITTING) continue;
    const bool fitted = slot == 0   ? car->IsEngineFitted()
                        : slot == 1 ? car->IsManifoldFitted()
                                    : car->HasCarburetor(slot - 2);
    hm2PartState[slot] = fitted ? HM2_PART_FITTED : HM2_PART_REMOVED;
    // The Amiga pictures give the manifold six screw places whatever its class.
    const int count = dos ? Hm2BayScrewCount(slot) : slot == 0 ? 0 : slot == 1 ? 6 : 2;
    const int first = Hm2BayFirstScrew(slot);
    // A fitted part gets every screw in and a removed part every screw out.
    for (int i = 0; i < count && first + i < kHm2ScrewCount; ++i) hm2ScrewState[first + i] = fitted ? 0 : 2;
    if (slot == 0) hm2WireConnected = fitted;
  }
}

void Garage::OnHm2BayZoneClicked(const std::string& id) {
  if (StartsWith(id, "screw_")) {
    const int screw = NumberAfter(id, "screw_");
    if (screw >= 0) Hm2BayScrewClicked(screw);
    return;
  }
  // Tuning bolts and screws stay live while tuning; the wire and part zones are ignored then.
  if (id == "tune_a" || id == "tune_b") return Hm2TuneBoltClicked(id);
  if (hm2Tuning) return;
  if (id == "wire") return Hm2BayWireClicked();
  // Any id with the part_ prefix opens the picker, whatever follows it.
  if (StartsWith(id, "part_")) Hm2BayOpenPartsPicker();
}

void Garage::Hm2BayScrewClicked(int screw) {
  if (!CurrentCar() || screw < 0 || screw >= kHm2ScrewCount) return;
  const int slot = Hm2BayPartOfScrew(screw);
  if (slot < 0 || slot >= kHm2SlotCount) return;
  int& state = hm2PartState[slot];
  // The first click on a fitted part starts taking it off, but only once everything above it is
  // gone.
  if (state == HM2_PART_FITTED) {
    if (!Hm2BayPartsAboveRemoved(slot)) return ShowBubble(std::string(kTopPartFirstText));
    state = HM2_PART_COMING_OFF;
  }
  if (state == HM2_PART_COMING_OFF) {
    // Each click moves the screw one step, so a screw needs two clicks to come fully out or go
    // fully in.
    hm2ScrewState[screw] = std::min(hm2ScrewState[screw] + 1, 2);
    PlayHm2ScrewSound();
    if (Hm2BayAllScrewsOut(slot)) Hm2BayRemovePart(slot);
  } else if (state == HM2_PART_FITTING) {
    hm2ScrewState[screw] = std::max(hm2ScrewState[screw] - 1, 0);
    PlayHm2ScrewSound();
    if (Hm2BayAllScrewsIn(slot)) Hm2BayFitPart(slot);
  }
  // The dialog is recomposed later from the pending flag rather than here, even when the click
  // changed nothing.
  hm2BayRebuildPending = true;
}

void Garage::Hm2BayWireClicked() {
  if (!CurrentCar()) return;
  int& state = hm2PartState[0];
  if (state == HM2_PART_FITTED) {
    if (!Hm2BayPartsAboveRemoved(0)) return ShowBubble(std::string(kTopPartFirstText));
    state = HM2_PART_COMING_OFF;
  }
  if (state == HM2_PART_COMING_OFF || state == HM2_PART_FITTING) {
    // The wire toggles in both directions, so a second click while taking the engine off
    // reconnects it and blocks removal again.
    hm2WireConnected = !hm2WireConnected;
    PlayHm2ScrewSound();
    if (state == HM2_PART_COMING_OFF && Hm2BayAllScrewsOut(0)) {
      Hm2BayRemovePart(0);
    } else if (state == HM2_PART_FITTING && Hm2BayAllScrewsIn(0)) {
      Hm2BayFitPart(0);
    }
  }
  hm2BayRebuildPending = true;
}

void Garage::Hm2BayRemovePart(int slot) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (!car || slot < 0 || slot >= kHm2SlotCount) return;
  const int make = car->GetModelRef().make;
  // A carburettor goes to the spares exactly as fitted; a spec-class engine or manifold instead
  // goes back as a fresh part built from its type or kind and the car's make.
  if (slot >= 2) {
    if (car->HasCarburetor(slot - 2)) {
      if (career) career->AddSpareCarburetor(car->GetCarburetorAt(slot - 2));
      car->RemoveCarburetor(slot - 2);
    }
  } else if (slot == 0) {
    if (car->IsEngineFitted()) {
      const int type = car->GetEngineType();
      const EnginePart spare = car->GetSpecEngineClass() >= 0
                                   ? EnginePart(type, 0, 0, make, Hm2EngineSprite(type % 3))
                                   : car->GetEngine();
      if (career) career->AddSpareEngine(spare);
      car->RemoveEngine();
    }
  } else if (car->IsManifoldFitted()) {
    const Part spare = car->GetSpecManifoldClass() >= 0 ? MakeManifoldPart(car->GetManifoldKind(), make)
                                                        : car->GetManifold();
    if (career) career->AddSpareManifold(spare);
    car->RemoveManifold();
  }
  hm2PartState[slot] = HM2_PART_REMOVED;
  // Removing any part rethrows the tune offset.
  Hm2ThrowTune();
  const int first = Hm2BayFirstScrew(slot);
  for (int i = 0; i < Hm2BayScrewCount(slot) && first + i < kHm2ScrewCount; ++i) hm2ScrewState[first + i] = 2;
}

void Garage::Hm2BayFitPart(int slot) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (!car || !career || slot < 0 || slot >= kHm2SlotCount) return;
  bool taken = false;
  if (slot == 0) {
    // The spare is taken from the career's list only now, when the last screw goes in, not when it
    // was chosen.
    taken = TakeChosenSpare(career->GetSpareEngines(), hm2FittingEngine);
    if (taken) car->SetEngine(hm2FittingEngine);
  } else if (slot == 1) {
    taken = TakeChosenSpare(career->GetSpareManifolds(), hm2FittingManifold);
    if (taken) {
      car->SetManifold(hm2FittingManifold);
      // The car's three carburettor slots are emptied, so the new manifold starts bare.
      for (int c = 0; c < 3; ++c) car->RemoveCarburetor(c);
    }
  } else {
    const Part& carburetor = hm2FittingCarburetors[slot - 2];
    taken = TakeChosenSpare(career->GetSpareCarburetors(), carburetor);
    if (taken) car->SetCarburetor(slot - 2, carburetor);
  }
  if (!taken) {
    // The chosen spare was sold or changed while it was screwed on: nothing is fitted.
    hm2PartState[slot] = HM2_PART_REMOVED;
    const int first = Hm2BayFirstScrew(slot);
    for (int i = 0; i < Hm2BayScrewCount(slot) && first + i < kHm2ScrewCount; ++i)
      hm2ScrewState[first + i] = 2;
    if (slot == 0) hm2WireConnected = false;
    ShowBubble(slot == 0   ? BUBBLE_NO_SPARE_ENGINE
               : slot == 1 ? BUBBLE_NO_SPARE_MANIFOLD
                           : BUBBLE_NO_SPARE_CARBURETOR);
    return;
  }
  hm2PartState[slot] = HM2_PART_FITTED;
  Hm2ThrowTune();
}

void Garage::Hm2ThrowTune() {
  const std::shared_ptr<Car> car = CurrentCar();
  std::mt19937* random = GetContext().random;
  if (!car || !random || !hmrace::IsHm2DosMode()) return;
  // r runs 0..8, so the tune step runs -5..3; r = 5 gives step 0.
  const int r = static_cast<int>((*random)() % 9u);
  car->SetTuneOffset(hmrace::TuneOffsetFromStep(r - 5));
}

void Garage::Hm2BayOpenPartsPicker() {
  const std::shared_ptr<Car> car = CurrentCar();
  // Without a car all three carburettor slots are offered.
  const int mounts = car ? CarburetorMountsForManifold(Hm2BayManifoldKind()) : 3;
  for (int slot = 0; slot < kHm2SlotCount; ++slot) {
    if (hm2PartState[slot] != HM2_PART_REMOVED) continue;
    // With mounts = 1, slot 2 passes (1 > 1 is false) but slots 3 and 4 are skipped.
    if (car && slot >= 2 && slot - 1 > mounts) continue;
    // Only the lowest removed slot is offered, and only if the part below it is fitted; with no
    // removed slot the same bubble appears.
    if (slot != 0 && hm2PartState[slot - 1] != HM2_PART_FITTED)
      return ShowBubble(BUBBLE_TRANSMISSION_STILL_IN);
    return Hm2BayShowSpares(slot);
  }
  ShowBubble(BUBBLE_TRANSMISSION_STILL_IN);
}

void Garage::Hm2BayPickSpare(int slot, int row) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (!car || !career || slot < 0 || slot >= kHm2SlotCount || row < 0) return;
  const size_t i = static_cast<size_t>(row);
  const int make = car->GetModelRef().make;
  bool fits = false;
  int ticks = 0;
  if (slot == 0) {
    if (i >= career->GetSpareEngines().size()) return;
    // The spare is copied into the fitting buffer and stays in the career's list until fitting
    // completes.
    hm2FittingEngine = career->GetSpareEngines()[i];
    fits = IsPartMakeCompatible(hm2FittingEngine.vendor, make);
    ticks = 900;
  } else if (slot == 1) {
    if (i >= career->GetSpareManifolds().size()) return;
    hm2FittingManifold = career->GetSpareManifolds()[i];
    fits = IsPartMakeCompatible(hm2FittingManifold.vendor, make) &&
           IsManifoldAllowed(hm2FittingManifold.kind, car->GetEngineType());
    ticks = 450;
  } else {
    if (i >= career->GetSpareCarburetors().size()) return;
    Part& carburetor = hm2FittingCarburetors[slot - 2];
    carburetor = career->GetSpareCarburetors()[i];
    fits = IsPartMakeCompatible(carburetor.vendor, make) &&
           IsCarburetorAllowed(carburetor.kind, car->GetManifoldKind());
    ticks = 225;
  }
  // Choosing costs 900, 450 or 225 ticks by slot, and a part that does not fit costs a third more:
  // 1200, 600 or 300.
  AddTicks(fits ? ticks : ticks * 4 / 3);
  if (!fits) return ShowBubble(BUBBLE_DOES_NOT_FIT);
  hm2PartState[slot] = HM2_PART_FITTING;
  const int first = Hm2BayFirstScrew(slot);
  // A spare that fits stands in place with all its screws out and, for the engine, the wire off,
  // so every one must be turned in to fit it.
  for (int k = 0; k < Hm2BayScrewCount(slot) && first + k < kHm2ScrewCount; ++k) hm2ScrewState[first + k] = 2;
  if (slot == 0) hm2WireConnected = false;
  hm2BayRebuildPending = true;
}

void Garage::PlayHm2ScrewSound() {
  SoundService* sound = GetContext().sound;
  if (!sound) return;
  std::mt19937* random = GetContext().random;
  // Jitter of 0..19 spreads the rate from 25568 down to 3579545 / 159 = 22512; without a random
  // source it stays at 25568.
  const int jitter = random ? static_cast<int>((*random)() % 20u) : 0;
  sound->PlaySound(kWrenchSound, kTimerClock / (140 + jitter), 47.0f / 64.0f);
}
