#include "town/race_result.h"

namespace {

constexpr uint16_t kBusted = 0x40;
constexpr int kFineText = 4;
constexpr int kCannotPayMessage = 81;

}  // namespace

GameText::Message RaceResultMessage(const hmrace::RaceEndContext& c) {
  GameText::Message m;
  if (!(c.endFlags & kBusted)) return m;
  if (c.bankroll < c.copFine) {
    m.text = GameText::Get(kCannotPayMessage);
    m.id = kCannotPayMessage;
  } else {
    m.text = FormatGameText(kFineText, c.copFine);
    m.id = -1;
  }
  return m;
}
