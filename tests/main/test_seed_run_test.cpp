// The program started by a test takes the test's seed: two starts from one seed draw the same race,
// though the game clock, from which a normal run seeds the race, follows the wall's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/state.h"
#include "data/formats/engine_seed.h"
#include "main/app.h"
#include "main/in_process_run.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "support/synthetic_game_data.h"
#include "test_seed.h"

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
    const int code = RunInProcess({"quernwick", "--hm1", "--mute"}, [&](int frame) {
      if (frame > 0) return;
      Driving* driving = GetState().GetDriving();
      if (Racing* racing = driving ? driving->GetRacing() : nullptr) {
        const hmrace::RaceState& race = racing->GetRaceState();
        drawn = {race.rng, race.GetStartCountdown()};
      }
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    EXPECT_EQ(code, 0);
    return drawn;
  }
};

TEST_F(TestSeedRunTest, TwoStartsFromOneSeedDrawTheSameRace) {
  const std::pair<uint32_t, int> first = RaceDrawnFrom(7);
  ASSERT_GT(first.second, 0) << "the race was not set up when the main loop began";
  EXPECT_EQ(RaceDrawnFrom(7), first);
  // The seed, not a constant, decides it.
  EXPECT_NE(RaceDrawnFrom(8).first, first.first);
}

}  // namespace
