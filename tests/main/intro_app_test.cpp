// The real program on the first game's synthetic Amiga version, in a window of a private X server:
// without skip_intro the intro plays first, and a key skips it to the name entry.
#include <gtest/gtest.h>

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
  ASSERT_FALSE(window.empty()) << xtest::Report(pid);
  x.Run("xdotool mousemove --window " + window + " 100 100");
  // The intro fades its race picture in over two seconds, then holds it for three. A loaded machine
  // may take a while to start it, so the window is looked at until it shows a picture, up to 15 s.
  xtest::Shot intro;
  for (int waited = 0; waited < 15000; waited += 250) {
    xtest::Sleep(250);
    intro = Now(x, window, data / "intro.png");
    if (intro.width == 320u && !xtest::OneColour(intro.rgba) && Differing(intro, nameEntry) > 0.5) break;
  }
  ASSERT_EQ(intro.width, 320u);
  EXPECT_FALSE(xtest::OneColour(intro.rgba)) << "the intro showed no picture";
  EXPECT_GT(Differing(intro, nameEntry), 0.5);

  x.Run("xdotool key --window " + window + " space");
  const xtest::Shot after = xtest::StillPicture(x, window, data / "window.png");
  const int exitCode = xtest::Close(pid);
  const std::string err = ReadAll(data / "stderr.txt");
  EXPECT_EQ(exitCode, 0) << err;
  EXPECT_LT(Differing(after, nameEntry), 0.01);
  EXPECT_EQ(err.find("intro library"), std::string::npos) << err;
}

}  // namespace
