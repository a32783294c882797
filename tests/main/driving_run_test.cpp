// The real program drives a drag race under X with keys pressed as a player would, shifts through
// every gear, reaches the result screen, leaves it and quits cleanly.
//
// Through the diner a race waits on an opponent who comes and accepts by chance, so the program is
// started with QW_TEST_START_RACE=drag-manual: right after start-up it fits the current car with a
// 3-speed manual box, sets a $50 drag race pending and enters the driving scene, as a challenge
// accepted at the diner does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "race/racing.h"
#include "support/program_run.h"
#include "support/synthetic_game_data.h"
#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

// Each pixel of the HUD line's gear, and whether it is one of the light letters' (none for a picture
// too small to hold the line).
template <typename Each>
void ForEachGearPixel(const xtest::Shot& shot, Each each) {
  if (shot.width < 320 || shot.height < 200) return;
  for (unsigned y = 191; y < 199; ++y)
    for (unsigned x = 4; x < 60; ++x) each(shot.At(x, y), shot.At(x, y)[0] > 150);
}

// The HUD line's gear: its light pixels.
std::vector<bool> GearLabel(const xtest::Shot& shot) {
  std::vector<bool> label;
  ForEachGearPixel(shot, [&](const std::array<int, 3>&, bool light) { label.push_back(light); });
  return label;
}

// While the race runs its HUD line shows the gear in light letters; once it is over the line stands
// empty (the fine of a bust aside, which this race does not get).
bool ShowsGear(const xtest::Shot& shot) {
  const std::vector<bool> label = GearLabel(shot);
  return std::find(label.begin(), label.end(), true) != label.end();
}

// Pixels that differ between two pictures of the window.
size_t Differing(const xtest::Shot& a, const xtest::Shot& b) {
  if (a.rgba.size() != b.rgba.size()) return a.rgba.size() / 4;
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1];
  return n;
}

xtest::Shot Picture(const xtest::XServer& x, const std::string& window, const fs::path& png) {
  xtest::Shot shot;
  if (xtest::Grab(x, window, png)) lodepng::decode(shot.rgba, shot.width, shot.height, png.string());
  return shot;
}

// The line of the synthetic needle table the tachometer shows (its pivot at 145,129), told by the
// needle's tip; -1 when no needle shows.
int TachometerLine(const xtest::Shot& shot) {
  constexpr int kPivotX = 145, kPivotY = 129;
  if (shot.width < 320 || shot.height < 200) return -1;
  int tipX = 0, tipY = 0, farthest = -1;
  for (int y = kPivotY - 17; y <= kPivotY + 17; ++y)
    for (int x = kPivotX - 17; x <= kPivotX + 17; ++x) {
      const int dx = x - kPivotX, dy = y - kPivotY;
      const int r = dx * dx + dy * dy;
      if (r <= 17 * 17 && r > farthest &&
          shot.At(static_cast<unsigned>(x), static_cast<unsigned>(y)) == std::array<int, 3>{96, 64, 0}) {
        farthest = r;
        tipX = dx;
        tipY = dy;
      }
    }
  if (farthest < 0) return -1;
  static const std::vector<NeedleLine> lines = SyntheticNeedleLines();
  int best = -1, bestDistance = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int d = (lines[i].x2 - tipX) * (lines[i].x2 - tipX) + (lines[i].y2 - tipY) * (lines[i].y2 - tipY);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// Pictures of the window, `pauseMs` apart, for a minute at most, until `done` holds of one; the last
// picture taken (empty when none could be taken).
template <typename Done>
xtest::Shot WatchUntil(const xtest::XServer& x, const std::string& window, const fs::path& png, Done done,
                       int pauseMs = 0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  xtest::Shot shot;
  while (std::chrono::steady_clock::now() < end) {
    if (pauseMs > 0) xtest::Sleep(pauseMs);
    xtest::Shot now = Picture(x, window, png);
    if (now.rgba.empty()) continue;
    shot = std::move(now);
    if (done(shot)) break;
  }
  return shot;
}

// The race reads the keys' state once a frame, and a frame may take long on a busy machine: the key
// is held down until the window shows what it did. Once it is up, two new frames are waited for, so
// a frame that began after the key went up has read it and a later press is seen as a new one (while
// the race runs its picture changes every frame).
template <typename Done>
xtest::Shot Hold(const xtest::XServer& x, const std::string& window, const std::string& key,
                 const fs::path& png, Done done) {
  x.Run("xdotool keydown --window " + window + " " + key);
  xtest::Shot shot = WatchUntil(x, window, png, done);
  x.Run("xdotool keyup --window " + window + " " + key);
  for (int frames = 0; frames < 2 && ShowsGear(shot);) {
    const xtest::Shot now =
        WatchUntil(x, window, png, [&](const xtest::Shot& s) { return s.rgba != shot.rgba; });
    if (now.rgba == shot.rgba) break;
    shot = now;
    ++frames;
  }
  return shot;
}

// While the cars stage, "STAGE - WAIT FOR GREEN" stands over the road view in the status bar's text
// colours; the words go at the green light. The pixels of the prompt's box in the colours of the
// gear's letters (a fade dims both alike).
size_t PromptPixels(const xtest::Shot& shot) {
  if (shot.width < 320 || shot.height < 200) return 0;
  std::set<std::array<int, 3>> text;
  ForEachGearPixel(shot, [&](const std::array<int, 3>& p, bool light) {
    if (light) text.insert(p);
  });
  size_t n = 0;
  for (unsigned y = 45; y < 55; ++y)
    for (unsigned x = 104; x < 224; ++x) n += text.count(shot.At(x, y));
  return n;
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
  // From the picture that shows 4,500 rpm to the engine blown in first gear (the red line, then its
  // over-rev ticks) the race runs a fixed number of ticks; at the original speed of 6 ticks a second
  // instead of the default 12 that is twice the time for a busy machine to take the picture and
  // press the key.
  const fs::path data = CachedSyntheticGameDir(0, false);
  progrun::WriteChildConfig(data, "race_speed=6\n");
  setenv("QW_TEST_START_RACE", "drag-manual", 1);
  const pid_t pid = xtest::StartProgram(x, kBin, data, dir, {"--hm1"}, dir / "err.txt");
  unsetenv("QW_TEST_START_RACE");
  // What the program wrote, for a failure: it may have ended.
  const auto errText = [&] {
    std::ifstream err(dir / "err.txt");
    return std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  };
  const std::string window = xtest::WaitForWindow(x, pid);
  ASSERT_FALSE(window.empty()) << xtest::Report(pid);
  const auto failure = [&] { return xtest::Describe(x, pid, window) + errText(); };
  x.Run("xdotool windowfocus --sync " + window);
  // Held in neutral at the red line an engine blows, and a car that moves before the green light has
  // jumped the start: wait for the race to show and its light to turn, then full throttle, first gear,
  // and a shift up whenever the tachometer shows 4,500 rpm, up to the third gear.
  const fs::path png = dir / "window.png";
  const xtest::Shot staging =
      WatchUntil(x, window, png, [](const xtest::Shot& s) { return ShowsGear(s) && PromptPixels(s) > 50; });
  const size_t prompt = PromptPixels(staging);
  ASSERT_GT(prompt, 50u) << "the race did not show its staging prompt\n" << failure();
  const xtest::Shot green = WatchUntil(
      x, window, png, [&](const xtest::Shot& s) { return ShowsGear(s) && PromptPixels(s) < prompt / 4; });
  ASSERT_LT(PromptPixels(green), prompt / 4) << "the light did not turn green\n" << failure();
  const std::vector<bool> neutral = GearLabel(green);
  x.Run("xdotool keydown --window " + window + " Up");
  const int shiftLine = NeedleLineIndex(4500 / 43);
  // The gear shown after each shift that changed it, neutral first.
  std::vector<std::vector<bool>> gears = {neutral};
  bool running = false, over = false;
  xtest::Shot last;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
       !over && std::chrono::steady_clock::now() < end;) {
    // A picture that could not be taken says nothing of the race.
    xtest::Shot shot = Picture(x, window, png);
    if (shot.rgba.empty()) continue;
    last = std::move(shot);
    const bool gear = ShowsGear(last);
    running = running || gear;
    over = running && !gear;
    const std::vector<bool> label = GearLabel(last);
    if (over || gears.size() > 3 || !(label == neutral || TachometerLine(last) >= shiftLine)) continue;
    // A shift that does nothing keeps the key down until the race ends.
    last = Hold(x, window, "space", png,
                [&](const xtest::Shot& s) { return GearLabel(s) != label || !ShowsGear(s); });
    if (GearLabel(last) != label && ShowsGear(last)) gears.push_back(GearLabel(last));
  }
  x.Run("xdotool keyup --window " + window + " Up");
  ASSERT_TRUE(running) << "the race did not start\n" << failure();
  // Neutral, first, second and third: four gears, none shown twice.
  EXPECT_EQ(gears.size(), 4u) << "gears put in with Space: " << gears.size() - 1;
  EXPECT_EQ(std::set<std::vector<bool>>(gears.begin(), gears.end()).size(), gears.size());
  ASSERT_TRUE(over) << "the race did not end\n" << failure();
  // The screen fades out and in again and shows the result: the run's time after a finish, or the
  // wreck dialog after a bad crash. On a busy machine the fade can pass between two pictures, so the
  // picture that showed the race over may be the result already.
  WatchUntil(
      x, window, png, [&](const xtest::Shot& s) { return Differing(s, last) > 10000; }, 500);
  const xtest::Shot result = xtest::StillPicture(x, window, dir / "result.png");
  ASSERT_FALSE(result.rgba.empty()) << "no result screen\n" << failure();
  EXPECT_FALSE(ShowsGear(result));
  // Keys are swallowed for four seconds after the result shows (the wreck dialog takes Return at
  // once); the first one after them leaves for the next scene. The scene takes key presses as events,
  // so a press cannot fall between two frames.
  const xtest::Shot next = WatchUntil(
      x, window, dir / "next.png",
      [&](const xtest::Shot& s) {
        if (Differing(result, s) > 10000) return true;
        x.Run("xdotool key --window " + window + " Return");
        return false;
      },
      500);
  EXPECT_GT(Differing(result, next), 10000u) << "the result screen stayed";
  EXPECT_EQ(xtest::Close(pid), 0);
  const std::string text = errText();
  EXPECT_EQ(text.find("runtime error"), std::string::npos) << text;
  EXPECT_EQ(text.find("AddressSanitizer"), std::string::npos) << text;
}

}  // namespace
