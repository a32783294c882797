#include <algorithm>
#include <string>
#include <vector>

#include "career/car.h"
#include "data/missing_pictures.h"
#include "race/sim/opponent_pictures.h"
#include "racing_fixture.h"

namespace {

class RacingSetupTest : public RacingTest {};

TEST_F(RacingSetupTest, CruiseSignsAndTheDestinationMarker) {
  Make(0);
  racing->StartCruise(100, 17);
  EXPECT_EQ(racing->GetSignPicture(), 236);
  EXPECT_TRUE(racing->IsCruising());
  racing->StartCruise(100, 99);
  EXPECT_EQ(racing->GetSignPicture(), 258);
  Make(1, ART_DOS_SECOND);
  racing->StartCruise(100, 17);
  EXPECT_EQ(racing->GetSignPicture(), 2032);
  // At the last segment the marker test looks at that segment itself.
  ClearPlanes();
  SetPlane(hmrace::TrackPlane::RightObjects, 1119, 1119, 1);
  racing->GetRaceState().PlacePlayer(1119, 0, 0, 2400, 0);
  EXPECT_TRUE(racing->IsAtDestination());
  racing->GetRaceState().PlacePlayer(1116, 0, 0, 2400, 0);
  EXPECT_EQ(racing->GetDestinationSide(), 1);
  racing->GetRaceState().PlacePlayer(1110, 0, 0, 2400, 0);
  EXPECT_EQ(racing->GetDestinationSide(), 0);
}

// The race's draws start from the game clock: the same moment of the game gives the same race,
// however long the program has run.
TEST_F(RacingSetupTest, TheRaceSeedComesFromTheGameClock) {
  uint64_t now = 5000;
  assets.SetUpForTest(0, false, nullptr);
  SceneContext context;
  context.assets = &assets;
  context.clock = [&now] { return now; };
  racing = std::make_unique<Racing>(context);
  racing->SetupRace();
  const uint32_t seeded = racing->GetRaceState().rng;
  SDL_Delay(3);
  racing->SetupRace();
  EXPECT_EQ(racing->GetRaceState().rng, seeded);
  now = 9000;
  racing->SetupRace();
  EXPECT_NE(racing->GetRaceState().rng, seeded);
}

TEST_F(RacingSetupTest, ResultProgressAndMargin) {
  Make(0);
  Place(hmrace::RaceKind::Road, 200);
  hmrace::RaceState& race = racing->GetRaceState();
  race.PlaceOpponent(200, 2400);
  EXPECT_EQ(racing->GetProgressPercent(), 0);
  race.PlacePlayer(260, 0, 0, 2400, 0);
  race.PlaceOpponent(250, 2400);
  EXPECT_EQ(racing->GetProgressPercent(), 99);
  race.PlacePlayer(225, 0, 0, 2400, 0);
  EXPECT_EQ(racing->GetProgressPercent(), 50);
  // A finish with the player level is a win; the result is decided once.
  race.playerAhead = true;
  race.opponent.endFlags = hmrace::EndFlag::Finished;
  racing->CheckRaceEnd();
  EXPECT_EQ(racing->GetRaceResult(), 1);
  race.playerAhead = false;
  racing->CheckRaceEnd();
  EXPECT_EQ(racing->GetRaceResult(), 1);
  racing->ClearRaceResult();
  // A bust ends the race at once without a slide.
  race.player.endFlags = hmrace::EndFlag::Busted;
  racing->CheckRaceEnd();
  EXPECT_EQ(racing->GetRaceResult(), 2);
  EXPECT_FALSE(racing->HasCrashed());
  const hmrace::RaceEndContext c = racing->MakeRaceEndContext();
  EXPECT_TRUE(c.playerLost);
  EXPECT_EQ(c.endFlags, hmrace::EndFlag::Busted);
  EXPECT_EQ(hmrace::RaceCrashOutcome(c), 0);
}

TEST_F(RacingSetupTest, TheOpponentComesFromTheCareerAndSurvivesANewCast) {
  Career career;
  auto opponent = std::make_shared<Opponent>();
  CarModel model;
  model.bodySprite = 214;
  opponent->car = std::make_shared<Car>(model);
  career.GetRoster().SetPendingOpponent(opponent);
  career.GetRoster().NextOpponent();
  opponent.reset();  // the roster may make a new cast; the race holds what it was given
  Make(0, ART_AMIGA, &career);
  racing->SetupOpponentCar();
  EXPECT_TRUE(racing->IsOpponentPresent());
  EXPECT_EQ(racing->GetOpponentKind(), 6);
  // The police car's pictures are put back by the next set-up.
  racing->ShowPoliceCar();
  EXPECT_EQ(racing->GetOpponentKind(), hmrace::kPoliceKind);
  racing->SetupRace();
  EXPECT_EQ(racing->GetOpponentKind(), 6);
  // Body sprite 205 has no kind of its own: a Chrysler draws kind 1, others kind 0.
  model.bodySprite = 205;
  model.make = 0;
  auto chrysler = std::make_shared<Opponent>();
  chrysler->car = std::make_shared<Car>(model);
  career.GetRoster().SetPendingOpponent(chrysler);
  career.GetRoster().NextOpponent();
  racing->SetupOpponentCar();
  EXPECT_EQ(racing->GetOpponentKind(), 1);
}

// The race reads its opponent's pictures straight from lib.p; one that the library lacks is noted
// missing as any scene's picture is: the opponent's view 0 (the first game's car kind 6, the second
// game's family 2) and the police car's.
TEST_F(RacingSetupTest, AnOpponentPictureTheLibraryLacksIsNotedMissing) {
  struct Case {
    int game;
    const char* opponent;
    const char* police;
  } cases[] = {{0, "lib.p picture 164 of game 0", "lib.p picture 111 of game 0"},
               {1, "lib.p picture 327 of game 1", "lib.p picture 298 of game 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    CarModel model;
    model.bodySprite = 214;
    model.carSet = c.game == 1 ? 2 : 0;
    model.pictureFamily = 2;
    auto opponent = std::make_shared<Opponent>();
    opponent->car = std::make_shared<Car>(model);
    Career career;
    career.GetRoster().SetPendingOpponent(opponent);
    career.GetRoster().NextOpponent();
    InstallPictures(c.game, {{0, SolidPicture(8, 1, 1)}});
    ClearMissingPictures();
    Make(c.game, ART_AMIGA, &career);
    racing->SetupOpponentCar();
    racing->ShowPoliceCar();
    const std::vector<std::string> missing = MissingPictures();
    for (const char* name : {c.opponent, c.police})
      EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
  }
  ClearMissingPictures();
}

}  // namespace
