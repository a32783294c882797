/*
 * Turns the end of a race into results, dialogs and the next scene. OnRaceEnd gathers the race's
 * facts, settles them through SettleRace, stores the outcome in fields and starts a fade-out with
 * resultPending set. ShowRaceResult then shows what those fields call for (run dialog, police
 * ticket, wreck choice or result bubble) and blocks input for four seconds. LeaveRace clears that
 * interface and asks the context for the next scene. The debug helpers fake a ticket and build the
 * racing and opponent panels.
 */
#include <SDL.h>

#include <random>

#include "career/car.h"
#include "career/career.h"
#include "career/opponent_roster.h"
#include "core/game_cursor.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/car_data_records.h"
#include "gfx/bitmap.h"
#include "gfx/sfont.h"
#include "race/racing.h"
#include "race/sim/race_options.h"
#include "race/view/driving.h"
#include "race/view/race_settlement.h"
#include "town/grudge_night.h"
#include "ui/bubble.h"
#include "ui/dialog_config.h"
#include "ui/game_palette_color.h"
#include "ui/hud.h"
#include "ui/label.h"

namespace {

// Bit in raceEnd.endFlags that makes ShowRaceResult show the ticket.
constexpr uint16_t kBusted = 0x40;
// How long after the result appears input stays blocked, through inputBlockedUntil.
constexpr uint64_t kResultInputBlockMs = 4000;
constexpr SDL_Color kWhite{255, 255, 255, 255};

// Drops trailing characters until the text fits; a null font returns the text unchanged, and a
// font too wide for even one character yields an empty string.
std::string FitTextToWidth(SFont_Font* font, int width, std::string text) {
  while (!text.empty() && font && SFont_TextWidth(font, text.c_str()) > width) text.pop_back();
  return text;
}

// Used when the context has no random engine; it is default-constructed, so it gives the same
// sequence on every run.
std::mt19937& FallbackEngine() {
  static std::mt19937 engine;
  return engine;
}

}  // namespace

// Needs both racing and career. All facts are read before ClearRaceResult, and the run's time,
// speed and progress are kept for ShowRunDialog. A grudge-night service, when present, decides the
// grudge alone, even if it returns null; without it the state's grudge night is used only for a
// pending grudge-night race.
void Driving::OnRaceEnd(int raceResult) {
  Career* career = GetContext().career;
  if (!racing || !career) return;
  AssetManager* assets = GetContext().assets;
  RaceEndFacts facts;
  facts.raceResult = raceResult;
  facts.pendingType = career->GetPendingRaceType();
  facts.dragCourse = racing->IsDragRace();
  facts.context = racing->MakeRaceEndContext();
  facts.busted = racing->IsPlayerBusted();
  facts.fine = facts.busted ? racing->GetCopFine() : 0;
  facts.engineStress = racing->GetPlayerEngineStress();
  facts.transmissionStress = racing->GetPlayerTransmissionStress();
  facts.segment = racing->GetPlayerSegment();
  facts.elapsedTime = racing->GetElapsedTime();
  facts.losingMargin = racing->GetLosingMargin();
  facts.averageSpeed = racing->GetAverageSpeed();
  facts.progress = racing->GetProgressPercent();
  facts.secondGame = assets && assets->GetGame() == 1;
  facts.hm2DosMode = hmrace::IsHm2DosMode();
  facts.firstGameDos = assets && assets->GetGame() == 0 && assets->IsDos();
  GrudgeNight* grudge = services_.grudgeNight ? services_.grudgeNight() : nullptr;
  if (!services_.grudgeNight && facts.pendingType == RACE_GRUDGE_NIGHT) grudge = GetState().GetGrudgeNight();
  std::mt19937& rng = GetContext().random ? *GetContext().random : FallbackEngine();
  racing->ClearRaceResult();
  const RaceSettlement settled = SettleRace(facts, *career, car, rng, grudge, GetContext().sound);
  endGame = settled.endGame;
  goToGarage = settled.goToGarage;
  raceOver = true;
  resultMessage = settled.message;
  playerWon = settled.won;
  wreckPending = settled.wreckPending;
  raceEnd = settled.context;
  runDialogPending = settled.runDialogPending;
  runTime = facts.elapsedTime;
  runAverageSpeed = facts.averageSpeed;
  runProgress = facts.progress;
  resultPending = true;
  StartFadeOut();
}

// The ticket and the HUD fine line appear alongside any other result. A pending wreck dialog takes
// the place of the bubble, and a bubble appears only for a non-empty message whose id is not -1.
// Kind 0 gives bubble style 1, kind 2 style 2, and any other kind style 0.
void Driving::ShowRaceResult() {
  if (runDialogPending) ShowRunDialog();
  if (raceEnd.endFlags & kBusted) {
    ShowTicket();
    if (hud) hud->SetText(FormatGameText(4, raceEnd.copFine).c_str());
  }
  if (wreckPending) {
    ShowWreckDialog(raceEnd);
  } else if (!resultMessage.text.empty() && resultMessage.id != -1) {
    const int style = resultMessage.kind == 0 ? 1 : resultMessage.kind == 2 ? 2 : 0;
    resultBubble = std::make_unique<Bubble>(resultMessage.text, style, false);
    resultBubble->SetVisible(true);
  }
  inputBlockedUntil = GetContext().Now() + kResultInputBlockMs;
  // Cursor type 4 after a win, 5 otherwise.
  GameCursor::SetType(playerWon ? 4 : 5);
  GameCursor::SetVisible(true);
}

void Driving::ShowRunDialog() {
  DialogConfig config;
  config.font = GetContext().assets ? GetContext().assets->GetMainFont() : nullptr;
  config.rect = {7, 7, 255, 28};
  config.boxes.push_back({7, 7, 255, 28});
  config.fillColor = {0, 208, 0, 255};
  config.outlineColor = {0, 111, 239, 255};
  std::string first, second;
  if (playerWon) {
    // runTime is split by 10 into two numbers: 1234 passes 123 and 4.
    first = FormatGameText(0, runTime / 10, runTime % 10, runAverageSpeed);
    second = GameText::GetFixedString(1);
  } else {
    first = FormatGameText(2, runTime / 10, runTime % 10, runProgress);
    second = FormatGameText(3, runAverageSpeed);
  }
  config.texts.push_back({{10, 11, 249, 10}, first, kWhite, true});
  config.texts.push_back({{10, 21, 249, 10}, second, kWhite, true});
  runDialog.reset(new Dialog(config));
  runDialog->Show();
}

// Labels start at x 94. On Amiga art the colour is 0; otherwise palette colour 1 is packed as
// 0xRRGGBB. The text is cut to fit the given width.
std::unique_ptr<Label> Driving::MakeTicketLabel(const std::string& text, int y, int width) {
  SFont_Font* font = GetContext().assets ? GetContext().assets->GetMainFont() : nullptr;
  auto label = std::make_unique<Label>();
  int colour = 0;
  if (GetContext().Art() != ART_AMIGA) {
    const SDL_Color c = GamePaletteColor(1);
    colour = (c.r << 16) | (c.g << 8) | c.b;
  }
  label->Init(font, 94, y, colour);
  label->SetText(FitTextToWidth(font, width, text), false, 0);
  label->SetVisible(true);
  return label;
}

// Uses owned copies of the ticket halves so they can be positioned here. On Amiga art the top half
// ends at y 100 and the bottom starts there; DOS art uses fixed rows. The player-name and car
// labels are trimmed to the top half's width less 8. If either picture is missing, nothing is
// shown and ticketShown stays as it was.
void Driving::ShowTicket() {
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  const int game = assets->GetGame();
  if (!assets->IsGameLoaded(game)) return;
  Bitmap* top = assets->GetBitmap(Asset{0, 1, game == 1 ? 100 : 124, game});
  Bitmap* bottom = assets->GetBitmap(Asset{0, 1, game == 1 ? 101 : 125, game});
  if (!top || !bottom) return;
  const bool dos = GetContext().Art() != ART_AMIGA;
  ticketTop = std::make_unique<Bitmap>(*top);
  ticketBottom = std::make_unique<Bitmap>(*bottom);
  ticketTop->SetPosition(88, dos ? 20 : 100 - ticketTop->GetRect().h);
  ticketBottom->SetPosition(0, dos ? 69 : 100);
  ticketTop->SetVisible(true);
  ticketBottom->SetVisible(true);
  const int width = ticketTop->GetRect().w - 8;
  Career* career = GetContext().career;
  const Car* current = career ? career->GetCurrentCar() : nullptr;
  ticketName = MakeTicketLabel(career ? career->GetPlayerName() : std::string(), dos ? 72 : 104, width);
  ticketCar = MakeTicketLabel(current ? current->GetModelRef().name : std::string(), dos ? 99 : 131, width);
  ticketShown = true;
}

void Driving::ShowWreckDialog(const hmrace::RaceEndContext& context) {
  Career* career = GetContext().career;
  std::mt19937& rng = GetContext().random ? *GetContext().random : FallbackEngine();
  // The repair cost is 100 plus a draw from 0 to range - 1: a range of 50 gives 100..149.
  const int repair =
      100 + std::uniform_int_distribution<int>(0, WreckRepairRange(context.playerSpeed) - 1)(rng);
  const int junk = WreckJunkValue(context.carValue);
  const bool affordable = career && career->GetBankroll() >= repair;
  DialogConfig config;
  config.font = GetContext().assets ? GetContext().assets->GetMainFont() : nullptr;
  config.rect = {34, 90, 252, 56};
  config.boxes.push_back({34, 90, 252, 56});
  config.fillColor = {144, 144, 144, 255};
  config.outlineColor = {255, 255, 255, 255};
  config.colorScheme = 1;
  config.texts.push_back({{38, 94, 248, 10}, GameText::GetFixedString(6), kWhite, true});
  // Message 8 for a crash at speed 60 or below, 7 above.
  config.texts.push_back({{38, 104, 248, 10},
                          GameText::GetFixedStringWithNumber(context.playerSpeed <= 60 ? 8 : 7, repair),
                          kWhite,
                          true});
  if (context.tiresBlown)
    config.texts.push_back({{38, 114, 248, 10}, GameText::GetFixedString(5), kWhite, true});
  const auto button = [](SDL_Rect r, const char* label, int id, bool isDefault) {
    ButtonConfig b;
    b.rect = r;
    b.label = label;
    b.id = id;
    b.isDefault = isDefault;
    b.textColor = {0, 0, 0, 255};
    b.fillColor = {144, 144, 144, 255};
    b.outlineColor = {0, 0, 0, 255};
    return b;
  };
  // The repair button appears only when the bankroll covers the cost; otherwise the junk button
  // becomes the default. Button ids 0 and 1 are what onButtonPressed tests.
  if (affordable) config.buttons.push_back(button({88, 126, 66, 16}, "Fix it", 0, true));
  config.buttons.push_back(button({166, 126, 66, 16}, "Junk it", 1, !affordable));
  // Id 0 pays the repair; any other id adds the junk value and scraps the car. Either way the
  // dialog is cleared and the race is left.
  config.onButtonPressed = [this, repair, junk](int id) {
    Career* c = GetContext().career;
    if (c) {
      if (id == 0) {
        c->SetBankroll(c->GetBankroll() - repair);
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving: wreck repaired for $%d", repair);
      } else {
        c->SetBankroll(c->GetBankroll() + junk);
        c->ScrapCurrentCar();
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving: wreck junked for $%d", junk);
      }
    }
    SetDialog(nullptr);
    LeaveRace();
  };
  wreckDialog.reset(new Dialog(config));
  SetDialog(wreckDialog.get());
  GameCursor::SetVisible(true);
  if (GameCursor::IsGamepadMode()) GameCursor::SnapToNearestZone(this);
}

// Picks the next scene in priority order: 11 when the end game begins, 13 for a pending grudge
// night, 1 when jailed (even with no car), 0 with no career, no car or goToGarage, and 1
// otherwise. endGame is cleared before the switch, so a second call does not start the end game
// again.
void Driving::LeaveRace() {
  if (hud) hud->Clear();
  raceOver = false;
  resultBubble.reset();
  runDialog.reset();
  ticketShown = false;
  if (wreckDialog) wreckDialog->Hide();
  const bool beginsEndGame = endGame;
  endGame = false;
  Career* career = GetContext().career;
  int next = 1;
  if (beginsEndGame) {
    next = 11;
  } else if (career && career->GetPendingRaceType() == RACE_GRUDGE_NIGHT) {
    next = 13;
  } else if (career && career->IsJailed()) {
    next = 1;
  } else if (!career || !career->GetCurrentCar() || goToGarage) {
    next = 0;
  }
  if (GetContext().setScene) GetContext().setScene(next);
}

// Fakes a busted result with a fine of 50 and no run or wreck dialog, then shows it.
void Driving::DebugShowTicket() {
  raceOver = true;
  playerWon = false;
  runDialogPending = false;
  wreckPending = false;
  raceEnd = hmrace::RaceEndContext();
  raceEnd.endFlags = kBusted;
  raceEnd.copFine = 50;
  resultMessage = GameText::Message{FormatGameText(4, 50), 1, -1};
  ShowRaceResult();
}

// In a flyby, replaces the base overlay's lines with road-inspector lines for the view's far row.
void Driving::UpdateDebugOverlay() {
  if (!debugMode_) return;
  Scene::UpdateDebugOverlay();
  if (racing && racing->IsFlybyActive()) {
    debugLines = racing->BuildRoadInspectorLines(racing->GetViewFarRow());
  }
}

// The toggles point straight at racing's flags, and the camera buttons hold a reference to its
// aqueduct height, so they change the live values; reset sets 1900. The opponent panel lists the
// current opponent's driver stats when a challenger row exists, then racing's opponent rows and
// indicators.
std::vector<DebugPanel> Driving::GetDebugPanels() {
  std::vector<DebugPanel> panels = Scene::GetDebugPanels();
  if (!racing) return panels;
  DebugPanel race;
  race.title = "Racing";
  race.toggles.push_back({"Invulnerable (no crash, no over-rev)", &racing->InvulnerableRef()});
  race.toggles.push_back({"Aqueduct channel (preview)", &racing->AqueductRaceRef()});
  race.rows = racing->BuildRaceInspectorPanel(racing->GetViewFarRow());
  if (racing->AqueductRaceRef()) {
    int& height = racing->AqueductCamHeightRef();
    race.rows.push_back({"aqueduct cam height", std::to_string(height)});
    race.buttons.push_back({"cam -10", [&height] { height -= 10; }});
    race.buttons.push_back({"cam +10", [&height] { height += 10; }});
    race.buttons.push_back({"cam reset", [&height] { height = 1900; }});
  }
  if (racing->IsFlybyActive()) {
    race.lines = {"[ ] step   shift+[ ] seg   ctrl+[ ] +/-10seg",
                  "=/- heading   ,/. lateral   Home/End start/finish",
                  "PgUp/Dn +/-50seg   N toggle NPC   F9 exit flyby", "P save road PNG (no cockpit)"};
  } else {
    race.lines = {"F9 enter flyby"};
  }
  panels.push_back(race);

  DebugPanel opponent;
  opponent.title = "Opponent";
  Career* career = GetContext().career;
  const std::shared_ptr<Opponent> current = career ? career->GetCurrentOpponent() : nullptr;
  if (current) {
    opponent.rows.push_back({"driver", ""});
    opponent.rows.push_back({"name", current->profile.name});
    if (const HmDriverData* d = career->GetChallengerDriver()) {
      opponent.rows.push_back({"tier", std::to_string(d->GetTier()) + " (0 easy .. 2 hard)"});
      opponent.rows.push_back({"reaction", std::to_string(d->GetReaction()) + " (0x0a best)"});
      opponent.rows.push_back({"aggression", std::to_string(d->GetAggression()) + " (0x04 best)"});
    } else {
      opponent.rows.push_back({"stats", "no HM_data row"});
    }
  } else {
    opponent.rows.push_back({"driver", "none"});
  }
  for (const DebugRow& row : racing->BuildOpponentPanel()) opponent.rows.push_back(row);
  for (const auto& indicator : racing->BuildOpponentIndicators())
    opponent.rows.push_back({indicator.first, indicator.second ? "on" : "off"});
  panels.push_back(opponent);
  return panels;
}
