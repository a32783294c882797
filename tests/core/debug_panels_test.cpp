#include "core/debug_panels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "core_test_env.h"
#include "support/synthetic_game_data.h"

namespace {

std::string Row(const DebugPanel& panel, const std::string& label) {
  for (const DebugRow& row : panel.rows)
    if (row.label == label) return row.value;
  return "(none)";
}

class DebugPanelsTest : public CoreTest {
 protected:
  void TearDown() override {
    GetState().Shutdown();
    CoreTest::TearDown();
  }
};

TEST_F(DebugPanelsTest, ScenesAndSessionThenTheCurrentScenesOwn) {
  State& state = GetState();
  state.Shutdown();
  std::vector<DebugPanel> panels = BuildDebugPanels(0);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].title, "Scenes");
  std::vector<std::string> labels;
  for (const DebugButton& b : panels[0].buttons) labels.push_back(b.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Garage", "Diner", "Driving", "Cruise: garage", "Cruise: diner",
                                              "Cruise: gas", "Speeding ticket", "Ending", "King of County",
                                              "Name Entry", "Game Over Menu", "Car Debug", "Sound Debug",
                                              "Vodada Divad"}));
  const DebugPanel& session = panels[1];
  EXPECT_EQ(session.title, "Session");
  EXPECT_EQ(session.layout, 2);
  EXPECT_EQ(Row(session, "fps"), "0");
  EXPECT_EQ(Row(session, "frame"), "");
  EXPECT_EQ(Row(session, "won"), "0 of 0");
  EXPECT_EQ(Row(session, "drag"), "0 won, rep 0");
  EXPECT_EQ(Row(BuildDebugPanels(16)[1], "fps"), "62");
  EXPECT_EQ(Row(BuildDebugPanels(16)[1], "delta"), "16 ms");

  state.Init(false, CachedSyntheticGameDir(0, false), true, 0, false);
  state.SetBankroll(1234);
  state.GetReputation().drag_wins = 2;
  state.GetReputation().road_wins = 1;
  state.GetReputation().races_completed = 5;
  state.ForceScene(SCENE_GARAGE);
  panels = BuildDebugPanels(20);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[2].title, "Scene");
  EXPECT_EQ(Row(panels[1], "bankroll"), "$1234");
  EXPECT_EQ(Row(panels[1], "won"), "3 of 5");
  EXPECT_EQ(Row(panels[1], "date"), "June 16, 1963");
  // No challenger yet: the player's own car is the measure.
  EXPECT_EQ(Row(panels[1], "challenger car score"), Row(panels[1], "car score"));
  EXPECT_EQ(Row(panels[1], "car score"), std::to_string(state.GetCurrentCar()->GetScore()));
  // A jump button switches scenes as the game does: the garage reaches the diner by car.
  panels[0].buttons[1].action();
  EXPECT_EQ(state.GetSceneId(), SCENE_CRUISE);
}

// The challenger's row shows the car the player races next: a racer of the pool's, or the King's.
TEST_F(DebugPanelsTest, TheChallengerRowShowsTheChallengersCar) {
  for (const int game : {0, 1}) {
    SCOPED_TRACE(game);
    State& state = GetState();
    state.Shutdown();
    state.Init(false, CachedSyntheticGameDir(game, false), true, game, false);
    ASSERT_NE(state.GetKing(), nullptr);
    // The King's car rated as any car is, not through the call the panel makes.
    const int king = state.GetKing()->car->GetScore();
    // The starting car is drawn by chance and may rate as the King's: the player drives one of the
    // cars for sale that does not, so the two rows cannot be told apart by accident.
    for (const std::shared_ptr<Car>& car : state.GetClassifiedCars())
      if (state.GetCurrentCar()->GetScore() == king) state.SetCurrentCar(car);
    const std::string player = std::to_string(state.GetCurrentCar()->GetScore());
    ASSERT_NE(std::to_string(king), player) << "no car of the career rates apart from the King's";

    state.GetCareer().SetLastChallenger(3);
    const int racer = state.GetRacerPool().GetScore(3);
    EXPECT_EQ(Row(BuildDebugPanels(0)[1], "challenger car score"), std::to_string(racer));

    state.GetCareer().SetPendingOpponent(state.GetKing());
    ASSERT_EQ(state.GetLastChallenger(), 21);
    const DebugPanel session = BuildDebugPanels(0)[1];
    EXPECT_EQ(Row(session, "challenger car score"), std::to_string(king));
    EXPECT_EQ(Row(session, "car score"), player);
  }
}

}  // namespace
