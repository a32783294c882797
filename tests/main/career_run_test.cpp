// The career's own screens in the real program, in a window of a private X server: a new career is
// named and saved from the garage's game menu, and after a restart the save is loaded back from
// the name entry's "Old Game" to the same money and car in the garage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/save_game.h"
#include "support/synthetic_game_data.h"
#include "support/text_file.h"
#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

// The program on a fresh copy of the synthetic first game; every run shares its preference folder.
class CareerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!xtest::OnPath(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    data = fs::path(std::getenv("HOME")) / "career-run";
    fs::remove_all(data);
    WriteSyntheticGame(data, 0, false);
    prefs = data / "child-home" / "data" / "Tessvold" / "quernwick";
    fs::create_directories(prefs);
    WriteText(prefs / "config.txt", "skip_intro=1\n");
  }

  // Starts the program and waits for its first still picture (the name entry).
  void Launch() {
    pid = xtest::StartProgram(x, kBin, data, data, {"--hm1"}, data / "stderr.txt");
    window = xtest::WaitForWindow(x, pid);
    ASSERT_FALSE(window.empty()) << xtest::Report(pid);
    ASSERT_EQ(Still().width, 320u) << xtest::Report(pid);
  }
  int Close() {
    const int code = xtest::Close(pid);
    pid = -1;
    return code;
  }
  void TearDown() override {
    if (pid > 0) xtest::Close(pid);
  }

  xtest::Shot Still() { return xtest::StillPicture(x, window, data / "window.png"); }
  void Click(int px, int py) {
    x.Run("xdotool mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) +
          " click 1");
  }
  void Keys(const std::string& keys) { x.Run("xdotool key --window " + window + " " + keys); }
  void Type(const std::string& text) { x.Run("xdotool type --window " + window + " --delay 50 " + text); }
  // The garage with the pointer on its "Time to quit" sign: the status bar shows the bankroll.
  xtest::Shot GarageWithItsMoney() {
    Still();
    x.Run("xdotool mousemove --window " + window + " 170 70");
    return Still();
  }
  std::string StandardError() const {
    std::ifstream in(data / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The save files below the preference folder.
  std::vector<fs::path> Saves() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(prefs / "saves", ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".toml") found.push_back(it->path());
    }
    return found;
  }

  xtest::XServer x;
  fs::path data;
  fs::path prefs;
  pid_t pid = -1;
  std::string window;
};

TEST_F(CareerRunTest, ANewCareerSavedFromTheGarageLoadsBackAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  Type("Ada");
  Keys("Return");
  Still();
  // The newspaper's front page leads to the garage; its "Time to quit" sign opens the game menu.
  Click(160, 120);
  Still();
  Click(170, 70);
  Still();
  Click(125, 102);
  Still();
  Keys("Return");
  const xtest::Shot saved = GarageWithItsMoney();
  ASSERT_EQ(saved.width, 320u);
  const std::vector<fs::path> saves = Saves();
  ASSERT_EQ(saves.size(), 1u) << StandardError();
  EXPECT_EQ(saves[0].filename(), "Ada.toml");
  EXPECT_EQ(saves[0].parent_path().filename(), "hm1");
  const SaveHeader header = ReadSaveTomlHeader(saves[0]);
  EXPECT_EQ(header.name, "Ada");
  EXPECT_EQ(header.bankroll, 750);
  EXPECT_EQ(Close(), 0) << StandardError();

  // A fresh run starts with a car of every model; loading the save gives back the new career's
  // garage, money and car (none yet) alike.
  ASSERT_NO_FATAL_FAILURE(Launch());
  Click(183, 170);
  Still();
  Click(90, 40);
  Still();
  Click(260, 110);
  const xtest::Shot loaded = GarageWithItsMoney();
  ASSERT_EQ(loaded.width, 320u);
  EXPECT_TRUE(loaded.rgba == saved.rgba) << StandardError();
  EXPECT_EQ(Close(), 0) << StandardError();
  EXPECT_EQ(StandardError().find("FAILED"), std::string::npos) << StandardError();
}

}  // namespace
