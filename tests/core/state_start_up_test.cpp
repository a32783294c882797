#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/state.h"
#include "core_test_env.h"
#include "data/formats/engine_seed.h"
#include "game/ending.h"
#include "game/game_over_menu.h"
#include "game/hm2_ending.h"
#include "game/intro.h"
#include "game/name_entry.h"
#include "game/save_load_scene.h"
#include "garage/garage.h"
#include "race/sim/race_options.h"
#include "race/sim/race_records.h"
#include "race/sim/track_planes.h"
#include "race/view/driving.h"
#include "support/pure/race_script.h"
#include "support/synthetic_game_data.h"
#include "test_seed.h"
#include "town/diner.h"
#include "town/gas_station.h"
#include "town/grudge_night.h"
#include "town/newspaper.h"

namespace {

// Start-up in process on the synthetic data, with the info lines collected.
class StateStartUpTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    priority = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
  }
  void TearDown() override {
    state.Shutdown();
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, priority);
    std::filesystem::remove(AssetManager::GetConfigFilePath());
    CoreTest::TearDown();
  }
  void WriteConfig(const std::string& text) {
    const std::filesystem::path config = AssetManager::GetConfigFilePath();
    std::filesystem::create_directories(config.parent_path());
    std::ofstream(config) << text;
  }
  void Start(const std::filesystem::path& dir, int game, bool dos) {
    state.Shutdown();
    state.Init(false, dir, true, game, dos);
  }

  State& state = GetState();
  SDL_LogPriority priority = SDL_LOG_PRIORITY_WARN;
};

TEST_F(StateStartUpTest, EachGameStartsACareerFromItsTables) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    LogCapture log;
    Start(CachedSyntheticGameDir(game, false), game, false);
    const Career& career = state.GetCareer();
    const MergedCarTables& tables = career.GetMergedTables();
    const size_t specCount = game == 0 ? 26 : 22;
    const std::vector<int> models = SyntheticCarModelIds(game);
    EXPECT_EQ(
        log.Count("Merged tables: " + std::to_string(specCount) + " car specs, 22 drivers across 1 sets"), 1);
    EXPECT_EQ(log.Count("RacerPool initialised: 21 active opponents"), 1);
    EXPECT_EQ(log.Count("--- Opponent roster (21) ---"), 1);
    EXPECT_EQ(log.Count("Generated " + std::to_string(models.size()) + " classified cars"), 1);
    EXPECT_EQ(log.Count("Current car tires: "), 1);
    EXPECT_EQ(log.Count("LoadCustomDrivers: directory not found"), 1);
    // The synthetic executables hold every table the race reads.
    EXPECT_EQ(log.Count("not found in the executable"), 0);

    // Each priced car record names its model; the empty rows keep their places with -1.
    ASSERT_EQ(tables.specs.size(), specCount);
    ASSERT_EQ(tables.modelIds.size(), specCount);
    for (size_t i = 0; i < specCount; ++i) {
      EXPECT_EQ(tables.modelIds[i], i < models.size() ? models[i] : -1) << i;
    }
    ASSERT_EQ(tables.driverNames.size(), 22u);
    EXPECT_EQ(tables.driverNames[0], SyntheticDrivers(game)[0].name);
    EXPECT_EQ(std::count(tables.driverCarSets.begin(), tables.driverCarSets.end(), game == 0 ? 0 : 2), 22);
    EXPECT_EQ(career.GetOwnCarSpecs().size(), specCount);

    // The roster's 21 stock drivers; the King is entry 21 with the King's car record.
    OpponentRoster& roster = state.GetRoster();
    EXPECT_EQ(roster.GetOpponentCount(), 21);
    const std::shared_ptr<Opponent> king =
        roster.GetKing(state.GetCarModelRegistry(), tables.specs[game == 0 ? 25 : 21], game);
    EXPECT_EQ(king->profile.name, SyntheticDrivers(game)[21].name);
    // Every racer's driver already drives a car of the racer's car record.
    RacerPool& pool = state.GetRacerPool();
    ASSERT_EQ(pool.size(), 21u);
    for (const RacerEntry& e : pool.GetEntries()) {
      const std::shared_ptr<Opponent> o = roster.GetOpponent(e.driver);
      ASSERT_NE(o, nullptr);
      ASSERT_NE(o->car, nullptr);
      EXPECT_EQ(o->car->GetModelRef().modelId, tables.modelIds[static_cast<size_t>(e.carSpec)]);
      EXPECT_EQ(o->profile.carModelId, o->car->GetModelRef().modelId);
    }

    // One car of every model for the player, the first one current; the classified cars stock.
    ASSERT_EQ(state.GetOwnedCars().size(), models.size());
    EXPECT_EQ(state.GetCurrentCarRef(), state.GetOwnedCars().front());
    for (size_t i = 0; i < models.size(); ++i)
      EXPECT_EQ(state.GetOwnedCars()[i]->GetModelRef().modelId, models[i]);
    ASSERT_EQ(state.GetClassifiedCars().size(), models.size());
    EXPECT_EQ(state.GetClassifiedGeneration(), 1);
    for (const std::shared_ptr<Car>& car : state.GetClassifiedCars()) {
      EXPECT_FALSE(car->IsRoofChopped());
      EXPECT_FALSE(car->IsFrontBumperStripped());
      EXPECT_EQ(car->GetDecal(), 17);
      EXPECT_EQ(car->GetValue(), car->GetModelRef().price);
    }
    state.GenerateClassifiedCars();
    state.GenerateClassifiedCars();
    EXPECT_EQ(state.GetClassifiedGeneration(), 3);
    EXPECT_EQ(state.GetClassifiedCars().size(), models.size());

    // Every scene, both endings in both games; id 11 shows the game's own.
    for (int id :
         {SCENE_GARAGE, SCENE_DINER, SCENE_GAS_STATION, SCENE_DRIVING, SCENE_NEWSPAPER, SCENE_NAME_ENTRY,
          SCENE_SAVE_LOAD, SCENE_GAME_OVER_MENU, SCENE_ENDING, SCENE_INTRO, SCENE_GRUDGE_NIGHT}) {
      EXPECT_NE(state.GetSceneById(id), nullptr) << id;
    }
    ASSERT_NE(state.GetEnding(), nullptr);
    ASSERT_NE(state.GetHm2Ending(), nullptr);
    EXPECT_EQ(state.GetSceneById(SCENE_ENDING),
              game == 0 ? static_cast<Scene*>(state.GetEnding()) : static_cast<Scene*>(state.GetHm2Ending()));
    EXPECT_EQ(state.GetHm2Ending()->GetContext().career, &state.GetCareer());
    EXPECT_EQ(state.GetCurrentScene(), nullptr) << "no scene is entered yet";
  }
}

// Every random engine of the program takes its seed from one place: with the seeds fixed there to one
// value, a career started again draws the same starting car, cars for sale and opponents, as its
// start-up lines show.
TEST_F(StateStartUpTest, ACareerStartedAgainFromOneFixedSeedIsTheSameCareer) {
  const auto startLines = [&] {
    LogCapture log;
    FixEngineSeedsForTest(TestRunSeed());
    Start(CachedSyntheticGameDir(0, false), 0, false);
    // Less the lines that tell how long a step took.
    std::vector<std::string> lines;
    const std::regex timing("[0-9]+ms");
    for (const std::string& line : log.Lines())
      if (!std::regex_search(line, timing)) lines.push_back(line);
    const auto describe = [](const Car& car) {
      return car.GetModelRef().name + " paint " + std::to_string(car.GetColor()) + " engine " +
             std::to_string(car.GetEngine().type) + " wear " + std::to_string(car.GetEngine().wear) +
             " score " + std::to_string(car.GetScore());
    };
    lines.push_back(describe(*state.GetCurrentCar()));
    for (const std::shared_ptr<Car>& car : state.GetClassifiedCars()) lines.push_back(describe(*car));
    return lines;
  };
  const std::vector<std::string> first = startLines();
  EXPECT_EQ(startLines(), first);
}

TEST_F(StateStartUpTest, TheSpecialEditionJoinsTheFirstGamesTables) {
  WriteConfig("car_set_hmse=1\n");
  LogCapture log;
  Start(CachedSyntheticDosGameDir(0, false), 0, true);
  const MergedCarTables& tables = state.GetCareer().GetMergedTables();
  EXPECT_EQ(log.Count("Merged tables: 52 car specs, 22 drivers across 2 sets"), 1);
  ASSERT_EQ(tables.specs.size(), 52u);
  // The own set first: the King's car record keeps its place 25.
  EXPECT_EQ(tables.modelIds[0], SyntheticCarModelIds(0)[0]);
  EXPECT_EQ(tables.modelIds[25], -1);
  const std::vector<int> se = SyntheticSpecialEditionModelIds();
  for (size_t k = 0; k < 25; ++k)
    EXPECT_EQ(tables.modelIds[26 + k], k == 2 ? -1 : se[k]) << k << " (no price)";
  EXPECT_EQ(tables.modelIds[51], -1);
  EXPECT_EQ(state.GetOwnedCars().size(), 6u + 24u);
  EXPECT_EQ(std::count(tables.driverCarSets.begin(), tables.driverCarSets.end(), 0), 22);
}

// A new player holds the throttle down: every automatic for sale in the synthetic games (both
// versions, the special edition's too) reaches its top gear and high revs and keeps going for longer
// than a race lasts, where a gearbox that lets the engine climb past the red line in top gear blows
// it. (A manual box does climb past it, as the game's do: its driver shifts and lifts.) The cars'
// engines and wear are drawn by chance: it holds for the draws of several seeds.
TEST_F(StateStartUpTest, EverySyntheticAutomaticForSaleRunsFlatOutInTopGear) {
  WriteConfig("car_set_hmse=1\n");
  constexpr int kSeconds = 180;
  const struct {
    int game;
    bool dos;
  } kVersions[] = {{0, false}, {1, false}, {0, true}, {1, true}};
  for (const uint32_t draw : {0u, 1u, 2u})
    for (const auto& v : kVersions) {
      const uint32_t seed = TestRunSeed() + draw;
      FixEngineSeedsForTest(seed);
      Start(v.dos ? CachedSyntheticDosGameDir(v.game, false) : CachedSyntheticGameDir(v.game, false), v.game,
            v.dos);
      const std::vector<std::shared_ptr<Car>>& cars = state.GetClassifiedCars();
      // The DOS versions sell the special edition's 24 priced cars beside their own.
      EXPECT_EQ(cars.size(), SyntheticCarModelIds(v.game).size() + (v.dos ? 24u : 0u));
      for (const std::shared_ptr<Car>& car : cars) {
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << ", game " << v.game << (v.dos ? " DOS" : " Amiga") << ", model "
                     << car->GetModelRef().modelId);
        if (car->BuildRaceParams().transmissionClass != 0) continue;
        const std::vector<uint16_t> flat(hmrace::kTrackPlaneValues, 0);
        hmrace::RaceState race;
        const hmrace::RaceOptions options = hmrace::SnapshotRaceOptions();
        race.Init(flat.data(), hmrace::RaceKind::Road, car->BuildRaceParams(), car->BuildRaceParams(), 1,
                  false, options);
        race.phase = hmrace::RacePhase::Running;
        const hmrace::CarState& p = race.PlayerCar();
        int ticksInTopGear = 0;
        for (int tick = 0; tick < kSeconds * hmrace::GetRaceSpeed() && !p.endFlags; ++tick) {
          race.StepPlayerEngine(PolicyInput(RacePolicy::FullThrottle, race));
          if (p.gear == race.PlayerPerformance().gearCount) ++ticksInTopGear;
        }
        EXPECT_EQ(p.endFlags, 0) << "after " << ticksInTopGear << " ticks in top gear";
        EXPECT_GT(ticksInTopGear, kSeconds * hmrace::GetRaceSpeed() * 3 / 4);
        EXPECT_GT(p.rpm, kStressRpm);
      }
    }
}

TEST_F(StateStartUpTest, TheFirstGamesSetJoinsTheSecondGameWithoutItsKing) {
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "both-games";
  if (!std::filesystem::exists(dir)) {
    WriteSyntheticGame(dir, 0, false);
    WriteSyntheticGame(dir, 1, false);
  }
  WriteConfig("car_set_amiga=1\n");
  LogCapture log;
  Start(dir, 1, false);
  const MergedCarTables& tables = state.GetCareer().GetMergedTables();
  EXPECT_EQ(log.Count("Merged tables: 48 car specs, 43 drivers across 2 sets"), 1);
  ASSERT_EQ(tables.driverNames.size(), 43u);
  EXPECT_EQ(tables.driverNames[21], "Second Big Zeke");
  EXPECT_EQ(tables.driverNames[22], "Axle");
  EXPECT_EQ(std::count(tables.driverNames.begin(), tables.driverNames.end(), "Big Zeke"), 0);
  EXPECT_EQ(tables.driverCarSets[21], 2);
  EXPECT_EQ(tables.driverCarSets[42], 0);
  // The first game's cars follow the second game's, as models of set 0.
  EXPECT_EQ(tables.modelIds[22], SyntheticCarModelIds(0)[0]);
  // All 42 drivers but the King race in the roster.
  EXPECT_EQ(state.GetRoster().GetOpponentCount(), 42);
}

// A data file cut short: the warnings, then the fallbacks. The game still starts.
TEST_F(StateStartUpTest, ADataFileCutShortStartsOnTheFallbacks) {
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "cut-data-file";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SyntheticAmigaFiles files = MakeSyntheticAmigaFiles(0);
  files.dataFile.resize(200);
  const SyntheticDisks disks = MakeSyntheticDisks(0, files);
  WriteFileBytes(dir / SyntheticDiskName(0, 1), disks.disk1);
  WriteFileBytes(dir / SyntheticDiskName(0, 2), disks.disk2);

  LogCapture log;
  Start(dir, 0, false);
  EXPECT_EQ(log.Count("Challenge tables not found in the data file, leaving them at zero"), 1);
  EXPECT_EQ(log.Count("Car set 'amiga': data file too short to parse, no cars added"), 1);
  EXPECT_EQ(log.Count("Merged tables: 0 car specs, 0 drivers across 1 sets"), 1);
  EXPECT_EQ(log.Count("Car/driver tables empty (drivers=0 carspecs=0) - pool disabled"), 1);
  EXPECT_EQ(log.Count("Generated 0 classified cars"), 1);
  EXPECT_EQ(log.Count("Current car tires"), 0);
  EXPECT_TRUE(state.GetRacerPool().empty());
  // The fallback names fill the roster, each with a car of some stock body.
  EXPECT_EQ(state.GetRoster().GetOpponentCount(), 19);
  EXPECT_NE(state.GetRoster().FindOpponent("Vinnie"), nullptr);
  EXPECT_TRUE(state.GetOwnedCars().empty());
  EXPECT_EQ(state.GetCurrentCar(), nullptr);
  EXPECT_NE(state.GetSceneById(SCENE_GARAGE), nullptr);
}

TEST_F(StateStartUpTest, PlayerFacesInTheDriversFolder) {
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "with-faces";
  if (!std::filesystem::exists(dir)) WriteSyntheticGame(dir, 0, false);
  std::filesystem::create_directories(dir / "drivers");
  std::filesystem::create_directories(dir / "stickers");
  for (const char* name : {"drivers/Mad_MAX.png", "drivers/skip.Png", "stickers/flame.PNG"}) {
    std::ofstream(dir / name) << "not a real picture";
  }
  LogCapture log;
  Start(dir, 0, false);
  EXPECT_EQ(log.Count("LoadCustomDrivers: looking in " + (dir / "drivers").string()), 1);
  EXPECT_EQ(log.Count("Loaded 1 custom driver faces from drivers/"), 1);
  EXPECT_EQ(log.Count("Loaded 1 custom sticker paths for roster"), 1);
  EXPECT_EQ(state.GetRoster().GetOpponentCount(), 22);
  // The face's own opponent, and maybe stock drivers who wear it.
  EXPECT_GE(log.Count("Mad_max (custom: " + (dir / "drivers" / "Mad_MAX.png").string() + ")"), 1);
}

}  // namespace
