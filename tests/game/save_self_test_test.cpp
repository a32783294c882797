/*
 * Checks the save self-test: RunSaveSelfTest's round trip on both games, the text
 * DumpStateForSelfTest produces, and the state BuildSelfTestState leaves. TMPDIR is pointed at a
 * private folder, so any temporary file the round trip leaves behind is caught.
 */
#include "game/save_self_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_state_fixture.h"
#include "support/log_capture.h"

namespace {

class SaveSelfTestTest : public GameStateTest {};

TEST_F(SaveSelfTestTest, TheRoundTripPassesOnEachGameAndLeavesNoFile) {
  // A temporary folder of this test's own: other tests running at the same time make self-test
  // files of their own in the shared one.
  const std::filesystem::path tmp = std::filesystem::path(std::getenv("HOME")) / "selftest-tmp";
  std::filesystem::create_directories(tmp);
  // The old TMPDIR is kept so it can be restored after the loop, or unset if it was not set.
  const char* old = std::getenv("TMPDIR");
  const std::string oldTmp = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    Start(game);
    LogCapture log;
    EXPECT_TRUE(RunSaveSelfTest(state));
    // The success line reports the number of owned cars.
    EXPECT_EQ(log.Count("selftest: save/load round trip OK (" + std::to_string(state.GetOwnedCars().size()) +
                        " cars)"),
              1);
    const std::string dump = DumpStateForSelfTest(state);
    // The dump opens with the name, bankroll and ticks the self-test state sets.
    EXPECT_EQ(dump.rfind("name=SELFTEST bankroll=4242 ticks=90000 date=", 0), 0u) << dump;
    EXPECT_NE(dump.find("name=Trnsmsn 4-spd. Ford."), std::string::npos);
    EXPECT_NE(dump.find("\n  known="), std::string::npos);
    EXPECT_EQ(state.GetKnownOpponents().size(), 2u);
    EXPECT_EQ(state.GetRacerPool().GetEntry(3)->state, RACER_RETIRED);
    // temp_directory_path follows TMPDIR, so the emptiness check is made on the private folder.
    ASSERT_EQ(std::filesystem::temp_directory_path(), tmp);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
  }
  if (oldTmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", oldTmp.c_str(), 1);
  }
}

TEST_F(SaveSelfTestTest, WithoutCarsTheCareerStillRoundTrips) {
  Start();
  state.GetOwnedCars().clear();
  state.SetCurrentCar(nullptr);
  EXPECT_TRUE(RunSaveSelfTest(state));
  // With no current car, the dump shows -1.
  EXPECT_NE(DumpStateForSelfTest(state).find("\n  current=-1"), std::string::npos);
  // Without racers the known opponents and the pool stay empty.
  state.GetRacerPool().GetEntries().clear();
  state.RestoreKnownOpponents({});
  BuildSelfTestState(state);
  const std::string dump = DumpStateForSelfTest(state);
  // The dump's last 17 characters are the empty known and pool lines.
  EXPECT_EQ(dump.substr(dump.size() - 17), "\n  known=\n  pool=");
}

}  // namespace
