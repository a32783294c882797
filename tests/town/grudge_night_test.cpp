#include "town/grudge_night.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "car/car_bitmap.h"
#include "car/car_pictures.h"
#include "career/career.h"
#include "career/race_type.h"
#include "data/asset_manager.h"
#include "data/formats/engine_seed.h"
#include "support/pure/amiga_exe_builder.h"
#include "town/town_state_env.h"
#include "ui/bubble.h"

namespace {

// The second game's executable with the night's texts: messages 102 to 113 and the three strings.
std::vector<uint8_t> NightExe(const std::string& stageTitle) {
  AmigaExeBuilder b(1);
  b.PlaceText(264448, stageTitle);
  b.PlaceText(264486, "Make your breakout run");
  b.PlaceText(264526, "FINAL STANDINGS");
  b.SetMessage(102, {"Breakout 00. ."});
  b.SetMessage(103, {"Run   won in 00. .", "Next one"});
  b.SetMessage(105, {"Lost by 00.  s"});
  b.SetMessage(107, {"You made it", "Place ? wins $   ``you deserve it"});
  b.SetMessage(109, {"Lane foul"});
  b.SetMessage(111, {"Broke out", "Out of the night``for good"});
  b.SetMessage(113, {"Too slow"});
  return b.Build();
}

class GrudgeNightTest : public TownStateTest {
 protected:
  // Without a stage title the night takes its texts from the synthetic game's own executable.
  GrudgeNight* Begin(const std::optional<std::string>& stageTitle = "STAGE %d") {
    Start(1);
    if (stageTitle) state.GetAssetManager().GetExeData(1) = NightExe(*stageTitle);
    state.SetBankroll(100);
    GrudgeNight* night = state.GetGrudgeNight();
    night->Start();
    night->SeedRandomForTest(11);
    state.ForceScene(SCENE_GRUDGE_NIGHT);
    Settle(night);
    return night;
  }
  // A press and release, as the player moves on.
  void Press(GrudgeNight* night) { Key(night, SDLK_SPACE); }
};

TEST_F(GrudgeNightTest, ANightFromTheBreakoutRunToThePrize) {
  GrudgeNight* night = Begin();
  EXPECT_EQ(state.GetBankroll(), 70) << "the entry fee";
  const int opponents = std::min(state.GetRoster().GetOpponentCount(), 9);
  ASSERT_GT(opponents, 0);
  EXPECT_EQ(night->GetNames().size(), static_cast<size_t>(opponents + 1));
  EXPECT_EQ(night->GetFieldLabel(0).GetLines().front(), FormatFieldRow(1, night->GetNames()[0]));
  EXPECT_EQ(night->GetSecondText(), "Make your breakout run");

  // The breakout run: a grudge race with no opponent.
  Press(night);
  EXPECT_EQ(state.GetPendingRaceType(), RACE_GRUDGE_NIGHT);
  EXPECT_EQ(state.GetSceneId(), SCENE_DRIVING);
  night->OnRunFinished(true, false, 153, 0, false);
  EXPECT_EQ(night->RoundResultText(), "Breakout 15.3.");
  EXPECT_EQ(night->GetProgress().Phase(), 1);
  EXPECT_EQ(night->GetSecondText(), "Your breakout is 15.3.\nRun faster and you are out.");
  EXPECT_EQ(night->GetTitleText(), "STAGE 1");
  const int partner = GrudgeFindPartner(night->GetField().data(), 10);
  ASSERT_GE(partner, 0);
  EXPECT_NE(
      night->GetOpponentText().find(" (" + FormatSignedTenths(night->GetField()[partner].time - 153) + ")"),
      std::string::npos);

  state.ForceScene(SCENE_GRUDGE_NIGHT);
  // A press while the pictures slide in only completes the slides.
  EXPECT_TRUE(night->IsSliding());
  Press(night);
  EXPECT_FALSE(night->IsSliding());
  EXPECT_EQ(state.GetSceneId(), SCENE_GRUDGE_NIGHT);

  for (int run = 0; run < 4; ++run) {
    state.ForceScene(SCENE_GRUDGE_NIGHT);
    Settle(night, 160);
    const int partnerIndex = GrudgeFindPartner(night->GetField().data(), 10);
    ASSERT_GE(partnerIndex, 0) << run;
    const std::shared_ptr<Opponent> partner =
        state.GetRoster().GetOpponent(night->GetField()[partnerIndex].id);
    Press(night);
    EXPECT_EQ(state.GetSceneId(), SCENE_DRIVING) << run;
    // The race takes its rival's car from the current opponent.
    EXPECT_EQ(state.GetCareer().GetCurrentOpponent(), partner) << run;
    EXPECT_FALSE(state.GetRoster().HasPendingOpponent()) << run;
    night->OnRunFinished(true, false, 200, 0, false);
    if (run == 0) {
      EXPECT_EQ(night->RoundResultText(), "Run 1 won in 20.0.\nNext one");
      EXPECT_EQ(night->GetTitleText(), "STAGE 2");
    }
  }
  EXPECT_EQ(night->GetProgress().status, 5);
  EXPECT_EQ(night->GetProgress().place, 0);
  EXPECT_EQ(state.GetBankroll(), 70 + 150);
  EXPECT_EQ(state.GetReputation().grudge_won, 1);
  EXPECT_EQ(night->GetTitleText(), "FINAL STANDINGS");
  EXPECT_EQ(night->GetSecondText(), "Place 1 wins $150\nyou deserve it");
  EXPECT_EQ(night->GetLadderLabel(0).GetLines().front(), " 1 " + state.GetPlayerName() + " *");
  ASSERT_NE(night->GetBubble(), nullptr);
  EXPECT_TRUE(night->GetBubble()->IsVisible());
  // The end: a press goes back to the garage.
  state.ForceScene(SCENE_GRUDGE_NIGHT);
  Settle(night);
  Press(night);
  EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);
}

// After the breakout the night shows the next opponent's car at (56, 105) without its driver, whose
// face stands beside it at (208, 82): the body's clear side window (44, 2, 32, 7) shows what lies
// behind the car, not the face where the car would seat it.
TEST_F(GrudgeNightTest, TheOpponentsCarStandsWithoutItsDriverHisFaceBesideIt) {
  GrudgeNight* night = Begin();
  Press(night);
  night->OnRunFinished(true, false, 153, 0, false);
  state.ForceScene(SCENE_GRUDGE_NIGHT);
  Press(night);
  ASSERT_FALSE(night->IsSliding());
  Settle(night, 2);
  const int index = GrudgeFindPartner(night->GetField().data(), 10);
  ASSERT_GE(index, 0);
  const std::shared_ptr<Opponent> partner = state.GetRoster().GetOpponent(night->GetField()[index].id);
  ASSERT_TRUE(partner && partner->car);
  const Bitmap* face = GetOpponentFaceBitmap(&state.GetAssetManager(), partner->profile);
  ASSERT_NE(face, nullptr);
  const CarBitmap seated(night->GetContext(), partner->car, &partner->profile, partner->car->GetColor());
  const auto [faceX, faceY] = seated.GetDriverFaceOffset();
  const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  int inWindow = 0;
  int showing = 0;
  for (int y = 105 + 2; y < 105 + 9; ++y) {
    for (int x = 56 + 44; x < 56 + 76; ++x) {
      const int fx = x - 56 - faceX;
      const int fy = y - 105 - faceY;
      if (fx < 0 || fy < 0 || fx >= face->GetRect().w || fy >= face->GetRect().h) continue;
      ++inWindow;
      showing += same(PixelAt(x, y), PixelAt(208 + fx, 82 + fy));
    }
  }
  ASSERT_GT(inWindow, 100) << "the seat lies behind the window";
  EXPECT_LT(showing, inWindow / 2) << "the driver shows in his car";
}

// A whole night won from a fresh start: the field's levels after the last run.
std::string WonLadderLevels(State& state, GrudgeNight* night) {
  state.SetBankroll(100);
  night->Start();
  night->OnRunFinished(true, false, 153, 0, false);
  for (int run = 0; run < 4; ++run) night->OnRunFinished(true, false, 160, 0, false);
  std::string levels;
  for (const hmrace::GrudgeFieldEntry& e : night->GetField()) levels += std::to_string(e.level) + " ";
  return levels;
}

// The night's draws start from the game clock: a night begun at the same moment of the game runs
// its ladder alike, however long the program has run.
TEST_F(GrudgeNightTest, TheLadderDrawsFollowTheGameClock) {
  Start(1);
  state.GetAssetManager().GetExeData(1) = NightExe("STAGE %d");
  GrudgeNight* night = state.GetGrudgeNight();
  const std::string first = WonLadderLevels(state, night);
  for (int n = 0; n < 3; ++n) {
    SDL_Delay(3);
    EXPECT_EQ(WonLadderLevels(state, night), first) << n;
  }
}

// A fixed start seed draws the same ladder at any moment of the game; without it another moment
// draws another ladder.
TEST_F(GrudgeNightTest, AFixedStartSeedDrawsTheSameLadderAtAnyMoment) {
  Start(1);
  state.GetAssetManager().GetExeData(1) = NightExe("STAGE %d");
  GrudgeNight* night = state.GetGrudgeNight();
  const std::string first = WonLadderLevels(state, night);
  bool another = false;
  for (int n = 0; n < 20 && !another; ++n) {
    gameNow += 1000;
    another = WonLadderLevels(state, night) != first;
  }
  EXPECT_TRUE(another) << "every moment drew the same ladder";

  GrudgeNight::SetStartSeedForTest(5);
  const std::string fixed = WonLadderLevels(state, night);
  for (int n = 0; n < 5; ++n) {
    gameNow += 1000;
    EXPECT_EQ(WonLadderLevels(state, night), fixed) << n;
  }
  GrudgeNight::SetStartSeedForTest(std::nullopt);
}

// A program started from a test's seed, whose game clock follows the wall's, draws its nights'
// ladders from the seed: its first and second nights draw the same two ladders whenever they begin,
// and another seed draws others.
TEST_F(GrudgeNightTest, AProgramStartedFromATestSeedDrawsItsLaddersFromTheSeed) {
  Start(1);
  state.GetAssetManager().GetExeData(1) = NightExe("STAGE %d");
  GrudgeNight* night = state.GetGrudgeNight();
  // The first two nights of a program started from `seed`, the first at `start`.
  const auto nights = [&](uint32_t seed, uint32_t start) {
    FixClockSeedsForTest(seed);
    gameNow = start;
    const std::string first = WonLadderLevels(state, night);
    gameNow += 60000;
    return std::make_pair(first, WonLadderLevels(state, night));
  };
  const std::pair<std::string, std::string> seven = nights(7, 1000);
  EXPECT_NE(seven.first, seven.second) << "the second night drew the first one's ladder again";
  for (const uint32_t start : {5000u, 123457u}) EXPECT_EQ(nights(7, start), seven) << start;
  EXPECT_NE(nights(8, 1000).first, seven.first);
  FixClockSeedsForTest(std::nullopt);
}

TEST_F(GrudgeNightTest, OutOfTheNightTexts) {
  struct Case {
    bool fouled;
    int elapsed;
    bool laneFoul;
    const char* result;
    const char* second;
  } cases[] = {
      {true, 150, false, "Lost by 1.5 s", ""},
      {false, 801, false, "Too slow", "Too slow"},
  };
  for (const Case& c : cases) {
    GrudgeNight* night = Begin();
    night->OnRunFinished(false, c.fouled, c.elapsed, 15, c.laneFoul);
    EXPECT_EQ(night->GetProgress().Phase(), 3);
    EXPECT_EQ(night->RoundResultText(), c.result);
    EXPECT_EQ(night->GetTitleText(), "Out of the night\nfor good");
    EXPECT_EQ(night->GetSecondText(), c.second);
  }
  // A lane foul in a ladder run.
  GrudgeNight* night = Begin();
  night->OnRunFinished(true, false, 150, 0, false);
  night->OnRunFinished(true, false, 160, 0, true);
  EXPECT_EQ(night->RoundResultText(), "Lane foul");
  EXPECT_EQ(night->GetSecondText(), "Lane foul");
  EXPECT_EQ(state.GetBankroll(), 70) << "no prize out of the night";
}

// The synthetic game's texts carry the marks the night fills in.
TEST_F(GrudgeNightTest, TheSyntheticGameHoldsTheNightsTexts) {
  GrudgeNight* night = Begin(std::nullopt);
  EXPECT_EQ(night->GetSecondText(), "Make your breakout run");
  night->OnRunFinished(true, false, 153, 0, false);
  EXPECT_EQ(night->RoundResultText(), "102: your breakout is 15.3.");
  EXPECT_EQ(night->GetTitleText(), "Ladder run 1");
  night->OnRunFinished(true, false, 160, 0, false);
  EXPECT_EQ(night->RoundResultText(), "103: won in 16.0. Runs 1 done.\nNext comes a harder rung.");
  night->OnRunFinished(false, false, 790, 4, false);
  EXPECT_EQ(night->RoundResultText(), "105: lost by 0.4 seconds.");
  EXPECT_EQ(night->GetTitleText(), "No more runs\nfor you tonight.");

  // A night won: the final standings put the place and the prize in message 107's second line and
  // break it at the grave accents.
  night = Begin(std::nullopt);
  night->OnRunFinished(true, false, 153, 0, false);
  for (int run = 0; run < 4; ++run) night->OnRunFinished(true, false, 160, 0, false);
  ASSERT_EQ(night->GetProgress().place, 0);
  EXPECT_EQ(night->RoundResultText(), "107: you finished in the money.");
  EXPECT_EQ(night->GetTitleText(), "Final standings");
  EXPECT_EQ(night->GetSecondText(), "Place 1 pays $150.\nyou earned it.");
}

// The stage title is the game's own text: it is never a printf format, so a string with other
// conversions gets the stage written after it.
TEST_F(GrudgeNightTest, TheStageTitleIsNotAFormat) {
  GrudgeNight* night = Begin("STAGE %s%n %d");
  night->OnRunFinished(true, false, 150, 0, false);
  EXPECT_EQ(night->GetTitleText(), "STAGE %s%n %d 1");
}

// Every key is the night's but the program's own: the quit question, screenshots, the recording and
// full screen still reach the main loop.
TEST_F(GrudgeNightTest, TheProgramKeysStillWork) {
  GrudgeNight* night = Begin();
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_F5, SDLK_F6, SDLK_F11}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    EXPECT_EQ(night->HandleEvent(e), 0) << key;
    e.type = SDL_KEYUP;
    EXPECT_EQ(night->HandleEvent(e), 0) << key;
  }
  EXPECT_EQ(state.GetSceneId(), SCENE_GRUDGE_NIGHT) << "they do not start a run";
  SDL_Event ctrlF{};
  ctrlF.type = SDL_KEYUP;
  ctrlF.key.keysym.sym = SDLK_f;
  ctrlF.key.keysym.mod = KMOD_LCTRL;
  EXPECT_EQ(night->HandleEvent(ctrlF), 0);
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_q;
  EXPECT_EQ(night->HandleEvent(other), 1) << "any other key is swallowed";
}

using BareGrudgeNightTest = BareTownTest;

// Without the second game's data and without opponents the night still runs: the player alone,
// empty texts, no poster.
TEST_F(BareGrudgeNightTest, NoSecondGameAndNoRoster) {
  Career& career = career_;
  career.SetBankroll(50);
  GrudgeNight night;
  night.Init(MakeContext(0), false);
  night.Start();
  EXPECT_EQ(career.GetBankroll(), 20);
  EXPECT_EQ(night.GetNames().size(), 1u);
  night.RenderFrame();
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  night.HandleEvent(down);
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  night.HandleEvent(up);
  EXPECT_EQ(scenes_, std::vector<int>{SCENE_DRIVING});
  night.OnRunFinished(true, false, 140, 0, false);
  EXPECT_EQ(night.GetProgress().Phase(), 1);
  EXPECT_EQ(night.RoundResultText(), "");
  EXPECT_EQ(night.GetOpponentText(), "") << "nobody to race";
  night.RenderFrame();
  // Alone, every ladder run is a bye the player wins only by his own time.
  for (int run = 0; run < 4; ++run) night.OnRunFinished(true, false, 150, 0, false);
  EXPECT_EQ(night.GetProgress().Phase(), 2);
  night.RenderFrame();
}

}  // namespace
