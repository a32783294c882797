/*
 * Runs a town challenge: a menu of race kinds, then a bet menu, then the opponent's timed reply in
 * a speech balloon, plus the King's own challenge. Open shows the race-type menu. A choice checks
 * the current car's fuel and then opens the drag or road bet menu. A bet passes a bankroll check
 * (second game only) and a random acceptance roll before it is stored on the career as the pending
 * race. Update drives two timers. acceptSeconds_ sets raceReady_ after 1.5 s. replySeconds_ clears
 * the balloon after 2 s and then either finishes the exchange (done_), reopens the last bet menu
 * for another try, or just ends a taunt. stage_, the shown menu, the balloon and both timers make
 * up IsBusy, which keeps Open, OpenKing and Taunt from starting over a running exchange.
 */
#include "town/challenge.h"

#include <SDL.h>

#include <algorithm>
#include <random>
#include <utility>

#include "career/car.h"
#include "career/career.h"
#include "career/challenge_tables.h"
#include "data/asset_manager.h"
#include "data/formats/game_text.h"
#include "ui/bubble.h"

namespace {

// Each table is indexed by RandomIndex with its own length (6 taunts, 3 acceptances, 5 refusals),
// so a length change must be matched at its call.
constexpr int kTaunts[] = {43, 44, 45, 46, 47, 66};
constexpr int kDragAccepted[] = {55, 56, 57};
constexpr int kRoadAccepted[] = {48, 49, 50};
constexpr int kDragRefused[] = {51, 52, 53, 54, 43};
constexpr int kRoadRefused[] = {43, 44, 45, 46, 47};
constexpr int kNoFuelRemark = 64;
constexpr int kNoMoneyRemark = 65;
constexpr int kSecondGameBackOut = 66;

// Seconds before an accepted race becomes ready, and before a reply balloon clears.
constexpr float kAcceptDelay = 1.5f;
constexpr float kReplyDelay = 2.0f;
// An opponent hears at most this many bets in one exchange.
constexpr int kMaxAttempts = 2;

// Menus are stacked rows of this height, centred in a 200-pixel-high screen.
constexpr int kRowHeight = 16;
const SDL_Color kMenuFill{144, 144, 144, 255};
const SDL_Color kMenuText{255, 255, 255, 255};

// The race simulation's race kinds, by which the fuel a race needs is looked up.
constexpr int kKindDrag = 0;
constexpr int kKindRoadFirst = 1;
constexpr int kKindRoadSecond = 2;
constexpr int kKindAqueduct = 4;

// The first game's King asks for more than this before his drag race.
constexpr int kKingDragFuel = 21;

// The King's declining remark and balloon style by standing 0..6; id 0 says nothing.
struct Remark {
  int id;
  int style;
};
// Indexed by standing clamped to 0..6. Standing 0 never reads a table, because it opens the race
// instead.
constexpr Remark kKingDeclinesFirst[7] = {{0, 0}, {0, 0}, {58, 0}, {59, 2}, {60, 0}, {61, 0}, {0, 0}};
constexpr Remark kKingDeclinesSecond[7] = {{0, 0}, {0, 0}, {58, 0}, {59, 2}, {97, 2}, {98, 2}, {99, 2}};

// The second game's three King races by stage.
struct KingRace {
  RaceType type;
  int fuelKind;
  Remark remark;
};
// Indexed by the reputation's king_stage clamped to 0..2. Only stage 2 is raced for pink slips.
constexpr KingRace kKingRacesSecond[3] = {
    {RACE_DRAG, kKindDrag, {62, 0}},
    {RACE_ROAD, kKindRoadSecond, {100, 0}},
    {RACE_AQUEDUCT, kKindAqueduct, {63, 2}},
};

}  // namespace

// Amounts are fuel tenths. The first game's road kind and any unlisted kind return 0, which skips
// the fuel check.
int FuelNeededForRace(int kind) {
  switch (kind) {
    case kKindDrag:
      return 7;
    case kKindRoadSecond:
      return 17;
    case kKindAqueduct:
      return 12;
    default:
      return 0;
  }
}

// The height is centred: 4 items give y = (200 - 64) / 2 = 68. Each button's id is its index,
// which is passed to onButton. The first item is the default and the last is the cancel. The menu
// is shown before it is returned.
std::unique_ptr<Dialog, DialogDeleter> MakeChoiceDialog(const std::vector<std::string>& items,
                                                        SFont_Font* font, std::function<void(int)> onButton,
                                                        int x, int w) {
  const int n = static_cast<int>(items.size());
  const int y = (200 - kRowHeight * n) / 2;
  DialogConfig config;
  config.font = font;
  config.rect = {x, y, w, kRowHeight * n};
  config.fillColor = kMenuFill;
  config.outlineColor = kMenuText;
  config.onButtonPressed = std::move(onButton);
  for (int i = 0; i < n; ++i) {
    ButtonConfig b;
    b.rect = {x, y + kRowHeight * i, w, kRowHeight};
    b.label = items[i];
    b.id = i;
    b.isDefault = i == 0;
    b.isCancel = i == n - 1;
    b.textColor = {0, 0, 0, 255};
    b.fillColor = {144, 144, 144, 255};
    b.outlineColor = {0, 0, 0, 255};
    config.buttons.push_back(b);
  }
  std::unique_ptr<Dialog, DialogDeleter> dialog(new Dialog(config));
  dialog->Show();
  return dialog;
}

Challenge::Challenge() = default;

Challenge::~Challenge() = default;

int Challenge::Game() const {
  // Without assets, the game counts as 0, the first game.
  return context_.assets ? context_.assets->GetGame() : 0;
}

bool Challenge::IsDos() const {
  return context_.assets && context_.assets->IsDos();
}

int Challenge::RandomIndex(int n) {
  // Without a random engine, every pick is index 0.
  if (!context_.random || n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(*context_.random);
}

void Challenge::Reset() {
  dialog_.reset();
  bubble_.reset();
  stage_ = 0;
  acceptSeconds_ = -1;
  replySeconds_ = -1;
  raceReady_ = false;
  done_ = false;
  retryBet_ = false;
  taunting_ = false;
  attempts_ = 0;
  lastReplyIndex_ = -1;
}

bool Challenge::IsBusy() const {
  return stage_ != 0 || (dialog_ && dialog_->IsShown()) || bubble_ || acceptSeconds_ >= 0 ||
         replySeconds_ >= 0;
}

Dialog* Challenge::GetShownDialog() const {
  return dialog_ && dialog_->IsShown() ? dialog_.get() : nullptr;
}

void Challenge::Open(SFont_Font* font) {
  if (IsBusy()) return;
  font_ = font;
  ShowRaceTypeDialog();
}

// stage_ 1 marks the race-type menu. The item order differs by game and art, and OnRaceTypeChosen
// maps it back.
void Challenge::ShowRaceTypeDialog() {
  stage_ = 1;
  std::vector<std::string> items;
  int x = 37;
  int w = 84;
  if (Game() == 1) {
    items = {"Drag race", "Mulholland drive", "Aqueduct race", "Forget it"};
    x = 47;
    w = 95;
  } else if (context_.Art() == ART_DOS_FIRST) {
    items = {"Drag race", "Road race", "Forget it"};
  } else {
    items = {"Road Race", "Drag Race", "Forget it"};
  }
  dialog_ = MakeChoiceDialog(
      items, font_, [this](int i) { OnRaceTypeChosen(i); }, x, w);
}

void Challenge::OnRaceTypeChosen(int index) {
  // Second game order: 0 drag, 1 Mulholland (road), 2 aqueduct, and anything else backs out.
  if (Game() == 1) {
    if (index == 0) {
      if (!IsShortOfFuel(RACE_DRAG)) ShowDragBetDialog();
    } else if (index == 1 || index == 2) {
      const RaceType type = index == 1 ? RACE_ROAD : RACE_AQUEDUCT;
      if (!IsShortOfFuel(type)) ShowRoadBetDialog(type);
    } else {
      Reject();
    }
    return;
  }
  // The DOS menu lists the drag race first, the Amiga menu the road race.
  if (context_.Art() == ART_DOS_FIRST && (index == 0 || index == 1)) index = 1 - index;
  // After the swap, 0 means road and 1 means drag in both layouts, and Forget it (2) or a cancel
  // backs out.
  if (index == 0) {
    if (!IsShortOfFuel(RACE_ROAD)) ShowRoadBetDialog(RACE_ROAD);
  } else if (index == 1) {
    if (!IsShortOfFuel(RACE_DRAG)) ShowDragBetDialog();
  } else {
    Reject();
  }
}

// A car that cannot be found is never short. Short fuel closes the menu and clears retryBet_, so
// the reply ends the exchange instead of reopening a menu. For example, 6 tenths before a drag
// race (needs 7) is short.
bool Challenge::IsShortOfFuel(RaceType type) {
  const Car* car = context_.career ? context_.career->GetCurrentCar() : nullptr;
  if (!car) return false;
  int kind = kKindDrag;
  if (type == RACE_AQUEDUCT) kind = kKindAqueduct;
  if (type == RACE_ROAD) kind = Game() == 1 ? kKindRoadSecond : kKindRoadFirst;
  // The first game's Amiga version never checks the tank before a road race; its DOS version does.
  const int needed = kind == kKindRoadFirst && IsDos() ? 17 : FuelNeededForRace(kind);
  if (needed == 0 || car->GetFuelTenths() >= needed) return false;
  stage_ = 0;
  dialog_.reset();
  retryBet_ = false;
  Say(kNoFuelRemark, 2);
  replySeconds_ = 0;
  return true;
}

void Challenge::ShowDragBetDialog() {
  stage_ = 2;
  // roadRaceType_ 0 tells Update to reopen the drag menu after a refusal.
  roadRaceType_ = 0;
  const bool secondGame = Game() == 1;
  const bool smallBet = secondGame || IsDos();
  const std::vector<std::string> items = {"Just for kicks", smallBet ? "$10" : "$25", "$50", "Forget it"};
  dialog_ = MakeChoiceDialog(
      items, font_, [this](int i) { OnDragBetChosen(i); }, secondGame ? 47 : 37, secondGame ? 81 : 84);
}

void Challenge::ShowRoadBetDialog(RaceType type) {
  stage_ = 3;
  // Remembered so that a retry in Update reopens the bet menu for the same road type.
  roadRaceType_ = type;
  const bool secondGame = Game() == 1;
  const std::vector<std::string> items = {"$25", secondGame ? "$150" : "$100", "Pink slips", "Forget it"};
  dialog_ = MakeChoiceDialog(
      items, font_, [this](int i) { OnRoadBetChosen(i); }, secondGame ? 63 : 37, secondGame ? 63 : 84);
}

// The roll is 0..99. Drag bets pass their index 0..2 as bet kind and road bets pass index + 1, so
// the road $25 shares kind 1 with the drag menu's middle bet.
bool Challenge::RollAcceptance(int betKind) {
  const int roll = RandomIndex(100);
  const BetOddsInput odds = context_.career ? context_.career->GetBetOddsInput() : BetOddsInput();
  return OpponentAcceptsBet(odds, betKind, roll);
}

void Challenge::OnDragBetChosen(int index) {
  // Forget it (3) and any cancel land here. A bet of 0 is the race just for kicks.
  if (index < 0 || index > 2) return Reject();
  const bool smallBet = Game() == 1 || IsDos();
  const int bets[3] = {0, smallBet ? 10 : 25, 50};
  const int bet = bets[index];
  // Only the second game looks at the player's money first.
  if (Game() == 1 && context_.career && bet > context_.career->GetBankroll()) return RefuseForBank();
  if (!RollAcceptance(index)) return OpponentRejectsBet(true);
  if (context_.career) context_.career->SetPendingRace(RACE_DRAG, bet, false);
  Accept(true);
}

void Challenge::OnRoadBetChosen(int index) {
  if (index < 0 || index > 2) return Reject();
  // Pink slips carry a $0 bet, so they always pass the bankroll check, and are flagged by index 2.
  const int bets[3] = {25, Game() == 1 ? 150 : 100, 0};
  const int bet = bets[index];
  if (Game() == 1 && context_.career && bet > context_.career->GetBankroll()) return RefuseForBank();
  if (!RollAcceptance(index + 1)) return OpponentRejectsBet(false);
  if (context_.career) context_.career->SetPendingRace(static_cast<RaceType>(roadRaceType_), bet, index == 2);
  Accept(false);
}

void Challenge::EndMenu() {
  stage_ = 0;
  dialog_.reset();
}

void Challenge::Say(int messageId, int style) {
  // The remark and its style are recorded before the new balloon replaces any shown one.
  lastRemark_ = messageId;
  lastRemarkStyle_ = style;
  bubble_ = std::make_unique<Bubble>(GameText::Get(messageId), style, false);
  bubble_->SetVisible(true);
}

void Challenge::Accept(bool drag) {
  EndMenu();
  const int i = RandomIndex(3);
  Say(drag ? kDragAccepted[i] : kRoadAccepted[i], 1);
  // Update turns this timer into raceReady_ after kAcceptDelay.
  acceptSeconds_ = 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::Accept - race pending");
}

void Challenge::OpponentRejectsBet(bool drag) {
  EndMenu();
  // Counted so that Update stops reopening the bet menu once kMaxAttempts refusals have been
  // heard.
  ++attempts_;
  retryBet_ = true;
  int i = RandomIndex(5);
  // Never the same refusal twice in a row. A roll cannot repeat forever without a random engine.
  while (i == lastReplyIndex_) i = context_.random ? RandomIndex(5) : (i + 1) % 5;
  lastReplyIndex_ = i;
  Say(drag ? kDragRefused[i] : kRoadRefused[i], 1);
  replySeconds_ = 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::OpponentRejectsBet - attempt %d/%d", attempts_,
              kMaxAttempts);
}

void Challenge::RefuseForBank() {
  EndMenu();
  // Running short of money uses up an attempt just as a refusal does.
  ++attempts_;
  retryBet_ = true;
  Say(kNoMoneyRemark, 1);
  replySeconds_ = 0;
}

void Challenge::Reject() {
  EndMenu();
  retryBet_ = false;
  // The second game always says the same line, while the first game picks a random taunt.
  // retryBet_ false makes the reply end with done_.
  Say(Game() == 1 ? kSecondGameBackOut : kTaunts[RandomIndex(6)], 1);
  replySeconds_ = 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::Reject - player backed out");
}

void Challenge::Taunt(bool dosVersion) {
  if (IsBusy()) return;
  EndMenu();
  retryBet_ = false;
  // taunting_ makes the reply's end clear the balloon without setting done_ or reopening a menu.
  taunting_ = true;
  Say(dosVersion ? kSecondGameBackOut : kTaunts[RandomIndex(6)], 1);
  replySeconds_ = 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::Taunt");
}

// Ends with done_ once the reply delay has passed.
void Challenge::SayAndStop(int messageId, int style) {
  EndMenu();
  Say(messageId, style);
  replySeconds_ = 0;
  retryBet_ = false;
}

void Challenge::OpenKing(SFont_Font* font) {
  if (IsBusy()) return;
  font_ = font;
  if (Game() == 1) return OpenKingHm2();
  Career* career = context_.career;
  if (!career) return;
  const int standing = career->GetReputation().GetStanding(career->GetRacerPool().CountActive(), false);
  // Any standing but 0 declines. Id 0 declines silently, with no balloon or timer.
  if (standing != 0) {
    const Remark r = kKingDeclinesFirst[std::clamp(standing, 0, 6)];
    if (r.id != 0) SayAndStop(r.id, r.style);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::OpenKing - not yet unlocked, tier=%d", standing);
    return;
  }
  const bool qualified = career->IsKingQualified();
  const Car* car = career->GetCurrentCar();
  // A qualified player races the road pink-slip race with no fuel check. Otherwise the drag race
  // needs more than 21 tenths, so exactly 21 is refused.
  if (!qualified && (!car || car->GetFuelTenths() <= kKingDragFuel)) {
    SayAndStop(kNoFuelRemark, 2);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::OpenKing - refused, not enough fuel");
    return;
  }
  career->SetPendingRace(qualified ? RACE_ROAD : RACE_DRAG, 0, qualified);
  EndMenu();
  Say(qualified ? 63 : 62, qualified ? 2 : 0);
  acceptSeconds_ = 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::OpenKing - race pending, qualified=%d",
              qualified ? 1 : 0);
}

void Challenge::OpenKingHm2() {
  Career* career = context_.career;
  if (!career) return;
  // The second game's tables and the true argument give their own standing scale.
  const int standing = career->GetReputation().GetStanding(career->GetRacerPool().CountActive(), true);
  if (standing != 0) {
    const Remark r = kKingDeclinesSecond[std::clamp(standing, 0, 6)];
    if (r.id != 0) SayAndStop(r.id, r.style);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::OpenKingHm2 - not yet, tier=%d", standing);
    return;
  }
  const int stage = std::clamp(career->GetReputation().king_stage, 0, 2);
  const KingRace& race = kKingRacesSecond[stage];
  const Car* car = career->GetCurrentCar();
  // The fuel needed follows the stage: drag 7, road 17, aqueduct 12 tenths.
  if (!car || car->GetFuelTenths() < FuelNeededForRace(race.fuelKind)) {
    SayAndStop(kNoFuelRemark, 2);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Challenge::OpenKingHm2 - refused, not enough fuel for stage %d", stage);
    return;
  }
  career->SetPendingRace(race.type, 0, stage == 2);
  SayAndStop(race.remark.id, race.remark.style);
  // SayAndStop started the reply timer. Cancelling it lets the accept timer end this exchange with
  // raceReady_ rather than done_.
  replySeconds_ = -1;
  acceptSeconds_ = 0;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Challenge::OpenKingHm2 - race pending, stage=%d", stage);
}

void Challenge::Update(float seconds) {
  // Drawing happens here on every call, before the timers advance.
  if (bubble_) bubble_->Draw();
  if (dialog_ && dialog_->IsShown()) dialog_->Draw();
  // The accept timer runs independently of the reply timer.
  if (acceptSeconds_ >= 0) {
    acceptSeconds_ += seconds;
    if (acceptSeconds_ >= kAcceptDelay) {
      acceptSeconds_ = -1;
      raceReady_ = true;
    }
  }
  if (replySeconds_ < 0) return;
  replySeconds_ += seconds;
  if (replySeconds_ < kReplyDelay) return;
  replySeconds_ = -1;
  bubble_.reset();
  if (taunting_) {
    taunting_ = false;
  } else if (!retryBet_ || attempts_ >= kMaxAttempts) {
    done_ = true;
  } else if (roadRaceType_ == 0) {
    ShowDragBetDialog();
  } else {
    ShowRoadBetDialog(static_cast<RaceType>(roadRaceType_));
  }
}

bool Challenge::HandleEvent(const SDL_Event& e) {
  if (!dialog_ || !dialog_->IsShown()) return false;
  // The menu's choice may open the next menu in the slot or empty it while the menu is still
  // handling the event: the menu is held here meanwhile.
  OwnedDialog handling = std::move(dialog_);
  const bool consumed = handling->HandleEvent(e);
  // The held menu goes back only if the choice opened no new menu and left a menu stage active. A
  // choice that ended the menu sets stage_ to 0 through EndMenu, so the held menu is destroyed on
  // return.
  if (!dialog_ && stage_ != 0) dialog_ = std::move(handling);
  return consumed;
}
