// The program's sound on synthetic game data: a game started the way the program starts it, on SDL's
// disk driver, makes sound when a scene plays an effect and when the engine runs, as the capture tap
// (what a recording carries) shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "audio/audio_capture.h"
#include "audio/audio_manager.h"
#include "audio/chips/oneshot_convert.h"
#include "audio/sound_service.h"
#include "core/core_test_env.h"
#include "core/state.h"
#include "support/disk_audio.h"
#include "support/synthetic_game_data.h"

namespace fs = std::filesystem;

namespace {

std::vector<int16_t> ReadPcm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> values(bytes.size() / 2);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(values.size() * 2),
            reinterpret_cast<char*>(values.data()));
  return values;
}

int Loudest(const std::vector<int16_t>& values) {
  int peak = 0;
  for (int16_t v : values) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

class GameSoundTest : public CoreTest {
 protected:
  void TearDown() override {
    GetState().Shutdown();
    CoreTest::TearDown();
  }
  DiskAudio audio_{(fs::path(std::getenv("HOME")) / "disk-audio.raw").string()};
};

TEST_F(GameSoundTest, AStartedGameSoundsItsEffectsAndEngine) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    State& state = GetState();
    state.Shutdown();
    state.Init(false, CachedSyntheticGameDir(game, game == 1), false, game, false);
    AudioManager* audio = state.GetAssetManager().GetAudioManager();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->GetOneShotDevice(), 0u);

    const std::string base =
        (fs::path(std::getenv("HOME")) / ("game-sound-" + std::to_string(game))).string();
    StartAudioCapture(base);
    // As a scene plays it: the crash at the race end, through the scene's sound service.
    SoundService* sound = audio;
    sound->PlaySound(SFX_CRASH, 0, 1.0f);
    audio->StartLoop(0, 0.8f);
    audio->SetEngineRpm(3000);
    // The engine plays from its own device's thread: the capture runs until a fifth of a second of it
    // has reached its file, however late that thread runs.
    const fs::path engineFile = base + ".engine.pcm";
    const auto engineBytes = [&] {
      std::error_code ec;
      const uintmax_t size = fs::file_size(engineFile, ec);
      return ec ? 0 : size;
    };
    for (int waited = 0; waited < 30000 && engineBytes() < 22050u * 2 * 2 / 5; waited += 20) SDL_Delay(20);
    audio->StopLoop(0);
    const std::vector<AudioCaptureFile> files = StopAudioCapture();

    // The effect and the engine, and the devices of the music players, which run from their start on
    // (silent: the music waits for the intro).
    std::map<std::string, std::string> paths;
    for (const AudioCaptureFile& f : files) {
      EXPECT_TRUE(f.error.empty()) << f.error;
      paths[f.name] = f.path;
    }
    ASSERT_EQ(paths.count("engine"), 1u);
    ASSERT_EQ(paths.count("samples"), 1u);
    for (const auto& [name, path] : paths) {
      if (name != "engine" && name != "samples") {
        EXPECT_EQ(Loudest(ReadPcm(path)), 0) << name;
      }
    }
    // The crash whole, at full effects volume 8 of 10: its square wave at 64 x 256 x 0.8. On a busy
    // machine the crash can reach the tap over 200 ms after the capture began, which puts silence
    // before it to keep the file in step; the square wave itself never touches zero.
    std::vector<int16_t> crash = ReadPcm(paths.at("samples"));
    crash.erase(crash.begin(), std::find_if(crash.begin(), crash.end(), [](int16_t v) { return v != 0; }));
    EXPECT_EQ(crash.size(), OneShotFrames(9548, 7457) * 2);
    EXPECT_EQ(Loudest(crash), ScaleOneShot(64 * 256, 0.8f));
    // The engine sounded for a good part of that fifth of a second.
    const std::vector<int16_t> engine = ReadPcm(paths.at("engine"));
    EXPECT_GT(engine.size(), 22050u * 2 / 10);
    EXPECT_GT(Loudest(engine), 1000);
    for (const AudioCaptureFile& f : files) fs::remove(f.path);
  }
}

}  // namespace
