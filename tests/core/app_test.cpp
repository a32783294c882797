/*
 * Runs the program both as a child process and inside this process through RunQuernwick, and
 * checks exit codes, printed text and where the config file is written. RunProgram passes a shell
 * command through popen with env in front, so environment settings go before the binary path.
 * RunClosingSetup installs a screen-frame hook that pushes SDL_QUIT on every frame, which closes
 * the setup screen at once, and removes the hook afterwards. The portable test forks and execs a
 * copy of the binary, waits for its config.txt, then stops it with SIGTERM. The folders used are
 * built from HOME and XDG_DATA_HOME.
 */
#include "core/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ui/screen_loop.h"

namespace {

// exitCode stays -1 when popen fails or the child did not exit normally.
struct RunResult {
  int exitCode;
  std::string output;
};

// Runs the real program with the given environment prefix; captures standard output and error.
RunResult RunProgram(const std::string& envAndArgs, bool withStderr) {
  // env applies the leading VAR=value words to this one command. Without withStderr, standard
  // error is discarded, so output holds standard output only.
  const std::string cmd = "env " + envAndArgs + (withStderr ? " 2>&1" : " 2>/dev/null");
  RunResult r{-1, {}};
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) r.output.append(buf.data(), n);
  const int status = pclose(f);
  // A child ended by a signal reports -1 rather than a code.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The help text must begin with this same path, because the program prints the name it was started
// under.
const std::string kBin = QW_QUERNWICK_BIN;

TEST(AppTest, VersionAndHelp) {
  RunResult v = RunProgram(kBin + " --version", false);
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.output, "Quernwick 0.7.0\n");
  RunResult h = RunProgram(kBin + " --help", false);
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_EQ(h.output.rfind("Usage: " + kBin + " [options]\nOptions:\n", 0), 0u);
  EXPECT_NE(h.output.find("  --help, -h       Show this help message\n"), std::string::npos);
}

TEST(AppTest, UnusableAudioDriverEndsWithCode1AndSaysWhy) {
  // The dummy video driver lets the program start without a display. The unknown audio driver name
  // must then appear in the error text.
  RunResult r = RunProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none-such " + kBin, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("none-such"), std::string::npos) << r.output;
}

// Runs the program in this process with the setup screen closed at its first frame; returns the
// exit code and how many setup frames ran.
std::pair<int, int> RunClosingSetup(std::vector<std::string> args) {
  int frames = 0;
  // The hook captures frames by reference, so it is cleared before frames goes out of scope.
  SetScreenFrameHook([&](int) {
    ++frames;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  // argv points into args, so the strings stay alive for the whole call.
  args.insert(args.begin(), "quernwick");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = RunQuernwick(static_cast<int>(args.size()), argv.data());
  SetScreenFrameHook(nullptr);
  return {code, frames};
}

TEST(AppTest, NoGameDataAndSetupLeftEndsWithCode0) {
  EXPECT_EQ(RunClosingSetup({}), std::make_pair(0, 1));
}

TEST(AppTest, ConfigOptionShowsSetupEvenWithGameData) {
  namespace fs = std::filesystem;
  const fs::path oldCwd = fs::current_path();
  const fs::path dir = fs::path(std::getenv("HOME")) / "with-game";
  fs::create_directories(dir);
  // The test relies only on these two file names being present; their content is a single byte.
  for (const char* name : {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf"}) std::ofstream(dir / name) << "x";
  fs::current_path(dir);
  EXPECT_EQ(RunClosingSetup({"-config"}), std::make_pair(0, 1));
  // The working folder is put back so that later tests do not run in with-game.
  fs::current_path(oldCwd);
}

TEST(AppTest, PortableCopyKeepsItsConfigBesideItself) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(std::getenv("HOME")) / "portable";
  const fs::path app = root / "app";
  const fs::path game = root / "game";
  fs::create_directories(app);
  fs::create_directories(game);
  fs::copy_file(kBin, app / "quernwick");
  std::ofstream(app / "portable.txt") << "";
  for (const char* name : {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf"}) std::ofstream(game / name) << "x";

  // The copy runs as its own process from the game folder, so its working directory differs from
  // the folder it sits in.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Exit codes 126 and 127 mark a failed chdir or execl, and either one fails the exit-code
    // check below.
    if (chdir(game.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    execl((app / "quernwick").c_str(), "quernwick", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The search remembers the folder it found at once; then the window is closed as a desktop would.
  const fs::path config = app / "config.txt";
  // Polls for up to 600 × 50 ms = 30 s until config.txt appears.
  for (int i = 0; i < 600 && !fs::exists(config); ++i) SDL_Delay(50);
  // SIGTERM must still end the program with code 0, and the settings must be written at exit.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(config);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("game_path=" + fs::canonical(game).string() + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("race_speed=12\n"), std::string::npos) << text;  // the settings saved at exit
  // Nothing may be written to the per-user data folder while portable.txt is present.
  EXPECT_FALSE(fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / "Tessvold" / "quernwick" / "config.txt"));
}

}  // namespace
