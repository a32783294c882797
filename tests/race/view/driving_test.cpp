// The driving scene on the synthetic game: cruise, race, race over, result and leaving, driven with
// synthetic events on a clock the test sets; the cockpit's animations; the whole composed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/part.h"
#include "data/asset_manager.h"
#include "data/formats/game_text.h"
#include "driving_fixture.h"
#include "gfx/sfont.h"
#include "race/sim/race_records.h"
#include "race/view/race_settlement.h"
#include "support/golden.h"
#include "ui/bubble.h"
#include "ui/dialog.h"
#include "ui/game_palette_color.h"
#include "ui/hud.h"
#include "ui/label.h"

namespace {

// The composed frame as the scene left it on the renderer, 320x200 RGBA.
std::vector<unsigned char> ReadFrame() {
  SDL_RenderFlush(gRenderer);
  std::vector<unsigned char> rgba(320 * 200 * 4);
  EXPECT_EQ(SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), 320 * 4), 0);
  return rgba;
}

int CountColour(const std::vector<unsigned char>& rgba, SDL_Color c, SDL_Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const unsigned char* p = &rgba[(y * 320 + x) * 4];
      n += p[0] == c.r && p[1] == c.g && p[2] == c.b;
    }
  }
  return n;
}

// How many pixels of the rectangle differ between two frames.
int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                    SDL_Rect r = {0, 0, 320, 200}) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const size_t i = (static_cast<size_t>(y) * 320 + x) * 4;
      n += !std::equal(&a[i], &a[i] + 4, &b[i]);
    }
  }
  return n;
}

// The plate a gearbox of that kind takes: 0 an automatic, 1 a three-speed, 2 every other.
int GearboxPlate(const Car& car) {
  return std::min(car.GetGearbox().kind / 3, 2);
}

// Each way a race ends, in the first game's Amiga version on a $50 bet: the result screen shows the
// game's message for it in the bubble of whoever speaks, or the wreck dialog, or the ticket with the
// fine on the status line.
TEST_F(DrivingTest, EachRaceEndShowsItsResultScreen) {
  enum Screen { kBubble, kWreck, kTicket };
  const struct {
    const char* name;
    void (*end)(hmrace::RaceState&);
    Screen screen;
    int message;
    int bubbleStyle;
  } cases[] = {
      {"won the bet",
       [](hmrace::RaceState& r) {
         r.finishDecided = r.playerAhead = true;
         r.opponent.endFlags |= hmrace::EndFlag::Finished;
       },
       kBubble, 75, 0},
      {"lost the race",
       [](hmrace::RaceState& r) {
         r.finishDecided = true;
         r.player.endFlags |= hmrace::EndFlag::Finished;
       },
       kBubble, 83, 1},
      {"crashed at 30 mph",
       [](hmrace::RaceState& r) {
         r.player.speed = 30;
         r.player.endFlags |= hmrace::EndFlag::Crashed;
       },
       kBubble, 93, 2},
      {"wrecked at 31 mph",
       [](hmrace::RaceState& r) {
         r.player.speed = 31;
         r.player.endFlags |= hmrace::EndFlag::HitOpponent;
       },
       kWreck, 0, 0},
      {"totalled at 91 mph",
       [](hmrace::RaceState& r) {
         r.player.speed = 91;
         r.player.endFlags |= hmrace::EndFlag::Crashed;
       },
       kBubble, 92, 2},
      // Above 80 mph the fine is $75, which the $50 bet cannot pass for.
      {"busted at 90 mph",
       [](hmrace::RaceState& r) {
         r.bustedSpeed = 90;
         r.player.endFlags |= hmrace::EndFlag::Busted;
       },
       kTicket, 0, 0},
      {"engine blown", [](hmrace::RaceState& r) { r.player.endFlags |= hmrace::EndFlag::EngineBlown; },
       kBubble, 87, 0},
      {"transmission dropped",
       [](hmrace::RaceState& r) { r.player.endFlags |= hmrace::EndFlag::TransmissionDropped; }, kBubble, 86,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(0, false, RACE_ROAD);
    state.SetBankroll(500);
    Frame(16);
    const int bodyValue = state.GetCareer().GetCurrentCar()->GetBodyValue();
    c.end(racing->GetRaceState());
    Frame(16);
    ASSERT_TRUE(driving->IsRaceOver());
    RunFades();
    ASSERT_TRUE(driving->IsResultShown());
    EXPECT_EQ(driving->HasWreckDialog() && driving->GetDialog() == driving->GetWreckDialog() &&
                  driving->GetWreckDialog()->IsShown(),
              c.screen == kWreck);
    EXPECT_EQ(driving->IsTicketShown(), c.screen == kTicket);
    const std::vector<unsigned char> shown = ReadFrame();
    if (c.screen == kTicket) {
      // The status line holds the fine already when it is written there again: the synthetic game's
      // fixed string 4 with the number of the fine in it.
      driving->GetSceneHud()->SetText("Speeding fine $75");
      Frame(0);
      EXPECT_EQ(DifferingPixels(shown, ReadFrame(), {0, 190, 320, 10}), 0) << "the fine on the status line";
    }
    if (c.screen != kBubble) {
      EXPECT_EQ(driving->GetResultBubble(), nullptr);
      continue;
    }
    // The frame shows the bubble: the expected one drawn over it changes nothing. Drawn alone on
    // white, where its black text shows whole (over the race view much of it is black on black), the
    // scene's bubble is the expected one. The scrap dealer's offer names the wreck's price.
    const std::string text =
        c.message == 92 ? GameText::GetWithNumber(92, ScrapValue(bodyValue)) : GameText::Get(c.message);
    EXPECT_NE(text, "");
    Bubble expected(text, c.bubbleStyle, true);
    expected.Draw();
    EXPECT_EQ(DifferingPixels(shown, ReadFrame()), 0)
        << "no bubble of message " << c.message << " in the frame";
    Bubble* bubble = driving->GetResultBubble();
    EXPECT_NE(bubble, nullptr);
    if (!bubble) continue;
    const auto alone = [](Bubble& b) {
      SDL_SetRenderDrawColor(gRenderer, 255, 255, 255, 255);
      SDL_RenderClear(gRenderer);
      SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
      b.Draw();
      return ReadFrame();
    };
    EXPECT_EQ(DifferingPixels(alone(*bubble), alone(expected)), 0)
        << "not message " << c.message << " in style " << c.bubbleStyle;
  }
}

// A bust shows the ticket in every version: both pictures where the game puts them, and the player's
// name and the car's written on the bottom one in the ticket's ink (black on the Amiga, colour 1 under
// DOS), cut to the top's width less 8. The ticket drawn again over the frame changes nothing.
TEST_F(DrivingTest, ABustShowsTheTicketWithTheNamesOnItInEveryVersion) {
  for (int game : {0, 1}) {
    for (bool dos : {false, true}) {
      SCOPED_TRACE(std::string(game == 1 ? "second game" : "first game") + (dos ? " DOS" : " Amiga"));
      Start(game, dos, RACE_ROAD);
      state.SetPlayerName("Ada Rookie");
      Frame(16);
      racing->GetRaceState().PlayerCar().endFlags |= hmrace::EndFlag::Busted;
      Frame(16);
      RunFades();
      ASSERT_TRUE(driving->IsTicketShown());
      const std::vector<unsigned char> shown = ReadFrame();

      AssetManager& assets = state.GetAssetManager();
      const Bitmap* topPicture = assets.GetBitmap(Asset{0, 1, game == 1 ? 100 : 124, game});
      const Bitmap* bottomPicture = assets.GetBitmap(Asset{0, 1, game == 1 ? 101 : 125, game});
      ASSERT_TRUE(topPicture && bottomPicture);
      Bitmap top(*topPicture);
      Bitmap bottom(*bottomPicture);
      top.SetPosition(88, dos ? 20 : 100 - top.GetRect().h);
      bottom.SetPosition(0, dos ? 69 : 100);
      for (Bitmap* b : {&top, &bottom}) {
        b->SetVisible(true);
        b->Draw();
      }
      const SDL_Rect paper = bottom.GetRect();
      const SDL_Rect columns = top.GetRect();
      const SDL_Color ink = dos ? GamePaletteColor(1) : SDL_Color{0, 0, 0, 255};
      const std::pair<std::string, int> names[] = {
          {"Ada Rookie", dos ? 72 : 104},
          {state.GetCareer().GetCurrentCar()->GetModelRef().name, dos ? 99 : 131}};
      for (auto [name, y] : names) {
        SCOPED_TRACE(name);
        while (!name.empty() && SFont_TextWidth(assets.GetMainFont(), name.c_str()) > columns.w - 8)
          name.pop_back();
        if (y == names[0].second) {
          EXPECT_EQ(name, names[0].first) << "the ticket is too narrow for a short name";
        }
        Label label;
        label.Init(assets.GetMainFont(), 94, y, ink.r << 16 | ink.g << 8 | ink.b);
        label.SetText(name, false, 0);
        label.SetVisible(true);
        label.Draw();
        const SDL_Rect r = label.GetRect();
        EXPECT_TRUE(r.x >= paper.x && r.y >= paper.y && r.x + r.w <= paper.x + paper.w &&
                    r.y + r.h <= paper.y + paper.h)
            << "the name stands outside the ticket's bottom";
      }
      EXPECT_EQ(DifferingPixels(shown, ReadFrame()), 0) << "the frame does not show this ticket";
    }
  }
}

TEST_F(DrivingTest, ARaceRunsToItsResultAndLeavesOnAKeyAfterTheBlock) {
  Start(0, false, RACE_DRAG);
  EXPECT_FALSE(driving->IsCruising());
  const int bankroll = state.GetBankroll();
  // A 250 ms frame advances the race by 0.1 s only: one tick, the rest carried.
  Frame(250);
  const float tick = hmrace::TickSeconds(racing->GetRaceState().options.raceSpeed);
  ASSERT_LE(tick, 0.1f);
  EXPECT_EQ(racing->GetTickCount(), 1);
  EXPECT_NEAR(racing->GetTickAccumulator(), 0.1f - tick, 1e-4);

  racing->GetRaceState().PlayerCar().endFlags |= hmrace::EndFlag::Busted;
  Frame(16);
  ASSERT_TRUE(driving->IsRaceOver());
  EXPECT_TRUE(driving->IsResultPending());
  Key(SDLK_a);
  EXPECT_TRUE(scenes.empty()) << "no leaving while the screen fades";
  const int ticks = racing->GetTickCount();
  RunFades();
  EXPECT_EQ(racing->GetTickCount(), ticks) << "the race stands still once it is over";
  ASSERT_TRUE(driving->IsResultShown());
  EXPECT_EQ(state.GetBankroll(), bankroll - 20) << "the fine of a bust below 50 mph";
  EXPECT_FALSE(state.IsJailed());

  const uint64_t unblocked = driving->GetInputBlockedUntil();
  gameNow = unblocked - 100;
  EXPECT_EQ(Key(SDLK_a), 1);
  EXPECT_TRUE(scenes.empty());
  gameNow = unblocked + 100;
  EXPECT_EQ(Key(SDLK_a), 1);
  EXPECT_EQ(scenes, std::vector<int>({1})) << "a paid bust goes back to the diner";
}

TEST_F(DrivingTest, ACruiseEndsOnTheFirstKeyInItsDestination) {
  Start(0, false, RACE_DRAG, 2);
  ASSERT_TRUE(driving->IsCruising());
  EXPECT_EQ(driving->GetCruiseDestination(), 2);
  Frame(16);
  EXPECT_TRUE(forced.empty());
  EXPECT_EQ(Key(SDLK_1), 1);
  EXPECT_EQ(forced, std::vector<int>({2}));
  EXPECT_FALSE(driving->IsCruising());
}

// Every race follows a cruise. Once the race's gear line is gone, the status bar under the result
// holds the fine of a bust and nothing else: no word of that cruise. (The second game's DOS cockpit
// covers the bar.)
TEST_F(DrivingTest, TheResultsStatusBarHoldsOnlyTheFineOfABust) {
  const SDL_Rect bar{0, 190, 320, 10};
  const struct {
    int game;
    bool dos;
    const char* name;
  } versions[] = {{0, false, "hm1_amiga"}, {0, true, "hm1_dos"}, {1, false, "hm2_amiga"}};
  for (const auto& v : versions) {
    for (const bool busted : {false, true}) {
      SCOPED_TRACE(std::string(v.name) + (busted ? " busted" : " jumped the start"));
      Start(v.game, v.dos, RACE_DRAG, 1);
      ASSERT_TRUE(driving->IsCruising());
      Frame(16);
      Key(SDLK_a);
      ASSERT_FALSE(driving->IsCruising());
      driving->OnSceneEnter();
      ASSERT_FALSE(driving->IsCruising());
      Frame(16);
      racing->GetRaceState().PlayerCar().endFlags |=
          busted ? hmrace::EndFlag::Busted : hmrace::EndFlag::JumpedStart;
      Frame(16);
      RunFades();
      ASSERT_TRUE(driving->IsResultShown());
      const int words = CountColour(ReadFrame(), driving->GetSceneHud()->GetTextColor(), bar);
      if (busted) {
        EXPECT_GT(words, 20);
      } else {
        EXPECT_EQ(words, 0);
      }
    }
  }
}

TEST_F(DrivingTest, RestartKeysAndTheFlybyAreForDebugModeOnly) {
  Start(0, false, RACE_DRAG);
  Frame(16);
  EXPECT_EQ(Key(SDLK_1), 0);
  EXPECT_TRUE(racing->IsDragRace()) << "a player must not restart a race for stakes";
  EXPECT_EQ(Key(SDLK_F9), 0);
  EXPECT_FALSE(racing->IsFlybyActive());

  Start(0, false, RACE_DRAG, -1, true);
  Frame(16);
  EXPECT_EQ(Key(SDLK_1), 1);
  EXPECT_FALSE(racing->IsDragRace());
  EXPECT_EQ(Key(SDLK_F9), 1);
  EXPECT_TRUE(racing->IsFlybyActive());
  const std::vector<DebugPanel> panels = driving->GetDebugPanels();
  const auto panel =
      std::find_if(panels.begin(), panels.end(), [](const DebugPanel& p) { return p.title == "Racing"; });
  ASSERT_NE(panel, panels.end());
  EXPECT_EQ(panel->lines.size(), 4u) << "the fly-by's key help";
  racing->AqueductRaceRef() = true;
  racing->AqueductCamHeightRef() = 1200;
  for (const DebugPanel& p : driving->GetDebugPanels())
    for (const DebugButton& b : p.buttons)
      if (b.label == "cam reset") b.action();
  EXPECT_EQ(racing->AqueductCamHeightRef(), 1900);
}

TEST_F(DrivingTest, AWreckIsJunkedForFourTenthsOfItsValue) {
  Start(0, false, RACE_ROAD);
  GameCursor::SetGamepadMode(true);
  GameCursor::CenterOnRect({0, 0, 0, 0});
  const std::shared_ptr<Car> car = state.GetCareer().GetCurrentCarRef();
  ASSERT_TRUE(car);
  const int value = car->GetValue();
  Frame(16);
  hmrace::CarState& me = racing->GetRaceState().PlayerCar();
  me.speed = 45;
  me.endFlags |= 0x02;
  Frame(16);
  RunFades();
  ASSERT_TRUE(driving->HasWreckDialog());
  EXPECT_TRUE(driving->ShowsCursor());
  const SDL_Rect button = driving->GetWreckDialog()->GetNavRects().front();
  EXPECT_EQ(GameCursor::GetRect().x, button.x + button.w / 2) << "the pad's cursor on the nearest button";
  EXPECT_EQ(GameCursor::GetRect().y, button.y + button.h / 2);
  const int bankroll = state.GetBankroll();
  gameNow += 5000;
  Key(SDLK_a);
  EXPECT_TRUE(scenes.empty()) << "the wreck dialog takes the keys";
  driving->GetWreckDialog()->NotifyButton(1);
  EXPECT_EQ(state.GetBankroll(), bankroll + WreckJunkValue(value));
  const auto& owned = state.GetCareer().GetOwnedCars();
  EXPECT_EQ(std::find(owned.begin(), owned.end(), car), owned.end());
  EXPECT_EQ(scenes, std::vector<int>({0})) << "a crash goes to the garage";
}

TEST_F(DrivingTest, AGearChangeWalksTheHandThroughTheGate) {
  ASSERT_NO_FATAL_FAILURE(
      Start(0, false, RACE_DRAG, -1, false, [](const Car& car) { return GearboxPlate(car) == 1; }));
  hmrace::CarState& me = racing->GetRaceState().PlayerCar();
  me.gear = 1;
  driving->UpdateShifter(1.0f);
  ASSERT_EQ(driving->GetShiftPhase(), 0);
  ASSERT_EQ(driving->GetShiftPosition(), 1);
  me.gear = 2;
  driving->UpdateShifter(0);
  EXPECT_EQ(driving->GetShiftPhase(), 1) << "the knob at the old place";
  std::vector<int> path;
  for (int step = 0; step < 3; ++step) {
    driving->UpdateShifter(0.13f);
    ASSERT_EQ(driving->GetShiftPhase(), 2);
    path.push_back(driving->GetShiftPathPosition());
  }
  EXPECT_EQ(path, std::vector<int>({1, 2, 3}));
  driving->UpdateShifter(0.13f);
  EXPECT_EQ(driving->GetShiftPhase(), 3) << "the knob at the new place";
  driving->UpdateShifter(0.129f);
  EXPECT_EQ(driving->GetShiftPhase(), 3);
  driving->UpdateShifter(0.001f);
  EXPECT_EQ(driving->GetShiftPhase(), 0);
  EXPECT_EQ(driving->GetShiftPosition(), 3);
}

TEST_F(DrivingTest, TheDiceSwingWhileTheCarMovesAndRestWhenItStands) {
  Start(0, false, RACE_DRAG);
  hmrace::CarState& me = racing->GetRaceState().PlayerCar();
  me.speed = 40;
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    driving->UpdatePlushDice(0.13f);
    frames.push_back(driving->GetDiceFrame());
  }
  EXPECT_EQ(frames, std::vector<int>({3, 4, 3, 0, 1, 2, 1, 0}));
  driving->UpdatePlushDice(0.13f);
  me.speed = 0;
  for (int i = 0; i < 5; ++i) driving->UpdatePlushDice(0.13f);
  EXPECT_EQ(driving->GetDiceFrame(), 0);
  driving->UpdatePlushDice(1.0f);
  EXPECT_EQ(driving->GetDiceFrame(), 0);
}

TEST_F(DrivingTest, SteeringMovesTheHands) {
  Start(0, false, RACE_DRAG);
  racing->GetRaceState().PlayerCar().yaw = -10;
  Frame(0);
  EXPECT_EQ(driving->GetHandPose(), 1);
  racing->GetRaceState().PlayerCar().yaw = 0;
  Frame(0);
  EXPECT_EQ(driving->GetHandPose(), 0);
}

// The first frame of a drag race, composed: the road, the cockpit of the art, its gauges and mirror;
// the crash view of a crash at 91 mph once every crash picture has come (0.6 s after it); the steering
// wheel of a dashboard style turned left, straight and turned right, frame under frame; and a manual's
// shift: on the Amiga from first to second gear, the knob at its old gate, the hand on the way
// through neutral, the knob at its new gate; under DOS the knob at each gear's gate. The cars are the
// synthetic game's: the first of the game's models, or the first automatic of a style (of style 1 the
// car of body code 3, whose hood and pillar are its own), or the first manual with a plate of its
// own (the second game's three-speed on its own plate in both versions).
TEST_F(DrivingTest, GoldenFramesOfEachCockpit) {
  enum Shot { kStill, kCrash, kSteering, kShift };
  struct Case {
    int game;
    bool dos;
    Shot shot;
    int style;  // the car's dashboard style, or -1 for the first model
    int plate;  // the car's shifter plate
    const char* name;
  } cases[] = {
      {0, false, kStill, -1, 0, "hm1_amiga"},          {0, true, kStill, -1, 0, "hm1_dos"},
      {1, false, kStill, -1, 0, "hm2_amiga"},          {1, true, kStill, -1, 0, "hm2_dos"},
      {0, false, kCrash, -1, 0, "hm1_amiga_crash"},    {0, true, kCrash, -1, 0, "hm1_dos_crash"},
      {1, false, kCrash, -1, 0, "hm2_amiga_crash"},    {1, true, kCrash, -1, 0, "hm2_dos_crash"},
      {1, false, kSteering, 1, 0, "hm2_amiga_style1"}, {1, false, kSteering, 2, 0, "hm2_amiga_style2"},
      {1, true, kSteering, 1, 0, "hm2_dos_style1"},    {1, true, kSteering, 2, 0, "hm2_dos_style2"},
      {1, true, kCrash, 1, 0, "hm2_dos_style1_crash"}, {1, true, kCrash, 2, 0, "hm2_dos_style2_crash"},
      {1, false, kShift, -1, 2, "hm2_amiga_shift"},    {0, true, kShift, -1, 1, "hm1_dos_shift"},
      {1, true, kShift, -1, 2, "hm2_dos_shift"},       {1, false, kShift, -1, 1, "hm2_amiga_shift3"},
      {1, true, kShift, -1, 1, "hm2_dos_shift3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto drives = [&c](const Car& car) {
      return (c.style < 0 || car.GetModelRef().dashboard == c.style) && GearboxPlate(car) == c.plate;
    };
    ASSERT_NO_FATAL_FAILURE(Start(c.game, c.dos, RACE_DRAG, -1, false, drives));
    if (c.style == 1) {
      ASSERT_EQ(state.GetCareer().GetCurrentCar()->GetModelRef().pictureFamily, 3)
          << "the car of body code 3";
    }
    driving->StartFadeIn();
    RunFades();
    hmrace::CarState& me = racing->GetRaceState().PlayerCar();
    if (c.shot == kCrash) {
      me.speed = 91;
      me.endFlags |= hmrace::EndFlag::Crashed;
      Frame(0);
      ASSERT_TRUE(racing->HasCrashed());
      gameNow += 600;
    }
    frameMs = 0;
    std::vector<unsigned char> frames;
    const auto shoot = [&] {
      driving->RenderFrame();
      const std::vector<unsigned char> frame = ReadFrame();
      frames.insert(frames.end(), frame.begin(), frame.end());
    };
    if (c.shot == kSteering) {
      for (int16_t yaw : {-10, 0, 10}) {
        me.yaw = yaw;
        shoot();
      }
    } else if (c.shot == kShift && c.dos) {
      for (int gear = 0; gear <= racing->GetGearCount(); ++gear) {
        me.gear = static_cast<int16_t>(gear);
        shoot();
      }
    } else if (c.shot == kShift) {
      me.gear = 1;
      driving->UpdateShifter(1.0f);
      me.gear = 2;
      driving->UpdateShifter(0);
      for (int phase = 1; phase <= 3; ++phase) {
        EXPECT_EQ(driving->GetShiftPhase(), phase);
        shoot();
        driving->UpdateShifter(0.26f);
      }
    } else {
      shoot();
    }
    golden::ExpectMatchesGolden("race/view", "driving", c.name, frames, 320,
                                static_cast<unsigned>(frames.size() / (320 * 4)));
  }
}

// The door mirror of the Amiga cockpits frames the rear view: through its window the composed frame
// shows the race view's mirror strip (columns 242..317 of view rows 8..29, 14 rows lower on the screen)
// pixel for pixel.
TEST_F(DrivingTest, TheMirrorShowsTheWholeRearView) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    Start(game, false, RACE_DRAG);
    driving->StartFadeIn();
    RunFades();
    const std::vector<unsigned char> frame = ReadFrame();
    const SDL_Surface* view = racing->GetViewSurface();
    int hidden = 0;
    for (int y = 8; y < 30; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(view->pixels) + y * view->pitch);
      for (int x = 242; x < 318; ++x) {
        const unsigned char* p = &frame[((y + 14) * 320 + x) * 4];
        hidden += (row[x] & 0xFFFFFFu) != (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16);
      }
    }
    EXPECT_EQ(hidden, 0);
  }
}

// A manual engine held on Up at the red line blows after about 1.25 s of game time (15 of the race's
// ticks after the first at the red line, at the default race speed of 12 a second): in neutral from a
// standing start, about two seconds after Up goes down; in top gear, where no gear is left to take, whenever
// the revs get there. Let go below the red line, the count starts again. Measured on the driving scene's own
// frames of 16 ms.
TEST_F(DrivingTest, AManualEngineHeldAtTheRedLineBlowsAfterAboutOneAndAQuarterSeconds) {
  const struct {
    const char* name;
    int game;
    bool topGear;  // else neutral from idle
    bool letGo;    // Up let go 1 s past the red line until the needle drops below it, then held again
  } cases[] = {
      {"first game, neutral", 0, false, false},
      {"second game, neutral", 1, false, false},
      {"first game, top gear", 0, true, false},
      {"second game, top gear", 1, true, false},
      {"first game, top gear, let go at the red line", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(c.game, false, RACE_DRAG, -1, false,
                                  [](const Car& car) { return car.GetGearbox().kind >= 3; }));
    input = RaceInput();
    driving->StartFadeIn();
    RunFades();
    hmrace::RaceState& race = racing->GetRaceState();
    race.phase = hmrace::RacePhase::Running;
    hmrace::CarState& me = race.PlayerCar();
    const hmrace::CarPerformance& perf = race.PlayerPerformance();
    ASSERT_FALSE(perf.automatic);
    ASSERT_EQ(me.rpm, 1500);
    if (c.topGear) {
      // Just shifted into top gear a little below the red line.
      me.gear = static_cast<int16_t>(perf.gearCount);
      me.rpm = 5500;
      me.speed = static_cast<int16_t>(5500 * 100 / perf.rpmPerMph[perf.gearCount]);
    }
    input.up = true;
    uint64_t redLineAt = 0;
    bool letGo = false;
    const uint64_t start = gameNow;
    while (!(me.endFlags & hmrace::EndFlag::EngineBlown) && gameNow - start < 10000) {
      Frame(16);
      if (me.rpm >= 5700 && input.up && redLineAt == 0) redLineAt = gameNow;
      if (c.letGo && !letGo && redLineAt != 0 && gameNow - redLineAt >= 1000) {
        input.up = false;
        letGo = true;
      }
      if (!input.up && me.rpm < 5700) {
        input.up = true;
        redLineAt = 0;
      }
    }
    ASSERT_TRUE(me.endFlags & hmrace::EndFlag::EngineBlown) << "not blown after 10 s";
    ASSERT_EQ(letGo, c.letGo) << "blown before Up was let go";
    ASSERT_NE(redLineAt, 0u);
    const uint64_t pastRedLine = gameNow - redLineAt;
    EXPECT_GE(pastRedLine, 1200u);
    EXPECT_LE(pastRedLine, 1400u);
    if (!c.topGear) {
      EXPECT_GE(gameNow - start, 1700u);
      EXPECT_LE(gameNow - start, 2300u);
    }
  }
}

// The HUD's words that belong over the race view: the staging prompt until the green light, and
// the fly-by camera's inspector lines below its name. Counted in the HUD's text colour, which the
// DOS cockpit's pictures and the view behind the prompt (the first game's DOS skyline) hold too.
TEST_F(DrivingTest, TheStagingPromptAndTheFlybyLinesStandOverTheView) {
  const SDL_Rect prompt{104, 45, 120, 10};
  const SDL_Rect lines[] = {{6, 10, 200, 10}, {6, 20, 200, 10}, {6, 30, 200, 10}};
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "DOS" : "Amiga");
    Start(0, dos, RACE_DRAG, -1, true);
    driving->StartFadeIn();
    RunFades();
    ASSERT_TRUE(racing->GetRaceState().IsStaging());
    const SDL_Color text = racing->GetHud()->GetTextColor();
    const int staged = CountColour(ReadFrame(), text, prompt);
    racing->GetRaceState().phase = hmrace::RacePhase::Running;
    Frame(0);
    const std::vector<unsigned char> running = ReadFrame();
    EXPECT_LT(CountColour(running, text, prompt) + 50, staged) << "gone at the green light";
    ASSERT_EQ(Key(SDLK_F9), 1);
    Frame(0);
    const std::vector<unsigned char> flying = ReadFrame();
    for (const SDL_Rect& line : lines)
      EXPECT_GT(CountColour(flying, text, line), CountColour(running, text, line) + 30) << "row " << line.y;
  }
}

}  // namespace
