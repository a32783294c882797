/*
 * Tests the town challenge exchange with an opponent, which runs as a series of menus and timed
 * remarks. Make builds a fresh Challenge for a game, art source, fuel level and car; Choose clicks
 * a button of the dialog on screen; Wait advances time in frames of 1/32 s. Each test opens the
 * race type menu (stage 1), goes on to the drag bet menu (stage 2) or the road bet menu (stage 3),
 * then checks the remark numbers, the race the career holds as pending and when the exchange is
 * ready or done. The King's tests call OpenKing, which shows no menu at all.
 */
#include "town/challenge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diner_test_env.h"
#include "ui/button.h"

namespace {

class ChallengeTest : public TownTest {
 protected:
  // Each call replaces the challenge, so every case in a loop starts from a new exchange.
  void Make(int game, ArtSource art, int fuel = 100, bool withCar = true) {
    challenge_ = std::make_unique<Challenge>();
    challenge_->SetContext(MakeContext(game, art, fuel, withCar));
  }
  // Clicks item i of the menu on screen.
  void Choose(int i) {
    Dialog* d = challenge_->GetShownDialog();
    // A failed ASSERT here leaves only this helper; the test goes on and the check that follows
    // fails instead.
    ASSERT_NE(d, nullptr);
    ASSERT_LT(i, static_cast<int>(d->GetButtons().size()));
    ClickAt([this](const SDL_Event& e) { challenge_->HandleEvent(e); }, d->GetButtons()[i]->GetRect());
  }
  // Frames of 1/32 s, which add up exactly; seconds is rounded to them.
  void Wait(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 1.5 - 1/32 s gives 47.5, so 47 frames; 2.0 s gives
    // 64. A step of 1/32 is exact in binary, so the summed time has no drift.
    const int frames = static_cast<int>(seconds * 32.0f + 0.5f);
    for (int i = 0; i < frames; ++i) challenge_->Update(1.0f / 32.0f);
  }

  // The exchange under test; it is null until Make is called.
  std::unique_ptr<Challenge> challenge_;
};

struct MenuCase {
  int game;
  ArtSource art;
  std::vector<std::string> raceTypes;
  // The expected x and width of the first menu button; its y and height are worked out in the
  // test.
  int x;
  int w;
  // The race type item that leads to the drag bet menu, and that menu's items.
  int dragItem;
  std::vector<std::string> dragBets;
  std::vector<std::string> roadBets;
};

TEST_F(ChallengeTest, MenusOfEachGameAndVersion) {
  const MenuCase cases[] = {
      {0,
       ART_AMIGA,
       {"Road Race", "Drag Race", "Forget it"},
       37,
       84,
       1,
       {"Just for kicks", "$25", "$50", "Forget it"},
       {"$25", "$100", "Pink slips", "Forget it"}},
      {0,
       ART_DOS_FIRST,
       {"Drag race", "Road race", "Forget it"},
       37,
       84,
       0,
       {"Just for kicks", "$10", "$50", "Forget it"},
       {"$25", "$100", "Pink slips", "Forget it"}},
      {1,
       ART_AMIGA,
       {"Drag race", "Mulholland drive", "Aqueduct race", "Forget it"},
       47,
       95,
       0,
       {"Just for kicks", "$10", "$50", "Forget it"},
       {"$25", "$150", "Pink slips", "Forget it"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.game) + " art " + std::to_string(c.art));
    Make(c.game, c.art);
    challenge_->Open(nullptr);
    Dialog* d = challenge_->GetShownDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Labels(d), c.raceTypes);
    const int n = static_cast<int>(c.raceTypes.size());
    const SDL_Rect first = d->GetButtons()[0]->GetRect();
    // The menu is centred on a 200-pixel-high screen in rows of 16: three items put the first at y
    // 76, four at y 68.
    EXPECT_EQ((std::vector<int>{first.x, first.y, first.w, first.h}),
              (std::vector<int>{c.x, (200 - 16 * n) / 2, c.w, 16}));
    // Stage 1 is the race type menu, 2 the drag bet menu and 3 the road bet menu.
    EXPECT_EQ(challenge_->GetStage(), 1);
    Choose(c.dragItem);
    EXPECT_EQ(challenge_->GetStage(), 2);
    EXPECT_EQ(Labels(challenge_->GetShownDialog()), c.dragBets);

    // Reset takes the exchange back to the race type menu; 1 - dragItem picks the other of items 0
    // and 1, the road race.
    challenge_->Reset();
    challenge_->Open(nullptr);
    Choose(1 - c.dragItem);
    EXPECT_EQ(challenge_->GetStage(), 3);
    EXPECT_EQ(Labels(challenge_->GetShownDialog()), c.roadBets);
  }
}

struct FuelCase {
  const char* name;
  int game;
  ArtSource art;
  // The fuel is in tenths.
  int item;  // of the race type menu
  int fuel;
  bool refused;
};

TEST_F(ChallengeTest, FuelEachRaceNeeds) {
  // The thresholds lie between each pair of cases: a road race needs 17 tenths, a first Amiga drag
  // race 7 and the Aqueduct 12, while the first Amiga road race needs no fuel at all.
  const FuelCase cases[] = {
      {"first Amiga road race on an empty tank", 0, ART_AMIGA, 0, 0, false},
      {"first DOS road race on 16 tenths", 0, ART_DOS_FIRST, 1, 16, true},
      {"first DOS road race on 17 tenths", 0, ART_DOS_FIRST, 1, 17, false},
      {"first Amiga drag race on 6 tenths", 0, ART_AMIGA, 1, 6, true},
      {"first Amiga drag race on 7 tenths", 0, ART_AMIGA, 1, 7, false},
      {"second game road race on 16 tenths", 1, ART_AMIGA, 1, 16, true},
      {"second game road race on 17 tenths", 1, ART_AMIGA, 1, 17, false},
      {"Aqueduct on 11 tenths", 1, ART_AMIGA, 2, 11, true},
      {"Aqueduct on 12 tenths", 1, ART_AMIGA, 2, 12, false},
  };
  for (const FuelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.game, c.art, c.fuel);
    challenge_->Open(nullptr);
    Choose(c.item);
    // A refusal shows no further menu; an accepted choice opens the bet menu and sets no remark
    // (-1).
    EXPECT_EQ(challenge_->GetShownDialog() == nullptr, c.refused);
    EXPECT_EQ(challenge_->GetLastRemark(), c.refused ? 64 : -1);
    if (c.refused) {
      EXPECT_EQ(challenge_->GetLastRemarkStyle(), 2);
      // Two seconds is 64 frames, the time the refusal remark stays up.
      Wait(2.0f);
      EXPECT_TRUE(challenge_->IsDone()) << "a fuel refusal ends the exchange";
    }
  }
  // Without a car nothing is checked.
  Make(1, ART_AMIGA, 0, false);
  challenge_->Open(nullptr);
  // Item 2 in the second game is the Aqueduct, chosen here on an empty tank, and it still reaches
  // the road bet menu.
  Choose(2);
  EXPECT_EQ(challenge_->GetStage(), 3);
  EXPECT_EQ(FuelNeededForRace(1), 0);
  EXPECT_EQ(FuelNeededForRace(3), 0);
}

struct BetCase {
  const char* name;
  int game;
  ArtSource art;
  int raceItem;
  int betItem;
  RaceType type;
  int bet;
  bool pinkSlip;
};

TEST_F(ChallengeTest, AnAcceptedBetBecomesThePendingRaceAfterOneAndAHalfSeconds) {
  // Acceptance of 100 makes every bet below go through.
  SetAcceptance(100);
  const BetCase cases[] = {
      {"first game kicks", 0, ART_AMIGA, 1, 0, RACE_DRAG, 0, false},
      {"first Amiga $25 drag", 0, ART_AMIGA, 1, 1, RACE_DRAG, 25, false},
      {"first DOS $10 drag", 0, ART_DOS_FIRST, 0, 1, RACE_DRAG, 10, false},
      {"first game $100 road", 0, ART_AMIGA, 0, 1, RACE_ROAD, 100, false},
      {"first game pink slips", 0, ART_AMIGA, 0, 2, RACE_ROAD, 0, true},
      {"second game $50 drag", 1, ART_AMIGA, 0, 2, RACE_DRAG, 50, false},
      {"second game $150 Mulholland", 1, ART_AMIGA, 1, 1, RACE_ROAD, 150, false},
      {"second game Aqueduct for pink slips", 1, ART_AMIGA, 2, 2, RACE_AQUEDUCT, 0, true},
  };
  for (const BetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The career is reset so that each case starts with no pending race left over from the one
    // before.
    career_ = Career();
    Make(c.game, c.art);
    challenge_->Open(nullptr);
    Choose(c.raceItem);
    Choose(c.betItem);
    EXPECT_EQ(career_.GetPendingRaceType(), c.type);
    EXPECT_EQ(career_.GetPendingBet(), c.bet);
    // A pink slip race carries a bet of 0, as the cases show.
    EXPECT_EQ(career_.IsPinkSlipRace(), c.pinkSlip);
    const int remark = challenge_->GetLastRemark();
    EXPECT_TRUE(c.type == RACE_DRAG ? remark >= 55 && remark <= 57 : remark >= 48 && remark <= 50) << remark;
    // 1.5 s is exactly 48 frames: readiness must not come after 47 frames and must come on the
    // 48th.
    Wait(1.5f - 1.0f / 32.0f);
    EXPECT_FALSE(challenge_->IsRaceReady());
    Wait(1.0f / 32.0f);
    EXPECT_TRUE(challenge_->IsRaceReady());
  }
}

// An opponent turns a bet down, the same menu opens again two seconds later, and a second refusal
// ends the exchange; the two refusals never say the same.
TEST_F(ChallengeTest, TwoRefusalsEndTheExchange) {
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game);
    // Acceptance of 0 makes the opponent turn down every bet.
    SetAcceptance(0);
    Make(game, ART_AMIGA);
    random_.seed(11);  // no roll of 0 in these draws
    challenge_->Open(nullptr);
    Choose(game == 0 ? 0 : 1);  // the road race
    Choose(0);
    EXPECT_EQ(challenge_->GetAttempts(), 1);
    const int first = challenge_->GetLastRemark();
    EXPECT_EQ(challenge_->GetShownDialog(), nullptr);
    // The menu comes back after exactly 64 frames; after 63 the exchange is still busy with no
    // dialog.
    Wait(2.0f - 1.0f / 32.0f);
    EXPECT_EQ(challenge_->GetShownDialog(), nullptr);
    EXPECT_TRUE(challenge_->IsBusy());
    Wait(1.0f / 32.0f);
    ASSERT_NE(challenge_->GetShownDialog(), nullptr);
    EXPECT_EQ(challenge_->GetStage(), 3);
    // A different bet from the first is chosen, and the second refusal's remark must differ from
    // the first one's.
    Choose(1);
    EXPECT_EQ(challenge_->GetAttempts(), 2);
    EXPECT_NE(challenge_->GetLastRemark(), first);
    Wait(2.0f);
    EXPECT_TRUE(challenge_->IsDone());
    EXPECT_EQ(challenge_->GetShownDialog(), nullptr);
  }
}

TEST_F(ChallengeTest, OnlyTheSecondGameChecksTheBankroll) {
  SetAcceptance(100);
  struct Case {
    int game;
    int bankroll;
    bool refused;
  };
  // In the second game, $49 is not enough for the $50 bet and $50 is; the first game accepts the
  // bet even with an empty bankroll.
  for (const Case& c : {Case{1, 49, true}, Case{1, 50, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.game) + " $" + std::to_string(c.bankroll));
    Make(c.game, ART_AMIGA);
    career_.SetBankroll(c.bankroll);
    challenge_->Open(nullptr);
    Choose(c.game == 0 ? 1 : 0);  // the drag race
    Choose(2);                    // $50
    EXPECT_EQ(challenge_->GetLastRemark() == 65, c.refused);
    EXPECT_EQ(challenge_->GetAttempts(), c.refused ? 1 : 0);
    // The exchange is busy either way, with the refusal remark showing or with the accepted race
    // waiting.
    EXPECT_EQ(challenge_->IsBusy(), true);
  }
}

TEST_F(ChallengeTest, BackingOutAndTaunts) {
  // The first game's player who backs out hears a taunt, the second game's message 66; then it is
  // over.
  for (int game = 0; game < 2; ++game) {
    Make(game, ART_AMIGA);
    challenge_->Open(nullptr);
    // The last item, Forget it, is item 2 of the first game's three items and item 3 of the second
    // game's four.
    Choose(game == 0 ? 2 : 3);
    const int remark = challenge_->GetLastRemark();
    EXPECT_TRUE(game == 1 ? remark == 66 : (remark >= 43 && remark <= 47) || remark == 66) << remark;
    Wait(2.0f);
    EXPECT_TRUE(challenge_->IsDone());
  }
  // A taunt leaves the opponent there to be asked again.
  challenge_->Reset();
  // A taunt shows remark 66 and keeps the exchange busy without ending it.
  challenge_->Taunt(true);
  EXPECT_EQ(challenge_->GetLastRemark(), 66);
  EXPECT_TRUE(challenge_->IsBusy());
  challenge_->Open(nullptr);
  EXPECT_EQ(challenge_->GetShownDialog(), nullptr) << "no menu while the remark is on";
  Wait(2.0f);
  // Once the remark is over the exchange is neither done nor busy, so the menu opens again.
  EXPECT_FALSE(challenge_->IsDone());
  EXPECT_FALSE(challenge_->IsBusy());
  challenge_->Open(nullptr);
  EXPECT_NE(challenge_->GetShownDialog(), nullptr);
}

// The King's answer by standing: a remark (or none) and no race, or his race at once.
struct KingCase {
  const char* name;
  int game;
  int a;  // first game: drag, second game: road reputation
  int b;  // first game: road, second game: Aqueduct reputation
  // The King's stage; the second game's cases show below 0 giving the drag race, 1 the road race
  // and above 2 the Aqueduct.
  int kingStage;
  bool qualified;
  int fuel;
  // The expected remark and its style, with -1 meaning none.
  int remark;  // -1 none
  int style;
  bool races;
  RaceType type;
  bool pinkSlip;
};

TEST_F(ChallengeTest, TheKingAnswersByStanding) {
  const KingCase cases[] = {
      {"first: standing 1 says nothing", 0, 0, 0, 0, false, 100, -1, -1, false, RACE_DRAG, false},
      {"first: standing 2", 0, 3, 0, 0, false, 100, 58, 0, false, RACE_DRAG, false},
      {"first: standing 3", 0, 4, 4, 0, false, 100, 59, 2, false, RACE_DRAG, false},
      {"first: standing 4", 0, 0, 6, 0, false, 100, 60, 0, false, RACE_DRAG, false},
      {"first: standing 5", 0, 6, 0, 0, false, 100, 61, 0, false, RACE_DRAG, false},
      {"first: 21 tenths is not enough", 0, 6, 6, 0, false, 21, 64, 2, false, RACE_DRAG, false},
      {"first: drag race on 22 tenths", 0, 6, 6, 0, false, 22, 62, 0, true, RACE_DRAG, false},
      {"first: qualified races for pink slips on no fuel", 0, 6, 6, 0, true, 0, 63, 2, true, RACE_ROAD, true},
      {"second: standing 4", 1, 6, 6, 0, false, 100, 97, 2, false, RACE_DRAG, false},
      {"second: standing 5", 1, 0, 6, 0, false, 100, 98, 2, false, RACE_DRAG, false},
      {"second: standing 6", 1, 6, 0, 0, false, 100, 99, 2, false, RACE_DRAG, false},
      {"second: stage below 0 is the drag race", 1, 6, 6, -3, false, 7, 62, 0, true, RACE_DRAG, false},
      {"second: stage 0 on 6 tenths", 1, 6, 6, 0, false, 6, 64, 2, false, RACE_DRAG, false},
      {"second: stage 1 road race", 1, 6, 6, 1, false, 17, 100, 0, true, RACE_ROAD, false},
      {"second: stage above 2 is the Aqueduct", 1, 6, 6, 7, false, 12, 63, 2, true, RACE_AQUEDUCT, true},
      {"second: Aqueduct on 11 tenths", 1, 6, 6, 2, false, 11, 64, 2, false, RACE_DRAG, false},
  };
  for (const KingCase& c : cases) {
    SCOPED_TRACE(c.name);
    career_ = Career();
    Make(c.game, ART_AMIGA, c.fuel);
    // One racer still in the pool, so the standing counts.
    career_.GetRacerPool().GetEntries().push_back(RacerEntry());
    Reputation& rep = career_.GetReputation();
    (c.game == 0 ? rep.drag_rep : rep.road_rep) = c.a;
    (c.game == 0 ? rep.road_rep : rep.aqueduct_rep) = c.b;
    // Set only when both reputations are above 5 in the second game; the standing 4 case (remark
    // 97) has the same reputations of 6 but is left at 0, which is what tells it apart from the
    // racing cases.
    rep.grudge_won = c.game == 1 && c.a > 5 && c.b > 5 && c.remark != 97 ? 1 : 0;
    rep.king_stage = c.kingStage;
    career_.SetKingQualified(c.qualified);
    // A race is made pending beforehand so that a King who declines leaves it as it was, while one
    // who races replaces it with his own race and a bet of 0.
    career_.SetPendingRace(RACE_GRUDGE_NIGHT, 50, false);
    challenge_->OpenKing(nullptr);
    EXPECT_EQ(challenge_->GetShownDialog(), nullptr) << "the King offers no menu";
    EXPECT_EQ(challenge_->GetLastRemark(), c.remark);
    EXPECT_EQ(challenge_->GetLastRemarkStyle(), c.style);
    if (c.races) {
      EXPECT_EQ(career_.GetPendingRaceType(), c.type);
      EXPECT_EQ(career_.GetPendingBet(), 0);
      EXPECT_EQ(career_.IsPinkSlipRace(), c.pinkSlip);
    } else {
      EXPECT_EQ(career_.GetPendingRaceType(), RACE_GRUDGE_NIGHT) << "no race was set";
    }
    // The King's race becomes ready after 1.5 s, as a bet accepted from the menu does.
    Wait(1.5f);
    EXPECT_EQ(challenge_->IsRaceReady(), c.races);
    // This takes the total to two seconds, the length of a remark.
    Wait(0.5f);
    // A declining King is done after two seconds; standing 1 leaves nothing running at all.
    EXPECT_EQ(challenge_->IsDone(), !c.races && c.remark != -1);
  }
}

}  // namespace
