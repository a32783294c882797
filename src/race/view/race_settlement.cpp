/*
 * Settles a finished race on the career and on the car that raced, and turns the race object's end
 * facts into money, wear, fuel and follow-up flags for the result screens. SettleRace first reads
 * the result and crash context and lets the career record the outcome, which may also settle a bet
 * or pink slip. It then touches the raced car only while the career still owns it: tune drift,
 * fuel, wear, blown tires and breakdown. After that it charges any fine with unpaid tire money,
 * scraps a totalled car and fills the returned RaceSettlement. The small free functions hold the
 * tire, scrap, wreck and repair-spread arithmetic.
 */
#include "race/view/race_settlement.h"

#include <SDL.h>

#include <algorithm>

#include "audio/sound_service.h"
#include "career/car_builders.h"
#include "career/career.h"
#include "career/part.h"
#include "race/sim/race_records.h"
#include "town/grudge_night.h"
#include "town/race_result.h"

namespace {

constexpr uint16_t kEngineBlown = 0x4;
constexpr uint16_t kTransmissionDropped = 0x10;
// Either failure bit set counts as a breakdown, so one mask test covers both the garage trip and
// the breakdown sound.
constexpr uint16_t kBreakdown = kEngineBlown | kTransmissionDropped;
constexpr uint16_t kLeftLane = 0x100;
constexpr int kTireSetPrice = 50;
constexpr int kBreakdownSound = 23;

// Matches by shared_ptr identity against the career's owned list, so a different car with equal
// contents does not count. A null car yields false.
bool Owns(Career& career, const std::shared_ptr<Car>& car) {
  const auto& owned = career.GetOwnedCars();
  return car && std::find(owned.begin(), owned.end(), car) != owned.end();
}

// Engine and gearbox stress are added as reported. Tires wear only past segment 200. For example,
// stock tires on the road course with a roll of 150 add 150 + 700 = 850 raw units.
void ApplyRaceWear(const RaceEndFacts& facts, Car& car, std::mt19937& rng) {
  car.AddEngineWear(facts.engineStress);
  car.AddGearboxWear(facts.transmissionStress);
  int tireWear = 0;
  if (facts.segment > 200) {
    const int roll = std::uniform_int_distribution<int>(0, 299)(rng);
    tireWear = RaceTireWear(car.GetTireClass(), !facts.dragCourse, roll);
    car.AddTireWear(tireWear);
  }
  // 9900 of 10000 raw units is the 99 % cap for the first game's DOS mode. It is applied after all
  // three additions so it covers this race's wear too.
  if (facts.firstGameDos) car.CapWear(9900);
  SDL_LogInfo(
      SDL_LOG_CATEGORY_APPLICATION,
      "Driving: race wear [%s seg=%d car=%p tireClass=%d] engine +%d raw (now %d%%), trans +%d raw (now "
      "%d%%), tires +%d raw (now %d%%)",
      facts.dragCourse ? "drag" : "road", facts.segment, static_cast<void*>(&car), car.GetTireClass(),
      facts.engineStress, WearPercent(car.GetEngine().wear), facts.transmissionStress,
      WearPercent(car.GetGearbox().wear), tireWear, WearPercent(car.GetTires().wear));
}

// With no spare, the $50 set is taken as far as the bankroll reaches, and new tires of the same
// kind are fitted anyway. For example, a bankroll of 30 becomes 0 and the function returns 20
// owed. With a spare, it returns 0.
int HandleBlownTires(Career& career, Car& car) {
  std::vector<Part>& spares = career.GetSpareTires();
  if (spares.empty()) {
    const int bankroll = career.GetBankroll();
    const int owed = std::max(kTireSetPrice - bankroll, 0);
    career.SetBankroll(std::max(bankroll - kTireSetPrice, 0));
    car.FitNewTires(car.GetTires().kind);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Driving: tires blown - no spare, charged $%d, bankroll now $%d, still owed $%d",
                kTireSetPrice, career.GetBankroll(), owed);
    return owed;
  }
  // Copied before removal, because RemoveSparePart changes the vector that the reference points
  // into.
  const Part spare = spares.front();
  career.RemoveSparePart(PartCategory(4), 0);
  car.SetTires(spare);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving: tires blown - fitted a spare (%d%% worn)",
              WearPercent(spare.wear));
  return 0;
}

// The sound plays for either failure. If both bits are set, only the engine branch runs.
void ApplyBreakdown(Car& car, uint16_t endFlags, SoundService* sound) {
  if ((endFlags & kBreakdown) && sound) sound->PlaySound(kBreakdownSound, 0, 1.0f);
  if (endFlags & kEngineBlown) {
    car.BlowEngine();
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Driving: engine blown - engine, manifold and carburetors stripped");
  } else if (endFlags & kTransmissionDropped) {
    car.RemoveTransmission();
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving: transmission dropped - gearbox gone");
  }
}

}  // namespace

int RaceTireWear(int tireClass, bool road, int roll) {
  // With a roll of 0..299, stock tires add 700..999 on the road course and 300..599 on the drag
  // strip.
  if (tireClass == 0) return roll + (road ? 700 : 300);
  return roll + (road ? 400 : 200);
}

int ScrapValue(int carBodyValue) {
  // Integer division: a body value of 500 fetches 50 + 19 = 69.
  return carBodyValue / 10 + 19;
}

int WreckJunkValue(int carValue) {
  // Multiplying before dividing keeps the fraction: 1234 gives 4936 / 10 = 493.
  return carValue * 4 / 10;
}

int WreckRepairRange(int speed) {
  // 60 mph itself is still the low spread.
  return speed <= 60 ? 20 : 40;
}

RaceSettlement SettleRace(const RaceEndFacts& facts, Career& career, const std::shared_ptr<Car>& racedCar,
                          std::mt19937& rng, GrudgeNight* grudge, SoundService* sound) {
  RaceSettlement out;
  out.won = facts.raceResult == 1;
  // The race that was challenged is settled, whatever course a debug key may have switched to.
  const RaceType type = facts.pendingType;
  // Copied so that vsKing can be set for the message and bet rules without changing facts.
  hmrace::RaceEndContext context = facts.context;
  context.vsKing = career.GetLastChallenger() == 21;
  out.message = RaceResultMessage(context);
  const int outcome = hmrace::RaceCrashOutcome(context);
  const bool settled = hmrace::RaceBetSettled(context);
  // The ownership test below comes after this call, so a car the career gave up here is left
  // untouched.
  out.endGame = career.OnRaceFinished(type, out.won, settled, rng);
  const uint16_t endFlags = context.endFlags;
  std::string grudgeText;
  // The run is reported only for grudge-night races with a grudge object; its round text later
  // replaces the race message.
  if (type == RACE_GRUDGE_NIGHT && grudge) {
    grudge->OnRunFinished(out.won, (endFlags & hmrace::kRaceOverMask) != 0, facts.elapsedTime,
                          facts.losingMargin, (endFlags & kLeftLane) != 0);
    grudgeText = grudge->RoundResultText();
  }

  // A lost pink slip has taken the car that raced: what the race did to it no longer matters.
  Car* car = Owns(career, racedCar) ? racedCar.get() : nullptr;
  if (car && facts.secondGame && !facts.hm2DosMode)
    car->SetTuneOffset(DriftTuneOffset(car->GetTuneOffset(), rng));
  // Fuel is in tenths: drag 5, aqueduct 10, any other type 15, floored at zero. For example, 12
  // tenths after a road race leaves 0.
  const int fuel = type == RACE_DRAG ? 5 : type == RACE_AQUEDUCT ? 10 : 15;
  if (car) car->SetFuelTenths(std::max(0, car->GetFuelTenths() - fuel));
  if (car) ApplyRaceWear(facts, *car, rng);
  // out.owed is non-zero only for an owned car whose blown tires had no spare and could not be
  // fully paid for.
  if (car && context.tiresBlown) out.owed = HandleBlownTires(career, *car);
  if (car) ApplyBreakdown(*car, endFlags, sound);

  // The fine and unpaid tire money are paid in full or not at all. With fine 100, owed 20 and
  // bankroll 110, nothing is taken and the player is jailed.
  if (facts.busted) {
    const int total = facts.fine + out.owed;
    if (total <= career.GetBankroll()) {
      career.SetBankroll(career.GetBankroll() - total);
    } else {
      career.SetJailed(true);
    }
  }
  out.goToGarage = (outcome >= 1 && outcome <= 4) || (endFlags & kBreakdown) || out.owed > 0 ||
                   (context.pinkSlip && settled);
  // The scrap money is credited whenever the outcome is 4. The car is removed only while still
  // owned: through ScrapCurrentCar if it is the current car, else from the owned list.
  if (outcome == 4) {
    const int scrap = ScrapValue(context.carBodyValue);
    career.SetBankroll(career.GetBankroll() + scrap);
    if (car && career.GetCurrentCarRef() == racedCar) {
      career.ScrapCurrentCar();
    } else if (car) {
      career.RemoveOwnedCar(racedCar);
    }
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving: car totaled at %d mph, $%d for scrap",
                context.playerSpeed, scrap);
  }
  SDL_LogInfo(
      SDL_LOG_CATEGORY_APPLICATION,
      "Driving: race ended (%s) endFlags=0x%04x seg=%d avgSpeed=%d crashSpeed=%d; press any key for garage",
      out.message.text.c_str(), endFlags, facts.segment, facts.averageSpeed, context.playerSpeed);
  // Replaced after the log line, so the log still shows the race's own message.
  if (!grudgeText.empty()) out.message = GameText::Message{grudgeText, 2, 0};
  out.wreckPending = outcome == 3;
  // The run dialog is due only when no race-over bit is set and the race was not a grudge race.
  out.runDialogPending = (endFlags & hmrace::kRaceOverMask) == 0 && !context.grudge;
  out.context = context;
  return out;
}
