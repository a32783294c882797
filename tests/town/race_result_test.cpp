/*
 * Checks RaceResultMessage and RaceCrashOutcome against a made-up first-game text that is loaded
 * into GameText before each test and cleared after it. Each case starts from the base context
 * built by Ended, changes a few fields, and compares the message id, kind and text that come back.
 * Every message's text is its own id, so the text check confirms which message was actually looked
 * up, not only which id was reported.
 */
#include "town/race_result.h"

#include <gtest/gtest.h>

#include <string>

#include "support/pure/amiga_exe_builder.h"

namespace {

// The first game's text with every message saying its own id ("m81"), the scrap offer with a
// number to replace and the ticket with the fine.
class RaceResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AmigaExeBuilder b(0);
    // Messages 1 to 95 are set, and 92 alone holds the $0 placeholder that the scrap offer fills
    // in. No message above 95 is set.
    for (int id = 1; id <= 95; ++id) b.SetMessage(id, {id == 92 ? "Scrap for $0" : "m" + std::to_string(id)});
    // Fixed string 4 is the ticket's format, and its printf-style %d takes the fine.
    b.SetFixedString(4, "Fine $%d");
    GameText::Load(b.Build(), false);
  }
  // Loading empty data after each test keeps one test's text from reaching the next test.
  void TearDown() override { GameText::Load({}, false); }
};

// Only endFlags varies between calls. A bankroll of 1000 is well above the fine of 100. A speed of
// 50 lies between the slow-crash speeds the cases use (30 and 5) and the scrap speed 91.
hmrace::RaceEndContext Ended(uint16_t flags) {
  hmrace::RaceEndContext c;
  c.endFlags = flags;
  c.bankroll = 1000;
  c.copFine = 100;
  c.playerSpeed = 50;
  return c;
}

struct MessageCase {
  const char* name;
  hmrace::RaceEndContext context;
  int id;
  int kind;
};

// The context is taken by value, so each case changes its own copy.
hmrace::RaceEndContext With(hmrace::RaceEndContext c, void (*change)(hmrace::RaceEndContext&)) {
  change(c);
  return c;
}

TEST_F(RaceResultTest, EachEndingSaysItsMessage) {
  // Worked example: "bust without the fine" uses flag 0x40 with a bankroll of 99, one below the
  // fine of 100, and gets message 81. The next test shows that a bankroll equal to the fine gets
  // the ticket instead. Kind 0 appears only in the two lost-race cases.
  const MessageCase cases[] = {
      {"bust without the fine", With(Ended(0x40), [](auto& c) { c.bankroll = 99; }), 81, 1},
      {"crash in a pink-slip race", With(Ended(0x02), [](auto& c) { c.pinkSlip = true; }), 90, 1},
      {"crash in a pink-slip race on blown tires",
       With(Ended(0x20), [](auto& c) { c.pinkSlip = c.tiresBlown = true; }), 91, 2},
      {"slow crash", With(Ended(0x02), [](auto& c) { c.playerSpeed = 30; }), 93, 2},
      {"slow crash on blown tires",
       With(Ended(0x02), [](auto& c) { c.playerSpeed = 5, c.tiresBlown = true; }), 94, 2},
      {"crash at 31 says nothing", With(Ended(0x02), [](auto& c) { c.playerSpeed = 31; }), 0, 1},
      {"crash at 90 says nothing", With(Ended(0x20), [](auto& c) { c.playerSpeed = 90; }), 0, 1},
      {"engine blown", Ended(0x04), 87, 1},
      {"engine blown for pink slips", With(Ended(0x04), [](auto& c) { c.pinkSlip = true; }), 89, 2},
      {"transmission dropped", Ended(0x10), 86, 1},
      {"transmission dropped for pink slips", With(Ended(0x10), [](auto& c) { c.pinkSlip = true; }), 88, 2},
      {"called off", Ended(0x80), 80, 1},
      {"Vodada Divad run", With(Ended(0x01), [](auto& c) { c.grudge = c.playerWon = true; }), 0, 1},
      {"won just for kicks", With(Ended(0x01), [](auto& c) { c.playerWon = true; }), 72, 1},
      {"won $10", With(Ended(0x01), [](auto& c) { c.playerWon = true, c.bet = 10; }), 73, 1},
      {"won $25", With(Ended(0x01), [](auto& c) { c.playerWon = true, c.bet = 25; }), 74, 1},
      {"won $50", With(Ended(0x01), [](auto& c) { c.playerWon = true, c.bet = 50; }), 75, 1},
      {"won $100", With(Ended(0x01), [](auto& c) { c.playerWon = true, c.bet = 100; }), 76, 1},
      {"won $150", With(Ended(0x01), [](auto& c) { c.playerWon = true, c.bet = 150; }), 102, 1},
      {"won an odd amount", With(Ended(0x01), [](auto& c) { c.playerWon = true, c.bet = 75; }), 72, 1},
      {"won the pink slip", With(Ended(0x01), [](auto& c) { c.playerWon = c.pinkSlip = true; }), 77, 1},
      {"beat the King's drag race",
       With(Ended(0x01), [](auto& c) { c.playerWon = c.vsKing = c.dragRace = true; }), 78, 1},
      {"beat the King's road race", With(Ended(0x01), [](auto& c) { c.playerWon = c.vsKing = true; }), 79, 2},
      {"second game: the King's road race is not the last",
       With(Ended(0x01), [](auto& c) { c.playerWon = c.vsKing = c.secondGame = true; }), 78, 1},
      {"second game: the King's Aqueduct is",
       With(Ended(0x01), [](auto& c) { c.playerWon = c.vsKing = c.secondGame = c.aqueduct = true; }), 79, 2},
      {"lost to the King at the strip",
       With(Ended(0x01), [](auto& c) { c.playerLost = c.vsKing = c.dragRace = true; }), 84, 1},
      {"lost to the King on the road", With(Ended(0x01), [](auto& c) { c.playerLost = c.vsKing = true; }), 85,
       2},
      {"lost the pink slip", With(Ended(0x01), [](auto& c) { c.playerLost = c.pinkSlip = true; }), 82, 0},
      {"lost the bet", With(Ended(0x01), [](auto& c) { c.playerLost = true; }), 83, 0},
      {"neither won nor lost", Ended(0x01), 0, 1},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GameText::Message m = RaceResultMessage(c.context);
    EXPECT_EQ(m.id, c.id);
    EXPECT_EQ(m.kind, c.kind);
    // The first game has no message 102: its text is empty, the id still says which it was.
    EXPECT_EQ(m.text, c.id == 0 || c.id == 102 ? "" : "m" + std::to_string(c.id));
  }
}

// A bust that the bankroll can just pay is the ticket with the fine; a car totalled above 90 mph
// gets the scrap dealer's offer of a tenth of the body value plus 19.
TEST_F(RaceResultTest, TicketAndScrapOfferCarTheirNumbers) {
  // Flags 0x40 and 0x02 are set together and the bankroll equals the fine of 250, so the ticket
  // comes out. This shows that the bust is chosen over the crash and that an exact bankroll counts
  // as able to pay. The reported id is then -1, not a message number.
  hmrace::RaceEndContext c = Ended(0x40 | 0x02);
  c.copFine = 250;
  c.bankroll = 250;
  GameText::Message m = RaceResultMessage(c);
  EXPECT_EQ(m.text, "Fine $250");
  EXPECT_EQ(m.kind, 1);
  EXPECT_EQ(m.id, -1);

  // Reassigning from Ended restores the base fine and bankroll. A speed of 91 is one above the 90
  // that said nothing.
  c = Ended(0x02);
  c.playerSpeed = 91;
  c.carBodyValue = 1234;
  m = RaceResultMessage(c);
  // Worked number: 1234 / 10 is 123 in integer division, and 123 plus 19 gives 142, which replaces
  // the $0 in message 92.
  EXPECT_EQ(m.text, "Scrap for $142");
  EXPECT_EQ(m.kind, 2);
  EXPECT_EQ(m.id, 92);
  EXPECT_EQ(hmrace::RaceCrashOutcome(c), 4);
}

}  // namespace
