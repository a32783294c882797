// The real program on the synthetic DOS versions, in a window of a private X server: it reaches the
// first scene in the DOS pictures, colours, font and pointer, and falls back to the Amiga pictures
// with a warning when a DOS file is missing. Beside the Amiga version it keeps its own 4:3 setting.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/game_files.h"
#include "support/golden.h"
#include "support/program_run.h"
#include "support/synthetic_game_data.h"
#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

// The window's picture with how the program ended and what it wrote to standard error.
struct Shot : xtest::Shot {
  std::string stderrText;
  int exitCode = -1;
};

// Starts the program at scale 1 with the arguments and the settings, past the intro, points the mouse
// at (100, 100) of its window and takes the window's picture once it holds still; then closes it as a
// desktop would.
Shot FirstScene(const fs::path& data, const std::vector<std::string>& args,
                const std::string& settings = "") {
  Shot run;
  progrun::WriteChildConfig(data, "skip_intro=1\n" + settings);
  xtest::XServer x;
  if (x.Display().empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return run;
  }
  const fs::path err = data / "stderr.txt";
  const pid_t pid = xtest::StartProgram(x, kBin, data, data, args, err);
  const std::string window = xtest::WaitForWindow(x, pid);
  if (!window.empty()) {
    x.Run("xdotool mousemove --window " + window + " 100 100");
    static_cast<xtest::Shot&>(run) = xtest::StillPicture(x, window, data / "window.png");
  }
  run.exitCode = xtest::Close(pid);
  std::ifstream in(err);
  run.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

class DosAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!xtest::OnPath(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
  }

  static fs::path Fresh(const std::string& name) {
    const fs::path dir = fs::path(std::getenv("HOME")) / ("dos-app-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
};

// The status bar of every DOS scene: dark grey (the name entry writes no text in it until the pointer
// rests on something).
void ExpectDosStatusBar(const Shot& shot) {
  EXPECT_EQ(shot.At(316, 195), (std::array<int, 3>{85, 85, 85}));
}

TEST_F(DosAppTest, EachGamesDosVersionReachesItsFirstScene) {
  struct Case {
    int game;
    bool zipped;
    const char* flag;
    const char* golden;
  };
  for (const Case& c : {Case{0, false, "--hm1", "hm1-dos"}, Case{1, true, "--hm2", "hm2-dos"}}) {
    SCOPED_TRACE(c.golden);
    const fs::path data = Fresh(c.golden);
    WriteSyntheticGame(data, c.game, c.zipped);
    WriteSyntheticDosGame(data, c.game, c.zipped);
    const Shot shot = FirstScene(data, {c.flag, "--dos"});
    EXPECT_EQ(shot.exitCode, 0) << shot.stderrText;
    EXPECT_EQ(shot.stderrText.find("DOS graphics need"), std::string::npos) << shot.stderrText;
    EXPECT_EQ(shot.stderrText.find("Failed"), std::string::npos) << shot.stderrText;
    ASSERT_EQ(shot.width, 320u) << shot.stderrText;
    ASSERT_EQ(shot.height, 200u);
    ExpectDosStatusBar(shot);
    golden::ExpectMatchesGolden("main", "DosApp", c.golden, shot.rgba, shot.width, shot.height);
  }
}

TEST_F(DosAppTest, AMissingDosFileLeavesTheAmigaPictures) {
  // LIB1 and the data file make the DOS version one to offer; without LIB2 it cannot be shown.
  const fs::path data = Fresh("no-lib2");
  WriteSyntheticGame(data, 0, false);
  WriteSyntheticDosGame(data, 0, false);
  fs::remove(data / kDosLib2Name);
  const Shot shot = FirstScene(data, {"--hm1", "--dos"});
  EXPECT_EQ(shot.exitCode, 0) << shot.stderrText;
  EXPECT_NE(shot.stderrText.find("DOS graphics need hm1pc.zip, using the Amiga art"), std::string::npos)
      << shot.stderrText;
  ASSERT_EQ(shot.width, 320u) << shot.stderrText;
  EXPECT_NE(shot.At(316, 195), (std::array<int, 3>{85, 85, 85}));
  golden::ExpectMatchesGolden("main", "DosApp", "hm1-without-lib2", shot.rgba, shot.width, shot.height);
}

// Each version keeps a 4:3 key of its own: set alone, it stretches the version's first scene over
// 320x240 at scale 1, down to the status bar in the last row; the other version's key alone leaves the
// picture at 320x200.
TEST_F(DosAppTest, EachVersionTakesFourThreeFromItsOwnKey) {
  const fs::path data = Fresh("aspect");
  WriteSyntheticGame(data, 0, false);
  WriteSyntheticDosGame(data, 0, false);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* key;
    const char* otherKey;
  };
  for (const Case& c : {Case{"Amiga", {"--hm1"}, "aspect_ratio_4_3_amiga", "aspect_ratio_4_3_dos"},
                        Case{"DOS", {"--hm1", "--dos"}, "aspect_ratio_4_3_dos", "aspect_ratio_4_3_amiga"}}) {
    SCOPED_TRACE(c.name);
    const Shot tall = FirstScene(data, c.args, std::string(c.key) + "=1\n");
    const Shot flat = FirstScene(data, c.args, std::string(c.otherKey) + "=1\n");
    EXPECT_EQ(tall.exitCode, 0) << tall.stderrText;
    EXPECT_EQ(flat.exitCode, 0) << flat.stderrText;
    ASSERT_EQ(tall.width, 320u) << tall.stderrText;
    ASSERT_EQ(flat.width, 320u) << flat.stderrText;
    EXPECT_EQ(flat.height, 200u) << "with " << c.otherKey << " alone";
    ASSERT_EQ(tall.height, 240u) << "with " << c.key << " alone";
    EXPECT_EQ(tall.At(316, 239), flat.At(316, 199)) << "the status bar";
  }
}

}  // namespace
