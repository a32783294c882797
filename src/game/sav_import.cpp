/*
 * Brings an Amiga save, already parsed into a LoadedSave, into the running Career.
 * CheckSavForCareer runs first: it throws SaveLoadError for paints, part ids and racer car records
 * the career cannot hold, and it changes nothing. ApplySavToCareer then overwrites the career
 * field by field. It builds each owned car with MakeCarFromSave from the fixed table of spec
 * models and the first part of each of the car's part lists. CarsOf gives both steps the same car
 * order, current car first, so the car numbers in error texts match the order in which cars are
 * added.
 */
#include "game/sav_import.h"

#include <algorithm>
#include <array>
#include <string>

#include "career/car_builders.h"
#include "career/career_log.h"
#include "career/looks_flags.h"

namespace {

// The lib.p body picture, and so the first game's model id, of car records 0..24.
constexpr std::array<int, 25> kSpecModels = {179, 183, 187, 191, 194, 197, 200, 204, 206, 210, 214, 216, 220,
                                             224, 228, 232, 236, 240, 244, 248, 252, 256, 260, 264, 268};
// Used for any spec index outside kSpecModels; it equals the table's first entry.
constexpr int kPlaceholderModel = 179;
// Part ids 0..42 are accepted; 43 and above make both CheckCar and the spare-part check throw.
constexpr uint32_t kLastPartId = 42;
// Paints 0..13 pass; a car with paint 14 or above is rejected.
constexpr uint32_t kPaintCount = 14;
// Only the first 21 racers' car records are checked and applied from the save.
constexpr int kPoolRacers = 21;

// number is the car's 1-based position in CarsOf and is used only in the error text.
void CheckCar(const LoadedCarRecord& car, int number) {
  if (car.color >= kPaintCount) {
    throw SaveLoadError("car " + std::to_string(number) + " has paint " + std::to_string(car.color) +
                        ", which is not one of the game's paints");
  }
  // Every part of every list is checked, although MakeCarFromSave fits only the first part of
  // each.
  for (const std::vector<LoadedPartRecord>& list : car.part_lists) {
    for (const LoadedPartRecord& part : list) {
      if (part.part_id > kLastPartId) {
        throw SaveLoadError("car " + std::to_string(number) + " has part id " + std::to_string(part.part_id) +
                            ", which is not one of the game's parts");
      }
    }
  }
}

// The current car, when the save has one, comes first, which lets ApplySavToCareer make the front
// car current.
std::vector<const LoadedCarRecord*> CarsOf(const LoadedSave& save) {
  std::vector<const LoadedCarRecord*> cars;
  if (save.has_current_car) cars.push_back(&save.current_car);
  for (const LoadedCarRecord& car : save.other_cars) cars.push_back(&car);
  return cars;
}

}  // namespace

void CheckSavForCareer(const LoadedSave& save, const Career& career) {
  const std::vector<const LoadedCarRecord*> cars = CarsOf(save);
  for (size_t i = 0; i < cars.size(); ++i) CheckCar(*cars[i], static_cast<int>(i) + 1);
  for (const LoadedPartRecord& part : save.spare_parts) {
    if (part.part_id > kLastPartId) {
      throw SaveLoadError("a spare part has part id " + std::to_string(part.part_id) +
                          ", which is not one of the game's parts");
    }
  }
  // The racer count is capped by the pool's size, so a smaller pool has only its own entries
  // checked. Example: with 40 merged car records, a racer value of 40 or of -1 throws.
  const size_t racers = std::min<size_t>(kPoolRacers, career.GetRacerPool().size());
  const size_t specs = career.GetMergedTables().specs.size();
  for (size_t i = 0; i < racers; ++i) {
    if (save.racer_values[i] < 0 || static_cast<size_t>(save.racer_values[i]) >= specs) {
      throw SaveLoadError("racer " + std::to_string(i) + " drives car record " +
                          std::to_string(save.racer_values[i]) + ", which this game does not have");
    }
  }
}

std::shared_ptr<Car> MakeCarFromSave(const LoadedCarRecord& record, const CarModelRegistry& registry,
                                     const std::vector<HmCarSpecEntry>& ownSpecs) {
  const int spec = static_cast<int>(record.spec_index);
  // Only indexes 0..24 have a model in the table; any other index, negative ones included, takes
  // the placeholder.
  const bool known = spec >= 0 && static_cast<size_t>(spec) < kSpecModels.size();
  if (!known) {
    CareerLogInfo(
        "LoadSaveGame: car spec index %d has no known lib.p asset (King's car or out of range), using a "
        "placeholder model",
        spec);
  }
  const CarModel model =
      registry.FindModel(known ? kSpecModels[static_cast<size_t>(spec)] : kPlaceholderModel);
  std::shared_ptr<Car> car = MakeStockCar(model);
  // The weight class comes from ownSpecs only when the index lies within it; otherwise the stock
  // car keeps its own weight class.
  if (static_cast<size_t>(spec) < ownSpecs.size()) {
    car->SetWeightClass(static_cast<int>(ownSpecs[static_cast<size_t>(spec)].GetWeightClass()));
  }
  car->SetColor(static_cast<int>(record.color));
  car->SetRoofChopped(RoofChoppedFromFlags(record.flags));
  car->SetBumpersStripped(BumpersStrippedFromFlags(record.flags));
  car->SetDecal(DecalFromFlags(record.flags));
  // The tune is stored as a signed byte counted from 8: a stored 0 gives 8, and a byte of 254,
  // read as -2, gives 6.
  car->SetTuneLevel(static_cast<int8_t>(record.tune) + 8);
  car->SetFuelTenths(record.fuel);

  // List k picks the part kind: 0 gearbox, 1 engine, 2 manifold, 3 to 5 the carburetors of slots 0
  // to 2, any later list the tires. Only the front part of a non-empty list is fitted; an empty
  // list leaves the stock car's part.
  for (size_t k = 0; k < record.part_lists.size(); ++k) {
    if (record.part_lists[k].empty()) continue;
    const LoadedPartRecord& entry = record.part_lists[k].front();
    const int cost = static_cast<int>(entry.price);
    const int wear = static_cast<int>(entry.wear);
    const int id = static_cast<int>(entry.part_id);
    int kind = 0;
    switch (k) {
      case 0: {
        // An id with no transmission kind falls back to kind 12; the other cases fall back
        // likewise (manifold 0, carburetor 1, tires 0).
        if (!TransmissionKindFromPartId(id, &kind)) kind = 12;
        Part gearbox = MakeTransmissionPart(kind);
        gearbox.wear = wear;
        gearbox.cost = cost;
        car->SetGearbox(gearbox);
        break;
      }
      case 1: {
        int type = 0;
        int code = 0;
        // An id with no engine type fits a plain Part on the model's make instead of an
        // EnginePart.
        if (EngineTypeFromPartId(id, &type, &code)) {
          car->SetEngine(EnginePart(type, wear, cost, model.make, code));
        } else {
          car->FitEngine(Part(wear, cost, model.make, 290, 12));
        }
        break;
      }
      case 2: {
        if (!ManifoldKindFromPartId(id, &kind)) kind = 0;
        Part manifold = MakeManifoldPart(kind, model.make);
        manifold.cost = cost;
        car->SetManifold(manifold);
        break;
      }
      case 3:
      case 4:
      case 5: {
        if (!CarburetorKindFromPartId(id, &kind)) kind = 1;
        Part carburetor = MakeCarburetorPart(kind);
        carburetor.cost = cost;
        car->SetCarburetor(static_cast<int>(k) - 3, carburetor);
        break;
      }
      default:
        if (!TireKindFromPartId(id, &kind)) kind = 0;
        car->SetTires(kind, wear, cost);
        break;
    }
  }
  // The saved value is set last, after every part is fitted.
  car->SetValue(static_cast<int>(record.value));
  return car;
}

// Clears the money, clock, cars, spare parts and known opponents first, so no value from the
// previous career survives next to what the save sets. Nothing is range-checked here;
// CheckSavForCareer must already have passed.
void ApplySavToCareer(const LoadedSave& save, Career& career) {
  career.SetBankroll(static_cast<int>(save.bankroll));
  career.SetElapsedTicks(static_cast<int>(save.elapsed_ticks));
  career.SetTripBackTicks(0);
  career.SetTrackVariant(save.track_variant);
  career.GetOwnedCars().clear();
  career.SetCurrentCar(nullptr);
  career.ClearSpareParts();
  career.RestoreKnownOpponents({});

  for (const LoadedCarRecord* record : CarsOf(save)) {
    career.AddOwnedCar(MakeCarFromSave(*record, career.GetCarModelRegistry(), career.GetOwnCarSpecs()));
  }
  // The front owned car, which is the save's current car when it had one, becomes current.
  if (!career.GetOwnedCars().empty()) career.SetCurrentCar(career.GetOwnedCars().front());

  RacerPool& pool = career.GetRacerPool();
  // Each of the 21 racers gets its saved car record and is marked available, whatever its earlier
  // state.
  for (int i = 0; i < kPoolRacers; ++i) {
    pool.SetCarSpec(i, save.racer_values[static_cast<size_t>(i)]);
    if (RacerEntry* entry = pool.GetEntry(i)) entry->state = RACER_AVAILABLE;
  }
  // Known opponents are added only once every racer holds its new car record, because
  // PrepareOpponentCar builds the opponent from the pool entry.
  for (int i = 0; i < kPoolRacers && static_cast<size_t>(i) < pool.size(); ++i) {
    if (!save.racer_known[static_cast<size_t>(i)]) continue;
    const std::shared_ptr<Opponent> opponent = career.PrepareOpponentCar(*pool.GetEntry(i));
    career.AddKnownOpponent(opponent.get());
  }

  Reputation& rep = career.GetReputation();
  // Resetting first gives every reputation field the save does not set its default value.
  rep = Reputation();
  rep.races_completed = save.races_completed;
  rep.road_rep = save.road_rep;
  rep.drag_rep = save.drag_rep;
  career.SetKingQualified(save.king_qualified);

  std::string name = save.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (!name.empty()) career.SetPlayerName(name);
  // The career keeps no save name from before; an Amiga save gives it none of its own.
  career.SetSaveName("");
  // The spare parts are only counted in this log line; none of them reach the career.
  CareerLogInfo(
      "LoadSaveGame: loaded '%s', bankroll=%d, %d owned car(s), %zu spare part(s) not sorted by category "
      "(see "
      "save_loader)",
      save.name.c_str(), static_cast<int>(save.bankroll), static_cast<int>(career.GetOwnedCars().size()),
      save.spare_parts.size());
}
