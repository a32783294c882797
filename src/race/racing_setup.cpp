#include <SDL.h>

#include "audio/audio_manager.h"
#include "career/career.h"
#include "race/racing.h"
#include "race/sim/race_course.h"
#include "race/sim/race_math.h"
#include "race/sim/race_options.h"

int RaceKindFor(int dragRace, int game) {
  if (dragRace == 1) return hmrace::RaceKind::Drag;
  return game == 1 ? hmrace::RaceKind::Hm2Road : hmrace::RaceKind::Road;
}

void Racing::StopEngineLoop() {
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
  const Career* career = context_.career;
  signPicture = art == ART_DOS_SECOND ? 2047 : 258;
  trackVariant = career ? career->GetTrackVariant() : 0;
  const uint32_t seed = career ? career->GetRandomSeed() : 0;
  const bool grudge = !cruiseSetup && career && career->GetPendingRaceType() == RACE_GRUDGE_NIGHT;
  hmrace::BuildRaceCourse(trackPlanes, seed, trackVariant, game, art, grudge);
  LoadRoadsideSprites(game);
  // The second game's dials follow the car raced now, also one bought or loaded since the last race.
  if (game == 1) RefreshDialSet();

  const Car* car = career ? career->GetCurrentCar() : nullptr;
  const hmrace::CarParams player = MakeCarParams(car, true);
  if (car) playerAutomatic = player.transmissionClass == 0;
  hmrace::CarParams opponent = player;
  opponent.topSpeedCap = 100;
  const int kind = grudge ? static_cast<int>(hmrace::RaceKind::Grudge) : RaceKindFor(dragRace, game);
  race.Init(trackPlanes, kind, player, opponent, SDL_GetTicks(), false, hmrace::SnapshotRaceOptions());
  race.SetAqueductChannel(nullptr);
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
  startLightFade = 32;
  startPanelScroll = 0;
  startTreeSegment = -1;
  screechCooldown = 0;
  sirenCooldown = 0;
  viewFarRow = -1;
}
