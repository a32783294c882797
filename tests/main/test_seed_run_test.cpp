// The program started by a test takes the test's seed: two starts from one seed draw the same race,
// though the game clock, from which a normal run seeds the race, follows the wall's; and main() is
// what hands it the seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "data/formats/engine_seed.h"
#include "main/app.h"
#include "main/in_process_run.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "support/synthetic_game_data.h"
#include "test_seed.h"

// The program's own main(), renamed so that a test can run it in this process.
#define main QuernwickMain
#include "main/main.cpp"
#undef main

namespace {

class TestSeedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOLLOWMERE_DATA", CachedSyntheticGameDir(0, false).c_str(), 1);
    // Straight into a drag race, as the window test of the race starts it.
    setenv("QW_TEST_START_RACE", "drag-manual", 1);
  }
  void TearDown() override {
    unsetenv("HOLLOWMERE_DATA");
    unsetenv("QW_TEST_START_RACE");
    setenv("QW_TEST_SEED", std::to_string(TestRunSeed()).c_str(), 1);
    FixClockSeedsForTest(std::nullopt);
  }

  // Starts the program as main() does from QW_TEST_SEED=seed, and takes the race's draws as they stand
  // once it is set up, before its first tick: the state of its random stream and its start countdown.
  static std::pair<uint32_t, int> RaceDrawnFrom(uint32_t seed) {
    setenv("QW_TEST_SEED", std::to_string(seed).c_str(), 1);
    TakeTestSeedFromEnvironment();
    std::pair<uint32_t, int> drawn{0, -1};
    const int code = RunInProcess({"quernwick", "--hm1", "--mute"}, TakeRaceDrawsAndQuit(drawn));
    EXPECT_EQ(code, 0);
    return drawn;
  }

  // The same through the program's main(), with QW_TEST_SEED=seed.
  static std::pair<uint32_t, int> RaceDrawnByMain(uint32_t seed) {
    setenv("QW_TEST_SEED", std::to_string(seed).c_str(), 1);
    std::pair<uint32_t, int> drawn{0, -1};
    SetMainLoopFrameHook(TakeRaceDrawsAndQuit(drawn));
    std::vector<std::string> args = {"quernwick", "--hm1", "--mute"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(QuernwickMain(static_cast<int>(args.size()), argv.data()), 0);
    SetMainLoopFrameHook(nullptr);
    return drawn;
  }

 private:
  // A main loop hook that takes the race's draws into `drawn` at the first frame and quits.
  static std::function<void(int)> TakeRaceDrawsAndQuit(std::pair<uint32_t, int>& drawn) {
    return [&drawn](int frame) {
      if (frame > 0) return;
      Driving* driving = GetState().GetDriving();
      if (Racing* racing = driving ? driving->GetRacing() : nullptr) {
        const hmrace::RaceState& race = racing->GetRaceState();
        drawn = {race.rng, race.GetStartCountdown()};
      }
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    };
  }
};

TEST_F(TestSeedRunTest, TwoStartsFromOneSeedDrawTheSameRace) {
  const std::pair<uint32_t, int> first = RaceDrawnFrom(7);
  ASSERT_GT(first.second, 0) << "the race was not set up when the main loop began";
  EXPECT_EQ(RaceDrawnFrom(7), first);
  // The seed, not a constant, decides it.
  EXPECT_NE(RaceDrawnFrom(8).first, first.first);
}

// main() hands the program the seed: started from QW_TEST_SEED=7 it draws seed 7's race, though the
// seeds stood at another's before.
TEST_F(TestSeedRunTest, MainTakesTheSeedFromTheEnvironment) {
  const std::pair<uint32_t, int> seven = RaceDrawnFrom(7);
  ASSERT_NE(RaceDrawnFrom(8).first, seven.first);
  FixEngineSeedsForTest(8);
  FixClockSeedsForTest(8);
  EXPECT_EQ(RaceDrawnByMain(7), seven);
}

}  // namespace
