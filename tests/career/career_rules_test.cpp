/*
 * Checks the career rules through their public calls: the looks-byte decoders, Reputation's
 * per-race bookkeeping and standing rules for each game, and Career's handling of finished money
 * races, pink slips, King progress, King chance and bet-odds input. Reputation cases start from a
 * default object and compare each counter. Career table rows rebuild a fresh Career so no state
 * leaks between rows, and all draws come from one mt19937 seeded 7, so they repeat between runs.
 */
#include <gtest/gtest.h>

#include <random>

#include "career/car_builders.h"
#include "career/career.h"
#include "career/looks_flags.h"

namespace {

TEST(LooksFlagsTest, DecodersReadTheLooksByte) {
  EXPECT_EQ(DecalFromFlags(0x35), 2);
  EXPECT_EQ(DecalFromFlags(0x10), 0);
  EXPECT_EQ(DecalFromFlags(0x0F), 17);
  EXPECT_EQ(DecalFromFlags(0x1F5), 14) << "only the low byte counts";
  EXPECT_TRUE(RoofChoppedFromFlags(4));
  EXPECT_FALSE(RoofChoppedFromFlags(3));
  EXPECT_TRUE(BumpersStrippedFromFlags(0x33));
  EXPECT_FALSE(BumpersStrippedFromFlags(2));
  EXPECT_EQ(KingSpecIndex(0), 25);
  EXPECT_EQ(KingSpecIndex(1), 21);
}

// One RecordRace call: second picks the second game's rules, won, counts and king are passed
// through, and expected is the result from a zeroed Reputation.
struct RecordCase {
  bool second;
  RaceType type;
  bool won, counts, king;
  Reputation expected;  // from all zero
};

// aqueduct defaults to 0 so rows that don't touch it can omit it.
Reputation Rep(int drag, int road, int races, int dragWins, int roadWins, int aqueduct = 0) {
  Reputation r;
  r.drag_rep = drag;
  r.road_rep = road;
  r.races_completed = races;
  r.drag_wins = dragWins;
  r.road_wins = roadWins;
  r.aqueduct_rep = aqueduct;
  return r;
}

TEST(ReputationTest, RecordRaceFollowsEachGamesTable) {
  // For example, an uncounted road win changes nothing in the first game, but in the second it
  // still adds one road rep and one road win; a lost King drag race in the first game costs 3 drag
  // and 2 road rep.
  const RecordCase cases[] = {
      {false, RACE_DRAG, true, true, false, Rep(1, 0, 1, 1, 0)},
      {false, RACE_ROAD, true, true, false, Rep(0, 1, 1, 0, 1)},
      {false, RACE_ROAD, true, false, false, Rep(0, 0, 0, 0, 0)},
      {false, RACE_DRAG, false, true, true, Rep(-3, -2, 1, 0, 0)},
      {true, RACE_DRAG, true, true, false, Rep(0, 0, 0, 1, 0)},
      {true, RACE_ROAD, true, false, false, Rep(0, 1, 0, 0, 1)},
      {true, RACE_AQUEDUCT, true, true, false, Rep(0, 0, 1, 0, 0, 1)},
      {true, RACE_GRUDGE_NIGHT, true, true, false, Rep(0, 0, 1, 0, 0)},
      {true, RACE_ROAD, false, true, true, Rep(0, -3, 1, 0, 0, -2)},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.second << " type " << c.type << " won " << c.won << " counts "
                                    << c.counts);
    // A fresh Reputation per row, so each expected value is the effect of a single call.
    Reputation r;
    r.RecordRace(c.type, c.won, c.counts, c.king, c.second);
    EXPECT_EQ(r.drag_rep, c.expected.drag_rep);
    EXPECT_EQ(r.road_rep, c.expected.road_rep);
    EXPECT_EQ(r.races_completed, c.expected.races_completed);
    EXPECT_EQ(r.drag_wins, c.expected.drag_wins);
    EXPECT_EQ(r.road_wins, c.expected.road_wins);
    EXPECT_EQ(r.aqueduct_rep, c.expected.aqueduct_rep);
  }
}

TEST(ReputationTest, StandingTakesTheFirstRuleThatHolds) {
  // a and b fill drag and road in the first game and road and aqueduct in the second; active goes
  // straight to GetStanding and IsKingReady.
  struct Case {
    bool second;
    int a, b, races, grudge, active;
    int standing;
  } cases[] = {
      {false, 7, 7, 30, 0, 21, 3}, {false, 7, 7, 28, 0, 21, 0}, {false, 7, 7, 30, 0, 0, 0},
      {false, 1, 1, 0, 0, 21, 1},  {false, 4, 3, 0, 0, 21, 3},  {false, 3, 3, 0, 0, 21, 2},
      {false, 5, 9, 0, 0, 21, 4},  {false, 9, 5, 0, 0, 21, 5},  {true, 5, 9, 0, 1, 21, 5},
      {true, 9, 5, 0, 1, 21, 6},   {true, 9, 9, 0, 0, 21, 4},   {true, 9, 9, 0, 1, 21, 0},
  };
  // The first three rows differ only in races (30 against 28) and active (21 against 0), which
  // moves the standing from 3 to 0, so the order of the rules matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.second << " " << c.a << "/" << c.b << " races " << c.races);
    Reputation r;
    (c.second ? r.road_rep : r.drag_rep) = c.a;
    (c.second ? r.aqueduct_rep : r.road_rep) = c.b;
    r.races_completed = c.races;
    r.grudge_won = c.grudge;
    EXPECT_EQ(r.GetStanding(c.active, c.second), c.standing);
    // In every row, readiness must agree with a standing of 0.
    EXPECT_EQ(r.IsKingReady(c.active, c.second), c.standing == 0);
  }
}

// A stock car from a minimal model, forced to a weight class so that tests can tell cars apart by
// it.
std::shared_ptr<Car> CarOfWeight(int weight, const std::string& name) {
  CarModel model;
  model.name = name;
  model.price = 1000;
  std::shared_ptr<Car> car = MakeStockCar(model);
  car->SetWeightClass(weight);
  return car;
}

// Each TEST_F gets its own default Career and a generator seeded 7.
class CareerRulesTest : public ::testing::Test {
 protected:
  Career career;
  std::mt19937 rng{7};
};

TEST_F(CareerRulesTest, MoneyRacesSettleTheBetAndAFreeRaceDoesNotCount) {
  struct Case {
    int bet;
    bool won, settled;
    int bankroll, races;
  } cases[] = {{0, true, true, 500, 0},
               {200, true, true, 700, 1},
               {200, false, true, 300, 1},
               {800, false, true, 0, 1},
               {200, true, false, 500, 1}};
  // From 500: a won 200 bet gives 700, a lost one 300, a lost 800 bet stops at 0, and an unsettled
  // race keeps the money but still counts as a race.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bet);
    // Reset per row so the bankroll and race count start from 500 and 0.
    career = Career();
    career.SetBankroll(500);
    career.SetPendingRace(RACE_ROAD, c.bet, false);
    EXPECT_FALSE(career.OnRaceFinished(RACE_ROAD, c.won, c.settled, rng));
    EXPECT_EQ(career.GetBankroll(), c.bankroll);
    EXPECT_EQ(career.GetReputation().races_completed, c.races);
  }
}

TEST_F(CareerRulesTest, PinkSlipsWithoutCarsChangeNothingAndALostOneScrapsTheCurrentCar) {
  // A pink-slip race with no owned cars and no opponent.
  career.SetPendingRace(RACE_DRAG, 0, true);
  EXPECT_FALSE(career.OnRaceFinished(RACE_DRAG, false, true, rng));
  EXPECT_TRUE(career.GetOwnedCars().empty());
  EXPECT_FALSE(career.OnRaceFinished(RACE_DRAG, true, true, rng)) << "no opponent: nothing won";
  EXPECT_TRUE(career.GetOwnedCars().empty());
  EXPECT_EQ(career.GetBankroll(), 5750);

  const std::shared_ptr<Car> first = CarOfWeight(2, "First");
  const std::shared_ptr<Car> second = CarOfWeight(3, "Second");
  career.AddOwnedCar(first);
  career.AddOwnedCar(second);
  career.SetCurrentCar(second);
  // Losing while Second is current removes it, and the remaining First becomes current.
  EXPECT_FALSE(career.OnRaceFinished(RACE_DRAG, false, true, rng));
  ASSERT_EQ(career.GetOwnedCars().size(), 1u);
  EXPECT_EQ(career.GetCurrentCar(), first.get());
}

TEST_F(CareerRulesTest, TheKingsProgressEndsTheGameInEachGamesWay) {
  struct Case {
    int game;
    RaceType type;
    bool ends, qualified;
    int stage;
  } cases[] = {{0, RACE_DRAG, false, true, 0},
               {0, RACE_ROAD, true, false, 0},
               {1, RACE_DRAG, false, false, 1},
               {1, RACE_ROAD, false, false, 2},
               {1, RACE_AQUEDUCT, true, false, 0}};
  // From a fresh career in game 1, a drag win sets king_stage 1, a road win sets 2, and only an
  // aqueduct win ends the game; in game 0 a drag win only qualifies.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.game << " " << c.type);
    career = Career();
    career.SetGame(c.game);
    career.SetLastChallenger(21);
    EXPECT_EQ(career.OnRaceFinished(c.type, true, true, rng), c.ends);
    EXPECT_EQ(career.IsKingQualified(), c.qualified);
    EXPECT_EQ(career.GetReputation().king_stage, c.stage);
  }
  // A lost King race takes it all back.
  career.SetKingQualified(true);
  career.SetKingReady(true);
  career.GetReputation().king_stage = 2;
  EXPECT_FALSE(career.OnRaceFinished(RACE_ROAD, false, true, rng));
  EXPECT_FALSE(career.IsKingQualified());
  EXPECT_FALSE(career.IsKingReady());
  EXPECT_EQ(career.GetReputation().king_stage, 0);
}

TEST_F(CareerRulesTest, KingChanceFollowsTheStandingAndAnEmptyPoolPicksNobody) {
  EXPECT_EQ(career.GetKingChance(), 50) << "no active racer: standing 0";
  // Once RefreshKingReady marks the career ready, the chance read back drops from 50 to 10.
  career.RefreshKingReady();
  EXPECT_TRUE(career.IsKingReady());
  EXPECT_EQ(career.GetKingChance(), 10);
  career.SetGame(1);
  career.SetLastChallenger(21);
  // In game 1 with last challenger 21 the chance is 0.
  EXPECT_EQ(career.GetKingChance(), 0);

  career.SetLastChallenger(-1);
  career.SetKingQualified(true);
  // Qualified with no challenger and an empty pool: no one is picked and no opponent is left
  // pending.
  career.PickNextOpponent(rng);
  EXPECT_EQ(career.GetLastChallenger(), -1) << "the empty pool is tested first";
  EXPECT_FALSE(career.GetRoster().HasPendingOpponent());
}

TEST_F(CareerRulesTest, BetOddsInputDescribesThePlayersCarAndFallsBackToIt) {
  // With no current car, both weight classes read 4 and the decal reads 0.
  BetOddsInput in = career.GetBetOddsInput();
  EXPECT_EQ(in.playerWeightClass, 4);
  EXPECT_EQ(in.opponentWeightClass, 4);
  EXPECT_EQ(in.decal, 0);
  const std::shared_ptr<Car> car = CarOfWeight(6, "Mine");
  car->SetDecal(18);
  career.SetCurrentCar(car);
  in = career.GetBetOddsInput();
  EXPECT_EQ(in.playerWeightClass, 6);
  EXPECT_EQ(in.opponentWeightClass, 6) << "no challenger car record: the player's";
  // The stored decal is not copied through: 18 reads as 1 and 3 reads as 4.
  EXPECT_EQ(in.decal, 1);
  car->SetDecal(3);
  EXPECT_EQ(career.GetBetOddsInput().decal, 4);
  EXPECT_EQ(career.GetChallengerScore(), career.GetPlayerScore());
}

}  // namespace
