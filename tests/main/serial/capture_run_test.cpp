// F5 and F6 in the running program: a screenshot of the window's picture, and a recording with the
// game's sound, both in the working directory.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/state.h"
#include "main/app.h"
#include "support/program_run.h"
#include "support/synthetic_game_data.h"
#include "support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = QW_QUERNWICK_BIN;

// The streams of a video file as ffprobe lists them: "video,640,400", "audio,,".
std::string Streams(const fs::path& video) {
  return progrun::CommandOutput("ffprobe -v error -show_entries stream=codec_type,width,height -of csv=p=0 " +
                                video.string());
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fs::path Fresh(const std::string& name) {
  const fs::path dir = fs::path(std::getenv("HOME")) / ("capture-run-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Until the file is there, and with `content` until it holds something (ffmpeg writes a video's
// header once the first frames reach it).
bool WaitFor(const fs::path& file, int seconds, bool content = false) {
  const auto there = [&] {
    std::error_code ec;
    return fs::exists(file, ec) && (!content || fs::file_size(file, ec) > 0) && !ec;
  };
  for (int i = 0; i < seconds * 10 && !there(); ++i) xtest::Sleep(100);
  return there();
}

TEST(CaptureRunTest, UnderXF5SavesTheWindowsPictureAndF6ARecording) {
  for (const char* tool : {"Xvfb", "xdotool", "import", "ffmpeg", "ffprobe"}) {
    if (!xtest::OnPath(tool))
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  }
  xtest::XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const fs::path cwd = Fresh("x");
  const fs::path scratch = Fresh("x-scratch");
  const fs::path data = CachedSyntheticGameDir(0, false);
  // Past the intro, whose picture moves: the first still scene.
  progrun::WriteChildConfig(data, "skip_intro=1\n");
  const pid_t pid = xtest::StartProgram(x, kBin, data, cwd, {"--hm1"}, scratch / "stderr.txt");
  const std::string window = xtest::WaitForWindow(x, pid);
  ASSERT_FALSE(window.empty()) << xtest::Report(pid);
  x.Run("xdotool mousemove --window " + window + " 100 100");
  const xtest::Shot still = xtest::StillPicture(x, window, scratch / "window.png");
  ASSERT_EQ(still.width, 320u);

  x.Run("xdotool key --window " + window + " F5");
  ASSERT_TRUE(WaitFor(cwd / "screenshot_1.png", 10));
  // The file shows before it is whole: read it until it decodes.
  std::vector<unsigned char> shot;
  unsigned w = 0;
  unsigned h = 0;
  unsigned error = 1;
  for (int i = 0; i < 100 && error != 0; ++i) {
    error = lodepng::decode(shot, w, h, (cwd / "screenshot_1.png").string());
    if (error != 0) xtest::Sleep(100);
  }
  ASSERT_EQ(error, 0u);
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 200u);
  // The toast that says so comes after the picture is taken.
  EXPECT_EQ(shot, still.rgba);

  x.Run("xdotool key --window " + window + " F6");
  // Stopped once pictures have reached the video, however long that takes on a busy machine.
  ASSERT_TRUE(WaitFor(cwd / "recording_1.video.mp4", 60, true)) << FilesIn(cwd).size() << " files";
  x.Run("xdotool key --window " + window + " F6");
  ASSERT_TRUE(WaitFor(cwd / "recording_1.mp4", 60));
  const int exitCode = xtest::Close(pid);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(FilesIn(cwd), (std::vector<std::string>{"recording_1.mp4", "screenshot_1.png"}));
  // The first scene makes no sound: the recording is the picture alone, at twice the window's size.
  EXPECT_NE(Streams(cwd / "recording_1.mp4").find("video,640,400"), std::string::npos);
}

// The same keys in the main loop of this process, while a scene plays effects through the game's
// sound: the recording carries them.
TEST(CaptureRunTest, ARecordingOfTheRunningGameCarriesItsSound) {
  if (!xtest::OnPath("ffmpeg") || !xtest::OnPath("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  const fs::path cwd = Fresh("loop");
  const fs::path previous = fs::current_path();
  fs::current_path(cwd);
  setenv("HOLLOWMERE_DATA", CachedSyntheticGameDir(0, false).c_str(), 1);
  // SDL's dummy output opens one device at a time; the program opens several (the mixer's, the
  // effects', the engine's). The disk output takes any number and, unlike ALSA's null device, plays
  // in real time, so its callbacks do not spin.
  const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  const auto push = [](Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  };
  int played = 0;
  SetMainLoopFrameHook([&](int frame) {
    if (frame == 60) push(SDL_KEYUP, SDLK_F5);
    if (frame == 10) push(SDL_KEYDOWN, SDLK_F6);
    if (frame > 10 && frame < 130 && frame % 30 == 0) {
      if (AudioManager* audio = GetState().GetAssetManager().GetAudioManager()) {
        audio->PlaySound(SFX_CRASH, 0, 1.0f);
        played += audio->GetOneShotDevice() != 0 ? 1 : 0;
      }
    }
    if (frame == 140) push(SDL_KEYDOWN, SDLK_F6);
    if (frame == 145) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  std::vector<std::string> args = {"quernwick", "--hm1", "--scale", "1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int code = RunQuernwick(static_cast<int>(args.size()), argv.data());
  SetMainLoopFrameHook(nullptr);
  unsetenv("HOLLOWMERE_DATA");
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  fs::current_path(previous);

  EXPECT_EQ(code, 0);
  EXPECT_EQ(played, 4);
  EXPECT_EQ(FilesIn(cwd), (std::vector<std::string>{"recording_1.mp4", "screenshot_1.png"}));
  const std::string streams = Streams(cwd / "recording_1.mp4");
  EXPECT_NE(streams.find("video,640,400"), std::string::npos) << streams;
  EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
}

}  // namespace
