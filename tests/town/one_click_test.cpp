// One click does one thing: a press that a dialog takes, and closes the dialog with, does not let its
// release click the zone that lies under the pointer once the dialog is gone, however long the button
// is held; the scene's own dialogs and the main loop's quit question alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/car.h"
#include "core/scene_ids.h"
#include "garage/garage.h"
#include "support/synthetic_game_data.h"
#include "town/diner.h"
#include "town_state_env.h"
#include "ui/dialog.h"
#include "ui/quit_dialog.h"

namespace {

struct OneClickCase {
  const char* name;
  int game;
  bool dos;
  int scene;           // SCENE_DINER or SCENE_GARAGE
  bool king;           // the diner's visitor is the King
  const char* opener;  // the zone whose click opens the dialog; "Escape": the quit question; null: none
  const char* target;  // the zone the closing click falls on
  uint32_t heldMs;     // from press to release
  bool targetActs;     // the click on the target works it
};

constexpr const char* kQuitQuestion = "Escape";

class OneClickTest : public TownStateTest {
 protected:
  void TearDown() override {
    ReleaseQuitConfirmDialog();
    TownStateTest::TearDown();
  }
  // An event as the main loop routes it: the quit question takes what it wants, the scene the rest.
  void Route(Scene* scene, SDL_Event& e) {
    if (!QuitDialogTakesEvent(QuitConfirmDialog(&quitOpen_, &quit_), quitOpen_, e)) scene->HandleEvent(e);
  }
  // Press and release heldMs apart, 80 ms as a hand clicks.
  void HandClick(Scene* scene, SDL_Point p, uint32_t heldMs = 80) {
    timestamp_ += 1000;
    SDL_Event down = MouseButton(true, p.x, p.y, timestamp_);
    Route(scene, down);
    SDL_Event up = MouseButton(false, p.x, p.y, timestamp_ + heldMs);
    Route(scene, up);
  }
  // Escape, which the scene leaves to the main loop: the loop opens the quit question.
  void AskToQuit(Scene* scene) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(scene->HandleEvent(e), 0) << "the scene kept Escape from the main loop";
    quitOpen_ = true;
    QuitConfirmDialog(&quitOpen_, &quit_)->Show();
  }
  static SDL_Point Middle(const SDL_Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
  // A point of the zone outside the rect `away`, searched from the zone's middle outwards.
  static SDL_Point OutsideOf(const SDL_Rect& zone, const SDL_Rect& away) {
    const SDL_Point mid = Middle(zone);
    for (int d = 0; d < 320; ++d) {
      for (const SDL_Point p : {SDL_Point{mid.x - d, mid.y}, SDL_Point{mid.x + d, mid.y},
                                SDL_Point{mid.x, mid.y - d}, SDL_Point{mid.x, mid.y + d}}) {
        if (SDL_PointInRect(&p, &zone) && !SDL_PointInRect(&p, &away)) return p;
      }
    }
    ADD_FAILURE() << "the zone lies wholly under the dialog";
    return mid;
  }

  Scene* Enter(const OneClickCase& c) {
    Start(c.game, c.dos);
    Career& career = state.GetCareer();
    if (c.scene == SCENE_DINER) {
      std::shared_ptr<Opponent> who = c.king ? career.GetKing() : career.GetRoster().GetOpponent(0);
      EXPECT_TRUE(who && who->car);
      // A name the town knows: the King stops for him and would race him.
      career.GetReputation().drag_rep = 500;
      career.GetReputation().road_rep = 500;
      state.SetPendingOpponent(who);
    }
    state.ForceScene(c.scene);
    Scene* scene = state.GetCurrentScene();
    Settle(scene);
    // Until the car has driven in: the diner's visitor parked, the garage's own car in place.
    const auto ready = [&] {
      return c.scene == SCENE_DINER ? static_cast<Diner*>(scene)->CanInteract()
                                    : static_cast<CarScene*>(scene)->IsInteractive();
    };
    for (int i = 0; i < 600 && !ready(); ++i) Settle(scene, 1);
    EXPECT_TRUE(ready());
    return scene;
  }
  // Opens the case's dialog (the quit question: Escape) and closes it with a click of c.heldMs on the
  // target zone, beside the dialog where the dialog covers the zone; the hood view closes on any click.
  void OpenThenCloseOnTheTarget(Scene* scene, const OneClickCase& c) {
    const SDL_Rect target = scene->GetZone(c.target).GetRect();
    if (c.opener == kQuitQuestion) {
      AskToQuit(scene);
      HandClick(scene, OutsideOf(target, QuitConfirmDialog(&quitOpen_, &quit_)->GetRect()), c.heldMs);
      EXPECT_FALSE(quitOpen_) << "the click did not close the quit question";
      EXPECT_FALSE(quit_);
      return;
    }
    HandClick(scene, Middle(scene->GetZone(c.opener).GetRect()));
    Dialog* shown = scene->GetDialog();
    ASSERT_TRUE(shown && shown->IsShown()) << "the dialog did not open";
    HandClick(scene, c.scene == SCENE_GARAGE ? OutsideOf(target, shown->GetRect()) : Middle(target),
              c.heldMs);
    EXPECT_FALSE(shown->IsShown() && scene->GetDialog() == shown) << "the click did not close the dialog";
  }
  // What the click on the target set going: a challenge or the King's answer, or a change of scene.
  bool Acted(Scene* scene, const OneClickCase& c) {
    if (c.scene == SCENE_DINER && static_cast<Diner*>(scene)->GetChallenge().IsBusy()) return true;
    Settle(scene, 30);
    return state.GetSceneId() != c.scene;
  }

  bool quitOpen_ = false;
  bool quit_ = false;
};

TEST_F(OneClickTest, AClickThatClosesADialogDoesNothingElse) {
  const OneClickCase cases[] = {
      {"first game, the hood view over the opponent's car", 0, false, SCENE_DINER, false, "pop_hood",
       "challenge_opponent", 80, false},
      {"first game, the hood view over the King's car", 0, false, SCENE_DINER, true, "pop_hood",
       "challenge_opponent", 80, false},
      {"second game DOS, the hood view over the opponent's car", 1, true, SCENE_DINER, false, "pop_hood",
       "challenge_opponent", 80, false},
      {"first game, the calendar over the newspaper", 0, false, SCENE_GARAGE, false, "calendar", "newspaper",
       80, false},
      {"first game, the King's hood view closed by a held click", 0, false, SCENE_DINER, true, "pop_hood",
       "challenge_opponent", 400, false},
      {"second game, a visitor's hood view closed by a held click", 1, false, SCENE_DINER, false, "pop_hood",
       "challenge_opponent", 400, false},
      {"first game DOS, the calendar closed by a held click", 0, true, SCENE_GARAGE, false, "calendar",
       "newspaper", 400, false},
      {"first game, the quit question over the newspaper", 0, false, SCENE_GARAGE, false, kQuitQuestion,
       "newspaper", 80, false},
      {"first game, the quit question over the King's car", 0, false, SCENE_DINER, true, kQuitQuestion,
       "challenge_opponent", 80, false},
      {"second game, the quit question over the opponent's car", 1, false, SCENE_DINER, false, kQuitQuestion,
       "challenge_opponent", 0, false},
      {"second game DOS, the quit question closed by a held click", 1, true, SCENE_GARAGE, false,
       kQuitQuestion, "newspaper", 400, false},
      {"second game, no dialog: the car is challenged", 1, false, SCENE_DINER, false, nullptr,
       "challenge_opponent", 80, true},
      {"first game, no dialog: the newspaper opens", 0, false, SCENE_GARAGE, false, nullptr, "newspaper", 80,
       true},
      {"first game, no dialog: a held click opens the newspaper", 0, false, SCENE_GARAGE, false, nullptr,
       "newspaper", 400, true},
      {"first game DOS, no dialog: a held click challenges the King", 0, true, SCENE_DINER, true, nullptr,
       "challenge_opponent", 400, true},
  };
  for (const OneClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene* scene = Enter(c);
    if (c.opener) {
      ASSERT_NO_FATAL_FAILURE(OpenThenCloseOnTheTarget(scene, c));
    } else {
      HandClick(scene, Middle(scene->GetZone(c.target).GetRect()), c.heldMs);
    }
    EXPECT_EQ(Acted(scene, c), c.targetActs);
  }
}

// Only the release of the press that closed a dialog is kept from the zones: the next click on a zone of
// the same scene counts as any other, so a held one acts on its press and again on its release, and a
// quick one acts once.
TEST_F(OneClickTest, AfterADialogClosedTheNextClickOnAZoneCountsAsAnyOther) {
  const struct {
    OneClickCase dialog;  // its heldMs: the click that closes the dialog
    uint32_t nextHeldMs;
    int acts;
  } cases[] = {
      {{"first game, the calendar", 0, false, SCENE_GARAGE, false, "calendar", "newspaper", 80, false},
       400,
       2},
      {{"first game, the calendar closed by a held click", 0, false, SCENE_GARAGE, false, "calendar",
        "newspaper", 400, false},
       80,
       1},
      {{"second game, a visitor's hood view", 1, false, SCENE_DINER, false, "pop_hood", "challenge_opponent",
        80, false},
       400,
       2},
      {{"first game DOS, the quit question", 0, true, SCENE_GARAGE, false, kQuitQuestion, "newspaper", 80,
        false},
       400,
       2},
  };
  for (const auto& row : cases) {
    const OneClickCase& c = row.dialog;
    SCOPED_TRACE(c.name);
    Scene* scene = Enter(c);
    ASSERT_NO_FATAL_FAILURE(OpenThenCloseOnTheTarget(scene, c));
    int acted = 0;
    Zone& target = scene->GetZone(c.target);
    target.onClick = [&acted] { ++acted; };
    HandClick(scene, Middle(target.GetRect()), row.nextHeldMs);
    EXPECT_EQ(acted, row.acts);
  }
}

// The quit question's own buttons still answer it, whatever the scene beneath.
TEST_F(OneClickTest, TheQuitQuestionsButtonsStillWork) {
  const OneClickCase garage{"first game garage", 0,           false, SCENE_GARAGE, false,
                            kQuitQuestion,       "newspaper", 80,    false};
  Scene* scene = Enter(garage);
  for (const bool quits : {false, true}) {
    SCOPED_TRACE(quits ? "Quit" : "Forget it");
    AskToQuit(scene);
    HandClick(scene, quits ? SDL_Point{100, 108} : SDL_Point{200, 108}, 400);
    EXPECT_FALSE(quitOpen_);
    EXPECT_EQ(quit_, quits);
    EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
  }
}

// The diner's hood and challenge zones stand on the visitor's own car, by its placement row and click
// boxes, not by the player's car, whose rows differ: the visitor drives the synthetic game's second
// model, whose hood stands at (59, 10), its body (roof) box at (29, 0, 40, 12) and its engine box at
// (63, 12, 28, 14) in every version. The Amiga pictures set the hood's zone by the hood; the DOS ones
// also the challenge zone by the body box, down to the scene's foot (157 or 160), and the hood's zone
// by the engine box right of the body's.
TEST_F(OneClickTest, TheDinersZonesStandOnTheVisitorsOwnCar) {
  const struct {
    int game;
    bool dos;
    int foot;
  } cases[] = {{0, false, 0}, {0, true, 157}, {1, false, 0}, {1, true, 160}};
  const auto rect = [](const SDL_Rect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + (c.dos ? " DOS" : " Amiga"));
    Start(c.game, c.dos);
    Career& career = state.GetCareer();
    const int model = SyntheticCarModelIds(c.game)[1];
    ASSERT_TRUE(career.GetCurrentCar());
    ASSERT_NE(career.GetCurrentCar()->GetModelRef().modelId, model) << "the player drives another model";
    const std::shared_ptr<Opponent> who = career.GetRoster().GetOpponent(0);
    ASSERT_TRUE(who);
    who->car = std::make_shared<Car>(state.GetCarModelRegistry().FindModel(model));
    state.SetPendingOpponent(who);
    state.ForceScene(SCENE_DINER);
    auto* diner = static_cast<Diner*>(state.GetCurrentScene());
    for (int i = 0; i < 600 && !diner->CanInteract(); ++i) Settle(diner, 1);
    ASSERT_TRUE(diner->CanInteract());
    const auto [x, y] = diner->GetCarParkPosition();
    if (!c.dos) {
      EXPECT_EQ(rect(diner->GetZone("pop_hood").GetRect()),
                (std::vector<int>{x + 59 - 24, y + 10 - 4, 64, 26}));
      continue;
    }
    EXPECT_EQ(rect(diner->GetZone("challenge_opponent").GetRect()),
              (std::vector<int>{x + 29, y, 40, c.foot - y}));
    EXPECT_EQ(rect(diner->GetZone("pop_hood").GetRect()),
              (std::vector<int>{x + 69, y + 12, 63 + 28 - 69, 14}));
  }
}

}  // namespace
