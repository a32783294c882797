// The real program drives a drag race under X with keys pressed as a player would, reaches the result
// screen, leaves it and quits cleanly.
//
// No scene of the game leads to a race yet (the name entry that begins a career is still a stand-in),
// so the program is started with QW_TEST_START_RACE=drag: right after start-up it sets a $50 drag race
// pending and enters the driving scene, as the diner's challenge will.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/synthetic_game_data.h"
#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

// While the race runs its HUD line shows the gear in light letters; once it is over the line stands
// empty (the fine of a bust aside, which this race does not get).
bool ShowsGear(const xtest::Shot& shot) {
  if (shot.width < 320 || shot.height < 200) return false;
  for (unsigned y = 191; y < 199; ++y)
    for (unsigned x = 4; x < 60; ++x)
      if (shot.At(x, y)[0] > 150) return true;
  return false;
}

// Pixels that differ between two pictures of the window.
size_t Differing(const xtest::Shot& a, const xtest::Shot& b) {
  if (a.rgba.size() != b.rgba.size()) return a.rgba.size() / 4;
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1];
  return n;
}

// The race reads the keys' state once a frame, so a press must last longer than one.
void Tap(const xtest::XServer& x, const std::string& window, const std::string& key) {
  x.Run("xdotool keydown --window " + window + " " + key);
  xtest::Sleep(150);
  x.Run("xdotool keyup --window " + window + " " + key);
}

xtest::Shot Picture(const xtest::XServer& x, const std::string& window, const fs::path& png) {
  xtest::Shot shot;
  if (xtest::Grab(x, window, png)) lodepng::decode(shot.rgba, shot.width, shot.height, png.string());
  return shot;
}

// The start light's place at the top of the road view: it shows one picture while the cars stage and
// another once the light is green.
std::vector<unsigned char> StartLight(const xtest::Shot& shot) {
  std::vector<unsigned char> light;
  if (shot.width < 320 || shot.height < 200) return light;
  for (unsigned y = 4; y < 36; ++y)
    for (unsigned x = 130; x < 154; ++x) {
      const std::array<int, 3> p = shot.At(x, y);
      light.insert(light.end(), p.begin(), p.end());
    }
  return light;
}

// Polls the window's picture every half second, for a minute at most, until `done` holds of it;
// the last picture taken.
template <typename Done>
xtest::Shot WaitForPicture(const xtest::XServer& x, const std::string& window, const fs::path& png,
                           Done done) {
  xtest::Shot shot = Picture(x, window, png);
  for (int i = 0; i < 120 && !done(shot); ++i) {
    xtest::Sleep(500);
    shot = Picture(x, window, png);
  }
  return shot;
}

TEST(DrivingRunTest, ADragRaceUnderXReachesItsResultScreen) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!xtest::OnPath(tool))
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  }
  xtest::XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const fs::path dir = fs::path(std::getenv("HOME")) / "driving-run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("QW_TEST_START_RACE", "drag", 1);
  const pid_t pid =
      xtest::StartProgram(x, kBin, CachedSyntheticGameDir(0, false), dir, {"--hm1"}, dir / "err.txt");
  unsetenv("QW_TEST_START_RACE");
  // What the program wrote, for a failure: it may have ended.
  const auto errText = [&] {
    std::ifstream err(dir / "err.txt");
    return std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  };
  const std::string window = xtest::WaitForWindow(x, pid);
  ASSERT_FALSE(window.empty()) << errText();
  const auto failure = [&] { return xtest::Describe(x, pid, window) + errText(); };
  x.Run("xdotool windowfocus --sync " + window);
  // Held in neutral at the red line an engine blows, and a car that moves before the green light has
  // jumped the start: wait for the race to show and its light to turn, then first gear, full throttle
  // and a shift every 1.5 s or so up to the top gear.
  const fs::path png = dir / "window.png";
  // The scene fades in: the staging light is the one that holds still.
  xtest::Shot before = WaitForPicture(x, window, png, ShowsGear);
  ASSERT_TRUE(ShowsGear(before)) << "the race did not show\n" << failure();
  const xtest::Shot staging = WaitForPicture(x, window, png, [&](const xtest::Shot& s) {
    const bool still = StartLight(s) == StartLight(before);
    before = s;
    return still;
  });
  const xtest::Shot green = WaitForPicture(
      x, window, png, [&](const xtest::Shot& s) { return StartLight(s) != StartLight(staging); });
  ASSERT_NE(StartLight(green), StartLight(staging)) << "the light did not turn green\n" << failure();
  Tap(x, window, "space");
  x.Run("xdotool keydown --window " + window + " Up");
  bool running = false, over = false;
  xtest::Shot last;
  for (int i = 0; i < 240 && !over; ++i) {
    xtest::Sleep(500);
    if (i % 3 == 2 && i < 15) Tap(x, window, "space");
    // A picture that could not be taken says nothing of the race.
    xtest::Shot shot = Picture(x, window, png);
    if (shot.rgba.empty()) continue;
    last = std::move(shot);
    const bool gear = ShowsGear(last);
    running = running || gear;
    over = running && !gear;
  }
  x.Run("xdotool keyup --window " + window + " Up");
  ASSERT_TRUE(running) << "the race did not start\n" << failure();
  ASSERT_TRUE(over) << "the race did not end\n" << failure();
  // The screen fades out and in again and shows the result: the run's time after a finish, or the
  // wreck dialog after a bad crash. On a busy machine the fade can pass between two pictures, so the
  // picture that showed the race over may be the result already.
  WaitForPicture(x, window, png, [&](const xtest::Shot& s) { return Differing(s, last) > 10000; });
  const xtest::Shot result = xtest::StillPicture(x, window, dir / "result.png");
  ASSERT_FALSE(result.rgba.empty()) << "no result screen\n" << failure();
  EXPECT_FALSE(ShowsGear(result));
  // Keys are swallowed for four seconds after the result shows (the wreck dialog takes Return at
  // once); the first one after them leaves for the next scene.
  const xtest::Shot next = WaitForPicture(x, window, dir / "next.png", [&](const xtest::Shot& s) {
    if (Differing(result, s) > 10000) return true;
    Tap(x, window, "Return");
    return false;
  });
  EXPECT_GT(Differing(result, next), 10000u) << "the result screen stayed";
  EXPECT_EQ(xtest::Close(pid), 0);
  const std::string text = errText();
  EXPECT_EQ(text.find("runtime error"), std::string::npos) << text;
  EXPECT_EQ(text.find("AddressSanitizer"), std::string::npos) << text;
}

}  // namespace
