/*
 * Picks the single message shown when a race ends from a hmrace::RaceEndContext. It tests the end
 * in a fixed order: a bust, then the crash outcome hmrace reports, then a blown engine, a failed
 * transmission, a called-off race, a grudge race, and last the win or the loss. The first case
 * that matches decides. Anything unmatched yields an empty message, and every message carries its
 * text, a kind and its text id.
 */
#include "town/race_result.h"

#include "race/view/race_settlement.h"

namespace {

// Bits of endFlags. The bust bit is tested before any other, so a busted race that also blew its
// engine gets only the police message.
constexpr uint16_t kBusted = 0x40;
constexpr uint16_t kEngineBlown = 0x04;
constexpr uint16_t kTransmission = 0x10;
constexpr uint16_t kCalledOff = 0x80;
constexpr int kFineText = 4;

GameText::Message MakeMessage(int id, int kind) {
  GameText::Message m;
  m.text = GameText::Get(id);
  m.kind = kind;
  m.id = id;
  return m;
}

GameText::Message Nothing() {
  return GameText::Message();
}

// The opponent pays up: one message per stake the menus offer, the rest (kicks included) one more.
int WonBetMessage(int bet) {
  switch (bet) {
    case 10:
      return 73;
    case 25:
      return 74;
    case 50:
      return 75;
    case 100:
      return 76;
    case 150:
      return 102;
    default:
      return 72;
  }
}

// Only outcomes 1, 2 and 4 have a message; any other non-zero outcome ends the search with an
// empty message. For outcome 4, ScrapValue of the car body's value is put into text 92.
GameText::Message CrashMessage(const hmrace::RaceEndContext& c, int outcome) {
  switch (outcome) {
    case 1:
      return c.tiresBlown ? MakeMessage(91, 2) : MakeMessage(90, 1);
    case 2:
      return c.tiresBlown ? MakeMessage(94, 2) : MakeMessage(93, 2);
    case 4: {
      GameText::Message m;
      m.text = GameText::GetWithNumber(92, ScrapValue(c.carBodyValue));
      m.kind = 2;
      m.id = 92;
      return m;
    }
    default:
      return Nothing();
  }
}

}  // namespace

GameText::Message RaceResultMessage(const hmrace::RaceEndContext& c) {
  if (c.endFlags & kBusted) {
    // When the bankroll cannot cover the fine, a fixed text is used. Otherwise the fine amount is
    // formatted into the text, and the message gets id -1 because it has no single text id.
    if (c.bankroll < c.copFine) return MakeMessage(81, 1);
    GameText::Message m;
    m.text = FormatGameText(kFineText, c.copFine);
    m.kind = 1;
    m.id = -1;
    return m;
  }
  const int outcome = hmrace::RaceCrashOutcome(c);
  if (outcome != 0) return CrashMessage(c, outcome);
  if (c.endFlags & kEngineBlown) return c.pinkSlip ? MakeMessage(89, 2) : MakeMessage(87, 1);
  if (c.endFlags & kTransmission) return c.pinkSlip ? MakeMessage(88, 2) : MakeMessage(86, 1);
  if (c.endFlags & kCalledOff) return MakeMessage(80, 1);
  // A grudge race returns nothing before the win and loss checks, so it never gets a win or loss
  // message.
  if (c.grudge) return Nothing();
  if (c.playerWon) {
    if (c.vsKing) {
      // The last King race of each game: the first game's road race, the second game's Aqueduct.
      const bool finalRace = c.secondGame ? c.aqueduct : !c.dragRace;
      return finalRace ? MakeMessage(79, 2) : MakeMessage(78, 1);
    }
    if (c.pinkSlip) return MakeMessage(77, 1);
    return MakeMessage(WonBetMessage(c.bet), 1);
  }
  if (c.playerLost) {
    if (c.vsKing) return c.dragRace ? MakeMessage(84, 1) : MakeMessage(85, 2);
    return c.pinkSlip ? MakeMessage(82, 0) : MakeMessage(83, 0);
  }
  // Neither a win nor a loss is recorded.
  return Nothing();
}
