// The career rules on a started game: the racer pool, the roster and the King are real.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/car_pictures.h"
#include "career/looks_flags.h"
#include "core/scene_ids.h"
#include "data/asset_manager.h"
#include "game/save_game.h"
#include "game/save_names.h"
#include "game_state_fixture.h"
#include "garage/garage.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "scene_events.h"
#include "support/log_capture.h"

namespace {

// What a career starts with, one "field=value" line each, so that a difference names its field. The
// course variant and race seed are drawn anew for every career and are left out.
std::vector<std::string> StartingFields(State& state) {
  const Reputation& r = state.GetReputation();
  // A sub-tick remainder of the clock shows as a tick after one more millisecond.
  Career probe = state.GetCareer();
  probe.AdvanceClock(1, false);
  auto field = [](const char* name, const auto& value) {
    return std::string(name) + "=" + std::to_string(value);
  };
  return {field("ticks", state.GetElapsedTicks()),
          field("ticks_after_1ms", probe.GetElapsedTicks()),
          field("hall_of_fame_score", state.GetHallOfFameScore()),
          "date=" + state.GetDateText(),
          field("drag_rep", r.drag_rep),
          field("road_rep", r.road_rep),
          field("races_completed", r.races_completed),
          field("drag_wins", r.drag_wins),
          field("road_wins", r.road_wins),
          field("aqueduct_rep", r.aqueduct_rep),
          field("grudge_won", r.grudge_won),
          field("king_stage", r.king_stage),
          field("king_qualified", state.IsKingQualified()),
          field("king_ready", state.IsKingReady()),
          field("king_chance", state.GetKingChance()),
          field("last_challenger", state.GetLastChallenger()),
          field("race_type", static_cast<int>(state.GetPendingRaceType())),
          field("bet", state.GetPendingBet()),
          field("pink_slip", state.IsPinkSlipRace()),
          field("jailed", state.IsJailed()),
          field("known_opponents", state.GetKnownOpponents().size()),
          field("owned_cars", state.GetOwnedCars().size()),
          field("spare_tires", state.GetSpareTires().size()),
          "save_name=" + state.GetSaveName(),
          field("bankroll", state.GetBankroll())};
}

class CareerStateTest : public GameStateTest {
 protected:
  // The garage shown, faded in and its car parked: ready for a click.
  Garage* SettledGarage() {
    EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
    auto* garage = dynamic_cast<Garage*>(state.GetCurrentScene());
    if (!garage) return nullptr;
    for (int i = 0; i < 400 && !(i > 2 && garage->CanStartAction()); ++i) {
      gameNow += 29;
      garage->UpdateFade();
      garage->RenderFrame();
    }
    EXPECT_TRUE(garage->CanStartAction());
    return garage;
  }
  // From the name entry (Return) through the paper, a drivable car given, to the garage.
  Garage* StartCareerAndDriveIntoTheGarage() {
    PressKey(state.GetCurrentScene(), SDLK_RETURN);
    EXPECT_EQ(state.GetSceneId(), SCENE_NEWSPAPER);
    const std::shared_ptr<Car> car = state.BuildCarForSpec(0);
    if (!car) return nullptr;
    car->SetFuelTenths(100);
    EXPECT_TRUE(car->IsDrivable());
    state.AddOwnedCar(car);
    state.SetCurrentCar(car);
    state.SetScene(SCENE_GARAGE);
    return SettledGarage();
  }
  // "Hit the street" (the garage leaves on the press) and the cruise's arrival at the diner.
  void DriveToTheDiner(Garage* garage) {
    const SDL_Rect r = garage->GetZone("goto_diner").GetRect();
    SDL_Event press = MouseButton(true, r.x + r.w / 2, r.y + r.h / 2, static_cast<uint32_t>(gameNow));
    garage->HandleEvent(press);
    EXPECT_EQ(state.GetSceneId(), SCENE_CRUISE);
    state.ForceScene(SCENE_DINER);
  }
};

TEST_F(CareerStateTest, ARacerIsPickedDressedInItsLooksAndLosesItsCarToAPinkSlip) {
  Start();
  LogCapture log;
  state.GetReputation().drag_rep = 1;  // standing 1: the King comes in 5 of 100
  int picked = -1;
  for (int tries = 0; tries < 20 && picked < 0; ++tries) {
    state.PickNextOpponent();
    if (state.GetLastChallenger() >= 0 && state.GetLastChallenger() <= 20) picked = state.GetLastChallenger();
    if (picked < 0) state.NextOpponent();
  }
  ASSERT_GE(picked, 0);
  const std::shared_ptr<Opponent> opponent = state.NextOpponent();
  ASSERT_TRUE(opponent && opponent->car);
  const RacerEntry entry = *state.GetRacerPool().GetEntry(picked);
  EXPECT_EQ(opponent->car->GetDecal(), DecalFromFlags(entry.looks));
  EXPECT_EQ(state.GetChallengerScore(), state.GetRacerPool().GetScore(picked));
  EXPECT_EQ(log.Count("State::PickNextOpponent - pool[" + std::to_string(picked) + "]"), 1);

  const size_t cars = state.GetOwnedCars().size();
  const std::shared_ptr<Car> won = opponent->car;
  state.SetPendingRace(RACE_DRAG, 0, true);
  EXPECT_FALSE(state.OnRaceFinished(RACE_DRAG, true, true));
  EXPECT_EQ(opponent->car, nullptr);
  EXPECT_EQ(state.GetOwnedCars().size(), cars + 1);
  EXPECT_EQ(state.GetOwnedCars().back(), won);
  EXPECT_LT(won->GetTires().wear, 500);
  // The racer who lost his car drives on in one of a lighter class, his record begun anew.
  const RacerEntry after = *state.GetRacerPool().GetEntry(picked);
  const auto weight = [&](int spec) {
    return state.GetCareer().GetMergedTables().specs[spec].GetWeightClass();
  };
  ASSERT_GT(weight(entry.carSpec), 0u) << "the synthetic rows hold lighter cars than every opponent's";
  EXPECT_LT(weight(after.carSpec), weight(entry.carSpec));
  EXPECT_EQ(after.downgraded, 1);
  EXPECT_EQ(after.races, 0);
  EXPECT_EQ(after.state, RACER_AVAILABLE);
  EXPECT_EQ(state.GetReputation().drag_rep, 2);
}

TEST_F(CareerStateTest, AQualifiedPlayerMeetsTheKingAndANewGameStartsClean) {
  Start();
  state.SetPendingRace(RACE_DRAG, 100, false);
  state.GetCareer().SetLastChallenger(21);
  EXPECT_FALSE(state.OnRaceFinished(RACE_DRAG, true, true));
  ASSERT_TRUE(state.IsKingQualified());
  state.GetCareer().SetLastChallenger(-1);
  state.PickNextOpponent();
  EXPECT_EQ(state.GetLastChallenger(), 21);
  const std::shared_ptr<Opponent> king = state.NextOpponent();
  EXPECT_TRUE(state.IsKing(king.get()));
  state.AddKnownOpponent(king.get());
  state.RestoreKnownOpponents({king->profile.name, "Nobody"});
  EXPECT_EQ(state.GetKnownOpponents(), std::vector<std::string>{king->profile.name});
  EXPECT_NE(state.GetChallengerCarSpec(), nullptr);

  state.SetSaveName("old");
  state.NewGame();
  EXPECT_EQ(state.GetSaveName(), state.GetPlayerName());
  EXPECT_TRUE(state.GetOwnedCars().empty());
  EXPECT_FALSE(state.IsKingQualified());
  EXPECT_NE(state.GetRandomSeed(), 0u);
  EXPECT_EQ(state.GetBankroll(), 5850) << "the money stays";
}

// The King drives a car of his own game's set with a body of his own: in every version a picture of
// a car's size, and under DOS the one the data file's last car row names (wider than the other rows'
// bodies), with his wheels where that row puts them, apart on the body.
TEST_F(CareerStateTest, TheKingDrivesACarOfHisGamesOwnSet) {
  for (int game : {0, 1}) {
    for (bool dos : {false, true}) {
      SCOPED_TRACE(std::string(game == 1 ? "second game" : "first game") + (dos ? " DOS" : " Amiga"));
      Start(game, dos);
      LogCapture log;
      const std::shared_ptr<Opponent> king = state.GetKing();
      ASSERT_TRUE(king && king->car);
      EXPECT_EQ(king->profile.carModelId, game == 1 ? 2205 : 197);
      const CarModel& model = king->car->GetModelRef();
      EXPECT_FALSE(model.name.empty());
      EXPECT_EQ(log.Count("No model found"), 0);
      EXPECT_EQ(model.usesSetArt, dos);
      const Bitmap* body = CarModelPictures(&state.GetAssetManager(), model).GetSprite(model.bodySprite, {});
      ASSERT_NE(body, nullptr) << "no body picture " << model.bodySprite;
      EXPECT_EQ((std::vector<int>{body->GetRect().w, body->GetRect().h}),
                (std::vector<int>{model.bodyWidth, model.bodyHeight}));
      EXPECT_EQ((std::vector<int>{model.bodyWidth, model.bodyHeight}),
                (std::vector<int>{dos ? 104 : 96, 40}));
      if (!dos) continue;
      // The synthetic King's wheels stand at 16 and 68, the face at 42 on baseline 14.
      EXPECT_EQ((std::vector<int>{model.layout[0], model.layout[1], model.layout[2], model.layout[3]}),
                (std::vector<int>{16, 68, 42, 14}));
    }
  }
}

// The King races on his own car record, the last of his game's car table, whose classes no car for
// sale has together in the synthetic game: the challenger's record, his car and the race's opponent
// all take them.
TEST_F(CareerStateTest, TheKingRacesOnHisOwnCarRecord) {
  const struct {
    int game;
    // Weight, engine, manifold, carburettor, gearbox and tire classes; exhaust, muffler, differential.
    std::vector<int> classes;
  } cases[] = {{0, {5, 2, 3, 2, 2, 2, 0, 0, 1}}, {1, {6, 2, 3, 2, 2, 2, 1, 1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    Start(c.game);
    const std::shared_ptr<Opponent> king = state.GetKing();
    ASSERT_TRUE(king && king->car);
    state.GetCareer().SetPendingOpponent(king);
    ASSERT_EQ(state.NextOpponent(), king);
    const HmCarSpecEntry* record = state.GetChallengerCarSpec();
    ASSERT_NE(record, nullptr);
    const auto classesOf = [](const auto&... v) { return std::vector<int>{static_cast<int>(v)...}; };
    EXPECT_EQ(classesOf(record->GetWeightClass(), record->GetEngineClass(), record->GetManifoldClass(),
                        record->GetCarburetorClass(), record->GetTransmissionClass(), record->GetTireClass(),
                        record->GetExhaust(), record->GetMuffler(), record->GetDifferential()),
              c.classes);
    EXPECT_EQ(state.GetChallengerScore(), king->car->GetScore());

    state.SetPendingRace(RACE_DRAG, 100, false);
    int destination = 0;
    state.TakePendingDestination(&destination);
    state.ForceScene(SCENE_DRIVING);
    ASSERT_EQ(state.GetSceneId(), SCENE_DRIVING);
    const hmrace::CarParams& p = state.GetDriving()->GetRacing()->GetRaceState().opponentParams;
    EXPECT_EQ(classesOf(p.weightClass, p.engineClass, p.manifoldClass, p.carburetorKind, p.transmissionClass,
                        p.tireClass, p.exhaustKind, p.mufflerKind, p.differentialKind),
              c.classes);
  }
}

TEST_F(CareerStateTest, ASecondCareerInTheSameRunStartsAsTheFirstDid) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    Start(game);
    state.SetScene(SCENE_NAME_ENTRY);
    PressKey(state.GetCurrentScene(), SDLK_RETURN);
    const std::vector<std::string> fresh = StartingFields(state);

    // A career played for weeks, standing well, the King beaten once and a race pending.
    state.GetCareer().AdvanceClock(40 * 3600 * 120 + 119, false);
    Reputation& r = state.GetReputation();
    r = Reputation{9, 8, 30, 7, 6, 9, 1, 2};
    state.GetCareer().SetKingQualified(true);
    state.SetKingReady(true);
    state.GetCareer().SetLastChallenger(21);
    state.SetPendingRace(RACE_DRAG, 400, true);
    state.SetJailed(true);
    state.AddKnownOpponent(state.GetKing().get());
    state.AddSpareTires(Part{});
    state.SetSaveName("first career");
    ASSERT_NE(StartingFields(state), fresh);

    state.SetScene(SCENE_GAME_OVER_MENU);
    state.SetScene(SCENE_NAME_ENTRY);
    PressKey(state.GetCurrentScene(), SDLK_RETURN);
    EXPECT_EQ(StartingFields(state), fresh);
  }
}

TEST_F(CareerStateTest, TheTripBackToTheGarageIsChargedOnlyToTheCareerThatMadeIt) {
  struct Case {
    int game;
    bool load;  // the next career is a loaded save, else a new game
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{0, true}, Case{1, true}}) {
    SCOPED_TRACE(std::to_string(c.game) + (c.load ? " load" : " new game"));
    Start(c.game);
    const std::filesystem::path folder = GameSaveFolder(AssetManager::GetSavesDirectory(), c.game);
    std::filesystem::remove_all(AssetManager::GetSavesDirectory());
    std::filesystem::create_directories(folder);
    state.SetScene(SCENE_NAME_ENTRY);
    Garage* garage = StartCareerAndDriveIntoTheGarage();
    ASSERT_NE(garage, nullptr);
    const std::vector<std::string> fresh = StartingFields(state);

    // Out to the diner and back within the career: 300 ticks each way, the return charged on the
    // first entry only.
    const uint32_t before = state.GetElapsedTicks();
    DriveToTheDiner(garage);
    state.SetScene(SCENE_GARAGE);
    ASSERT_EQ(state.GetSceneId(), SCENE_CRUISE);
    state.ForceScene(SCENE_GARAGE);
    state.ForceScene(SCENE_GARAGE);
    EXPECT_EQ(state.GetElapsedTicks(), before + 2 * Garage::kTravelTicks);
    auto clock = [this] {
      return std::to_string(state.GetElapsedTicks()) + " ticks, score " +
             std::to_string(state.GetHallOfFameScore()) + ", " + state.GetDateText();
    };
    const std::string saved = clock();
    state.SetSaveName("before the diner");
    ASSERT_TRUE(SaveGameToml(state, folder / "saved.toml"));

    // Out again and jailed there: the hall of fame, then the game-over menu.
    DriveToTheDiner(SettledGarage());
    state.SetJailed(true);
    PressKey(state.GetCurrentScene(), SDLK_SPACE);
    ASSERT_EQ(state.GetSceneId(), SCENE_KING_OF_COUNTY);
    PressKey(state.GetCurrentScene(), SDLK_SPACE);
    ASSERT_EQ(state.GetSceneId(), SCENE_GAME_OVER_MENU);

    if (c.load) {
      ClickAt(state.GetCurrentScene(), 160, 76);
      ASSERT_EQ(state.GetSceneId(), SCENE_SAVE_LOAD);
      ClickAt(state.GetCurrentScene(), 90, 40);
      ClickAt(state.GetCurrentScene(), 260, 110);
      ASSERT_EQ(state.GetSceneId(), SCENE_GARAGE);
      EXPECT_EQ(clock(), saved);
    } else {
      ClickAt(state.GetCurrentScene(), 160, 96);
      ASSERT_EQ(state.GetSceneId(), SCENE_NAME_ENTRY);
      ASSERT_NE(StartCareerAndDriveIntoTheGarage(), nullptr);
      EXPECT_EQ(StartingFields(state), fresh);
    }
  }
}

}  // namespace
