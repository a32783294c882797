// The whole program in a window of a private X server on synthetic game data: an opponent drives
// into the diner and a challenge starts the race.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "career/challenge_tables.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "main/app.h"
#include "support/challenge_acceptance.h"
#include "support/program_run.h"
#include "support/synthetic_game_data.h"
#include "support/x_server.h"
#include "town/diner.h"
#include "ui/button.h"

namespace {

namespace fs = std::filesystem;

void Press(Scene* scene, const SDL_Rect& r) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = r.x + r.w / 2;
    e.button.y = r.y + r.h / 2;
    e.button.timestamp = SDL_GetTicks();
    scene->HandleEvent(e);
  }
}

// In the child: the program on the X server with a frame hook that plays the diner and writes what
// happened to `report`. The hook enters the diner itself (a test-only start), past the scenes the
// career scripts play, and has every challenge accepted, so no draw decides whether the race starts.
[[noreturn]] void PlayTheDiner(const std::string& display, const fs::path& report) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  alarm(180);
  dup2(open("/dev/null", O_WRONLY), 1);
  dup2(open((report.string() + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
  std::ofstream out(report);
  int stage = 0;
  int challengeFrame = 0;
  SetMainLoopFrameHook([&](int frame) {
    State& state = GetState();
    const auto quit = [] {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    };
    if (frame > 6000) {
      out << "timeout at stage " << stage << "\n";
      quit();
      return;
    }
    if (stage == 0 && frame >= 3) {
      SetChallengeAcceptance(100);
      state.ForceScene(SCENE_DINER);
      stage = 1;
      return;
    }
    if (stage == 0 || state.GetSceneId() != SCENE_DINER) {
      if (stage == 3 && state.GetSceneId() == SCENE_DRIVING) {
        out << "scene " << state.GetSceneId() << "\n";
        out << "race " << state.GetPendingRaceType() << " " << state.GetPendingBet() << "\n";
        quit();
        stage = 4;
      }
      return;
    }
    auto* diner = static_cast<Diner*>(state.GetCurrentScene());
    if (stage == 1 && diner->CanInteract()) {
      out << "arrived " << diner->GetOpponent()->profile.name << "\n";
      Press(diner, diner->GetZone("challenge_opponent").GetRect());
      stage = 2;
      challengeFrame = frame;
    } else if (stage == 2 && frame > challengeFrame + 2) {
      Dialog* menu = diner->GetChallenge().GetShownDialog();
      if (!menu || menu->GetButtons().size() < 3) {
        out << "no menu\n";
        quit();
        stage = 4;
        return;
      }
      Press(diner, menu->GetButtons()[1]->GetRect());  // "Drag Race"
      menu = diner->GetChallenge().GetShownDialog();
      if (menu && menu->GetButtons().size() > 2) Press(diner, menu->GetButtons()[2]->GetRect());  // "$50"
      stage = 3;
    }
  });
  std::vector<std::string> args = {"quernwick", "--scale", "1", "--hm1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = RunQuernwick(static_cast<int>(args.size()), argv.data());
  out << "exit " << code << "\n";
  out.close();
  // Skips the leak check: the X client libraries keep memory to the end.
  _exit(0);
}

TEST(DinerRunTest, AnOpponentArrivesAndAChallengeStartsTheRace) {
  for (const char* tool : {"Xvfb"}) {
    if (!xtest::OnPath(tool))
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  }
  xtest::XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const fs::path dir = fs::path(std::getenv("HOME")) / "diner-run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSyntheticGame(dir, 0, false);
  const fs::path report = dir / "report.txt";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    progrun::UseGameData(dir);
    if (chdir(dir.c_str()) != 0) _exit(126);
    PlayTheDiner(x.Display(), report);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(report);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream logFile(report.string() + ".log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << text << log;
  EXPECT_NE(text.find("arrived "), std::string::npos) << text << log;
  // The drag race for $50 is pending and the driving scene has taken over.
  EXPECT_NE(text.find("scene 4\nrace 0 50\n"), std::string::npos) << text << log;
  EXPECT_NE(text.find("exit 0\n"), std::string::npos) << text << log;
}

}  // namespace
