// The real program on the synthetic DOS versions, in a window of a private X server: it reaches the
// first scene in the DOS pictures, colours, font and pointer, and falls back to the Amiga pictures
// with a warning when a DOS file is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <lodepng.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data/game_files.h"
#include "support/golden.h"
#include "support/synthetic_game_data.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Xvfb on a display of its own choosing, for the life of the object.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes clients.
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }

  // Runs a shell command against this display; its standard output.
  std::string Run(const std::string& command) const {
    std::string out;
    FILE* f = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
    if (!f) return out;
    std::array<char, 256> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
    pclose(f);
    return out;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Shot {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgba;
  std::string stderrText;
  int exitCode = -1;

  std::array<int, 3> At(unsigned x, unsigned y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// Starts the program at scale 1 with the arguments, points the mouse at (100, 100) of its window
// and takes the window's picture once two in a row agree; then closes it as a desktop would.
Shot FirstScene(const fs::path& data, const std::vector<std::string>& args) {
  Shot shot;
  XServer x;
  if (x.Display().empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return shot;
  }
  const fs::path err = data / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("HOLLOWMERE_DATA", data.c_str(), 1);
    const fs::path home = data / "child-home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    // The X and D-Bus client libraries keep memory to the end that leak checking cannot tell from
    // the program's; the headless runs check the program's own.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    alarm(180);
    dup2(open("/dev/null", O_WRONLY), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<std::string> all = {"quernwick", "--scale", "1"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kBin.c_str(), argv.data());
    _exit(127);
  }

  std::string window;
  for (int i = 0; i < 600 && window.empty(); ++i) {
    Sleep(200);
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
    window = x.Run("xdotool search --name Quernwick");
    window = window.substr(0, window.find('\n'));
  }
  if (!window.empty()) {
    x.Run("xdotool mousemove --window " + window + " 100 100");
    const fs::path png = data / "window.png";
    std::vector<unsigned char> last;
    for (int i = 0; i < 60; ++i) {
      Sleep(500);
      x.Run("import -window " + window + " png:" + png.string());
      std::vector<unsigned char> now;
      unsigned w = 0;
      unsigned h = 0;
      if (lodepng::decode(now, w, h, png.string()) != 0) continue;
      // The scene fades in over half a second; a picture that holds still is the scene itself.
      if (i >= 2 && now == last) {
        shot.rgba = std::move(now);
        shot.width = w;
        shot.height = h;
        break;
      }
      last = std::move(now);
    }
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  shot.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  shot.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return shot;
}

class DosAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
  }

  static fs::path Fresh(const std::string& name) {
    const fs::path dir = fs::path(std::getenv("HOME")) / ("dos-app-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
};

// The status bar of every DOS scene: dark grey with light red text.
void ExpectDosStatusBar(const Shot& shot) {
  EXPECT_EQ(shot.At(316, 195), (std::array<int, 3>{85, 85, 85}));
  int text = 0;
  for (unsigned y = 190; y < 200; ++y)
    for (unsigned x = 0; x < 120; ++x) text += shot.At(x, y) == std::array<int, 3>{255, 85, 85} ? 1 : 0;
  EXPECT_GT(text, 20);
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

}  // namespace
