/*
 * Checks screenshots, the on-screen toast and video recording, drawing through the renderer that
 * CoreTest provides and using gameNow as the clock. Each test runs in its own folder under HOME.
 * SetUp and TearDown install a font for the toast text and reset capture state on both ends, so
 * file numbering starts at 1 in every test. The recording tests point the capture code, through
 * SetFfmpegProgramForTest, at a small shell script. The script writes its arguments to a file and
 * copies raw frames from standard input into its last argument. The sound test uses the real
 * ffmpeg and ffprobe and is skipped when they are missing.
 */
#include "core/capture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_capture.h"
#include "core_test_env.h"
#include "support/gfx_render_fixture.h"
#include "support/program_run.h"
#include "ui/ui_services.h"

namespace fs = std::filesystem;

namespace {

// command -v exits with 0 only when the shell can find the tool. All of its output is discarded.
bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The file is read in binary mode so the raw frame bytes come back unchanged. A missing file gives
// an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test runs in a folder of its own, as the program writes its files into the working directory.
class CaptureTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is removed first so files left from an earlier run cannot shift the numbering.
    dir_ = fs::path(std::getenv("HOME")) / ("capture-" + std::string(info->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
    font_ = gfxtest::MakeTextFont();
    UiServices services;
    services.mainFont = font_;
    SetUiServices(services);
    ResetCaptureForTest();
  }
  void TearDown() override {
    ResetCaptureForTest();
    SetFfmpegProgramForTest("");
    SetUiServices({});
    // The font is freed only after UiServices has stopped pointing at it.
    SFont_FreeFont(font_);
    fs::current_path(previous_);
    CoreTest::TearDown();
  }

  // A stand-in for ffmpeg: answers -version, then runs body (a shell script's lines).
  std::string FakeFfmpeg(const std::string& body) {
    const fs::path path = dir_ / "fake-ffmpeg";
    // A -version probe exits with 0, so the script counts as available. Any other call runs body.
    std::ofstream(path) << "#!/bin/sh\n[ \"$1\" = -version ] && exit 0\n" << body << "\n";
    // owner_all includes the execute bit, without which the script could not be started.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  void Fill(uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawColor(gRenderer, r, g, b, 255);
    SDL_RenderClear(gRenderer);
  }

  fs::path dir_;
  fs::path previous_;
  SFont_Font* font_ = nullptr;
};

TEST_F(CaptureTest, ScreenshotsTakeTheNextFreeNumberAtMostOneEveryHalfSecond) {
  Fill(200, 10, 20);
  SDL_Rect r{10, 20, 30, 40};
  SDL_SetRenderDrawColor(gRenderer, 5, 6, 250, 255);
  SDL_RenderFillRect(gRenderer, &r);
  gameNow = 400;  // none in the first half second
  TakeScreenshot();
  EXPECT_FALSE(fs::exists("screenshot_1.png"));
  // 1499 − 1000 = 499 ms, which is under the half-second spacing, so this call writes nothing.
  gameNow = 1000;
  TakeScreenshot();
  gameNow = 1499;
  TakeScreenshot();
  EXPECT_TRUE(fs::exists("screenshot_1.png"));
  EXPECT_FALSE(fs::exists("screenshot_2.png"));
  EXPECT_EQ(GetToastText(), "Saved screenshot_1.png");

  SDL_Surface* shot = IMG_Load("screenshot_1.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 200);
  const auto at = [&](int x, int y) {
    // Converting to RGBA32 puts the bytes in R, G, B order whatever format the PNG loaded in. The
    // copy is freed on each call.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const std::array<int, 3> c{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return c;
  };
  EXPECT_EQ(at(0, 0), (std::array<int, 3>{200, 10, 20}));
  EXPECT_EQ(at(10, 20), (std::array<int, 3>{5, 6, 250}));
  SDL_FreeSurface(shot);

  // A file of the next number already there is skipped.
  std::ofstream("screenshot_2.png") << "not mine";
  // 1500 is 500 ms after the last shot, so a new one is allowed. Number 2 is taken, so the shot
  // goes to 3.
  gameNow = 1500;
  TakeScreenshot();
  EXPECT_TRUE(fs::exists("screenshot_3.png"));
  EXPECT_EQ(ReadText("screenshot_2.png"), "not mine");
}

TEST_F(CaptureTest, TheToastShowsForTwoAndAHalfSecondsOfRealTime) {
  Fill(255, 255, 255);
  ShowToast("Hello");
  CaptureFrame(gRenderer);
  // Black at 180 of 255 over white, from (4, 4).
  EXPECT_EQ(PixelAt(4, 4).r, 75);
  // White under black at 180/255 gives 255 − 180 = 75. One pixel up and to the left lies outside
  // the box and stays white.
  EXPECT_EQ(PixelAt(3, 3).r, 255);
  // At 2499 ms after ShowToast the text is still set. One more millisecond reaches 2500 and clears
  // it, and the redrawn frame shows no box.
  gameNow += 2499;
  EXPECT_EQ(GetToastText(), "Hello");
  gameNow += 1;
  Fill(255, 255, 255);
  CaptureFrame(gRenderer);
  EXPECT_EQ(PixelAt(4, 4).r, 255);
  EXPECT_EQ(GetToastText(), "");
}

TEST_F(CaptureTest, WithoutFfmpegNothingIsRecorded) {
  SetFfmpegProgramForTest((dir_ / "no-such-ffmpeg").string());
  ToggleRecording(gRenderer);
  CaptureFrame(gRenderer);
  EXPECT_FALSE(IsRecording());
  EXPECT_EQ(GetToastText(), "Recording needs ffmpeg installed");
  // No video file and no other file may be left behind.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(CaptureTest, AnFfmpegThatStopsReadingEndsTheRecordingNotTheProgram) {
  // The script exits without reading any frames. The failed write must end only the recording, and
  // the toast reports it.
  SetFfmpegProgramForTest(FakeFfmpeg("exit 1"));
  ToggleRecording(gRenderer);
  for (int i = 0; i < 3; ++i) CaptureFrame(gRenderer);
  EXPECT_FALSE(IsRecording());
  EXPECT_EQ(GetToastText(), "Could not save recording_1.mp4");
}

TEST_F(CaptureTest, FramesAreShrunkByWholeStepsAndASizeChangeEndsTheRecording) {
  SetFfmpegProgramForTest(
      FakeFfmpeg("printf '%s\\n' \"$@\" > args.txt\nfor a; do out=$a; done\nexec cat > \"$out\""));
  // A 1280 x 800 window at record scale 2: every second pixel of every second row goes out.
  SDL_Texture* window =
      SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1280, 800);
  ASSERT_NE(window, nullptr);
  SDL_SetRenderTarget(gRenderer, window);
  // Each frame is drawn anew, as the main loop does: the toast of the last frame is gone.
  const auto drawFrame = [&] {
    Fill(255, 0, 0);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 255, 255);
    // Odd columns and odd rows turn blue, so only pixels where both coordinates are even stay red.
    // Keeping every second pixel from (0, 0) therefore keeps only red.
    for (int x = 1; x < 1280; x += 2) SDL_RenderDrawLine(gRenderer, x, 0, x, 799);
    for (int y = 1; y < 800; y += 2) SDL_RenderDrawLine(gRenderer, 0, y, 1279, y);
  };
  ToggleRecording(gRenderer);
  for (int i = 0; i < 3; ++i) {
    drawFrame();
    CaptureFrame(gRenderer);
  }
  EXPECT_TRUE(IsRecording());
  // Going back to the window target changes the frame size, which ends the recording at the next
  // capture.
  SDL_SetRenderTarget(gRenderer, nullptr);
  CaptureFrame(gRenderer);
  EXPECT_FALSE(IsRecording());
  SDL_DestroyTexture(window);

  EXPECT_EQ(GetToastText(), "Saved recording_1.mp4");
  EXPECT_FALSE(fs::exists("recording_1.video.mp4"));
  const std::string video = ReadText("recording_1.mp4");
  // 3 frames × (1280/2 × 800/2) pixels × 4 bytes a pixel.
  ASSERT_EQ(video.size(), 3u * 640 * 400 * 4);
  size_t red = 0;
  for (size_t i = 0; i < video.size(); i += 4)
    red += video.compare(i, 4, std::string("\0\0\xff\xff", 4)) == 0;
  EXPECT_EQ(red, 3u * 640 * 400);
  const std::string args = ReadText("args.txt");
  // The frame size and a nearest-neighbour scale to the same size are passed to the encoder.
  EXPECT_NE(args.find("\n-s\n640x400\n"), std::string::npos) << args;
  EXPECT_NE(args.find("\n-vf\nscale=640:400:flags=neighbor\n"), std::string::npos) << args;
  EXPECT_NE(args.find("\nrecording_1.video.mp4\n"), std::string::npos) << args;

  // The next recording takes the next number.
  ToggleRecording(gRenderer);
  CaptureFrame(gRenderer);
  // ShutdownRecording ends the open recording, and the file still takes the next number, 2.
  ShutdownRecording();
  EXPECT_TRUE(fs::exists("recording_2.mp4"));
}

TEST_F(CaptureTest, ARecordingCarriesTheCapturedSound) {
  if (!OnPath("ffmpeg") || !OnPath("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  // The sound files go to a folder of their own in the temporary folder, which is then removed.
  const fs::path tmp = fs::path(std::getenv("HOME")) / "capture-tmp";
  fs::create_directories(tmp);
  // TMPDIR is saved here and restored below, because setenv changes it for the whole test process.
  const std::string oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  ToggleRecording(gRenderer);
  // 22050 Hz / 30 frames = 735 samples per frame, stored as two equal channels.
  std::vector<int16_t> tone(2 * 735);
  double phase = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Fill(static_cast<uint8_t>(frame * 8), 40, 90);
    CaptureFrame(gRenderer);
    ASSERT_TRUE(IsRecording());
    for (size_t i = 0; i < tone.size(); i += 2) {
      tone[i] = tone[i + 1] = static_cast<int16_t>(8000 * std::sin(phase));
      // The phase moves 2π·440/22050 per sample, which gives a 440 Hz tone.
      phase += 2 * 3.14159265358979 * 440 / 22050;
    }
    // The byte count is the number of 16-bit values × 2.
    AudioCaptureWrite("samples", 22050, 2, tone.data(), static_cast<int>(tone.size() * 2));
    SDL_Delay(33);
  }
  int soundFolders = 0;
  for (const auto& e : fs::directory_iterator(tmp))
    soundFolders += fs::exists(e.path() / "recording_1.samples.pcm");
  ToggleRecording(gRenderer);
  if (oldTmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", oldTmp.c_str(), 1);
  }
  EXPECT_EQ(soundFolders, 1);
  // Stopping the recording removes the sound folder, leaving tmp empty.
  EXPECT_TRUE(fs::is_empty(tmp));
  EXPECT_FALSE(IsRecording());
  EXPECT_EQ(GetToastText(), "Saved recording_1.mp4");
  // Only the finished recording is left: no silent video, no sound files.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"recording_1.mp4"});

  // ffprobe prints one CSV line per stream, giving its type and, for video, its width and height.
  const std::string streams = progrun::CommandOutput(
      "ffprobe -v error -show_entries stream=codec_type,width,height -of csv=p=0 recording_1.mp4");
  EXPECT_NE(streams.find("video,640,400"), std::string::npos) << streams;
  EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
}

}  // namespace
