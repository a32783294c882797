/*
 * Prepares a race and answers questions about its progress and end. SetupRace builds the course
 * planes from the career's seed and track variant, and loads the roadside sprites. It then builds
 * both cars' parameters, initialises the simulation and resets the per-race view state. Restart
 * and StartCruise both go through SetupRace. StartCruise holds cruiseSetup during the call so a
 * pending grudge race is not picked up, then switches to cruising with a destination sign. The
 * remaining methods read the simulation and the track planes.
 */
#include <SDL.h>

#include <string>

#include "audio/sound_service.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/formats/engine_seed.h"
#include "race/racing.h"
#include "race/sim/race_course.h"
#include "race/sim/race_math.h"
#include "race/sim/race_options.h"
#include "race/sim/sprite_animation_table.h"

namespace {

// The roadside sign of a cruise destination (15 garage, 16 gas station, 17 diner); with the second
// game's DOS pictures its own.
int DestinationSign(int destination, bool hm2Dos) {
  // The default case gives the same sign numbers SetupRace uses as its plain sign.
  switch (destination) {
    case 15:
      return hm2Dos ? 2033 : 237;
    case 17:
      return hm2Dos ? 2032 : 236;
    case 16:
      return hm2Dos ? 2034 : 238;
    default:
      return hm2Dos ? 2047 : 258;
  }
}

}  // namespace

int RaceKindFor(int dragRace, int game) {
  // A drag race is Drag in either game.
  if (dragRace == 1) return hmrace::RaceKind::Drag;
  return game == 1 ? hmrace::RaceKind::Hm2Road : hmrace::RaceKind::Road;
}

void Racing::StopEngineLoop() {
  // The flag is cleared even when there is no audio service.
  if (engineLoopPlaying && audio) audio->StopLoop(0);
  engineLoopPlaying = false;
}

void Racing::Restart() {
  StopEngineLoop();
  flybyActive = false;
  flybyShowOpponent = false;
  flybySegment = 200;
  flybyEighths = 0;
  flybyHeading = 0;
  flybyLateral = 2560;
  flybySavedOpponentPresent = false;
  SetupRace();
}

// Without a car, only the transmission class is set, from playerAutomatic (0 automatic, 2
// otherwise). The speed cap is set last, overriding the car's own: 130 for the player, 100 for the
// rival.
hmrace::CarParams Racing::MakeCarParams(const Car* car, bool isPlayer) const {
  hmrace::CarParams params;
  if (car) {
    params = car->BuildRaceParams();
  } else {
    params.transmissionClass = playerAutomatic ? 0 : 2;
  }
  params.topSpeedCap = isPlayer ? 130 : 100;
  return params;
}

void Racing::SetupRace() {
  const int game = Game();
  const ArtSource art = Art();
  Career* career = context_.career;
  signPicture = art == ART_DOS_SECOND ? 2047 : 258;
  trackVariant = career ? career->GetTrackVariant() : 0;
  const uint32_t seed = career ? career->GetRandomSeed() : 0;
  // Never a grudge race while StartCruise is setting up.
  const bool grudge = !cruiseSetup && career && career->GetPendingRaceType() == RACE_GRUDGE_NIGHT;
  hmrace::BuildRaceCourse(trackPlanes, seed, trackVariant, game, art, grudge);
  if (aqueductRace) {
    // The planes built just above are wiped, leaving only the aqueduct channel.
    hmrace::ClearAllPlanes(trackPlanes);
    hmrace::BuildAqueductChannel(aqueductChannel);
  }
  if (aqueductRace || grudge) {
    AssetManager* assets = context_.assets;
    if (assets && !assets->IsGameLoaded(1)) {
      std::string error;
      // A failed load is only logged. The second game's sprites are still requested below.
      if (!assets->LoadGame(1, &error))
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "This race needs Hollowmere 2's lib.p: %s", error.c_str());
    }
    LoadRoadsideSprites(1);
  } else {
    LoadRoadsideSprites(game);
  }
  // The second game's dials follow the car raced now, also one bought or loaded since the last race.
  if (game == 1) RefreshDialSet();

  const Car* car = career ? career->GetCurrentCar() : nullptr;
  const hmrace::CarParams player = MakeCarParams(car, true);
  // Remembered so a later setup without a car keeps the same transmission.
  if (car) playerAutomatic = player.transmissionClass == 0;
  const std::shared_ptr<Opponent> opponent = CurrentOpponent();
  hmrace::CarParams rival;
  if (opponent && opponent->car) {
    rival = MakeCarParams(opponent->car.get(), false);
  } else {
    // Without an opponent car, the rival copies the player's parameters at the rival's cap.
    rival = player;
    rival.topSpeedCap = 100;
  }
  if (const HmDriverData* driver = ChallengerDriver()) {
    rival.driverAggression = driver->GetAggression();
    rival.driverReaction = driver->GetReaction();
  }
  // A saved opponent is restored once, and -1 marks it used.
  if (savedOpponentKind >= 0) {
    opponentKind = savedOpponentKind;
    useFirstGameSprites = savedUseFirstGameSprites;
    savedOpponentKind = -1;
    BuildOpponentSprites();
  }
  const bool againstKing = career && career->GetRoster().IsKing(opponent.get());
  // Aqueduct wins over grudge, which wins over the drag or road choice.
  const int kind = aqueductRace ? static_cast<int>(hmrace::RaceKind::Aqueduct)
                   : grudge     ? static_cast<int>(hmrace::RaceKind::Grudge)
                                : RaceKindFor(dragRace, game);
  // The game clock, not the wall's: a game driven on its own clock (a replay, a scripted run) gets
  // the same race again, and so does a program started from a test's seed.
  const uint32_t raceSeed =
      haveFixedRaceSeed_ ? fixedRaceSeed_ : ClockSeed(static_cast<uint32_t>(context_.Now()), "race");
  race.Init(trackPlanes, kind, player, rival, raceSeed, againstKing, hmrace::SnapshotRaceOptions());
  race.SetAqueductChannel(aqueductRace ? aqueductChannel : nullptr);
  if (kind == hmrace::RaceKind::Grudge) race.SetStartDelays(110, 110);

  raceSetUp = true;
  builtAqueduct = aqueductRace;
  bet = career ? career->GetPendingBet() : 0;
  pinkSlip = career && career->IsPinkSlipRace();
  tickAccumulator = 0;
  havePrevStates = false;
  shiftHeld = false;
  shiftPending = false;
  tickCount = 0;
  speedSum = 0;
  cruising = false;
  destinationPicture = Bitmap();
  destinationAnim = nullptr;
  raceResult = 0;
  crashed = false;
  endHandled = false;
  crashSlideTicks = 0;
  // 32 is the full light height, so the first-game light starts fully shown. StartCruise sets it
  // to 0.
  startLightFade = 32;
  startPanelScroll = 0;
  startTreeSegment = -1;
  screechCooldown = 0;
  sirenCooldown = 0;
  viewFarRow = -1;
}

// Prefers the current opponent's driver data. Otherwise it falls back to the last challenger,
// whose index must be 0..20.
const HmDriverData* Racing::ChallengerDriver() const {
  Career* career = context_.career;
  if (!career) return nullptr;
  const OpponentRoster& roster = career->GetRoster();
  if (const std::shared_ptr<Opponent> opponent = roster.GetCurrentOpponent()) {
    if (const HmDriverData* driver = roster.GetDriverData(opponent->profile.stockIndex)) return driver;
  }
  const int last = career->GetLastChallenger();
  if (last < 0 || last > 20) return nullptr;
  const RacerEntry* entry = career->GetRacerPool().GetEntry(last);
  return entry ? roster.GetDriverData(entry->driver) : nullptr;
}

void Racing::StartCruise(int startSegment, int destination) {
  SetDragRace(true);
  aqueductRace = false;
  cruiseSetup = true;
  SetupRace();
  cruiseSetup = false;
  cruising = true;
  signPicture = DestinationSign(destination, Art() == ART_DOS_SECOND);
  AssetManager* assets = context_.assets;
  // The destination picture loads only with Amiga art, a positive destination and the first game's
  // library loaded.
  if (destination > 0 && Art() == ART_AMIGA && assets && assets->IsGameLoaded(0)) {
    if (Bitmap* picture = assets->GetBitmap(Asset{0, 1, destination, 0})) {
      destinationPicture.CopyFrom(picture);
      destinationAnim = FindSpriteAnimationInfo(static_cast<int16_t>(destination));
    }
  }
  // Runs after SetupRace, which has already initialised the race.
  race.ResetForCruise(hmrace::ClampSegment(startSegment));
  startLightFade = 0;
}

bool Racing::IsAtDestination() const {
  if (!cruising) return false;
  const int s = hmrace::ClampSegment(race.PlayerCar().segment + 1);
  // The destination is reached when bit 0x1 is set in either object plane of the next segment.
  return ((Plane(hmrace::TrackPlane::LeftObjects, s) | Plane(hmrace::TrackPlane::RightObjects, s)) & 0x1) !=
         0;
}

int Racing::GetDestinationSide() const {
  if (!cruising) return 0;
  // Looks 1 to 3 segments ahead. At each segment the right side is checked before the left, and 0
  // means no destination in reach.
  for (int i = 1; i <= 3; ++i) {
    const int s = hmrace::ClampSegment(race.PlayerCar().segment + i);
    if (Plane(hmrace::TrackPlane::RightObjects, s) & 0x1) return 1;
    if (Plane(hmrace::TrackPlane::LeftObjects, s) & 0x1) return -1;
  }
  return 0;
}

void Racing::CheckRaceEnd() {
  // Once raceResult is 1 (won) or 2 (lost) it stays.
  if (raceResult != 0 || cruising) return;
  if (race.IsRaceOverForPlayer()) {
    // A crash slide has to run past 7 ticks before the loss counts.
    if (race.GetCrashSlide() != 0 && crashSlideTicks <= 7) return;
    // endHandled makes the crash sound play only once.
    if (!endHandled) {
      endHandled = true;
      if (race.IsPlayerCrashed()) {
        crashed = true;
        if (audio) audio->PlaySound(5, 0, 1.0f);
      }
    }
    raceResult = 2;
    return;
  }
  if (race.AnyCarFinished()) raceResult = race.IsPlayerAhead() ? 1 : 2;
}

// Gives the player's distance from the start as a percentage of the opponent's, capped at 99. With
// the player 45 segments and the opponent 60 in, the result is 75. It is 0 while the opponent has
// not passed the start.
int Racing::GetProgressPercent() const {
  const int start = race.GetStartSegment();
  const int p = race.PlayerCar().segment - start;
  const int o = race.OpponentCar().segment - start;
  if (o <= 0) return 0;
  return std::min(p * 100 / o, 99);
}

int Racing::GetLosingMargin() const {
  // With 200 elapsed and 75 percent progress, the margin is 200·25/100 = 50, capped at 999.
  return std::min(GetElapsedTime() * (100 - hmrace::Clamp(GetProgressPercent(), 0, 100)) / 100, 999);
}

hmrace::RaceEndContext Racing::MakeRaceEndContext() const {
  hmrace::RaceEndContext c;
  const Career* career = context_.career;
  const Car* car = career ? career->GetCurrentCar() : nullptr;
  c.endFlags = race.PlayerCar().endFlags;
  c.playerWon = raceResult == 1;
  c.playerLost = raceResult == 2;
  c.pinkSlip = pinkSlip;
  c.bet = bet;
  c.dragRace = dragRace == 1;
  c.secondGame = Game() == 1;
  c.aqueduct = aqueductRace;
  c.grudge = race.GetRaceKind() == hmrace::RaceKind::Grudge;
  c.tiresBlown = race.IsTireBlown();
  c.copFine = race.GetCopFine();
  c.bankroll = career ? career->GetBankroll() : 0;
  c.playerSpeed = static_cast<int32_t>(race.PlayerCar().speed);
  c.carValue = car ? car->GetValue() : 0;
  c.carBodyValue = car ? car->GetBodyValue() : 0;
  return c;
}
