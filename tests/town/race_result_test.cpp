#include "town/race_result.h"

#include <gtest/gtest.h>

#include "support/pure/amiga_exe_builder.h"

namespace {

// A bust that the bankroll can pay is the ticket's text with the fine, shown in no bubble; one it
// cannot pay is message 81; other endings say nothing yet.
TEST(RaceResultMessage, BustGivesTheTicketOrTheMessageForAnEmptyWallet) {
  AmigaExeBuilder b(0);
  b.SetMessage(81, {"No money"});
  b.SetFixedString(4, "Fine $%d");
  GameText::Load(b.Build(), false);

  hmrace::RaceEndContext c;
  c.endFlags = 0x40;
  c.copFine = 250;
  c.bankroll = 250;
  GameText::Message m = RaceResultMessage(c);
  EXPECT_EQ(m.text, "Fine $250");
  EXPECT_EQ(m.kind, 1);
  EXPECT_EQ(m.id, -1);

  c.bankroll = 249;
  m = RaceResultMessage(c);
  EXPECT_EQ(m.text, "No money");
  EXPECT_EQ(m.kind, 1);
  EXPECT_EQ(m.id, 81);

  c.endFlags = 0;
  c.playerWon = true;
  m = RaceResultMessage(c);
  EXPECT_EQ(m.text, "");
  EXPECT_EQ(m.id, 0);
  GameText::Load({}, false);
}

}  // namespace
