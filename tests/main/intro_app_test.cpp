// The real program on the first game's synthetic Amiga version, in a window of a private X server:
// without skip_intro the intro plays first, and a key skips it to the name entry.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/program_run.h"
#include "support/synthetic_game_data.h"
#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

fs::path Fresh(const std::string& name) {
  const fs::path dir = fs::path(std::getenv("HOME")) / ("intro-app-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSyntheticGame(dir, 0, false);
  return dir;
}

// The share of pixels in which two pictures of the same size differ, 1 when the sizes differ.
double Differing(const xtest::Shot& a, const xtest::Shot& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty())
    return 1;
  size_t n = 0;
  for (size_t p = 0; p + 3 < a.rgba.size(); p += 4)
    n += a.rgba[p] != b.rgba[p] || a.rgba[p + 1] != b.rgba[p + 1] || a.rgba[p + 2] != b.rgba[p + 2] ? 1 : 0;
  return static_cast<double>(n) / static_cast<double>(a.rgba.size() / 4);
}

// The window's picture now.
xtest::Shot Now(const xtest::XServer& x, const std::string& window, const fs::path& png) {
  xtest::Shot shot;
  if (!xtest::Grab(x, window, png) || lodepng::decode(shot.rgba, shot.width, shot.height, png.string()) != 0)
    shot = xtest::Shot{};
  return shot;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pictures of the window one after another until `done` holds of one or the deadline passes; the
// last picture taken.
template <typename Done>
xtest::Shot WatchUntil(const xtest::XServer& x, const std::string& window, const fs::path& png,
                       std::chrono::steady_clock::time_point deadline, Done done) {
  xtest::Shot shot;
  while (std::chrono::steady_clock::now() < deadline) {
    shot = Now(x, window, png);
    if (done(shot)) break;
  }
  return shot;
}

TEST(IntroAppTest, WithoutSkipIntroTheIntroPlaysAndAKeySkipsItToTheNameEntry) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!xtest::OnPath(tool))
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  }
  xtest::XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";

  // What the name entry shows: a run that skips the intro by its setting.
  const fs::path skipping = Fresh("skipping");
  progrun::WriteChildConfig(skipping, "skip_intro=1\n");
  pid_t pid = xtest::StartProgram(x, kBin, skipping, skipping, {"--hm1"}, skipping / "stderr.txt");
  std::string window = xtest::WaitForWindow(x, pid);
  ASSERT_FALSE(window.empty()) << xtest::Report(pid);
  x.Run("xdotool mousemove --window " + window + " 100 100");
  const xtest::Shot nameEntry = xtest::StillPicture(x, window, skipping / "window.png");
  EXPECT_EQ(xtest::Close(pid), 0);
  ASSERT_EQ(nameEntry.width, 320u);

  const fs::path data = Fresh("playing");
  pid = xtest::StartProgram(x, kBin, data, data, {"--hm1"}, data / "stderr.txt");
  window = xtest::WaitForWindow(x, pid);
  // The window is taken once it shows more than one colour: the intro, which starts black, is fading
  // in its first picture. On its own the intro reaches the name entry 24 s after that on its clock,
  // which never runs ahead of the wall clock (a late frame drops ticks), so a name entry shown within
  // 20 s is the key's doing; the 20 s leave a busy machine room to show the intro and take the key.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  ASSERT_FALSE(window.empty()) << xtest::Report(pid);
  x.Run("xdotool mousemove --window " + window + " 100 100");
  const auto playing = [&](const xtest::Shot& s) {
    return s.width == 320u && !xtest::OneColour(s.rgba) && Differing(s, nameEntry) > 0.5;
  };
  const xtest::Shot intro = WatchUntil(x, window, data / "intro.png", deadline, playing);
  ASSERT_TRUE(playing(intro)) << "the intro showed no picture\n" << xtest::Report(pid);

  x.Run("xdotool key --window " + window + " space");
  const xtest::Shot after = WatchUntil(x, window, data / "window.png", deadline,
                                       [&](const xtest::Shot& s) { return Differing(s, nameEntry) < 0.01; });
  const int exitCode = xtest::Close(pid);
  const std::string err = ReadAll(data / "stderr.txt");
  EXPECT_EQ(exitCode, 0) << err;
  EXPECT_LT(Differing(after, nameEntry), 0.01) << "no name entry within 20 s of the intro's first picture";
  EXPECT_EQ(err.find("intro library"), std::string::npos) << err;
}

}  // namespace
