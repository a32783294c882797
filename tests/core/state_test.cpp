/*
 * Drives the shared State object through scene changes, the career clock, car-model loading and
 * small career bookkeeping, and checks each result through State's own getters. Every test starts
 * from StartGame, which re-inits State for one game and sets a car with 100 tenths of fuel in the
 * garage, so fuel and scene ids are compared against that baseline. SetScene is the path under
 * test: some moves burn fuel, and some detour through the cruise scene with a stored destination
 * that the driving scene takes on entry. ForceScene places State in a starting scene or models an
 * arrival, where the tests expect no further fuel or detour.
 */
#include "core/state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/random_engine.h"
#include "core_test_env.h"
#include "game/ending.h"
#include "game/hm2_ending.h"
#include "game/king_of_county.h"
#include "garage/garage.h"
#include "race/sim/race_options.h"
#include "race/view/driving.h"
#include "support/synthetic_game_data.h"
#include "town/diner.h"
#include "town/newspaper.h"

namespace {

// Fixture over the State from GetState; SetUp starts game 0 in its non-DOS form, and TearDown
// shuts State down so the next test begins from Init again.
class StateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    StartGame(0, false);
  }
  void TearDown() override {
    state.Shutdown();
    CoreTest::TearDown();
  }

  // Fresh scenes for the game, the garage current and a car with 100 tenths of fuel.
  void StartGame(int game, bool dos) {
    // Shutdown before Init lets StartGame be called again inside a test, as the ending and clock
    // tests do, each time from a freshly built State.
    state.Shutdown();
    state.Init(false, CachedSyntheticGameDir(game, false), true, game, dos);
    // Cleared so the hall of fame allows score entry unless a test jails the player itself.
    state.SetJailed(false);
    car = std::make_shared<Car>();
    car->SetFuelTenths(100);
    state.SetCurrentCar(car);
    state.ForceScene(SCENE_GARAGE);
    // The destination is taken into a throwaway int so every test begins with none pending.
    int ignored = 0;
    state.TakePendingDestination(&ignored);
  }

  // The State is shared rather than owned by the fixture, which is why StartGame and TearDown
  // reset it around every test.
  State& state = GetState();
  // Kept here as well, so tests read the fuel that SetScene burns from the same object State
  // holds.
  std::shared_ptr<Car> car;
};

// From the garage, SetScene to the diner charges 2 tenths (100 to 98) and lands in the cruise
// scene, whose entry consumes the pending destination.
TEST_F(StateTest, GarageToDinerBurnsFuelAndCruisesThere) {
  Scene* garage = state.GetCurrentScene();
  ASSERT_NE(dynamic_cast<Garage*>(garage), nullptr);
  state.SetScene(SCENE_DINER);
  EXPECT_EQ(car->GetFuelTenths(), 98);
  EXPECT_EQ(state.GetSceneId(), SCENE_CRUISE);
  EXPECT_EQ(state.GetCurrentScene(), state.GetDriving());
  // The driving scene took the destination on entry.
  EXPECT_EQ(state.GetDriving()->GetCruiseDestination(), SCENE_DINER);
  int dest = -1;
  // False because the driving scene already took the destination on entry, so a second take finds
  // nothing.
  EXPECT_FALSE(state.TakePendingDestination(&dest));
  EXPECT_EQ(state.GetDriving()->GetFadeState(), FADE_IN);

  // Arrival: neither fuel again nor another detour.
  state.ForceScene(SCENE_DINER);
  EXPECT_EQ(car->GetFuelTenths(), 98);
  EXPECT_EQ(state.GetSceneId(), SCENE_DINER);
  EXPECT_NE(dynamic_cast<Diner*>(state.GetCurrentScene()), nullptr);
  EXPECT_FALSE(state.TakePendingDestination(&dest));
}

// Each case forces the start scene, resets fuel to 100 and calls SetScene once, so the fuel and
// scene measured come from that call alone.
TEST_F(StateTest, FuelAndDetourRules) {
  struct Case {
    int from, to;
    int fuelAfter;
    int sceneAfter;
  };
  // From 1 to 4 is a race: fuel but no detour. The newspaper and back cost nothing; the same id
  // re-enters the scene for free.
  for (const Case& c : {Case{SCENE_DINER, SCENE_DRIVING, 98, SCENE_DRIVING},
                        Case{SCENE_GARAGE, SCENE_NEWSPAPER, 100, SCENE_NEWSPAPER},
                        Case{SCENE_NEWSPAPER, SCENE_GARAGE, 100, SCENE_GARAGE},
                        Case{SCENE_DINER, SCENE_DINER, 100, SCENE_DINER},
                        Case{SCENE_CRUISE, SCENE_GAS_STATION, 98, SCENE_GAS_STATION}}) {
    state.ForceScene(c.from);
    car->SetFuelTenths(100);
    state.SetScene(c.to);
    EXPECT_EQ(car->GetFuelTenths(), c.fuelAfter) << c.from << "->" << c.to;
    EXPECT_EQ(state.GetSceneId(), c.sceneAfter) << c.from << "->" << c.to;
  }
  // The same scene again is left, entered and faded in anew.
  gameNow += 1000;
  state.GetCurrentScene()->Update(0);
  ASSERT_EQ(state.GetCurrentScene()->GetFadeState(), FADE_SHOWN);
  state.SetScene(SCENE_GAS_STATION);
  EXPECT_EQ(state.GetCurrentScene()->GetFadeState(), FADE_IN);
  // Fuel never goes below zero, and no current car is no fault.
  state.ForceScene(SCENE_DINER);
  // One tenth against a 2-tenth charge: the expected result clamps to 0 rather than reaching -1.
  car->SetFuelTenths(1);
  state.SetScene(SCENE_DRIVING);
  EXPECT_EQ(car->GetFuelTenths(), 0);
  // With no current car there is nothing to charge, yet SetScene still switches the scene.
  state.SetCurrentCar(nullptr);
  state.SetScene(SCENE_DINER);
  EXPECT_EQ(state.GetSceneId(), SCENE_DINER);
}

// Each id in [0, kSceneIdCount) maps to a scene wired to this State's asset manager and career,
// except the hall of fame, which is built per visit, and the two debug ids. Ids outside the range
// give null.
TEST_F(StateTest, EverySceneIdReachesItsSceneWithTheRunsContext) {
  for (int id = 0; id < kSceneIdCount; ++id) {
    Scene* scene = state.GetSceneById(id);
    const bool none = id == SCENE_KING_OF_COUNTY || id == SCENE_CAR_DEBUG || id == SCENE_SFX_DEBUG;
    EXPECT_EQ(scene == nullptr, none) << id;
    if (!scene) continue;
    EXPECT_EQ(scene->GetContext().assets, &state.GetAssetManager()) << id;
    EXPECT_EQ(scene->GetContext().career, &state.GetCareer()) << id;
  }
  // The cruise id and the driving scene resolve to the same object.
  EXPECT_EQ(state.GetSceneById(SCENE_CRUISE), state.GetDriving());
  EXPECT_EQ(state.GetSceneById(-1), nullptr);
  EXPECT_EQ(state.GetSceneById(kSceneIdCount), nullptr);
}

// Two visits advance the issue twice, modulo five: starting from issue 4, the expected value is (4
// + 2) % 5 = 1.
TEST_F(StateTest, NewspaperChoosesAnIssueOnEveryVisit) {
  const int before = state.GetNewspaper()->GetIssue();
  state.SetScene(SCENE_NEWSPAPER);
  state.SetScene(SCENE_NEWSPAPER);
  // The first game's Amiga paper shows the next of its five issues on every visit.
  EXPECT_EQ(state.GetNewspaper()->GetIssue(), (before + 2) % 5);
  EXPECT_EQ(state.GetCurrentScene(), state.GetNewspaper());
}

// Each SetScene to the hall of fame builds a new KingOfCounty. Whether it allows score entry
// follows the jailed flag at that moment, so jailing between the visits flips it.
TEST_F(StateTest, HallOfFameIsMadeAnewOnEveryVisit) {
  state.SetScene(SCENE_KING_OF_COUNTY);
  KingOfCounty* first = state.GetKingOfCounty();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->MayEnterScore());
  EXPECT_EQ(state.GetCurrentScene(), first);
  state.SetJailed(true);
  state.SetScene(SCENE_KING_OF_COUNTY);
  KingOfCounty* second = state.GetKingOfCounty();
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->MayEnterScore());
  EXPECT_EQ(state.GetCurrentScene(), second);
}

TEST_F(StateTest, DebugOnlyIdsLogAndKeepTheOldScene) {
  state.SetScene(SCENE_DINER);
  // ForceScene after SetScene makes the diner itself current, rather than the cruise detour that
  // SetScene passes through.
  state.ForceScene(SCENE_DINER);
  Scene* diner = state.GetCurrentScene();
  // Both debug ids are refused in this build: each logs the message once and leaves the diner
  // current.
  for (int id : {SCENE_CAR_DEBUG, SCENE_SFX_DEBUG}) {
    LogCapture log;
    state.SetScene(id);
    EXPECT_EQ(state.GetSceneId(), SCENE_DINER);
    EXPECT_EQ(state.GetCurrentScene(), diner);
    EXPECT_EQ(log.Count("is only available in debug_ui builds"), 1);
  }
}

TEST_F(StateTest, IdWithoutSceneWarnsAndChangesNothing) {
  // A negative id, a gap in the ids and one far past the range each log one warning and leave the
  // garage current.
  for (int id : {-1, 15, 1000}) {
    LogCapture log;
    state.SetScene(id);
    EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE) << id;
    EXPECT_NE(dynamic_cast<Garage*>(state.GetCurrentScene()), nullptr) << id;
    EXPECT_EQ(log.Count("State::SetScene - no scene for id"), 1) << id;
  }
  // Before the scenes exist nothing is entered, no fuel is burned and no cruise is stored.
  state.Shutdown();
  LogCapture log;
  state.SetScene(SCENE_DINER);
  state.SetScene(SCENE_DRIVING);
  EXPECT_EQ(state.GetCurrentScene(), nullptr);
  EXPECT_EQ(car->GetFuelTenths(), 100);
  int dest = -1;
  EXPECT_FALSE(state.TakePendingDestination(&dest));
  EXPECT_EQ(log.Count("State::SetScene - no scene for id"), 2);
}

TEST_F(StateTest, StartUpFillsTheCarModelsFromTheDataFile) {
  const SDL_LogPriority before = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
  // INFO priority lets LogCapture see the car-set messages; the previous level is restored at the
  // end.
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
  for (int game : {0, 1}) {
    LogCapture log;
    StartGame(game, false);
    // Each game loads only its own set of 6 cars, with carSet 0 for the first game and 2 for the
    // second.
    EXPECT_EQ(log.Count(game == 0 ? "Car set 'amiga': added 6 cars" : "Car set 'hm2amiga': added 6 cars"), 1);
    EXPECT_EQ(log.Count("Car set"), 1) << "only the game's own set is active";
    EXPECT_EQ(log.Count("Challenge tables not found"), 0);
    for (int id : SyntheticCarModelIds(game)) {
      const CarModel model = state.GetCarModelRegistry().FindModel(id);
      EXPECT_EQ(model.modelId, id);
      EXPECT_EQ(model.carSet, game == 0 ? 0 : 2);
      EXPECT_NE(model.name.find("SYNTHETIC"), std::string::npos) << id;
      EXPECT_GT(model.price, 0) << id;
      // The 96x40 synthetic bodies stand 9 rows above the Amiga body's 31.
      EXPECT_EQ(model.layout[12], 9) << id;
      // The ad header in the model's metadata carries the model's name.
      EXPECT_EQ(state.GetCarModelRegistry().GetCarMetadata(id).ad.header, model.name);
    }
  }
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, before);
}

TEST_F(StateTest, DosVersionsAddTheirSetsWithTheSpecialEdition) {
  const std::filesystem::path config = AssetManager::GetConfigFilePath();
  std::filesystem::create_directories(config.parent_path());
  // The config file enables the special-edition set before Init, so both games' DOS runs add its
  // 25 cars; the file is removed at the end.
  std::ofstream(config) << "car_set_hmse=1\n";
  const SDL_LogPriority before = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
  for (int game : {0, 1}) {
    LogCapture log;
    state.Shutdown();
    state.Init(false, CachedSyntheticDosGameDir(game, false), true, game, true);
    EXPECT_EQ(log.Count(game == 0 ? "Car set 'amiga': added 6 cars" : "Car set 'hm2amiga': added 6 cars"), 1);
    // The special edition's cars join both games.
    EXPECT_EQ(log.Count("Added 25 Hollowmere SE cars"), 1);
    EXPECT_EQ(log.Count("skipping"), 0);
    // The DOS rows give the cars their DOS placement and click boxes (the last metadata stays).
    const int id = SyntheticCarModelIds(game)[1];
    // Row 12 of the layout is expected at 40 - 28 = 12 for the first game and 40 - 26 = 14 for the
    // second.
    EXPECT_EQ(state.GetCarModelRegistry().GetCarMetadata(id).layout[12], game == 0 ? 40 - 28 : 40 - 26)
        << "DOS bodies of 40 rows";
  }
  for (int id : SyntheticSpecialEditionModelIds()) {
    EXPECT_NE(state.GetCarModelRegistry().FindModel(id).name.find("SYNTHETIC SE"), std::string::npos) << id;
  }
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, before);
  std::filesystem::remove(config);
}

// The score is expected to depend on the top-speed option, but only after RerateOwnedCars
// recomputes it; rerating with the option off again restores the first score.
TEST_F(StateTest, AnOptionOfTheRatingRatesTheOwnedCarsAgain) {
  state.GetOwnedCars().clear();
  state.AddOwnedCar(car);
  car->SetTuneLevel(5);
  const int before = car->GetScore();
  hmrace::SetUncapTopSpeed(true);
  // Changing the option alone leaves the stored score untouched.
  EXPECT_EQ(car->GetScore(), before);
  state.RerateOwnedCars();
  const int uncapped = car->GetScore();
  hmrace::SetUncapTopSpeed(false);
  state.RerateOwnedCars();
  EXPECT_NE(uncapped, before);
  EXPECT_EQ(car->GetScore(), before);
  state.GetOwnedCars().clear();
}

// Game 0 ends with Ending and game 1 with Hm2Ending; the date text is read right after game 1
// starts.
TEST_F(StateTest, EndingDependsOnTheGame) {
  state.SetScene(SCENE_ENDING);
  EXPECT_NE(dynamic_cast<Ending*>(state.GetCurrentScene()), nullptr);
  StartGame(1, false);
  state.SetScene(SCENE_ENDING);
  EXPECT_NE(dynamic_cast<Hm2Ending*>(state.GetCurrentScene()), nullptr);
  EXPECT_EQ(state.GetDateText(), "June 16, 1969");
}

// Each case restarts, zeroes the ticks and runs one Update. For example, 240 ms in the non-DOS
// garage gives 240 / 120 = 2 ticks. The non-DOS cruise and intro give none, while DOS counts the
// cruise and driving scenes at 100 ms a tick.
TEST_F(StateTest, CareerClockRunsInTownAndOnTheRoadOnlyInDos) {
  struct Case {
    bool dos;
    int scene;
    uint64_t dt;
    uint32_t ticks;
  };
  // Whole ticks only (120 ms Amiga, 100 ms DOS), so that a remainder left from before cannot add one.
  for (const Case& c : {Case{false, SCENE_GARAGE, 240, 2}, Case{false, SCENE_CRUISE, 240, 0},
                        Case{true, SCENE_CRUISE, 200, 2}, Case{true, SCENE_DRIVING, 100, 1},
                        Case{false, SCENE_INTRO, 240, 0}, Case{false, SCENE_GRUDGE_NIGHT, 120, 1},
                        Case{true, SCENE_NEWSPAPER, 300, 3}, Case{false, SCENE_DINER, 1200, 10}}) {
    StartGame(0, c.dos);
    state.ForceScene(c.scene);
    // Zeroed after ForceScene so only this Update's time is counted.
    state.SetElapsedTicks(0);
    state.Update(c.dt);
    EXPECT_EQ(state.GetElapsedTicks(), c.ticks) << c.scene << " dos " << c.dos;
  }
  // Parts of a tick carry over: two 60 ms frames in the Amiga garage make exactly one more tick.
  StartGame(0, false);
  state.SetElapsedTicks(0);
  // 60 ms is half of a 120 ms tick. The first frame may tick or not, depending on the remainder,
  // but the two frames together must reach exactly 1.
  state.Update(60);
  const uint32_t afterFirst = state.GetElapsedTicks();
  state.Update(60);
  EXPECT_EQ(state.GetElapsedTicks(), 1u);
  EXPECT_LE(afterFirst, 1u);
}

TEST_F(StateTest, SmallCareerOperations) {
  // Any int, INT_MIN included, lands in 0..9 as the positive remainder mod 10: -3 gives 7, 23
  // gives 3, and INT_MIN gives 2 without overflow.
  for (auto [in, out] : {std::pair{-3, 7}, {23, 3}, {0, 0}, {-10, 0}, {-2147483647 - 1, 2}}) {
    state.SetTrackVariant(in);
    EXPECT_EQ(state.GetTrackVariant(), out) << in;
  }
  // An empty player name falls back to "Player"; an empty save name follows the player name until
  // a save name of its own is set.
  state.SetPlayerName("");
  EXPECT_EQ(state.GetPlayerName(), "Player");
  state.SetSaveName("");
  state.SetPlayerName("Jo");
  EXPECT_EQ(state.GetSaveName(), "Jo");
  state.SetSaveName("slot");
  EXPECT_EQ(state.GetSaveName(), "slot");

  state.SetElapsedTicks(3600 * 20 + 449);
  EXPECT_EQ(state.GetDateText(), "July 6, 1963");
  // GetHours is ticks / 150, so 72449 ticks give 482 hours.
  EXPECT_EQ(state.GetHours(), (3600 * 20 + 449) / 150);
}

TEST_F(StateTest, SparePartsAndTheGameOverTest) {
  state.ClearSpareParts();
  state.GetOwnedCars().clear();
  state.SetCurrentCar(nullptr);
  // With no cars and no spares, a bankroll under 400 is broke. A spare tire lifts that, but a
  // muffler does not.
  state.SetBankroll(399);
  EXPECT_TRUE(state.IsBroke());
  state.SetBankroll(400);
  EXPECT_FALSE(state.IsBroke());
  state.SetBankroll(0);
  state.GetSpareList(PART_MUFFLER).push_back(Part(0, 10, 0, 0, 1));
  EXPECT_TRUE(state.IsBroke());  // mufflers do not count
  state.AddSpareTires(Part(0, 10, 0, 0, 2));
  EXPECT_FALSE(state.IsBroke());

  // An index past the list and category 8 both return false and remove nothing.
  EXPECT_FALSE(state.RemoveSparePart(PART_TIRES, 1));
  EXPECT_FALSE(state.RemoveSparePart(static_cast<PartCategory>(8), 0));
  EXPECT_TRUE(state.RemoveSparePart(PART_TIRES, 0));
  EXPECT_TRUE(state.RemoveSparePart(PART_MUFFLER, 0));
  EXPECT_TRUE(state.IsBroke());

  state.AddSpareTransmission(Part(0, 0, 0, 0, 4));
  state.AddSpareEngine(EnginePart(7, 0, 0, 0, 289));
  // Transmissions and engines are removed by the value they were added with (4 and 7), not by
  // position, and a second removal of 7 finds nothing.
  EXPECT_FALSE(state.RemoveSpareTransmission(3));
  EXPECT_TRUE(state.RemoveSpareTransmission(4));
  EXPECT_TRUE(state.RemoveSpareEngine(7));
  EXPECT_FALSE(state.RemoveSpareEngine(7));

  auto a = std::make_shared<Car>();
  auto b = std::make_shared<Car>();
  state.AddOwnedCar(a);
  state.AddOwnedCar(b);
  // A car never added is not found: removal matches by pointer, so the list keeps both cars until
  // a is removed.
  state.RemoveOwnedCar(std::make_shared<Car>());
  state.RemoveOwnedCar(a);
  ASSERT_EQ(state.GetOwnedCars().size(), 1u);
  EXPECT_EQ(state.GetOwnedCars()[0], b);
  EXPECT_EQ(State::GetCarValue(nullptr), 0);
}

// Reseeding with the same value reproduces the same first draw.
TEST(RandomEngineTest, ReseedingRepeatsTheDraws) {
  ReseedRandomEngineForTest(1234);
  std::uniform_int_distribution<int> d(0, 1000000);
  const int first = d(GetRandomEngine());
  ReseedRandomEngineForTest(1234);
  EXPECT_EQ(d(GetRandomEngine()), first);
}

}  // namespace
