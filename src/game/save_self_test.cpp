/*
 * Checks that saving and loading a career as TOML gives back the same state. RunSaveSelfTest fills
 * the state with fixed values, takes a text dump, saves to a fresh temporary file, clears the
 * known opponents, loads the file and compares a second dump with the first. Only the dump is
 * compared, so a field it does not print is not checked. The test overwrites the state it is given
 * and leaves it as loaded.
 */
#include "game/save_self_test.h"

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/state.h"
#include "game/save_game.h"

namespace {

// A new empty file of a name no one else can have taken, in the system's temporary folder.
std::filesystem::path MakeUniqueTempFile() {
  // mkstemps replaces the six X's and keeps the 5-byte ".toml" suffix. It creates the file, which
  // reserves the name, and the descriptor is closed at once because the file is later reached only
  // by its path.
  std::string name = (std::filesystem::temp_directory_path() / "quernwick_selftest_XXXXXX.toml").string();
  const int fd = mkstemps(name.data(), 5);
  if (fd < 0) throw std::runtime_error("selftest: no temporary file could be made");
  close(fd);
  return name;
}

}  // namespace

void BuildSelfTestState(State& state) {
  // Every value set here is printed by DumpStateForSelfTest, so one that saving or loading drops
  // or changes makes the two dumps differ.
  state.SetPlayerName("SELFTEST");
  state.SetBankroll(4242);
  state.SetElapsedTicks(90000);
  Reputation& rep = state.GetReputation();
  rep.drag_rep = 5;
  rep.road_rep = 2;
  rep.races_completed = 9;
  rep.drag_wins = 6;
  rep.road_wins = 1;
  // Without a current car, the car fields keep whatever the state already had; both dumps still
  // print them.
  if (Car* car = state.GetCurrentCar()) {
    car->SetTuneLevel(12);
    car->SetFuelTenths(77);
    car->SetColor(3);
    car->SetRoofChopped(true);
    car->SetTires(2, 3317, 210);
    Part gearbox = MakeTransmissionPart(12);
    gearbox.wear = 1737;
    gearbox.cost = 555;
    gearbox.name = "Trnsmsn 4-spd. Ford.";
    car->SetGearbox(gearbox);
    car->SetEngine(EnginePart(8, 1183, 800, 1, 291));
  }
  state.AddSpareTires(Part(407, 60, 2, TireCodeForKind(1), 1));
  state.AddSpareEngine(EnginePart(8, 1183, 800, 1, 291));
  RacerPool& pool = state.GetRacerPool();
  // An empty racer pool ends the setup here, leaving out the known opponents and the pool changes.
  if (pool.empty()) return;
  // Entry 5 is both a known opponent and given race and win counts, so the dump covers it in the
  // known list and in the pool.
  for (int index : {2, 5}) {
    const std::shared_ptr<Opponent> opponent = state.PrepareOpponentCar(*pool.GetEntry(index));
    state.AddKnownOpponent(opponent.get());
  }
  pool.GetEntry(3)->state = RACER_RETIRED;
  pool.GetEntry(4)->downgraded = 1;
  pool.GetEntry(5)->races = 12;
  pool.GetEntry(5)->wins = 7;
}

std::string DumpStateForSelfTest(State& state) {
  std::ostringstream out;
  const Reputation& rep = state.GetReputation();
  out << "name=" << state.GetPlayerName() << " bankroll=" << state.GetBankroll()
      << " ticks=" << state.GetElapsedTicks() << " date=" << state.GetDateText() << " rep=" << rep.drag_rep
      << "/" << rep.road_rep << "/" << rep.races_completed << "/" << rep.drag_wins << "/" << rep.road_wins;
  // Null cars are skipped, and bumpers print 1 only when front and rear are both stripped.
  for (const std::shared_ptr<Car>& car : state.GetOwnedCars()) {
    if (!car) continue;
    const EnginePart engine = car->GetEngine();
    const Part gearbox = car->GetGearbox();
    const Part tires = car->GetTires();
    out << "\n  car model=" << car->GetModelRef().modelId << " color=" << car->GetColor()
        << " decal=" << car->GetDecal() << " tune=" << car->GetTuneLevel() << " fuel=" << car->GetFuelTenths()
        << " weight=" << car->GetWeightClass() << " specE=" << car->GetSpecEngineClass()
        << " specM=" << car->GetSpecManifoldClass() << " roof=" << (car->IsRoofChopped() ? 1 : 0)
        << " bumpers=" << (car->IsFrontBumperStripped() && car->IsRearBumperStripped() ? 1 : 0)
        << " decalpath=" << car->GetCustomDecalPath() << " top=" << car->GetScore() << " eng=" << engine.type
        << "," << engine.wear << "," << engine.cost << "," << engine.vendor << " trans=" << gearbox.kind
        << "," << gearbox.wear << "," << gearbox.cost << " manif=" << car->GetManifold().kind
        << " carb=" << car->GetCarburetor().kind << " tires=" << tires.kind << "," << tires.wear << ","
        << tires.cost << " name=" << gearbox.name;
  }
  const Car* current = state.GetCurrentCar();
  // -1 stands for no current car.
  out << "\n  current=" << (current ? current->GetModelRef().modelId : -1);
  const auto parts = [&out](const char* label, const std::vector<Part>& list) {
    out << "\n  " << label << "=";
    for (const Part& p : list) out << p.kind << "," << p.wear << "," << p.cost << "," << p.name << ";";
  };
  parts("tires", state.GetSpareTires());
  parts("trans", state.GetSpareTransmissions());
  parts("manif", state.GetSpareManifolds());
  parts("carbs", state.GetSpareCarburetors());
  out << "\n  engines=";
  for (const EnginePart& e : state.GetSpareEngines())
    out << e.type << "," << e.wear << "," << e.cost << "," << e.name << ";";
  out << "\n  known=";
  for (const std::string& name : state.GetKnownOpponents()) out << name << ";";
  out << "\n  pool=";
  for (const RacerEntry& e : state.GetRacerPool().GetEntries()) {
    out << e.driver << "/" << e.carSpec << "/" << int{e.state} << "/" << int{e.paint} << "/" << int{e.looks}
        << "/" << int{e.downgraded} << "/" << int{e.races} << "/" << int{e.wins} << ";";
  }
  return out.str();
}

// The temporary file is removed on each return path once it exists; a failed save or load returns
// false before any comparison.
bool RunSaveSelfTest(State& state) {
  BuildSelfTestState(state);
  const std::string before = DumpStateForSelfTest(state);
  const std::filesystem::path file = MakeUniqueTempFile();
  std::error_code ec;
  if (!SaveGameToml(state, file)) {
    std::filesystem::remove(file, ec);
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "selftest: save FAILED");
    return false;
  }
  // The known opponents must come back from the file.
  state.RestoreKnownOpponents({});
  const bool loaded = LoadGameToml(state, file);
  std::filesystem::remove(file, ec);
  if (!loaded) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "selftest: load FAILED");
    return false;
  }
  // The whole dump is compared as one string; on a mismatch, both dumps are logged in full as
  // warnings.
  const std::string after = DumpStateForSelfTest(state);
  if (before == after) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "selftest: save/load round trip OK (%d cars)",
                static_cast<int>(state.GetOwnedCars().size()));
    return true;
  }
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "selftest: round trip MISMATCH");
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "--- before ---\n%s", before.c_str());
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "--- after  ---\n%s", after.c_str());
  return false;
}

// Runs against the state GetState returns, so that game state is replaced by the test career.
bool RunSaveSelfTest() {
  return RunSaveSelfTest(GetState());
}
