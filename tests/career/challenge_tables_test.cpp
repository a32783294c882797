#include "career/challenge_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pure/car_data_writer.h"

namespace {

// Car ratings distinct per weight row and engine class, so a wrong index shows.
constexpr std::array<uint16_t, 9> kCarRating = {10, 11, 12, 20, 21, 22, 30, 31, 32};
constexpr std::array<uint16_t, 9> kDriverFactor = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// Acceptance by bet kind * 3 + outcome: 100 + 10 * kind + outcome.
constexpr std::array<uint16_t, 12> kAcceptance = {100, 101, 102, 110, 111, 112, 120, 121, 122, 130, 131, 132};

class ChallengeTables : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> file(2000, 0);
    WriteChallengeTables(file, kCarRating, kDriverFactor, kAcceptance);
    ASSERT_TRUE(LoadChallengeTables(file));
  }
  void TearDown() override { LoadChallengeTables(std::vector<uint8_t>(1892, 0)); }

  // The highest roll the opponent accepts: the value itself.
  static int Threshold(const BetOddsInput& in, int betKind) {
    int roll = -1000;
    while (OpponentAcceptsBet(in, betKind, roll + 1) && roll < 1000) ++roll;
    return roll;
  }
};

TEST_F(ChallengeTables, OutcomeFromTheCarsAndTheDriver) {
  struct Case {
    int playerWeight, playerEngine, opponentWeight, opponentEngine, trait, betKind;
    int value;
  };
  // Weight classes 2, 3, 6, 7 fall in rows 0, 1, 1, 2; an engine class of 3 reads column 2.
  const Case cases[] = {
      // player 32 > opponent 10 + driver 0: outcome 0.
      {7, 2, 2, 0, 0, 0, 100},
      // player 20 < opponent 22 (row 1 column 2 from engine class 3): outcome 2.
      {3, 0, 6, 3, 0, 1, 112},
      // player 21 vs opponent 21 + driver 1: outcome 1.
      {6, 1, 3, 1, 0, 1, 111},
      // Opponent 10 + driver of trait 2 and bet kind 3 (column 2): 18 >= player 12, player not
      // below opponent: outcome 1.
      {2, 2, 2, 0, 2, 3, 131},
      // Trait 5 is clamped to 2; kind 2 reads column 1: 10 + 7 >= 12.
      {0, 2, 0, 0, 5, 2, 121},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    BetOddsInput in;
    in.playerWeightClass = c.playerWeight;
    in.playerEngineClass = c.playerEngine;
    in.opponentWeightClass = c.opponentWeight;
    in.opponentEngineClass = c.opponentEngine;
    in.driverTrait = c.trait;
    EXPECT_EQ(Threshold(in, c.betKind), c.value) << i;
  }
}

TEST_F(ChallengeTables, StickerBonusMarginAndBoundary) {
  BetOddsInput in;  // equal cars: outcome 1
  EXPECT_TRUE(OpponentAcceptsBet(in, 0, 101));
  EXPECT_FALSE(OpponentAcceptsBet(in, 0, 102));
  in.decal = 1;  // a custom sticker: +4
  EXPECT_EQ(Threshold(in, 0), 105);
  in.decal = 4;  // a stock sticker: +6
  EXPECT_EQ(Threshold(in, 0), 107);
  in.decal = 0;
  in.winMargin = 4;
  EXPECT_EQ(Threshold(in, 0), 101 + 101);
  // Truncation toward zero: 101 * -3 / 4 = -75.
  in.winMargin = -3;
  EXPECT_EQ(Threshold(in, 0), 101 - 75);
}

TEST_F(ChallengeTables, BetKindOutsideTheTableIsClamped) {
  BetOddsInput in;
  EXPECT_EQ(Threshold(in, 7), Threshold(in, 3));
  EXPECT_EQ(Threshold(in, -2), Threshold(in, 0));
}

TEST(ChallengeTablesLoad, ShortFileKeepsTheTablesAndSaysSo) {
  std::vector<uint8_t> zeros(1892, 0);
  ASSERT_TRUE(LoadChallengeTables(zeros));
  std::vector<uint8_t> file(1891, 0);
  WriteChallengeTables(file, kCarRating, kDriverFactor, kAcceptance);
  file.resize(1891);
  EXPECT_FALSE(LoadChallengeTables(file));
  // Still zero: only the sticker bonus counts, and a negative margin with base 5 gives bonus + 2.
  BetOddsInput in;
  in.decal = 2;
  EXPECT_TRUE(OpponentAcceptsBet(in, 1, 6));
  EXPECT_FALSE(OpponentAcceptsBet(in, 1, 7));

  std::array<uint16_t, 12> five{};
  five.fill(5);
  std::vector<uint8_t> full(1892, 0);
  WriteChallengeTables(full, {}, {}, five);
  ASSERT_TRUE(LoadChallengeTables(full));
  in.winMargin = -3;
  EXPECT_TRUE(OpponentAcceptsBet(in, 1, 6 + 2));
  EXPECT_FALSE(OpponentAcceptsBet(in, 1, 6 + 3));
  LoadChallengeTables(zeros);
}

}  // namespace
