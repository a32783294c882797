/*
 * Tests the diner scene: its hit zones per game and picture set, an opponent's timed arrival, stay
 * and exit, the call list, the challenge menu, the popped hood, the car-drawing cache, jail, and
 * how the background band and the walking figure's front are drawn. DinerTest builds a Diner from
 * the fixture's context and then drives it frame by frame. Each frame advances gameNow and then
 * runs the fade and the render, so every timing check is measured in game time. The fixture's
 * career_, sound_ and switched_ are read to see what the scene did.
 */
#include "town/diner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car/car_bitmap.h"
#include "diner_test_env.h"
#include "gfx/bitmap.h"
#include "support/dos_fixture.h"
#include "support/synthetic_game_data.h"
#include "town/frame_on_screen.h"
#include "ui/bubble.h"
#include "ui/button.h"
#include "ui/hud.h"
#include "ui/list_dialog.h"

namespace {

class DinerTest : public TownTest {
 protected:
  // The scene goes first because it was built from the fixture's context; the base teardown runs
  // after it.
  void TearDown() override {
    diner_.reset();
    TownTest::TearDown();
  }

  void Make(int game, ArtSource art, int fuel = 100, bool debug = false) {
    // Drops any earlier scene before making the context, so a test can call Make again inside a
    // loop.
    diner_.reset();
    const SceneContext context = MakeContext(game, art, fuel);
    diner_ = std::make_unique<Diner>();
    // Init must come before OnSceneEnter; the tests never call OnSceneEnter on a scene that has
    // not been initialised.
    diner_->Init(context, debug);
    diner_->OnSceneEnter();
  }

  void Frame(uint64_t ms = 20) {
    // Time moves before the update, so a frame of 20 ms sees a clock that is already 20 ms later.
    // Frame(0) only redraws.
    gameNow += ms;
    diner_->UpdateFade();
    diner_->RenderFrame();
  }
  // Frames until the condition holds, at most limitMs of game time; false when it never did.
  template <typename Condition>
  bool FramesUntil(Condition done, uint64_t limitMs = 20000) {
    // Checks at 0, 20, 40 ms and so on, then once more at the limit. A condition that first holds
    // at the limit still passes.
    for (uint64_t t = 0; t < limitMs; t += 20) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The fade-in over and the pending opponent parked.
  void Arrive(const std::shared_ptr<Opponent>& o) {
    // The opponent is parked in the career before waiting, so the scene picks it up after the
    // fade-in and its wait.
    career_.SetPendingOpponent(o);
    // Returns only once the car is parked and CanInteract holds; a failure aborts only this
    // helper, so callers go on with their checks.
    ASSERT_TRUE(FramesUntil([this] { return diner_->CanInteract(); }));
  }
  void Click(const SDL_Rect& r) {
    ClickAt([this](SDL_Event& e) { diner_->HandleEvent(e); }, r);
  }
  // GetZone is used as if it always finds the id; tests only pass ids the layout table shows for
  // that game.
  void ClickZone(const char* id) { Click(diner_->GetZone(id).GetRect()); }
  std::string HudMessage() const {
    // An empty string when the scene has no HUD, so callers can compare without a null check.
    return diner_->GetHudForTest() ? diner_->GetHudForTest()->GetMessage() : "";
  }

  std::unique_ptr<Diner> diner_;
};

// One expected layout: which zone ids exist, in hit-test order, plus the phone's text and rect and
// the garage rect.
struct LayoutRow {
  int game;
  ArtSource art;
  std::vector<std::string> ids;
  const char* callText;
  SDL_Rect call;
  SDL_Rect garage;
};

TEST_F(DinerTest, EachGameAndPictureSetHasItsLayoutInHitTestOrder) {
  // The first game has an "order" zone in front; the second game's list is the same without it.
  const std::vector<std::string> first = {"order",       "call",      "pop_hood", "challenge_opponent",
                                          "goto_garage", "background"};
  const std::vector<std::string> second = {"call", "pop_hood", "challenge_opponent", "goto_garage",
                                           "background"};
  const LayoutRow rows[] = {
      {0, ART_AMIGA, first, "Look for opponent", {194, 65, 29, 59}, {0, 170, 320, 30}},
      {0, ART_DOS_FIRST, first, "Look for opponent", {194, 73, 22, 46}, {0, 157, 320, 34}},
      {1, ART_AMIGA, second, "Look for opponent", {296, 96, 14, 40}, {0, 163, 319, 27}},
      {1, ART_DOS_SECOND, second, "Look for opponent", {296, 87, 25, 33}, {0, 160, 320, 31}},
  };
  for (const LayoutRow& row : rows) {
    // The art enum is printed as a number, so a failure names the row by its game and picture set.
    SCOPED_TRACE("game " + std::to_string(row.game) + " art " + std::to_string(row.art));
    Make(row.game, row.art);
    std::vector<std::string> ids;
    // Probes all six ids in a fixed order, so the collected list shows both which zones exist and
    // their order.
    for (const char* id : {"order", "call", "pop_hood", "challenge_opponent", "goto_garage", "background"}) {
      if (diner_->FindZone(id)) ids.push_back(id);
    }
    EXPECT_EQ(ids, row.ids);
    // Rects become vectors so a mismatch prints all four fields.
    const auto rect = [](const SDL_Rect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
    EXPECT_EQ(rect(diner_->GetZone("call").GetRect()), rect(row.call));
    EXPECT_EQ(rect(diner_->GetZone("goto_garage").GetRect()), rect(row.garage));
    EXPECT_EQ(diner_->GetZone("call").GetText(), row.callText);
    for (const char* id : {"call", "pop_hood", "challenge_opponent", "goto_garage"}) {
      // Every zone except the background has an action.
      EXPECT_TRUE(diner_->GetZone(id).onClick) << id;
    }
    EXPECT_FALSE(diner_->GetZone("background").onClick);
    // The DOS bars are built of pictures; the second game's Amiga pictures have none.
    if (row.art != ART_AMIGA) {
      EXPECT_NE(diner_->GetJailBars(), nullptr);
    } else if (row.game == 1) {
      EXPECT_EQ(diner_->GetJailBars(), nullptr);
    }
  }
}

// Park position, hood point and the metadata's body and hood boxes give the zones on the car.
TEST(DinerCarZonesTest, ZonesFollowTheParkedCar) {
  const ClickBox body{10, 20, 100, 30};
  const ClickBox hood{90, 15, 40, 12};
  const auto rect = [](const SDL_Rect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };

  // Amiga: the hood zone is a fixed box around the hood point. Its x is 82+96-24 = 154, its y is
  // 114+14-4 = 124, and it is 64x26. The call and challenge zones stay put.
  DinerCarZones z = PlaceDinerCarZones(ART_AMIGA, {82, 114}, 96, 14, body, hood);
  EXPECT_EQ(rect(z.popHood), (std::vector<int>{82 + 96 - 24, 114 + 14 - 4, 64, 26}));
  EXPECT_FALSE(z.movesCallAndChallenge);

  // DOS first game: challenge starts at the body box, x 96+10 = 106 and y 100+20 = 120. It runs
  // down to the garage zone's top at 157, so its height is 37.
  z = PlaceDinerCarZones(ART_DOS_FIRST, {96, 100}, 96, 14, body, hood);
  EXPECT_TRUE(z.movesCallAndChallenge);
  EXPECT_EQ(rect(z.challenge), (std::vector<int>{106, 120, 100, 157 - 120}));
  // The phone's unchanged rect ends at 73+46 = 119, just above the body top at 120, so it is not
  // cut.
  EXPECT_EQ(rect(z.call), (std::vector<int>{194, 73, 22, 46})) << "ends above the body at 120";
  // Left of the hood box is the end of the body box (206 > 186).
  EXPECT_EQ(rect(z.popHood), (std::vector<int>{206, 115, 96 + 90 + 40 - 206, 12}));

  // A body that stands high cuts the phone short.
  z = PlaceDinerCarZones(ART_DOS_SECOND, {96, 80}, 0, 0, body, hood);
  EXPECT_EQ(rect(z.call), (std::vector<int>{296, 87, 25, 13}));
  EXPECT_EQ(rect(z.challenge), (std::vector<int>{106, 100, 100, 60}));
}

// With the DOS pictures the phone ends above the parked car and is whole again once the car cannot
// be talked to.
TEST_F(DinerTest, TheDosPhoneFollowsTheParkedCar) {
  Make(0, ART_DOS_FIRST);
  Arrive(MakeOpponent("Ace"));
  const SDL_Rect parked = diner_->GetZone("call").GetRect();
  // With an empty body box the body top is the park y itself.
  const int bodyTop = diner_->GetCarParkPosition().second;  // the synthetic car's body box is empty
  EXPECT_EQ(parked.h, std::min(46, bodyTop - 73));
  EXPECT_LT(parked.h, 46);
  // Once the car starts its exit the phone must return to its full 46-row height within one frame,
  // and the challenge zone is disabled.
  diner_->StartOpponentExit();
  Frame();
  EXPECT_EQ(diner_->GetZone("call").GetRect().h, 46);
  EXPECT_FALSE(diner_->GetZone("challenge_opponent").IsEnabled());
}

TEST_F(DinerTest, AnOpponentComesTwoSecondsAfterTheFadeInParksAndLeaves) {
  Make(0, ART_AMIGA);
  const std::shared_ptr<Opponent> ace = MakeOpponent("Ace");
  career_.SetPendingOpponent(ace);
  // The fade-in takes 16 steps of 35 ms.
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
  const uint64_t shown = gameNow;
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetOpponent() != nullptr; }));
  // The two-second wait, with one or two 20 ms frames of slack because the checks only land on
  // frame ends.
  EXPECT_GT(gameNow - shown, 1999u);
  EXPECT_LE(gameNow - shown, 2040u);
  EXPECT_TRUE(diner_->IsMoving());
  // The car enters from off screen on the left and is still moving when the opponent is first set.
  EXPECT_LT(diner_->GetCarX(), 0);
  // The caption gives the name and the car, set as soon as the opponent drives in.
  EXPECT_EQ(diner_->GetZone("background").GetText(), "Ace    Synthetic coupe");
  // Seeing the opponent adds its name to the career's known list.
  EXPECT_EQ(career_.GetKnownOpponents(), std::vector<std::string>{"Ace"});

  ASSERT_TRUE(FramesUntil([this] { return diner_->CanInteract(); }));
  // The Amiga park x for the first game.
  EXPECT_EQ(diner_->GetCarX(), 82);
  EXPECT_TRUE(diner_->GetZone("challenge_opponent").IsEnabled());
  // Left alone it starts its engine three seconds after parking and rolls off at once.
  sound_.played.clear();
  sound_.engine.clear();
  const uint64_t parked = gameNow;
  ASSERT_TRUE(FramesUntil([this] { return !sound_.played.empty(); }));
  // Exactly one sound, number 1, starts the exit.
  EXPECT_EQ(sound_.played, std::vector<int>{1});
  EXPECT_NEAR(static_cast<double>(gameNow - parked), 3000.0, 40.0);
  EXPECT_TRUE(diner_->IsLeaving());
  EXPECT_FALSE(diner_->CanInteract());
  // While leaving, the hood zone may not be both enabled and containing the origin.
  EXPECT_FALSE(diner_->GetZone("pop_hood").IsEnabled() && diner_->GetZone("pop_hood").Contains(0, 0));
  const uint64_t started = gameNow;
  ASSERT_TRUE(FramesUntil([this] {
    return std::find(sound_.engine.begin(), sound_.engine.end(), "start 0 0.8") != sound_.engine.end();
  }));
  // The engine entry "start 0 0.8" follows about 710 ms after the departure sound, within two
  // frames.
  EXPECT_NEAR(static_cast<double>(gameNow - started), 710.0, 40.0);
  // Gone: the caption goes too, and two seconds later the next opponent drives in.
  const std::shared_ptr<Opponent> bo = MakeOpponent("Bo");
  // The next opponent is queued before the first has gone, so the two-second wait counts from when
  // the car disappears.
  career_.SetPendingOpponent(bo);
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetCarBitmap() == nullptr; }));
  // The caption is cleared together with the car's drawing.
  EXPECT_EQ(diner_->GetZone("background").GetText(), "");
  const uint64_t gone = gameNow;
  ASSERT_TRUE(FramesUntil([this, &bo] { return diner_->GetOpponent() == bo; }));
  EXPECT_NEAR(static_cast<double>(gameNow - gone), 2000.0, 40.0);
}

// Back from elsewhere (a race, the garage) the wait is the same: fade-in, then two seconds.
TEST_F(DinerTest, EveryVisitWaitsForTheFadeInAndTwoSeconds) {
  Make(0, ART_AMIGA);
  Arrive(MakeOpponent("Ace"));
  diner_->OnSceneLeave();
  // Ten minutes pass off scene; the next visit must not count them toward the arrival wait.
  gameNow += 600000;
  career_.SetPendingOpponent(MakeOpponent("Bo"));
  diner_->OnSceneEnter();
  // A later visit starts its fade-in explicitly, unlike Make, which only calls OnSceneEnter.
  diner_->StartFadeIn();
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
  const uint64_t shown = gameNow;
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetOpponent() != nullptr; }));
  EXPECT_GT(gameNow - shown, 1999u);
  EXPECT_LE(gameNow - shown, 2040u);
  EXPECT_LT(diner_->GetCarX(), 0) << "it has only just set off";
}

// The debug view's keys: p stops the scene (the parked car no longer leaves), the arrows move the
// car's drawing, r puts it back; without the debug view they do nothing here.
TEST_F(DinerTest, TheDebugKeysFreezeTheSceneAndNudgeTheParkedCar) {
  // The same key presses run once without the debug view and once with it, so each check compares
  // both runs.
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    Make(0, ART_AMIGA, 100, debug);
    Arrive(MakeOpponent("Ace"));
    const auto press = [this](SDL_Keycode key) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = key;
      diner_->HandleEvent(e);
    };
    press(SDLK_p);
    EXPECT_EQ(diner_->IsDebugFrozen(), debug);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_UP);
    // Two right presses give +2 and one up press gives -1; without the debug view the nudge stays
    // 0,0.
    EXPECT_EQ(diner_->GetDebugNudge().x, debug ? 2 : 0);
    EXPECT_EQ(diner_->GetDebugNudge().y, debug ? -1 : 0);
    const int parkedX = diner_->GetCarX();
    // 400 frames are 8 s of game time, well past the three-second wait, so an unfrozen car has
    // moved by now.
    for (int i = 0; i < 400; ++i) Frame();
    if (debug) {
      EXPECT_EQ(diner_->GetCarX(), parkedX) << "a frozen scene keeps its car";
      // r clears the nudge, and a second p unfreezes the scene.
      press(SDLK_r);
      EXPECT_EQ(diner_->GetDebugNudge().x, 0);
      press(SDLK_p);
      EXPECT_FALSE(diner_->IsDebugFrozen());
    } else {
      EXPECT_NE(diner_->GetCarX(), parkedX) << "the car leaves after its wait";
    }
  }
}

TEST_F(DinerTest, AChallengeOrAnOpenHoodHoldsTheCar) {
  Make(0, ART_AMIGA);
  Arrive(MakeOpponent("Ace"));
  // The gamepad's targets: the zones but the background, then the menu's buttons.
  std::vector<SDL_Rect> targets = diner_->GetNavRects();
  // Five targets: order, call, pop_hood, challenge_opponent and goto_garage. The background is not
  // a target.
  EXPECT_EQ(targets.size(), 5u);
  ClickZone("challenge_opponent");
  ASSERT_NE(diner_->GetChallenge().GetShownDialog(), nullptr);
  targets = diner_->GetNavRects();
  // With the menu open only its three buttons are targets, the first at x 37.
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].x, 37);
  sound_.played.clear();
  // A single jump of 6 s goes past the three-second wait. The open menu must keep the car parked
  // and silent.
  Frame(6000);
  Frame();
  EXPECT_TRUE(sound_.played.empty());
  EXPECT_FALSE(diner_->IsLeaving());
  // Backing out: the remark stays two seconds, then the exchange is over and the car leaves.
  Dialog* menu = diner_->GetChallenge().GetShownDialog();
  // The last button of the menu backs out of the challenge.
  Click(menu->GetButtons().back()->GetRect());
  EXPECT_EQ(diner_->GetChallenge().GetShownDialog(), nullptr);
  // Clicks do nothing while the remark is on.
  switched_.clear();
  ClickZone("goto_garage");
  EXPECT_TRUE(switched_.empty());
  // Backing out lets the car leave: the departure sound comes within 3 s, and by then the
  // challenge is no longer busy.
  ASSERT_TRUE(FramesUntil([this] { return !sound_.played.empty(); }, 3000));
  EXPECT_FALSE(diner_->GetChallenge().IsBusy());
}

TEST_F(DinerTest, AnAcceptedChallengeStartsTheRace) {
  // Acceptance is set to 100 so the opponent takes the challenge.
  SetAcceptance(100);
  Make(0, ART_AMIGA);
  Arrive(MakeOpponent("Ace"));
  ClickZone("challenge_opponent");
  // The second button picks the drag race and the third button on the next menu picks the $50 bet;
  // both are read back from the career.
  Click(diner_->GetChallenge().GetShownDialog()->GetButtons()[1]->GetRect());  // drag race
  Click(diner_->GetChallenge().GetShownDialog()->GetButtons()[2]->GetRect());  // $50
  EXPECT_EQ(career_.GetPendingRaceType(), RACE_DRAG);
  EXPECT_EQ(career_.GetPendingBet(), 50);
  ASSERT_TRUE(FramesUntil([this] { return !switched_.empty(); }, 2000));
  // The scene asks for a switch to scene 4 within 2 s and is fading out. It also counts as left,
  // so the next visit waits for a first arrival again.
  EXPECT_EQ(switched_, std::vector<int>{4});
  EXPECT_EQ(diner_->GetFadeState(), FADE_OUT);
  EXPECT_TRUE(diner_->IsWaitingFirstArrival()) << "the scene was left";
}

TEST_F(DinerTest, TheCallListBringsAKnownOpponentNext) {
  Make(0, ART_AMIGA);
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
  ClickZone("call");
  // With no known opponents the call zone shows the "nobody" bubble and makes no list.
  EXPECT_TRUE(diner_->GetNobodyBubble()->IsVisible()) << "nobody to call yet";
  EXPECT_EQ(diner_->GetCallList(), nullptr);

  career_.BuildRoster(random_);
  const std::shared_ptr<Opponent> first = career_.GetRoster().GetOpponent(0);
  const std::shared_ptr<Opponent> second = career_.GetRoster().GetOpponent(1);
  ASSERT_TRUE(first && second && first->car);
  Arrive(first);
  // The parked opponent is known from its arrival, and a second one is added by hand, so the list
  // has two rows.
  career_.AddKnownOpponent(second.get());
  const uint32_t ticks = career_.GetElapsedTicks();
  ClickZone("call");
  ListDialog* list = diner_->GetCallList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsShown());
  EXPECT_EQ(diner_->GetDialog(), list);
  // Opening the list costs 150 ticks of career time.
  EXPECT_EQ(career_.GetElapsedTicks(), ticks + 150);
  // "Call" with no row chosen keeps the list open.
  Click({93, 140, 64, 14});
  EXPECT_TRUE(list->IsShown());
  // Row 1 is picked, which is assumed to be the second roster opponent; the call then closes the
  // list.
  list->SetSelected(1);
  Click({93, 140, 64, 14});
  EXPECT_FALSE(list->IsShown());
  EXPECT_EQ(diner_->GetDialog(), nullptr);
  EXPECT_TRUE(diner_->IsExitingCar()) << "the parked opponent makes room";
  EXPECT_FALSE(diner_->CanInteract());
  // The called opponent is queued next in the roster, and the parked car starts to exit to make
  // room.
  EXPECT_EQ(career_.GetRoster().NextOpponent(), second);
}

TEST_F(DinerTest, OpponentsDrawingsAreKeptButBounded) {
  Make(0, ART_AMIGA);
  const std::shared_ptr<Opponent> ace = MakeOpponent("Ace");
  Arrive(ace);
  CarBitmap* first = diner_->GetCarBitmap();
  ASSERT_NE(first, nullptr);
  std::vector<std::shared_ptr<Opponent>> others;
  // kCachedCarDrawings+3 different cars arrive, one per visit, so the cache has to evict at least
  // three drawings.
  for (size_t i = 0; i < Diner::kCachedCarDrawings + 3; ++i) {
    others.push_back(MakeOpponent("Racer " + std::to_string(i)));
    // Leaving, then finishing the fade, ends a visit before the next arrival.
    diner_->OnSceneLeave();
    diner_->OnFadeDone();
    Arrive(others.back());
    EXPECT_LE(diner_->GetCachedCarDrawingCount(), Diner::kCachedCarDrawings);
    EXPECT_TRUE(diner_->HasCarDrawing(others.back()->car)) << "the car in the scene stays";
  }
  // The first car was the oldest in the cache, so its drawing has been evicted.
  EXPECT_FALSE(diner_->HasCarDrawing(ace->car));
  // A car seen lately comes back with the same drawing.
  const std::shared_ptr<Opponent> recent = others[others.size() - 2];
  CarBitmap* kept = nullptr;
  diner_->OnSceneLeave();
  diner_->OnFadeDone();
  Arrive(others.back());
  diner_->OnSceneLeave();
  diner_->OnFadeDone();
  ASSERT_TRUE(diner_->HasCarDrawing(recent->car));
  Arrive(recent);
  kept = diner_->GetCarBitmap();
  diner_->OnSceneLeave();
  diner_->OnFadeDone();
  Arrive(recent);
  // Two visits by the same car return the very same drawing object, so a cached drawing is reused
  // and not rebuilt.
  EXPECT_EQ(diner_->GetCarBitmap(), kept);
}

TEST_F(DinerTest, ThePoppedHoodClosesByItselfAndIsNotShownTwice) {
  struct Case {
    ArtSource art;
    bool dos;
    double seconds;
  };
  // Per picture set: the hood view's self-closing time in seconds. DOS also costs 150 ticks to
  // open it.
  for (const Case& c : {Case{ART_AMIGA, false, 5.0}, Case{ART_DOS_FIRST, true, 10.98901}}) {
    SCOPED_TRACE(c.dos ? "DOS" : "Amiga");
    Make(0, c.art);
    Arrive(MakeOpponent("Ace"));
    const uint32_t ticks = career_.GetElapsedTicks();
    // The synthetic car has no metadata, so the DOS hood zone has no area: its action is run.
    diner_->GetZone("pop_hood").onClick();
    ASSERT_TRUE(diner_->IsHoodViewOpen());
    EXPECT_EQ(career_.GetElapsedTicks(), ticks + (c.dos ? 150u : 0u));
    const uint64_t opened = gameNow;
    // The limit of 12 s covers the longer DOS time; the tolerance is 320 ms.
    ASSERT_TRUE(FramesUntil([this] { return !diner_->IsHoodViewOpen(); }, 12000));
    EXPECT_NEAR(static_cast<double>(gameNow - opened), c.seconds * 1000.0, 320.0);
    // The car's three-second wait does not run out while the hood view is open.
    EXPECT_FALSE(diner_->IsLeaving()) << "the car waited for the view";
    // A second press does not open the view again; the opponent answers with a remark instead.
    diner_->GetZone("pop_hood").onClick();
    EXPECT_FALSE(diner_->IsHoodViewOpen());
    // On DOS the remark number is checked; on Amiga the comparison is with itself, so only
    // HasRemark below is tested there.
    EXPECT_EQ(diner_->GetChallenge().GetLastRemark(), c.dos ? 66 : diner_->GetChallenge().GetLastRemark());
    EXPECT_TRUE(diner_->GetChallenge().HasRemark()) << "a taunt instead";
  }
}

// The King who finds the player's reputation low parks and drives off again at once; with the DOS
// version his hood is never popped.
TEST_F(DinerTest, TheKingLeavesALowReputationAndKeepsHisHoodShut) {
  for (bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "DOS" : "Amiga");
    // A fresh career on each pass, so the reputation and pool changes of the Amiga pass do not
    // reach the DOS pass.
    career_ = Career();
    Make(0, dos ? ART_DOS_FIRST : ART_AMIGA);
    // The tables are sized to 30 specs and one pool entry is added before the king is queued.
    career_.GetMergedTables().specs.resize(30);
    const std::shared_ptr<Opponent> king = career_.GetKing();
    ASSERT_TRUE(king && king->car);
    career_.GetRacerPool().GetEntries().push_back(RacerEntry());
    // Reputation 0 for the Amiga pass and 6 for DOS.
    career_.GetReputation().drag_rep = dos ? 6 : 0;
    career_.GetReputation().road_rep = dos ? 6 : 0;
    career_.SetPendingOpponent(king);
    // Waits until the king's car has stopped, then checks what he does next.
    ASSERT_TRUE(FramesUntil([this] { return diner_->GetOpponent() != nullptr && !diner_->IsMoving(); }));
    if (!dos) {
      // On Amiga he starts his engine as soon as he parks and cannot be talked to.
      EXPECT_TRUE(diner_->IsLeaving()) << "no stop for a nobody";
      EXPECT_NE(std::find(sound_.engine.begin(), sound_.engine.end(), "start 0 0.8"), sound_.engine.end());
      EXPECT_FALSE(diner_->CanInteract());
      continue;
    }
    EXPECT_TRUE(diner_->CanInteract());
    // On DOS he stays, but pressing the hood zone opens no view and gives remark 66 instead.
    diner_->GetZone("pop_hood").onClick();
    EXPECT_FALSE(diner_->IsHoodViewOpen());
    EXPECT_EQ(diner_->GetChallenge().GetLastRemark(), 66);
  }
}

// The band of the background below the parking space is drawn over the parked car: there the
// screen shows what it showed without the car, just above it the car.
TEST_F(DinerTest, TheBackgroundBandCoversTheCarsLowerEdge) {
  SceneContext context = MakeContext(0, ART_AMIGA);
  // Real synthetic game assets are loaded in place of the default context's, so pixel reads see
  // actual picture data.
  assets_ = std::make_unique<AssetManager>();
  dostest::Start(*assets_, CachedSyntheticGameDir(0, false), 0, false);
  context.assets = assets_.get();
  diner_ = std::make_unique<Diner>();
  diner_->Init(context, false);
  diner_->OnSceneEnter();
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
  const auto screenAt = [this](int x, int y) {
    const SDL_Color c = PixelAt(x, y);
    return std::vector<int>{c.r, c.g, c.b};
  };
  const SDL_Rect band = diner_->GetStripSource();
  // For this game the band is the background's rows 155..164 across the whole 320-pixel width.
  EXPECT_EQ((std::vector<int>{band.x, band.y, band.w, band.h}), (std::vector<int>{0, 155, 320, 10}));
  std::vector<std::vector<int>> empty;
  // Captures 13 rows of 320 pixels without the car: three rows above the band, then the band's 10
  // rows. The layout is row-major, so index 0 holds y = band.y-3.
  for (int y = band.y - 3; y < band.y + band.h; ++y) {
    for (int x = 0; x < 320; ++x) empty.push_back(screenAt(x, y));
  }
  Arrive(MakeOpponent("Ace"));
  Frame();
  const int left = diner_->GetCarX();
  // Only the columns of the car's body are compared, clipped to the screen's right edge.
  const int right = std::min(320, left + car_->GetModelRef().bodyWidth);
  int differing = 0;
  for (int x = left; x < right; ++x) {
    for (int y = band.y; y < band.y + band.h; ++y) {
      // Inside the band, each pixel in the car's columns must equal the captured empty scene,
      // because the band is drawn over the car.
      EXPECT_EQ(screenAt(x, y), empty[static_cast<size_t>((y - band.y + 3) * 320 + x)]) << x << "," << y;
    }
    // Three rows above the band at least one column must differ, so the car itself is drawn there.
    differing += screenAt(x, band.y - 3) != empty[static_cast<size_t>(x)] ? 1 : 0;
  }
  EXPECT_GT(differing, 0) << "the car shows above the band";
}

// The DOS versions build their bars, figures and foreground from the DOS pictures; jailed, the bars
// stand over the scene.
TEST_F(DinerTest, DosBarsStandOverTheSceneWhileJailed) {
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game);
    // Each game gets its own directory with both the Amiga and the DOS pictures; Start is called
    // with its DOS flag set.
    const std::filesystem::path dir = dostest::FreshDir("diner-bars-" + std::to_string(game));
    dostest::AddAmiga(dir, game);
    dostest::AddDos(dir, game, false);
    const ArtSource art = game == 0 ? ART_DOS_FIRST : ART_DOS_SECOND;
    SceneContext context = MakeContext(game, art);
    assets_ = std::make_unique<AssetManager>();
    dostest::Start(*assets_, dir, game, true);
    ASSERT_EQ(GetArtSource(), art);
    context.assets = assets_.get();
    diner_ = std::make_unique<Diner>();
    diner_->Init(context, false);
    diner_->OnSceneEnter();
    ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
    EXPECT_TRUE(diner_->GetFigures().HasWalker());
    EXPECT_TRUE(diner_->GetFigures().HasMask());
    // Only the first game's DOS pictures give a standing figure.
    EXPECT_EQ(diner_->GetFigures().HasStandingFigure(), game == 0);
    ASSERT_NE(diner_->GetJailBars(), nullptr);
    std::vector<SDL_Color> free;
    // Samples the column at x 44 from y 10 to 143 in steps of 7, 20 points in all, before jail.
    for (int y = 10; y < 150; y += 7) free.push_back(PixelAt(44, y));
    career_.SetJailed(true);
    Frame();
    int changed = 0;
    size_t i = 0;
    for (int y = 10; y < 150; y += 7, ++i) {
      const SDL_Color c = PixelAt(44, y);
      // Counts samples whose colour changed once jailed; any change shows that a bar is drawn over
      // the scene.
      changed += c.r != free[i].r || c.g != free[i].g || c.b != free[i].b ? 1 : 0;
    }
    EXPECT_GT(changed, 0) << "a bar stands at x 40..55";
    EXPECT_FALSE(diner_->GetHudForTest()->IsVisible());
    career_.SetJailed(false);
    // The jail flag is cleared and the scene destroyed before the next game's pass reuses assets_.
    diner_.reset();
  }
  // Puts the global DOS mode flags back to false, so later tests start from the Amiga defaults.
  hmrace::SetHm2DosMode(false);
  gDosVersion = false;
}

// The scene draws the walking figure behind its front, in each version with a front of that version's
// own picture: before the first opponent comes and after one has come and gone, the figure's frame shows
// on the screen but where a part of the front stands, and there the background shows.
TEST_F(DinerTest, TheSceneDrawsTheWalkerBehindItsFront) {
  struct Case {
    int game;
    ArtSource art;
    // The walk frame at which the figure stands behind a post.
    int step;         // of the walk out, with the figure behind a post
    int maskPicture;  // lib.p, or the DOS picture, that the front is cut by
  };
  const Case cases[] = {
      {0, ART_AMIGA, 45, 334},
      {0, ART_DOS_FIRST, 45, 1140},
      {1, ART_DOS_SECOND, 32, 1112},
  };
  for (const Case& c : cases) {
    for (const bool afterACar : {false, true}) {
      SCOPED_TRACE(std::to_string(c.art) + (afterACar ? " after a car" : " before the first car"));
      const bool dos = c.art != ART_AMIGA;
      // Each case and each before/after pass rebuilds the same directory from scratch.
      const std::filesystem::path dir = dostest::FreshDir("diner-front");
      dostest::AddAmiga(dir, c.game);
      if (dos) dostest::AddDos(dir, c.game, false);
      SceneContext context = MakeContext(c.game, c.art);
      assets_ = std::make_unique<AssetManager>();
      dostest::Start(*assets_, dir, c.game, dos);
      ASSERT_EQ(GetArtSource(), c.art);
      context.assets = assets_.get();
      diner_ = std::make_unique<Diner>();
      diner_->Init(context, false);
      diner_->OnSceneEnter();
      ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
      // After a car, the scene waits until the car's drawing is gone before checking the figure.
      if (afterACar) {
        Arrive(MakeOpponent("Ace"));
        ASSERT_TRUE(FramesUntil([this] { return diner_->GetCarBitmap() == nullptr; }));
      }
      ASSERT_EQ(diner_->IsWaitingFirstArrival(), !afterACar);

      DinerFigures& figures = diner_->GetFigures();
      ASSERT_TRUE(figures.HasMask());
      figures.StartWalk(0);
      // One walk step in seconds plus 1e-6, so every Update passes a step boundary despite
      // rounding. The second game uses the DOS step length.
      const double step = (c.game == 1 ? DinerFigures::kDosStepMs : DinerFigures::kStepMs) / 1000.0 + 1e-6;
      while (figures.GetWalkFrame() >= 0 && figures.GetWalkFrame() < c.step) figures.Update(step);
      ASSERT_EQ(figures.GetWalkFrame(), c.step);
      // Redraws without moving the clock, so the figure stays on the chosen step.
      Frame(0);

      const SDL_Rect maskRect = figures.GetMaskRect();
      std::vector<SDL_Rect> front;
      for (const SyntheticRect& part : SyntheticFrontParts(c.game, dos, c.maskPicture)) {
        // Front parts are offsets into the mask's rect; each part is clipped to that rect, and
        // parts wholly outside it are dropped.
        const SDL_Rect r{maskRect.x + part.x, maskRect.y + part.y, part.w, part.h};
        SDL_Rect shown{};
        if (SDL_IntersectRect(&r, &maskRect, &shown)) front.push_back(shown);
      }
      // The background picture the front cuts through, chosen per game.
      const Bitmap* background = assets_->GetBitmap(c.game == 1 ? Asset{0, 1, 120, 1} : Asset{0, 1, 305, 0});
      ASSERT_TRUE(background && background->GetSurface());
      const AnimatedBitmap* figure = figures.GetFigure(2);
      ASSERT_NE(figure, nullptr);
      const SDL_Rect at = figure->GetRect();
      const SDL_Rect frame = figure->GetCurrentFrameRect();
      const SDL_Rect place{at.x, at.y, frame.w, frame.h};
      // The figure must overlap at least one front part, or the check below would prove nothing.
      ASSERT_TRUE(std::any_of(front.begin(), front.end(),
                              [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &place); }));
      // No pixel may be wrong: the figure's frame shows everywhere except under front parts, where
      // the background shows.
      EXPECT_EQ(framecheck::MismatchesBehind(screen_, figure->GetSurface(), frame, {at.x, at.y},
                                             background->GetSurface(), {0, 0}, front),
                0);
    }
  }
  hmrace::SetHm2DosMode(false);
  gDosVersion = false;
}

TEST_F(DinerTest, JailTakesEveryEventAndAKeyEndsTheRun) {
  Make(0, ART_AMIGA);
  ASSERT_TRUE(FramesUntil([this] { return diner_->GetFadeState() == FADE_SHOWN; }));
  career_.SetJailed(true);
  Frame();
  // Jail hides the HUD.
  EXPECT_FALSE(diner_->GetHudForTest()->IsVisible());
  ClickZone("goto_garage");
  SDL_Event up{};
  up.type = SDL_KEYUP;
  // Every event is taken (the handler returns 1), but a click or a key release neither switches
  // scenes nor ends the jail.
  EXPECT_EQ(diner_->HandleEvent(up), 1);
  EXPECT_TRUE(switched_.empty());
  EXPECT_TRUE(career_.IsJailed());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  // A key press ends the run: the scene asks for scene 6 and the jail flag is cleared.
  EXPECT_EQ(diner_->HandleEvent(key), 1);
  EXPECT_EQ(switched_, std::vector<int>{6});
  EXPECT_FALSE(career_.IsJailed());
}

}  // namespace
