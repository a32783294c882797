// The career rules on a started game: the racer pool, the roster and the King are real.
#include <gtest/gtest.h>

#include "career/looks_flags.h"
#include "game_state_fixture.h"
#include "support/log_capture.h"

namespace {

class CareerStateTest : public GameStateTest {};

TEST_F(CareerStateTest, ARacerIsPickedDressedInItsLooksAndLosesItsCarToAPinkSlip) {
  Start();
  LogCapture log;
  state.GetReputation().drag_rep = 1;  // standing 1: the King comes in 5 of 100
  int picked = -1;
  for (int tries = 0; tries < 20 && picked < 0; ++tries) {
    state.PickNextOpponent();
    if (state.GetLastChallenger() >= 0 && state.GetLastChallenger() <= 20) picked = state.GetLastChallenger();
    if (picked < 0) state.NextOpponent();
  }
  ASSERT_GE(picked, 0);
  const std::shared_ptr<Opponent> opponent = state.NextOpponent();
  ASSERT_TRUE(opponent && opponent->car);
  const RacerEntry entry = *state.GetRacerPool().GetEntry(picked);
  EXPECT_EQ(opponent->car->GetDecal(), DecalFromFlags(entry.looks));
  EXPECT_EQ(state.GetChallengerScore(), state.GetRacerPool().GetScore(picked));
  EXPECT_EQ(log.Count("State::PickNextOpponent - pool[" + std::to_string(picked) + "]"), 1);

  const size_t cars = state.GetOwnedCars().size();
  const std::shared_ptr<Car> won = opponent->car;
  state.SetPendingRace(RACE_DRAG, 0, true);
  EXPECT_FALSE(state.OnRaceFinished(RACE_DRAG, true, true));
  EXPECT_EQ(opponent->car, nullptr);
  EXPECT_EQ(state.GetOwnedCars().size(), cars + 1);
  EXPECT_EQ(state.GetOwnedCars().back(), won);
  EXPECT_LT(won->GetTires().wear, 500);
  EXPECT_EQ(state.GetRacerPool().GetEntry(picked)->races, 1);
  EXPECT_EQ(state.GetReputation().drag_rep, 2);
}

TEST_F(CareerStateTest, AQualifiedPlayerMeetsTheKingAndANewGameStartsClean) {
  Start();
  state.SetPendingRace(RACE_DRAG, 100, false);
  state.GetCareer().SetLastChallenger(21);
  EXPECT_FALSE(state.OnRaceFinished(RACE_DRAG, true, true));
  ASSERT_TRUE(state.IsKingQualified());
  state.GetCareer().SetLastChallenger(-1);
  state.PickNextOpponent();
  EXPECT_EQ(state.GetLastChallenger(), 21);
  const std::shared_ptr<Opponent> king = state.NextOpponent();
  EXPECT_TRUE(state.IsKing(king.get()));
  state.AddKnownOpponent(king.get());
  state.RestoreKnownOpponents({king->profile.name, "Nobody"});
  EXPECT_EQ(state.GetKnownOpponents(), std::vector<std::string>{king->profile.name});
  EXPECT_NE(state.GetChallengerCarSpec(), nullptr);

  state.SetSaveName("old");
  state.NewGame();
  EXPECT_EQ(state.GetSaveName(), state.GetPlayerName());
  EXPECT_TRUE(state.GetOwnedCars().empty());
  EXPECT_FALSE(state.IsKingQualified());
  EXPECT_NE(state.GetRandomSeed(), 0u);
  EXPECT_EQ(state.GetBankroll(), 5850) << "the money stays";
}

}  // namespace
